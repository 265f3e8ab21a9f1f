#include "site.h"
#include "support/data/temporary_data.h"
#include "support/testing.h"
#include "worklines/amounts.h"

#include <numeric>

namespace stress {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

TEST(BusyOffice, EightClerksLoseNothingAndDoubleNothing) {
    constexpr int clerks = 8;
    // A wrong total goes when its line or contract goes, so the books are audited after every shift.
    constexpr int shift = 25;
    const int operations = countFrom("QUENTREL_STRESS_OPERATIONS", 400);
    Site site;
    for (int hired = 0; hired * shift < operations;) {
        std::vector<Clerk*> atWork;
        while (atWork.size() < clerks)
            atWork.push_back(&site.hire(seed() + hired++, shift));
        for (Clerk* clerk : atWork)
            EXPECT_TRUE(clerk->waitForEnd());
        ASSERT_EQ(site.findings(), QStringList()) << "after " << hired * shift << " operations";
    }

    const Diary diaries = site.diaries();
    EXPECT_EQ(count(diaries, "cut"), 0);
    // Quotations and contracts have few numbers, so that two clerks are bound to edit one at once.
    std::map<QString, std::set<QString>> editors; // of each stored quotation and contract, by the clerks' seeds
    for (const QStringList& words : diaries)
        if (words[0] == "try" && words[4] != "0" && (words[3] == quot.name() || words[3] == cont1.name()))
            editors[words[3] + u' ' + words[4]].insert(words[1].section(u'.', 0, 0));
    for (const QString& table : {quot.name(), cont1.name()})
        EXPECT_TRUE(std::ranges::any_of(editors, [&](const auto& edited) {
            return edited.first.startsWith(table + u' ') && edited.second.size() > 1;
        })) << table.toStdString();
    EXPECT_GT(count(diaries, "done"), operations / 2);
    std::map<QString, int> saved;      // by table
    std::map<QString, QString> tables; // by mark
    for (const QStringList& words : diaries) {
        if (words[0] == "try")
            tables[words[1]] = words[3];
        else if (words[0] == "done")
            ++saved[tables[words[1]]];
    }
    for (const Kind* kind : kinds)
        EXPECT_GT(saved[kind->name()], 0) << kind->name().toStdString();
    EXPECT_GT(count(diaries, "took"), 0) << "no sale was paid at the counter";
    Merged met;
    site.inspect([&](db::Database& database) { met = stress::merged(database, diaries); });
    const auto total = [](const std::map<QString, int>& counts) {
        return std::accumulate(counts.begin(), counts.end(), 0,
                               [](int sum, const auto& one) { return sum + one.second; });
    };
    const auto byKind = [](const std::map<QString, int>& counts) {
        QStringList words;
        for (const auto& [table, count] : counts)
            if (count > 0)
                words << table + u' ' + QString::number(count);
        return words.join(", ").toStdString();
    };
    EXPECT_GT(total(met.laidOnto), 0) << "no save was laid onto another's";
    // What the audit of the order, the deletes and the saves after a refusal is there for. A short day meets less: its
    // documents have fewer lines to move, and one in some hundreds meets no materials at all, as its clerks happen to
    // change the materials of lines that nobody else touches.
    const bool longDay = operations >= 2'000;
    EXPECT_GE(total(met.again), operations / 10) << "few saves again after a refusal";
    EXPECT_GE(total(met.orders), operations / (longDay ? 10 : 20)) << "few saves met another's order";
    EXPECT_TRUE(!longDay || total(met.materials) >= operations / 100) << "few saves met another's materials";
    EXPECT_GE(total(met.deletes), longDay ? operations / 200 : 1) << "few lines taken away met another's change";
    for (const Kind* kind : kinds)
        EXPECT_TRUE(!longDay || met.again[kind->name()] > 0) << "no " << kind->name().toStdString() << " saved again";
    std::cout << count(diaries, "try") << " operations: " << count(diaries, "done") << " done, "
              << count(diaries, "refused") << " refused, " << count(diaries, "failed")
              << " found their document deleted, " << total(met.laidOnto) << " laid onto another's; "
              << count(diaries, "took") << " of " << count(diaries, "collect") << " sales paid at the counter\n"
              << "saved again after a refusal: " << byKind(met.again)
              << "\nlaid onto another's: " << byKind(met.laidOnto)
              << "\nboth added or took away lines: " << byKind(met.lines)
              << "\nboth changed the order: " << byKind(met.orders)
              << "\nboth changed a line's materials: " << byKind(met.materials)
              << "\nlines taken away that another had changed: " << byKind(met.deletes) << "\n";
}

/// A receipt that the counter wrote for a sale that nobody has saved since, and that nobody has edited since either:
/// one that the audit holds to its sale's customer and day.
std::optional<QString> paidLastAtTheCounter(db::Database& database, const Diary& diaries) {
    // The counter notes the change after the remark, which holds the mark of the sale's last save.
    const db::Rows sales = database.rows(db::from(outp));
    for (const QStringList& words : diaries) {
        const auto savedLast = [&](const db::Row& sale) {
            const QString remark = sale[outp.remark];
            return remark == words[1] || remark.startsWith(words[1] + " 找零:");
        };
        if (words[0] != "took" || !std::ranges::any_of(sales, savedLast))
            continue;
        if (const std::optional<db::Row> receipt = database.find(cashin.cashino, words[2]);
            receipt && (*receipt)[cashin.remark].trimmed().isEmpty())
            return words[2];
    }
    return std::nullopt;
}

/// Two work lines next to each other in the order that a save of a quotation or a contract noted, both of them placed
/// by it, where nothing was committed since its reading: lines that the save alone placed, which keep its clerk's
/// order among themselves.
struct PlacedPair {
    Diary::size_type entry = 0; ///< the save's try
    qsizetype word = 0;         ///< of the try, the order
    qsizetype first = 0;        ///< of the order, the first of the two
};

/// Of every committed save of a quotation or a contract. The one clerk at work at a time tells the saves in the order
/// of their commits.
std::vector<PlacedPair> placedPairs(const Diary& diaries) {
    std::map<QString, Diary::size_type> tried;       // the try of each save, by mark
    std::map<QString, std::vector<QString>> commits; // the marks of the committed saves of each document, in order
    for (Diary::size_type i = 0; i < diaries.size(); ++i) {
        const QStringList& words = diaries[i];
        if (words[0] == "try" && words[2] == "save" && (words[3] == quot.name() || words[3] == cont1.name()))
            tried[words[1]] = i;
        else if (words[0] == "done" && tried.contains(words[1]))
            commits[diaries[tried[words[1]]].mid(3, 2).join(u' ')].push_back(words[1]);
    }
    const auto placed = [](const QString& key) { return key.startsWith(u'+') || key.endsWith(u'*'); };
    std::vector<PlacedPair> pairs;
    for (const auto& [document, saves] : commits) {
        for (qsizetype save = 1; save < std::ssize(saves); ++save) {
            const QStringList& words = diaries[tried[saves[save]]];
            // Nothing was committed since a reading that holds the mark of the save committed last before.
            const QString read = words.last();
            if (!read.startsWith(u'@') ||
                !read.mid(read.startsWith("@!") ? 2 : 1).split(u'|').contains(saves[save - 1]))
                continue;
            const qsizetype word =
                std::ranges::find_if(
                    words,
                    [](const QString& word) { return word.startsWith("=qitem ") || word.startsWith("=citem "); }) -
                words.begin();
            const QStringList keys = word < words.size() ? words[word].split(u' ') : QStringList();
            for (qsizetype i = 1; i + 1 < keys.size(); ++i)
                if (placed(keys[i]) && placed(keys[i + 1]))
                    pairs.push_back({tried[saves[save]], word, i});
        }
    }
    return pairs;
}

/// Whether the office has done all that the audit is tried on below: a sale paid at the counter since its last save,
/// a receipt with a cheque, payments and collections that allow a discount, a stock of the item bought only, and two
/// work lines that a save alone placed.
bool hasDoneItAll(Site& site) {
    const Diary diaries = site.diaries();
    bool done = !placedPairs(diaries).empty();
    site.inspect([&](db::Database& database) {
        // A line of a payment or a collection that allows a discount on a slip that is still there.
        const auto allowsDiscount = [&](const db::Number& discount, const db::Text& slip, const db::Text& number) {
            return std::ranges::any_of(database.rows(db::from(discount.table()).where(discount > 0)),
                                       [&](const db::Row& line) {
                                           return database.exists(db::from(number.table()).where(number == line[slip]));
                                       });
        };
        done = done && paidLastAtTheCounter(database, diaries) && !database.rows(db::from(egcheckin)).empty() &&
               allowsDiscount(cashotra.tdis, cashotra.tradeno, inp.tradeno) &&
               allowsDiscount(cashtra.tdis, cashtra.tradeno, outp.tradeno) &&
               database.exists(db::from(ipitem).where(ipitem.goodno == boughtOnly));
    });
    return done;
}

TEST(BusyOffice, TheAuditNoticesWhatItIsThereFor) {
    Site site;
    // What one clerk does in a short day is up to the dice: the day goes on until there is all to try the audit on.
    for (int day = 1; !hasDoneItAll(site); ++day) {
        ASSERT_LT(day, 20) << "the office never did all that the audit is tried on";
        ASSERT_TRUE(site.hire(seed() + day, 120).waitForEnd());
    }
    site.inspect([&](db::Database& database) {
        const auto findingsAfter = [&](const QString& statement, const Diary& noted = {}) {
            if (!statement.isEmpty())
                test::executeSql(database, statement);
            Diary diaries = site.diaries();
            diaries.insert(diaries.end(), noted.begin(), noted.end());
            return audit(database, diaries).join(u'\n').toStdString();
        };
        ASSERT_EQ(findingsAfter({}), "");
        // Two lines that a save alone placed, stored the other way round from its clerk's order: noted the other way
        // round, next to each other, so that each keeps its neighbours and only the order between them is wrong.
        Diary reordered = site.diaries();
        const std::vector<PlacedPair> pairs = placedPairs(reordered);
        ASSERT_FALSE(pairs.empty());
        QStringList& save = reordered[pairs.front().entry];
        QStringList keys = save[pairs.front().word].split(u' ');
        keys.swapItemsAt(pairs.front().first, pairs.front().first + 1);
        save[pairs.front().word] = keys.join(u' ');
        EXPECT_THAT(audit(database, reordered).join(u'\n').toStdString(),
                    testing::MatchesRegex("[a-z0-9]+ [0-9]+: save " +
                                          QString(save[1]).replace(".", "[.]").toStdString() +
                                          " stored lines [a-z]+ [0-9]+ and [a-z]+ [0-9]+ out of its clerk's order"));
        // A cashier killed before the answer: the receipt belongs to the collection that handed its cash, not to
        // another unanswered one of the same sale that was handed less.
        Diary untold = site.diaries();
        const auto took = std::ranges::find_if(untold, [](const QStringList& words) { return words[0] == "took"; });
        ASSERT_NE(took, untold.end());
        const auto collect = std::ranges::find_if(
            untold, [&](const QStringList& words) { return words[0] == "collect" && words[1] == (*took)[1]; });
        const QStringList earlier{"collect", "0", (*collect)[2], "0.01"};
        untold.erase(took);
        untold.insert(untold.begin(), earlier);
        EXPECT_EQ(audit(database, untold).join(u'\n').toStdString(), "");
        // A save that was given a remark other than the one stored before it wrote over what it had not read.
        Diary stale = site.diaries();
        const auto edit = std::ranges::find_if(stale, [&](const QStringList& words) {
            const auto answer = [&](const QStringList& said) { return said[0] == "done" && said[1] == words[1]; };
            return words[0] == "try" && words[2] == "save" && words[4] != "0" && std::ranges::any_of(stale, answer);
        });
        ASSERT_NE(edit, stale.end());
        for (qsizetype i = 6; i < edit->size(); ++i) {
            if (Change change = Change::of((*edit)[i]); change.row.isEmpty() && !change.field.isEmpty()) {
                change.before = "stale";
                (*edit)[i] = change.word();
            }
        }
        EXPECT_THAT(audit(database, stale).join(u'\n').toStdString(),
                    ContainsRegex("save " + (*edit)[1].toStdString() + " wrote [a-z]+ .* having read stale"));
        // A save that took away a line that held other than its clerk read undid another's change; a save that put a
        // line that it placed elsewhere than between its clerk's neighbours that neither moved broke the order.
        const auto stored = [&](const Diary& diary, const QStringList& words) {
            return words[0] == "try" && words[2] == "save" && words[4] != "0" &&
                   std::ranges::any_of(
                       diary, [&](const QStringList& said) { return said[0] == "done" && said[1] == words[1]; });
        };
        Diary misread = site.diaries();
        QString deleter, mover, moved;
        for (QStringList& words : misread) {
            for (qsizetype i = 6; i < words.size() && stored(misread, words); ++i) {
                const Change change = Change::of(words[i]);
                // Of a quantity that was there when read: a blank one no save has given, and so none is followed.
                const std::map<QString, QString> read = change.heldAsRead();
                const auto quantity = read.find("tradeqty");
                if (deleter.isEmpty() && change.field.isEmpty() && quantity != read.end() &&
                    !Decimal::leading(quantity->second).isZero()) {
                    QStringList held = change.before.split(Change::fieldSeparator);
                    for (QString& field : held)
                        if (field.startsWith("tradeqty="))
                            field = "tradeqty=stale";
                    words[i] = Change{change.row, {}, held.join(Change::fieldSeparator), {}}.word();
                    deleter = words[1];
                }
                QStringList keys = words[i].split(u' ');
                if (mover.isEmpty() && (words[i].startsWith("=qitem ") || words[i].startsWith("=ipitem ")) &&
                    keys.size() >= 4 && std::ranges::all_of(keys.mid(1, 3), [](const QString& key) {
                        return key.startsWith(u'#') && !key.endsWith(u'*');
                    })) {
                    keys.move(1, 3);
                    keys[2] += u'*';
                    words[i] = keys.join(u' ');
                    mover = words[1];
                    moved = keys[0].mid(1) + u' ' + keys[2].mid(1).chopped(1);
                }
            }
        }
        ASSERT_FALSE(deleter.isEmpty());
        ASSERT_FALSE(mover.isEmpty());
        const std::string misreadFound = audit(database, misread).join(u'\n').toStdString();
        EXPECT_THAT(misreadFound,
                    ContainsRegex("save " + deleter.toStdString() +
                                  " took away line [a-z]+ [0-9]+, which held tradeqty .*, having read stale"));
        EXPECT_THAT(misreadFound, HasSubstr("save " + mover.toStdString() + " put line " + moved.toStdString() +
                                            " out of its place"));
        // Payments and collections give discounts, which their slips must show.
        ASSERT_TRUE(database.exists(db::from(st::cashotra).where(st::cashotra.tdis > 0)));
        ASSERT_TRUE(database.exists(db::from(st::cashtra).where(st::cashtra.tdis > 0)));
        EXPECT_THAT(findingsAfter("UPDATE cashotra SET tdis = 0"), HasSubstr("discount is"));
        EXPECT_THAT(findingsAfter("UPDATE cashtra SET tdis = 0"), HasSubstr("discount is"));
        EXPECT_THAT(findingsAfter({}, {{"try", "X", "save", "debt", "0", ""}, {"done", "X"}}),
                    HasSubstr("did not happen"));
        // A save may be turned down as not saved only where another has stored its document since it was read.
        ASSERT_FALSE(database.rows(db::from(quot)).empty());
        const db::Row quotation = database.rows(db::from(quot)).front();
        const QString asRead = u'@' + marksOf(quotations, quotation);
        EXPECT_THAT(findingsAfter({}, {{"try", "X", "save", "quot", QString::number(quotation.id()), "", asRead},
                                       {"refused", "X", "S存檔不成功,請重存!"}}),
                    HasSubstr("X refused for no reason"));
        EXPECT_THAT(findingsAfter("UPDATE cont1 SET moneypay = moneypay + 1"), HasSubstr("moneypay is"));
        // A bill's tax that is not what its figures work out from its amount and tax option.
        EXPECT_THAT(findingsAfter("UPDATE debt SET tax = tax + 1"),
                    ContainsRegex("debt [^ ]+: 外加稅金 \\(tax\\) is [0-9.]+, not [0-9.]+ as its figures work it out"));
        // Every field that a save writes is in the fingerprint, in the header as in the lines.
        EXPECT_THAT(findingsAfter("UPDATE qitem SET iqty = iqty + 1"),
                    ContainsRegex("line [0-9]+ counts .* materials, not"));
        EXPECT_THAT(findingsAfter("UPDATE qitem SET saleprice = saleprice + 1"),
                    ContainsRegex("quot [^ ]+ does not agree with its lines"));
        EXPECT_THAT(findingsAfter("UPDATE egcashin SET cashm = 'X'"),
                    ContainsRegex("egcashin [^ ]+ holds cashm X, not"));
        EXPECT_THAT(findingsAfter("UPDATE egcheckin SET paybank = 'X'"),
                    ContainsRegex("egcashin [^ ]+ holds egcheckin [0-9]+ paybank X, which no save gave it"));
        EXPECT_THAT(findingsAfter("UPDATE quot SET engename = 'X'"), ContainsRegex("quot [^ ]+ holds engename X, not"));
        EXPECT_THAT(findingsAfter("UPDATE dgoods SET quantity = quantity + 1 WHERE goodno = 'C'"),
                    HasSubstr("dgoods W1/C holds"));
        EXPECT_THAT(findingsAfter("UPDATE goods SET quantity = quantity + 1 WHERE goodno = 'C'"),
                    HasSubstr("goods C holds"));
        EXPECT_THAT(findingsAfter("UPDATE ctm SET usecredit = usecredit + 1 WHERE ctmno = 'C1'"),
                    HasSubstr("customer C1 uses"));
        EXPECT_THAT(findingsAfter("DELETE FROM debtitem"), HasSubstr("took away line debtitem"));
        // What the counter took follows its sale, and the average cost its purchases.
        ASSERT_TRUE(database.exists(db::from(st::cashin).where(st::cashin.remark == "")));
        EXPECT_THAT(findingsAfter("UPDATE cashin SET totpay = totpay + 1, cashpay = cashpay + 1 WHERE remark = ''"),
                    testing::AllOf(ContainsRegex("receipt [^ ]+ is not what the counter took"), HasSubstr("uses")));
        EXPECT_THAT(findingsAfter("UPDATE outp SET unpay = unpay + 1"), HasSubstr("does not show its balance"));
        const std::optional<QString> paidLast = paidLastAtTheCounter(database, site.diaries());
        ASSERT_TRUE(paidLast);
        EXPECT_THAT(findingsAfter("UPDATE cashin SET datadate = '2001-01-01' WHERE cashino = '" + *paidLast + "'"),
                    HasSubstr("is not for the customer and the day of"));
        EXPECT_THAT(findingsAfter("DELETE FROM cashin WHERE remark = ''"), HasSubstr("was deleted by nobody"));
        EXPECT_THAT(
            findingsAfter("DELETE FROM witness WHERE event = 'INSERT' AND document LIKE 'cashin %' AND mark = ''"),
            ContainsRegex("the counter took [^ ]+ for [^ ]+, but it was not stored"));
        EXPECT_THAT(findingsAfter("UPDATE goods SET cost = cost * 1.01 WHERE goodno = 'D'"),
                    HasSubstr("goods D costs"));
        EXPECT_THAT(findingsAfter("INSERT INTO witness (event, document, number, mark) "
                                  "SELECT event, document, number, mark FROM witness WHERE event = 'INSERT'"),
                    testing::AllOf(HasSubstr("was given twice"), HasSubstr("made two documents")));
        // The order of the lines: a save that moves a line that it did not place, numbers two lines alike, or leaves
        // a material under no line.
        const db::Rows lines = database.rows(qitem_v.query({quotation[quot.quotno]}));
        ASSERT_GE(lines.size(), 2U);
        const QString first = QString::number(lines.front().id()), second = QString::number(lines[1].id());
        test::executeSql(database,
                         "UPDATE quot SET rem = 'Y', address = 'Y' WHERE row_id = " + QString::number(quotation.id()));
        EXPECT_THAT(findingsAfter("UPDATE qitem SET sortno = sortno + (SELECT MAX(q.sortno) FROM qitem q WHERE "
                                  "q.quotno = qitem.quotno) WHERE row_id = " +
                                  first),
                    ContainsRegex("quot [0-9]+: save Y swapped lines (qitem " + first.toStdString() +
                                  " and qitem [0-9]+|qitem [0-9]+ and qitem " + first.toStdString() + "),"));
        EXPECT_THAT(findingsAfter("UPDATE qitem SET sortno = (SELECT q.sortno FROM qitem q WHERE q.row_id = " + first +
                                  ") WHERE row_id = " + second),
                    ContainsRegex("quot [0-9]+ holds number [0-9.]+ twice in qitem"));
        const db::Rows materials = database.rows(db::from(qitemi).where(qitemi.quotno == quotation[quot.quotno]));
        ASSERT_FALSE(materials.empty());
        const QString material = QString::number(materials.front().id());
        EXPECT_THAT(findingsAfter("UPDATE qitemi SET pkno = pkno + 100000 WHERE row_id = " + material),
                    HasSubstr("holds qitemi " + material.toStdString() + " under no line"));
    });
}

/// The audit holds each stored document of a kind that declares its worked-out figures to what they work out from
/// what is stored, and names the figure at fault: a tax worked out on what is due before the retention came off, a
/// line's half unit rounded to even, and a save that wrote its header and lost its lines without rolling back.
TEST(BusyOffice, TheAuditHoldsEachStoredDocumentToItsDeclaredFigures) {
    const auto taxOnDue = [](const db::Row& bill) { return worklines::taxOn(bill[debt.satamo], bill[debt.taxmark]); };
    // A short day, until a bill adds tax to an amount from which a retention came off.
    Site site;
    std::optional<db::Row> found;
    for (int day = 1; !found; ++day) {
        ASSERT_LT(day, 20) << "the office never stored a bill that adds tax after a retention";
        ASSERT_TRUE(site.hire(seed() + day, 40).waitForEnd());
        site.inspect([&](db::Database& database) {
            for (const db::Row& bill :
                 database.rows(db::from(debt).where(debt.taxmark == static_cast<int>(worklines::TaxAdded))))
                if (!found && taxOnDue(bill) != bill[debt.tax] &&
                    database.exists(db::from(debtitem).where(debtitem.debtno == bill[debt.debtno])))
                    found = bill;
        });
    }
    site.inspect([&](db::Database& database) {
        const QString number = (*found)[debt.debtno];
        const auto stored = [&] { return *database.find(debt.debtno, number); };
        // The lines as stored, the one that `instead` holds too as it holds it.
        const auto storedLines = [&](const std::optional<db::Row>& instead = {}) {
            db::Rows lines = database.rows(debtitem_v.query({number}));
            for (db::Row& line : lines)
                if (instead && line.id() == instead->id())
                    line = *instead;
            return lines;
        };
        const auto findings = [&](const Diary& noted = {}) {
            Diary diaries = site.diaries();
            diaries.insert(diaries.end(), noted.begin(), noted.end());
            return audit(database, diaries).join(u'\n').toStdString();
        };
        const auto named = [&](const QString& caption) {
            return HasSubstr(("debt " + number + ": " + caption + " is ").toStdString());
        };
        const auto write = [&](const db::Row& read, const db::Row& written) {
            db::Transaction transaction(database);
            transaction.update(read, written);
            transaction.commit();
        };
        // The figures as the declaration works them out from the lines given, each figure that `kept` holds as it
        // holds it.
        const auto workedOut = [](db::Row bill, const db::Rows& lines,
                                  const std::map<const db::Column*, Decimal>& kept) {
            rt::Figures::Kept keeping;
            for (const rt::Figure& figure : billing::billFigures)
                keeping.push_back(kept.contains(figure.field) ? std::optional(kept.at(figure.field)) : std::nullopt);
            billing::billFigures.workOut(bill, {{&debtitem, &lines}}, keeping);
            return bill;
        };
        ASSERT_EQ(findings(), "");

        const db::Row bill = stored();
        write(bill, workedOut(bill, storedLines(), {{&debt.tax, taxOnDue(bill)}}));
        EXPECT_THAT(findings(), testing::AllOf(named("外加稅金 (tax)"), testing::Not(named("請款合計 (price)"))));
        write(stored(), bill);

        // A save through the engine bills half a unit more than an even amount on a line, and the work line that it
        // bills counts it; the bill's figures, as declared, round it away from zero.
        const db::Row line = storedLines().front();
        const int decimals = rt::decimals().amount;
        db::Row halved = db::Row(line).set(debtitem.debtamt, (line[debtitem.debtamt] / 2).rounded(decimals) * 2 +
                                                                 Decimal::fromUnits(5, decimals + 1));
        const db::Row saved = workedOut(db::Row(bill).set(debt.rem, "Z"), storedLines(halved), {});
        {
            db::Transaction save(database);
            save.update(bill, saved);
            save.update(line, halved);
            const db::Condition work = citem.engeno == line[debtitem.engeno] && citem.pkno == line[debtitem.cpkno];
            save.updateAll(citem, work, [&](db::Row& billed) {
                billed.set(citem.debtamt, billed[citem.debtamt] - line[debtitem.debtamt] + halved[debtitem.debtamt]);
            });
            save.commit();
        }
        // A save of the line by its clerk, as the diary notes it.
        const auto tried = [&](const QString& mark, const db::Row& read, const db::Row& lineRead,
                               const db::Row& lineTyped, const QString& answer) {
            return Diary{
                {"try", mark, "save", debt.name(), QString::number(bill.id()), "",
                 Change{{}, debt.rem.name(), read.value(debt.rem).toString(), mark}.word(),
                 Change{debtitem.name() + u'#' + QString::number(line.id()), debtitem.debtamt.name(),
                        lineRead.value(debtitem.debtamt).toString(), lineTyped.value(debtitem.debtamt).toString()}
                     .word(),
                 u'@' + marksOf(bills, read)},
                {answer, mark, answer == "done" ? "" : "S存檔不成功,請重存!"}};
        };
        Diary noted = tried("Z", bill, line, halved, "done");
        ASSERT_EQ(findings(noted), "");
        // Rounded to even, the line bills one unit less.
        const db::Row even =
            db::Row(halved).set(debtitem.debtamt, halved[debtitem.debtamt] - Decimal::fromUnits(5, decimals + 1));
        write(stored(), workedOut(saved, storedLines(even), {}));
        EXPECT_THAT(findings(noted), named("保留款額 (saprice)"));
        write(stored(), saved);

        // The next save writes the header that it works out from its lines, fails to write the line, and the clerk is
        // told so, but nothing rolls the header back.
        const db::Row more = db::Row(halved).set(debtitem.debtamt, halved[debtitem.debtamt] + 1000);
        write(stored(), workedOut(db::Row(saved).set(debt.rem, "Z2"), storedLines(more), {}));
        const Diary failed = tried("Z2", saved, halved, more, "refused");
        noted.insert(noted.end(), failed.begin(), failed.end());
        EXPECT_THAT(findings(noted), named("保留款額 (saprice)"));
    });
}

/// A save again takes away with a line that its first try took away what stands under the line's key, though another
/// has taken the line away since and brought it back.
TEST(BusyOffice, ASaveAgainMayTakeAwayWhatStandsUnderALineThatItsFirstTryTookAway) {
    const auto underIt = [&](const db::Row& line) {
        return db::from(qitemi).where(qitemi.quotno == line[qitem.quotno] && qitemi.pkno == line[qitem.pkno]);
    };
    // A short day, until a quotation holds a line with materials.
    Site site;
    std::optional<db::Row> found;
    for (int day = 1; !found; ++day) {
        ASSERT_LT(day, 20) << "the office never stored a line with materials";
        ASSERT_TRUE(site.hire(seed() + day, 20).waitForEnd());
        site.inspect([&](db::Database& database) {
            const db::Rows lines = database.rows(db::from(qitem));
            const auto withMaterials =
                std::ranges::find_if(lines, [&](const db::Row& row) { return database.exists(underIt(row)); });
            if (withMaterials != lines.end())
                found = *withMaterials;
        });
    }
    const db::Row line = *found;
    site.inspect([&](db::Database& database) {
        const db::Row material = database.rows(underIt(line)).front();
        const db::Row quotation = *database.find(quot.quotno, line[qitem.quotno]);
        const QString document = QString::number(quotation.id()), read = marksOf(quotations, quotation);
        const auto save = [&](const QString& mark, const std::vector<Change>& changes, const QString& asRead) {
            QStringList words{"try", mark, "save", quot.name(), document, ""};
            for (const Change& change : changes)
                words << change.word();
            return words << asRead;
        };
        // A clerk's first try takes the line away and is refused: another has stored the quotation since, taking the
        // line away and bringing it back under its key, with its materials under it.
        const Diary tried{save("X", {Change::takenAway(quotations, line)}, u'@' + read),
                          {"refused", "X", "S存檔不成功,請重存!"}};
        std::vector<Change> other{{{}, quot.rem.name(), quotation[quot.rem], "Y"}, Change::takenAway(quotations, line)};
        db::Row again(qitem);
        again.copyByName(line);
        for (const db::Column& field : qitem.columns())
            if (!again.value(field).isBlank() && !quotations.isWorkedOut(field))
                other.push_back({"qitem+1", field.name(), {}, again.value(field).toString()});
        const auto remarked = [](db::Row row, const QString& mark) { return row.set(quot.rem, mark); };
        db::Transaction theOther(database);
        theOther.update(quotation, remarked(quotation, "Y"));
        theOther.remove(line);
        theOther.insert(again);
        theOther.commit();
        const QString stored = marksOf(quotations, *database.find(quot.quotno, line[qitem.quotno]));
        // The save again, rebased onto that, takes away what stands under the line's key, and counts it no more.
        const db::Row broughtBack =
            database.rows(db::from(qitem).where(qitem.quotno == line[qitem.quotno] && qitem.pkno == line[qitem.pkno]))
                .front();
        db::Transaction theSaveAgain(database);
        theSaveAgain.update(quotation, remarked(quotation, "X!"));
        theSaveAgain.remove(material);
        theSaveAgain.update(broughtBack, db::Row(broughtBack).set(qitem.iqty, broughtBack[qitem.iqty] - 1));
        theSaveAgain.commit();
        const Diary others{
            save("Y", other, u'@' + read),
            {"done", "Y"},
            save("X!", {{{}, quot.rem.name(), "Y", "X!"}, Change::takenAway(quotations, material)}, "@!" + stored),
            {"done", "X!"}};
        const auto findings = [&](const Diary& noted) {
            Diary diaries = site.diaries();
            diaries.insert(diaries.end(), noted.begin(), noted.end());
            return audit(database, diaries).join(u'\n').toStdString();
        };
        Diary all = tried;
        all.insert(all.end(), others.begin(), others.end());
        EXPECT_EQ(findings(all), "");
        // Where the first try had not taken the line away, the material was not its clerk's to take away.
        all.front() = save("X", {}, u'@' + read);
        EXPECT_THAT(findings(all),
                    HasSubstr("save X! took away line qitemi " + QString::number(material.id()).toStdString() +
                              ", which its clerk had not taken away"));
    });
}

/// Of the lines that a save placed, one that another save committed since its reading placed too takes no order from
/// this clerk's other lines: where both placed it, the merge may store it on the other side of a line that this clerk
/// placed after it.
TEST(BusyOffice, ALineThatAnotherPlacedTooTakesNoOrderFromItsClerksOtherLines) {
    const Decimal tenth = Decimal::fromUnits(1, 1);
    // A short day, until a quotation holds a line below another, and below it one a number apart or more, neither of
    // them ever taken away: a line brought back stands where the save that stored it again put it.
    Site site;
    db::Rows lines; // of that quotation, in their order
    qsizetype both = 0;
    for (int day = 1; lines.empty(); ++day) {
        ASSERT_LT(day, 20) << "the office never stored three lines in a quotation with room between two";
        ASSERT_TRUE(site.hire(seed() + day, 20).waitForEnd());
        std::set<QString> takenAway; // as a change's row: "qitem#12"
        for (const QStringList& words : site.diaries())
            for (const QString& word : words[0] == "try" ? words.mid(6) : QStringList())
                if (const Change change = Change::of(word); change.field.isEmpty())
                    takenAway.insert(change.row);
        const auto kept = [&](const db::Row& line) {
            return !takenAway.contains(qitem.name() + u'#' + QString::number(line.id()));
        };
        site.inspect([&](db::Database& database) {
            for (const db::Row& quotation : database.rows(db::from(quot))) {
                const db::Rows stored = database.rows(qitem_v.query({quotation[quot.quotno]}));
                for (qsizetype i = 1; i + 1 < std::ssize(stored) && lines.empty(); ++i) {
                    if (stored[i + 1][qitem.sortno] - stored[i][qitem.sortno] > tenth && kept(stored[i]) &&
                        kept(stored[i + 1])) {
                        lines = stored;
                        both = i;
                    }
                }
            }
        });
    }
    // Both clerks read the quotation. The other moves the line down within its room and is committed first; this one
    // placed it and the line below it, in their order, and the merge keeps the other's number for the one and gives
    // the other the number that the first one left, above it. This clerk leaves its name in the address, so that the
    // two names do not clash.
    const db::Row &movedByBoth = lines[both], &below = lines[both + 1];
    site.inspect([&](db::Database& database) {
        const db::Row quotation = *database.find(quot.quotno, movedByBoth[qitem.quotno]);
        db::Transaction theOther(database);
        theOther.update(quotation, db::Row(quotation).set(quot.rem, "Y"));
        theOther.update(movedByBoth, db::Row(movedByBoth).set(qitem.sortno, movedByBoth[qitem.sortno] + tenth));
        theOther.commit();
        const db::Row stored = *database.find(quot.quotno, movedByBoth[qitem.quotno]);
        db::Transaction theSave(database);
        theSave.update(stored, db::Row(stored).set(quot.address, "X"));
        theSave.update(below, db::Row(below).set(qitem.sortno, movedByBoth[qitem.sortno]));
        theSave.commit();
        const QString document = QString::number(quotation.id()), read = u'@' + marksOf(quotations, quotation);
        const auto save = [&](const QString& mark, const Change& change, const std::set<db::RowId>& placed) {
            QStringList order{"=qitem"};
            for (const db::Row& line : lines)
                order << u'#' + QString::number(line.id()) + (placed.contains(line.id()) ? "*" : "");
            return QStringList{"try", mark, "save", quot.name(), document, "", change.word(), order.join(u' '), read};
        };
        const auto findings = [&](const std::set<db::RowId>& placedByTheOther) {
            Diary diaries = site.diaries();
            diaries.push_back(save("Y", {{}, quot.rem.name(), quotation[quot.rem], "Y"}, placedByTheOther));
            diaries.push_back({"done", "Y"});
            diaries.push_back(
                save("X", {{}, quot.address.name(), quotation[quot.address], "X"}, {movedByBoth.id(), below.id()}));
            diaries.push_back({"done", "X"});
            return audit(database, diaries).join(u'\n').toStdString();
        };
        EXPECT_EQ(findings({movedByBoth.id()}), "");
        // Where the other had not placed the line, this clerk alone placed both, and the merge broke its order.
        EXPECT_EQ(findings({}), QString("quot %1: save X stored lines qitem %2 and qitem %3 out of its clerk's order")
                                    .arg(document)
                                    .arg(movedByBoth.id())
                                    .arg(below.id())
                                    .toStdString());
    });
}

} // namespace
} // namespace stress
