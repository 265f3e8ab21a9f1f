/*
 * Checks the wage rules beneath the screens by calling them directly: amounts and tax rates,
 * saving vouchers, the bulk load and the queries behind the reports. Wages sets up the firm afresh
 * for each test, and WageReports adds two saved vouchers to it. Vouchers go through the same save
 * as in the program, after which the stored rows are read back as text, one string a row, and
 * compared.
 */
#include "data/eg/contract.h"
#include "data/sa/counters.h"
#include "data/sa/employees.h"
#include "firm.h"
#include "support/data/temporary_data.h"
#include "support/folder/two_clerks.h"
#include "wages/amounts.h"
#include "wages/reports/wagelists.h"

namespace test {
namespace {

using namespace sa;
using db::Row;
using List = QStringList;
using wages::WageReport;

class Wages : public testing::Test {
protected:
    Wages() { foundFirm(folder); }

    // A loose row with just the three fields that the amount functions are tested on; it belongs
    // to no voucher and is not stored.
    static Row line(Decimal quantity, Decimal price, Decimal tax = 0) {
        return Row(qtitem).set(qtitem.tradeqty, quantity).set(qtitem.saleprice, price).set(qtitem.tax, tax);
    }
    // Number and date are included because line() sets neither, so what shows here was put on the
    // lines by the save.
    static List storedLines() {
        return stored({qtitem.tradeno, qtitem.tradedate, qtitem.salesno, qtitem.qitemno, qtitem.tradeqty, qtitem.tax,
                       qtitem.fmt});
    }

    ProgramFolder folder;
};

TEST_F(Wages, WorksOutIncomeTaxAndNetPayUnderTheAmountDecimals) {
    struct Case {
        const char* decimals; // of quantities, prices and amounts
        Decimal quantity, price, tax, rate;
        Decimal income, net, taxForAll, taxOfIncome;
    };
    // In the first case 1 x 108.4 x 6% = 6.504 rounds to 7, while taxOfIncome starts from the
    // rounded 108 and gets 6.48, so 6. The second changes the amount digit alone: 6.504 becomes
    // 6.50, and the price counts as 108.4 although its own digit is 0. In the third, 832.5 rounds
    // up to 833. The last shows that net pay may fall below zero: a tax of 30 stands against no
    // income.
    const Case cases[] = {
        {"000", 1, 108.4_d, 0, 6, 108, 108, 7, 6}, // the two dialogs round at different points
        {"002", 1, 108.4_d, 6.5_d, 6, 108.4_d, 101.9_d, 6.5_d, 6.5_d},
        {"000", 2.5_d, 333, 50, 0, 833, 783, 0, 0},
        {"000", 0, 500, 30, 10, 0, -30, 0, 0},
    };
    for (const Case& c : cases) {
        // Set before the calls, as the functions round by the setting in force when they run.
        rt::Setting{'1', 250, 3}.set(c.decimals);
        const Row wage = line(c.quantity, c.price, c.tax);
        EXPECT_EQ(wages::income(wage), c.income) << c.price.toString().toStdString();
        EXPECT_EQ(wages::netPay(wage), c.net) << c.price.toString().toStdString();
        EXPECT_EQ(wages::taxOfLine(wage, c.rate), c.taxForAll) << c.price.toString().toStdString();
        EXPECT_EQ(wages::taxOfIncome(wages::income(wage), c.rate), c.taxOfIncome) << c.price.toString().toStdString();
    }
}

TEST_F(Wages, OffersALinesOwnRateInFullAndTheDefaultWhereItHasNone) {
    // The rate is the line's tax as a percentage of its income, 15 / 200 = 7.5. With no tax, or no
    // income to divide by, it falls back on the default 6.
    EXPECT_EQ(wages::rateOfLine(line(1, 100)), 6);
    EXPECT_EQ(wages::rateOfLine(line(0, 100, 5)), 6) << "a tax without an income";
    EXPECT_EQ(wages::rateOfLine(line(1, 200, 15)), 7.5_d);
    // 7 / 108 is 6.481481... percent; kept in full, it gives back the tax of 7 it came from.
    const Decimal held = wages::rateOfLine(line(1, 108, 7));
    EXPECT_EQ(held.truncated(6), 6.481481_d) << "not cut to the one decimal that the rate box shows";
    EXPECT_EQ(wages::taxOfIncome(108, held), 7);
    // Overwrites the "6   " that foundFirm put in the same four positions.
    rt::Setting{'5', 102, 4}.set("1.25");
    EXPECT_EQ(wages::defaultTaxRate(), 1.25_d);
}

TEST_F(Wages, DrawsTheNumberAtSaveAndDropsLinesWithoutStaff) {
    // Looking at the next number does not use it up: the save below still gets Q00001.
    EXPECT_EQ(wages::voucherNumbers.peek(), "Q00001");
    Voucher voucher;
    // The middle line has no staff code. The save takes it out of the voucher's own buffer as well
    // as out of what is stored, hence two lines in both.
    voucher.line("S2", "W1", 3, 1200, 216).line("", "W2", 1, 900).line("S1", "W2", 1, 1500);
    ASSERT_TRUE(voucher.save());
    EXPECT_EQ(voucher.header[qty.tradeno], "Q00001");
    EXPECT_EQ(voucher.lines.size(), 2);
    EXPECT_EQ(storedLines(), (List{"Q00001 2024-06-15 S2 W1 3 216 50", "Q00001 2024-06-15 S1 W2 1 0 50"}));
    EXPECT_EQ(rt::lastNumber(saseqno.qtyseqno), "Q00001");

    Voucher empty;
    // The header is still saved and uses up Q00002, though no line goes with it.
    empty.line("", "W1", 5, 100, 10);
    ASSERT_TRUE(empty.save());
    EXPECT_EQ(listed(folder.data().rows(db::from(qty)), {qty.tradeno}), (List{"Q00001", "Q00002"}));
    EXPECT_EQ(storedLines().size(), 2) << "a voucher whose lines all lack staff is a header alone";
}

TEST_F(Wages, DrawsASerialAgainWhileAStoredVoucherOrLineHasIt) {
    // Q00001 is held by a header alone and Q00002 by a line alone, so the draw passes over both.
    // The counter moves along and ends on the number really used.
    folder.store({Row(qty).set(qty.tradeno, "Q00001"), Row(qtitem).set(qtitem.tradeno, "Q00002")});
    Voucher voucher;
    voucher.line("S1", "W1", 1, 100);
    ASSERT_TRUE(voucher.save());
    EXPECT_EQ(voucher.header[qty.tradeno], "Q00003");
    EXPECT_EQ(rt::lastNumber(saseqno.qtyseqno), "Q00003");
}

TEST_F(Wages, RefusesABlankOrUsedTypedNumberAndKeepsTheEntry) {
    // Changes the first of the six characters from foundFirm, so that the clerk types the number
    // and none is drawn.
    rt::Setting{'5', 100}.set("1");
    folder.store(Row(qtitem).set(qtitem.tradeno, "W-7").set(qtitem.salesno, "S1"));
    Voucher voucher;
    voucher.line("S1", "W1", 2, 100);
    // The blank number is refused first, then the used one. Neither refusal marks the header as
    // stored or loses the line, so the same voucher can be saved as W-8.
    EXPECT_EQ(voucher.save().message, "S單號不可為空白，請確認。");
    voucher.set(qty.tradeno, "W-7");
    const rt::Outcome taken = voucher.save();
    EXPECT_EQ(taken.kind, rt::Outcome::Refused);
    EXPECT_EQ(taken.message, "W此編號已存在檔內") << "a line carries it, though no header does";
    EXPECT_FALSE(voucher.header.isStored());
    EXPECT_EQ(voucher.lines.size(), 1);
    voucher.set(qty.tradeno, "W-8");
    ASSERT_TRUE(voucher.save());
    EXPECT_TRUE(wages::voucherNumberUsed(folder.data(), "W-8"));
}

TEST_F(Wages, WritesEachLineByItsOwnIdentityThoughTwoAgreeInEveryField) {
    Voucher voucher;
    const wages::BulkLoad load{"S1", "S2", "W2", 1500};
    // Each round appends S1 and S2 with quantity 0, giving S1, S2, S1, S2: two pairs with equal
    // fields.
    for (int twice = 0; twice < 2; ++twice)
        voucher.lines.append(wages::bulkLines(folder.data(), load, payday));
    ASSERT_TRUE(voucher.save());
    ASSERT_EQ(storedLines().size(), 4);

    Voucher edited("Q00001");
    edited.set(qty.tradedate, QDate(2024, 6, 20));
    // Changes the first S1 and removes the second S2. Telling lines apart by their fields would
    // hit the twin as well, but the other S1 keeps quantity 0 and the first S2 remains.
    edited.lines.set(0, qtitem.tradeqty, 2);
    edited.lines.remove(3);
    ASSERT_TRUE(edited.save());
    // The new header date is on every remaining line, including the two that were not edited.
    EXPECT_EQ(storedLines(), (List{"Q00001 2024-06-20 S1 W2 2 0 50", "Q00001 2024-06-20 S2 W2 0 0 50",
                                   "Q00001 2024-06-20 S1 W2 0 0 50"}));
}

TEST_F(Wages, RefusesTheSaveOfAVoucherThatAnotherWorkstationDeletedAndStoresItAgainOnlyWhenSavedAgain) {
    ASSERT_TRUE(Voucher().line("S1", "W1", 1, 100).save());
    // Loaded before the deletion, so this copy still takes the voucher for a stored one.
    Voucher edited("Q00001");
    {
        // The block ends the transaction before the edited copy is saved.
        db::Transaction transaction(folder.data());
        transaction.removeAll(qty);
        transaction.removeAll(qtitem);
        transaction.commit();
    }
    edited.lines.set(0, qtitem.tradeqty, 9);
    EXPECT_EQ(edited.save().kind, rt::Outcome::Refused);
    EXPECT_TRUE(storedLines().isEmpty()) << "its lines do not come back unasked";
    // After the refusal, a second save of the same copy counts as the clerk's decision and stores
    // the voucher with its line.
    ASSERT_TRUE(edited.save());
    EXPECT_EQ(storedLines().size(), 1);
}

TEST_F(Wages, TakesTheBulkLoadAnswerByPositionAndOnlyStaffStillEmployed) {
    // Position 251 is the price digit, the second of the three set from 250, hence "12.50" below.
    rt::Setting{'1', 251}.set("2");
    const QString answer = wages::bulkAnswer({"S1", "S3", "W1", 12.5_d});
    // One character "Y", three codes padded to 10, and a price right-aligned in 14: 1 + 30 + 14 =
    // 45. The reader goes by these positions, so the widths must not shift.
    EXPECT_EQ(answer.size(), 45);
    EXPECT_EQ(answer.mid(31), "         12.50");
    EXPECT_EQ(answer.left(31), "YS1        S3        W1        ");
    const auto load = wages::readBulkAnswer(answer);
    ASSERT_TRUE(load);
    EXPECT_EQ(load->price, 12.5_d);
    // A blank in place of the "Y" yields no load.
    EXPECT_FALSE(wages::readBulkAnswer(" "));

    const auto codes = [&](const wages::BulkLoad& wanted, QDate date) {
        return listed(wages::bulkLines(folder.data(), wanted, date),
                      {qtitem.salesno, qtitem.qitemno, qtitem.saleprice});
    };
    EXPECT_EQ(codes(*load, payday), (List{"S1 W1 12.5", "S2 W1 12.5"})) << "S3 left on the voucher's date";
    // On the day before, S3 still counts. A leaving date must therefore lie after the voucher's
    // date, and staff without one are taken on both days.
    EXPECT_EQ(codes(*load, payday.addDays(-1)).size(), 3);
    EXPECT_EQ(codes({"S3", "S1", "W1", 1}, payday), List()) << "a range that runs backwards";
}

// Adds project E2 and five lines over two vouchers, among them the awkward ones: S9 and W9 are on
// no file, and S1's last line has neither work item nor project.
class WageReports : public Wages {
protected:
    WageReports() {
        folder.store(Row(eg::cont1).set(eg::cont1.engeno, "E2").set(eg::cont1.engename, "信義商場"));
        Voucher first;
        first.set(qty.tradedate, QDate(2024, 6, 3))
            .line("S1", "W1", 2, 1000, 120)
            .line("S2", "W2", 1, 1500)
            .line("S9", "W9", 4, 10);
        // Goes by position, in the order of the line() calls above.
        first.lines.set(0, qtitem.engeno, "E2");
        first.lines.set(1, qtitem.engeno, "E1");
        first.lines.set(2, qtitem.engeno, "E1");
        EXPECT_TRUE(first.save());
        Voucher second;
        second.set(qty.tradedate, QDate(2024, 6, 10)).line("S1", "W2", 3, 1500).line("S1", "", 1, 800);
        // Index 1 is left alone on purpose: it is the line without a project.
        second.lines.set(0, qtitem.engeno, "E1");
        EXPECT_TRUE(second.save());
    }

    // For columns that belong to the report's own shape, such as joined names and sums. The name
    // must exist there, as the result is dereferenced unchecked.
    static const db::Column& field(const rt::ReportJob& job, QStringView name) { return *job.shape->findColumn(name); }

    // An empty field between others still leaves its separator, so a missing project shows as two
    // spaces; empty fields at the end vanish.
    static List rows(const rt::ReportJob& job) {
        return listed(job.rows, {qtitem.tradedate, qtitem.salesno, qtitem.engeno, qtitem.tradeqty,
                                 field(job, u"salesname"), field(job, u"qitemname"), field(job, u"engename")});
    }

    // Sets just the ranges that each kind uses; one left unset does not restrict the report. The
    // staff range starts at "" and runs to S9, so it covers everyone with lines.
    WageReport wanted(WageReport::Kind kind) const {
        WageReport report{.kind = kind, .dates = {QDate(2024, 6, 1), QDate(2024, 6, 30)}, .staff = {"", "S9"}};
        if (kind != WageReport::Kind::PerStaff)
            report.projects = db::Span{"E1", "E2"};
        if (kind == WageReport::Kind::Lines)
            report.workItems = db::Span{"", "W2"};
        return report;
    }
};

TEST_F(WageReports, ListsLinesInTheChosenOrderLeavingOutUnknownWorkItemsAndLinesWithoutAProject) {
    WageReport lines = wanted(WageReport::Kind::Lines);
    // Staff come first and projects second, so S1's E1 line of 10 June precedes the E2 line of 3
    // June.
    lines.order = WageReport::Order::StaffProject;
    const rt::ReportJob job = wageReport(folder.data(), lines);
    EXPECT_EQ(job.layout, "rpdqty4");
    EXPECT_EQ(job.variables.at("lcPtype"), "員工+工程");
    EXPECT_EQ(rows(job),
              (List{"2024-06-10 S1 E1 3 王小明 點工 大安大樓水電", "2024-06-03 S1 E2 2 王小明 綁鋼筋 信義商場",
                    "2024-06-03 S2 E1 1 李大同 點工 大安大樓水電"}));

    lines.order = WageReport::Order::Date;
    // A range from "" takes in the line without a project. With the work item range unset as well,
    // all five lines appear, the unknown S9 and W9 with blank names.
    lines.projects = db::Span{"", "E2"};
    lines.workItems.reset();
    EXPECT_EQ(rows(wageReport(folder.data(), lines)),
              (List{"2024-06-03 S1 E2 2 王小明 綁鋼筋 信義商場", "2024-06-03 S2 E1 1 李大同 點工 大安大樓水電",
                    "2024-06-03 S9 E1 4   大安大樓水電", "2024-06-10 S1 E1 3 王小明 點工 大安大樓水電",
                    "2024-06-10 S1  1 王小明"}));
}

TEST_F(WageReports, TotalsQuantityAndIncomeForEachStaffMemberButNotTheTax) {
    WageReport totals = wanted(WageReport::Kind::Totals);
    // Takes in S1's line without a project: 2,000 + 4,500 + 800 = 7,300 for 6 pieces. From E1 on
    // it would be 6,500 for 5.
    totals.projects = db::Span{"", "E2"};
    const rt::ReportJob job = wageReport(folder.data(), totals);
    EXPECT_EQ(job.layout, "rpdqtytot");
    const db::Column& amount = field(job, u"amt");
    // The 120 is the tax on S1's first line; S1's other two lines have none.
    EXPECT_EQ(listed(job.rows, {qtitem.salesno, qtitem.tradeqty, amount, qtitem.tax}),
              (List{"S1 6 7300 120", "S2 1 1500 0", "S9 4 40 0"}));
}

TEST_F(WageReports, ListsEachStaffMembersLinesByDateWhateverTheirProjectOrWorkItem) {
    const rt::ReportJob job = wageReport(folder.data(), wanted(WageReport::Kind::PerStaff));
    EXPECT_EQ(job.layout, "rpsaldqty");
    EXPECT_EQ(listed(job.rows, {qtitem.salesno, qtitem.tradedate, qtitem.qitemno}),
              (List{"S1 2024-06-03 W1", "S1 2024-06-10 W2", "S1 2024-06-10", "S2 2024-06-03 W2", "S9 2024-06-03 W9"}));
    // No project range was set, so the layout gets no variable for its start.
    EXPECT_FALSE(job.variables.contains("lcBengeno"));
}

TEST_F(WageReports, GivesEachStaffMemberWithLinesAPieceCountReport) {
    const db::Span june{QDate(2024, 6, 1), QDate(2024, 6, 30)};
    // S1 has three lines but is named once. From 4 June only the second voucher counts, and its
    // lines are both S1's.
    EXPECT_EQ(wages::staffWithLines(folder.data(), june, {"S1", "S9"}), (List{"S1", "S2", "S9"}));
    EXPECT_EQ(wages::staffWithLines(folder.data(), {QDate(2024, 6, 4), QDate(2024, 6, 30)}, {"S1", "S9"}), List{"S1"});
    const rt::ReportJob job = wages::pieceCounts(folder.data(), "S9", june);
    // The blank name and unit fall off the end of the string, leaving the number alone.
    EXPECT_EQ(listed(job.rows, {qtitem.tradeno, field(job, u"salesname"), field(job, u"unit")}), List{"Q00001"})
        << "neither the staff member nor the work item is on file";
    EXPECT_EQ(listed(wages::pieceCounts(folder.data(), "S1", june).rows,
                     {qtitem.tradeno, qtitem.qitemno, field(job, u"unit")}),
              (List{"Q00001 W1 噸", "Q00002 W2 工", "Q00002"}));
}

TEST_F(WageReports, ListsTheStaffOfARangeInStoredOrder) {
    EXPECT_EQ(listed(wages::staffRoster(folder.data(), {"", "S3"}).rows, {sales.salesno}), (List{"S1", "S2", "S3"}));
    // As in the bulk load, a range that runs backwards yields nobody and is not turned round.
    EXPECT_EQ(listed(wages::staffRoster(folder.data(), {"S3", "S1"}).rows, {sales.salesno}), List());
}

TEST_F(Wages, OfTwoClerksOnOneVoucherNeitherUndoesTheOther) {
    // Names the fields the two clerks change: date and givetype on the header, quantity on a line.
    // Both dates differ from the payday that the voucher starts with. `copied` pairs the header
    // fields with those the lines repeat, number and date.
    expectTwoClerks<Voucher>({
        .create =
            [] {
                Voucher voucher;
                EXPECT_TRUE(voucher.line("S1", "W1", 1, 100).line("S2", "W1", 2, 100).save());
                // The number drawn at save, by which Voucher's constructor can load the stored
                // voucher.
                return voucher.header[qty.tradeno];
            },
        .remark = qty.tradedate,
        .note = qty.givetype,
        .figure = qtitem.tradeqty,
        .addLine = [](Voucher& voucher) { voucher.line("S1", "W2", 3, 50); },
        .conflict = "S存檔不成功!請檢查及重新輸入!(",
        .remarks = {Value(QDate(2024, 6, 20)), Value(QDate(2024, 6, 21))},
        .notes = {Value(1), Value(2)},
        .copied = {{&qty.tradeno, &qtitem.tradeno}, {&qty.tradedate, &qtitem.tradedate}},
    });
}

} // namespace
} // namespace test
