#include "analysis/ranking.h"

#include "analysis/amounts.h"
#include "analysis/bounds.h"
#include "data/eg/contract.h"
#include "data/eg/quotation.h"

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

struct Member {
    QString layout;
    const db::Table& shape;
    db::Query source;
    std::function<db::Condition(const RankingSelection&)> filter;
    std::function<db::Row(const db::Row& joined)> rowOf;
    std::function<Amounts(const db::Row& joined)> amounts;
    const db::Field<Decimal>& taxOption; ///< of the joined row
    const db::Column& key;
    std::vector<const db::Field<Decimal>*> summed; ///< the amount among them
    const db::Field<Decimal>& amount;
    const db::Column& rank;
};

db::Condition progressIs(const db::Column& field, int progress) {
    return progress == 0 ? db::Condition() : field == progress;
}

db::Condition closingIs(const db::Column& field, std::optional<int> closing) {
    return closing ? field == *closing : db::Condition();
}

template <class Line>
Amounts lineAmounts(const db::Row& joined, const Line& line, const db::Field<Decimal>& taxOption) {
    const Decimal base = joined[line.tradeqty] * joined[line.saleprice];
    return {base, joined[taxOption].toInt() == TaxAdded ? base * taxFactor : base};
}

Member quotationTypes() {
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
        .rowOf =
            [](const db::Row& joined) {
                return db::Row(quotationType)
                    .set(quotationType.etname, joined[qitem.etname])
                    .set(quotationType.member, 1)
                    .set(quotationType.tradeqty, joined[qitem.tradeqty])
                    .set(quotationType.saleprice, joined[qitem.saleprice])
                    .set(quotationType.taxmark, joined[quot.taxmark])
                    .set(quotationType.tamount, joined[quot.tamount]);
            },
        .amounts = [](const db::Row& joined) { return lineAmounts(joined, qitem, quot.taxmark); },
        .taxOption = quot.taxmark,
        .key = quotationType.etname,
        .summed = {&quotationType.member, &quotationType.tamount1},
        .amount = quotationType.tamount1,
        .rank = quotationType.sline,
    };
}

Member contractTypes() {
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
        .rowOf =
            [](const db::Row& joined) {
                return db::Row(contractType)
                    .set(contractType.etname, joined[citem.etname])
                    .set(contractType.member, 1)
                    .set(contractType.tradeqty, joined[citem.tradeqty])
                    .set(contractType.saleprice, joined[citem.saleprice])
                    .set(contractType.tradedate, joined[cont1.tradedate])
                    .set(contractType.ctmno, joined[cont1.ctmno])
                    .set(contractType.salesno, joined[cont1.salesno])
                    .set(contractType.deptno, joined[cont1.deptno])
                    .set(contractType.taxmark, joined[cont1.taxmark]);
            },
        .amounts = [](const db::Row& joined) { return lineAmounts(joined, citem, cont1.taxmark); },
        .taxOption = cont1.taxmark,
        .key = contractType.etname,
        .summed = {&contractType.member, &contractType.tamount1},
        .amount = contractType.tamount1,
        .rank = contractType.sline,
    };
}

/// Every contract in the ranges counts, whatever its state or kind.
db::Condition contractsWanted(const RankingSelection& wanted) {
    return openWithin(cont1.tradedate, wanted.dates) && openWithin(cont1.ctmno, wanted.owners) &&
           openWithin(cont1.salesno, wanted.salespeople) && db::equalIfGiven(cont1.deptno, wanted.department);
}

db::Row contractRow(const db::Row& joined) {
    return db::Row(contractTotal).fill(joined).set(contractTotal.member, 1);
}

Amounts contractAmounts(const db::Row& joined) {
    return {joined[cont1.amount], joined[cont1.tamount]};
}

Member contractsBy(const QString& layout, const db::Column& key) {
    return {.layout = layout,
            .shape = contractTotal,
            .source = db::from(cont1),
            .filter = contractsWanted,
            .rowOf = contractRow,
            .amounts = contractAmounts,
            .taxOption = cont1.taxmark,
            .key = key,
            .summed = {&contractTotal.member, &cont1.tamount},
            .amount = cont1.tamount,
            .rank = contractTotal.sline};
}

Member goods() {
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
        .rowOf =
            [](const db::Row& joined) {
                return db::Row(goodsTotal)
                    .fill(joined)
                    .set(goodsTotal.salesno, joined[cont1.salesno])
                    .set(goodsTotal.deptno, joined[cont1.deptno])
                    .set(goodsTotal.taxmark, joined[cont1.taxmark]);
            },
        .amounts = [](const db::Row& joined) { return lineAmounts(joined, citemi, cont1.taxmark); },
        .taxOption = cont1.taxmark,
        .key = citemi.goodno,
        .summed = {&citemi.tradeqty, &goodsTotal.nTamount, &citemi.saleprice},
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

/// One row per key, in ascending order of the key: the first row's fields, with the sums of the group.
db::Rows grouped(db::Rows rows, const Member& member) {
    db::sort(rows, {member.key});
    db::Rows groups;
    for (const db::Row& row : rows) {
        if (groups.empty() || groups.back().value(member.key) != row.value(member.key)) {
            groups.push_back(row);
            continue;
        }
        for (const db::Field<Decimal>* field : member.summed)
            groups.back().add(*field, row[*field]);
    }
    return groups;
}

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

    db::Rows rows;
    for (const db::Row& joined : database.rows(member.source.where(member.filter(selection)))) {
        const auto [base, taxed] = member.amounts(joined);
        rows.push_back(member.rowOf(joined).set(
            member.amount, statisticAmount(base, taxed, joined[member.taxOption].toInt(), withTax, decimals.amount)));
    }

    db::Rows groups = grouped(std::move(rows), member);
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
