#include "analysis/ranking.h"

#include "analysis/amounts.h"
#include "analysis/bounds.h"
#include "data/eg/contract.h"
#include "data/eg/quotation.h"
#include "platform/core/big5.h"
#include "platform/db/moment.h"

namespace analysis {
namespace {

using namespace eg;

/// pqtot: one row per engineering type of the quotation lines.
const struct QuotationType : db::Table {
    QuotationType() : Table("pqtot") {}
    db::Text etname{this, "etname", 24};
    db::Number member{this, "member", 9};         // number of lines
    db::Number tamount1{this, "tamount1", 14, 4}; // their amount
    db::Number sline{this, "sline", 5};           // rank
    db::Number tradeqty{this, "tradeqty", 13, 4}; // of the first line
    db::Number saleprice{this, "saleprice", 13, 4};
    db::Number taxmark{this, "taxmark", 1};     // of the first line's quotation
    db::Number tamount{this, "tamount", 13, 4}; // its total with tax
} quotationType;

/// pconttot: one row per engineering type of the contract lines.
const struct ContractType : db::Table {
    ContractType() : Table("pconttot") {}
    db::Text etname{this, "etname", 24};
    db::Number member{this, "member", 9};
    db::Number tamount1{this, "tamount1", 14, 4};
    db::Number sline{this, "sline", 9};
    db::Number tradeqty{this, "tradeqty", 13, 4};
    db::Number saleprice{this, "saleprice", 13, 4};
    db::Date tradedate{this, "tradedate"}; // of the first line's contract, as the four below
    db::Text ctmno{this, "ctmno", 10};
    db::Text salesno{this, "salesno", 10};
    db::Text deptno{this, "deptno", 10};
    db::Number taxmark{this, "taxmark", 1};
} contractType;

/// pctmtotc and psalestot: the first contract of each owner or salesperson, whose `tamount` holds the amount of all.
const struct ContractTotal : db::Table {
    ContractTotal() : Table("pctmtotc", {&cont1}) {}
    db::Number member{this, "member", 9}; // number of contracts
    db::Number sline{this, "sline", 9};
} contractTotal;

/// ptcitemi: the first material line of each goods item, whose quantity, amount and unit prices are summed.
const struct GoodsTotal : db::Table {
    GoodsTotal() : Table("ptcitemi", {&citemi}) {}
    db::Text salesno{this, "salesno", 10}; // of the line's contract, as the two below
    db::Text deptno{this, "deptno", 10};
    db::Number taxmark{this, "taxmark", 1};
    db::Number nTamount{this, "nTamount", 14, 4};
    db::Number saleprice2{this, "saleprice2", 14, 4}; // amount / quantity, in the unit-price decimals
    db::Number no{this, "no", 4};                     // rank
} goodsTotal;

using Amounts = std::pair<Decimal, Decimal>; // the base, and what counts with tax

/// The fields of one joined line that a member reads, by the field.
class Line {
public:
    Line(const db::Columns& fields, std::span<const Value> values) : m_fields(fields), m_values(values) {}

    const Value& value(const db::Column& field) const { return m_values[placeOf(m_fields, field)]; }
    Decimal operator[](const db::Field<Decimal>& field) const { return value(field).number(); }

    static size_t placeOf(const db::Columns& fields, const db::Column& field) {
        const auto found = std::ranges::find_if(fields, [&](const db::Column& read) { return &read == &field; });
        if (found == fields.end())
            throw std::logic_error(("the line has no " + field.name()).toStdString());
        return static_cast<size_t>(found - fields.begin());
    }

private:
    const db::Columns& m_fields;
    std::span<const Value> m_values;
};

/// The fields of a line that a group row takes, and where it keeps them.
struct Kept {
    const db::Column& read;
    const db::Column& as;
};

std::vector<Kept> keptAsThey(const db::Columns& fields) {
    std::vector<Kept> kept;
    for (const db::Column& field : fields)
        kept.push_back({field, field});
    return kept;
}

struct Member {
    QString layout;
    const db::Table& shape;
    db::Query source;
    std::function<db::Condition(const RankingSelection&)> filter;
    std::vector<Kept> kept; ///< what the group row takes from its first line
    db::Columns read;       ///< of every joined line: the key and what makes the amount and the sums
    std::function<Amounts(const Line&)> amounts;
    const db::Field<Decimal>& taxOption;           ///< of the joined line
    const db::Column& key;                         ///< of the shape
    const db::Field<Decimal>* count;               ///< the number of lines, where the member counts them
    std::vector<const db::Field<Decimal>*> summed; ///< taken from every line, besides the count and the amount
    const db::Field<Decimal>& amount;
    const db::Column& rank;
};

db::Condition progressIs(const db::Column& field, int progress) {
    return progress == 0 ? db::Condition() : field == progress;
}

db::Condition closingIs(const db::Column& field, std::optional<int> closing) {
    return closing ? field == *closing : db::Condition();
}

template <class Lines>
Amounts lineAmounts(const Line& line, const Lines& lines, const db::Field<Decimal>& taxOption) {
    const Decimal base = line[lines.tradeqty] * line[lines.saleprice];
    return {base, line[taxOption].toInt() == TaxAdded ? base * taxFactor : base};
}

Member quotationTypes() {
    std::vector<Kept> kept{{qitem.etname, quotationType.etname},
                           {qitem.tradeqty, quotationType.tradeqty},
                           {qitem.saleprice, quotationType.saleprice},
                           {quot.taxmark, quotationType.taxmark},
                           {quot.tamount, quotationType.tamount}};
    return {
        .layout = "rpqtot",
        .shape = quotationType,
        .source = db::from(qitem).join(quot, db::same(quot.quotno, qitem.quotno)),
        .filter =
            [](const RankingSelection& wanted) {
                return openWithin(quot.tradedate, wanted.dates) && openWithin(quot.ctmno, wanted.owners) &&
                       openWithin(qitem.etname, wanted.types) && db::equalIfGiven(quot.salesno, wanted.salesperson) &&
                       db::equalIfGiven(quot.deptno, wanted.department) && progressIs(quot.egflag, wanted.progress) &&
                       closingIs(quot.clsmark, wanted.closing);
            },
        .kept = std::move(kept),
        .read = {qitem.etname, qitem.tradeqty, qitem.saleprice, quot.taxmark},
        .amounts = [](const Line& line) { return lineAmounts(line, qitem, quot.taxmark); },
        .taxOption = quot.taxmark,
        .key = quotationType.etname,
        .count = &quotationType.member,
        .summed = {},
        .amount = quotationType.tamount1,
        .rank = quotationType.sline,
    };
}

Member contractTypes() {
    std::vector<Kept> kept{{citem.etname, contractType.etname},       {citem.tradeqty, contractType.tradeqty},
                           {citem.saleprice, contractType.saleprice}, {cont1.tradedate, contractType.tradedate},
                           {cont1.ctmno, contractType.ctmno},         {cont1.salesno, contractType.salesno},
                           {cont1.deptno, contractType.deptno},       {cont1.taxmark, contractType.taxmark}};
    return {
        .layout = "rpconttot",
        .shape = contractType,
        .source = db::from(citem).join(cont1, db::same(cont1.engeno, citem.engeno)),
        .filter =
            [](const RankingSelection& wanted) {
                return openWithin(cont1.tradedate, wanted.dates) && openWithin(cont1.ctmno, wanted.owners) &&
                       openWithin(citem.etname, wanted.types) && db::equalIfGiven(cont1.salesno, wanted.salesperson) &&
                       db::equalIfGiven(cont1.deptno, wanted.department) &&
                       db::equalIfGiven(cont1.engeno, wanted.project) && progressIs(cont1.pauseflag, wanted.progress) &&
                       closingIs(cont1.clsmark, wanted.closing);
            },
        .kept = std::move(kept),
        .read = {citem.etname, citem.tradeqty, citem.saleprice, cont1.taxmark},
        .amounts = [](const Line& line) { return lineAmounts(line, citem, cont1.taxmark); },
        .taxOption = cont1.taxmark,
        .key = contractType.etname,
        .count = &contractType.member,
        .summed = {},
        .amount = contractType.tamount1,
        .rank = contractType.sline,
    };
}

/// Every contract in the ranges counts, whatever its state or kind.
db::Condition contractsWanted(const RankingSelection& wanted) {
    return openWithin(cont1.tradedate, wanted.dates) && openWithin(cont1.ctmno, wanted.owners) &&
           openWithin(cont1.salesno, wanted.salespeople) && db::equalIfGiven(cont1.deptno, wanted.department);
}

Amounts contractAmounts(const Line& line) {
    return {line[cont1.amount], line[cont1.tamount]};
}

Member contractsBy(const QString& layout, const db::Column& key) {
    return {.layout = layout,
            .shape = contractTotal,
            .source = db::from(cont1),
            .filter = contractsWanted,
            .kept = keptAsThey(cont1.columns()),
            .read = {key, cont1.amount, cont1.tamount, cont1.taxmark},
            .amounts = contractAmounts,
            .taxOption = cont1.taxmark,
            .key = key,
            .count = &contractTotal.member,
            .summed = {},
            .amount = cont1.tamount,
            .rank = contractTotal.sline};
}

Member goods() {
    std::vector<Kept> kept = keptAsThey(citemi.columns());
    kept.push_back({cont1.salesno, goodsTotal.salesno});
    kept.push_back({cont1.deptno, goodsTotal.deptno});
    kept.push_back({cont1.taxmark, goodsTotal.taxmark});
    return {
        .layout = "rptcitemi",
        .shape = goodsTotal,
        .source = db::from(citemi).join(cont1, db::same(cont1.engeno, citemi.engeno)),
        .filter =
            [](const RankingSelection& wanted) {
                return openWithin(cont1.salesno, wanted.salespeople) && openWithin(citemi.ctmno, wanted.owners) &&
                       openWithin(citemi.goodno, wanted.goods) && openWithin(citemi.tradedate, wanted.dates) &&
                       db::equalIfGiven(cont1.deptno, wanted.department);
            },
        .kept = std::move(kept),
        .read = {citemi.goodno, citemi.tradeqty, citemi.saleprice, cont1.taxmark},
        .amounts = [](const Line& line) { return lineAmounts(line, citemi, cont1.taxmark); },
        .taxOption = cont1.taxmark,
        .key = citemi.goodno,
        .count = nullptr,
        .summed = {&citemi.tradeqty, &citemi.saleprice},
        .amount = goodsTotal.nTamount,
        .rank = goodsTotal.no,
    };
}

const Member& memberOf(Ranked which) {
    static const std::map<Ranked, Member> members{
        {Ranked::QuotationTypes, quotationTypes()},
        {Ranked::ContractTypes, contractTypes()},
        {Ranked::Owners, contractsBy("rpctmtotc", cont1.ctmno)},
        {Ranked::Salespeople, contractsBy("rpsalestot", cont1.salesno)},
        {Ranked::Goods, goods()},
    };
    return members.at(which);
}

const Kept& keptOf(const Member& member, const db::Column& as) {
    const auto found = std::ranges::find_if(member.kept, [&](const Kept& kept) { return &kept.as == &as; });
    if (found == member.kept.end())
        throw std::logic_error(("the group row does not keep " + as.name()).toStdString());
    return *found;
}

size_t keptPlaceOf(const Member& member, const db::Column& as) {
    return Line::placeOf(member.read, keptOf(member, as).read);
}

/// The count, the amount and the sums are made over all lines of a group; the rest comes from its first.
bool addsUp(const Member& member, const db::Column& as) {
    return &as == &member.amount || &as == member.count ||
           std::ranges::any_of(member.summed, [&](const db::Column* field) { return field == &as; });
}

/// Gives each group row the fields that it takes from its first line, besides those added up, in a few reads for
/// all groups together. A line that its source joins to several rows comes once for each; the first is the one that
/// the group began with.
void takeFirstLines(db::Database& database, const Member& member, const db::Query& lines,
                    const std::vector<db::RowId>& firstLines, db::Rows& groups) {
    std::vector<Kept> taken;
    db::Columns read;
    for (const Kept& kept : member.kept) {
        if (!addsUp(member, kept.as)) {
            taken.push_back(kept);
            read.push_back(kept.read);
        }
    }
    std::unordered_map<db::RowId, size_t> groupOf;
    for (size_t i = 0; i < firstLines.size(); ++i)
        groupOf.emplace(firstLines[i], i);
    constexpr size_t atOnce = 500; // identities in one statement, well within what each engine binds
    for (size_t start = 0; start < firstLines.size(); start += atOnce) {
        const auto some = std::span(firstLines).subspan(start, std::min(atOnce, firstLines.size() - start));
        db::RowId previous = 0;
        database.each(lines.withIds({some.begin(), some.end()}), read,
                      [&](db::RowId line, std::span<const Value> values) {
                          if (std::exchange(previous, line) == line)
                              return;
                          db::Row& group = groups[groupOf.at(line)];
                          for (size_t i = 0; i < taken.size(); ++i)
                              group.setValue(taken[i].as, values[i]);
                      });
    }
}

/// What a group adds up over its lines.
struct Sums {
    qint64 lines;
    Decimal amount;
    std::vector<Decimal> summed; ///< as `Member::summed`
};

/// Hashes a code as a `QString` or a view of one, so that a read text is looked up without a copy.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(QStringView code) const { return qHash(code); }
};

report::Variables variablesOf(const RankingSelection& wanted, bool withTax) {
    return {{"ldBdate", wanted.dates.first},
            {"ldEdate", wanted.dates.last},
            {"lcBctmno", wanted.owners.first},
            {"lcEctmno", wanted.owners.last},
            {"lcBetname", wanted.types.first},
            {"lcEetname", wanted.types.last},
            {"lcBsalesno", wanted.salespeople.first},
            {"lcEsalesno", wanted.salespeople.last},
            {"lcBgoodno", wanted.goods.first},
            {"lcEgoodno", wanted.goods.last},
            {"lcSalesno", wanted.salesperson.trimmed()},
            {"lcDeptno", wanted.department.trimmed()},
            {"lcEngeno", wanted.project.trimmed()},
            {"lnProgress", wanted.progress},
            {"lnClosing", !wanted.closing        ? 3
                          : *wanted.closing == 1 ? 1
                                                 : 2},
            {"lcTaxbasis", withTax ? QStringLiteral("含稅") : QStringLiteral("未稅")}};
}

} // namespace

rt::ReportJob ranking(db::Database& database, Ranked which, const RankingSelection& selection) {
    const Member& member = memberOf(which);
    const bool withTax = !statisticsWithTax.is('0');
    const rt::Decimals decimals = rt::decimals();

    // One group row per key, begun by the group's first line in stored order; the other lines only add to it.
    // Each line is read for its key and amount alone; what else a group row shows is read once, from its first.
    const size_t keyPlace = keptPlaceOf(member, member.key);
    std::vector<size_t> summedPlaces; // in the line
    for (const db::Field<Decimal>* field : member.summed)
        summedPlaces.push_back(keptPlaceOf(member, *field));
    // Keyed by the code without its trailing blanks, looked up without copying the text that was read.
    std::unordered_map<QString, size_t, KeyHash, std::equal_to<>> places;
    db::Rows groups;
    std::vector<db::RowId> firstLines; // of each group
    std::vector<Sums> sums;            // of each group, written into its row once all lines are read
    const size_t taxPlace = Line::placeOf(member.read, member.taxOption);
    const int amountScale = member.amount.scale();
    const db::Query lines = member.source.where(member.filter(selection));
    {
        // Both readings see one moment, so that no group loses the first line that it shows.
        const db::OneMoment moment(database);
        database.each(lines, member.read, [&](db::RowId id, std::span<const Value> values) {
            const Line line(member.read, values);
            const auto [base, taxed] = member.amounts(line);
            const Decimal amount =
                statisticAmount(base, taxed, values[taxPlace].number().toInt(), withTax, decimals.amount);
            // Group keys compare as whole codes, trailing blanks aside.
            const QString key = values[keyPlace].text();
            const QStringView code = big5::withoutTrailingBlanks(key);
            const auto found = places.find(code);
            if (found == places.end()) {
                places.emplace(code.size() == key.size() ? key : code.toString(), groups.size());
                db::Row group(member.shape);
                group.setValue(member.key, values[keyPlace]);
                Sums first{.lines = 1, .amount = amount.rounded(amountScale), .summed = {}};
                for (size_t i = 0; i < member.summed.size(); ++i)
                    first.summed.push_back(values[summedPlaces[i]].number().rounded(member.summed[i]->scale()));
                groups.push_back(std::move(group));
                sums.push_back(std::move(first));
                firstLines.push_back(id);
                return;
            }
            // Each sum is fitted to its field at every step, as adding to the row's field would.
            Sums& group = sums[found->second];
            ++group.lines;
            group.amount = (group.amount + amount).rounded(amountScale);
            for (size_t i = 0; i < member.summed.size(); ++i)
                group.summed[i] =
                    (group.summed[i] + values[summedPlaces[i]].number()).rounded(member.summed[i]->scale());
        });
        for (size_t g = 0; g < groups.size(); ++g) {
            db::Row& group = groups[g];
            if (member.count)
                group.set(*member.count, Decimal(sums[g].lines));
            group.set(member.amount, sums[g].amount);
            for (size_t i = 0; i < member.summed.size(); ++i)
                group.set(*member.summed[i], sums[g].summed[i]);
        }
        takeFirstLines(database, member, lines, firstLines, groups);
    }

    db::sort(groups, {member.key});
    db::sort(groups, {db::descending(member.amount)});
    int rank = 0;
    for (db::Row& group : groups) {
        group.setValue(member.rank, ++rank);
        if (which == Ranked::Goods) {
            const Decimal quantity = group[citemi.tradeqty];
            group.set(goodsTotal.saleprice2,
                      quantity.isZero() ? Decimal() : (group[goodsTotal.nTamount] / quantity).rounded(decimals.price));
        }
    }
    return {.layout = member.layout,
            .rows = std::move(groups),
            .variables = variablesOf(selection, withTax),
            .shape = &member.shape};
}

QString layoutOf(Ranked which) {
    return memberOf(which).layout;
}

} // namespace analysis
