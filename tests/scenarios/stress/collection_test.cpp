// Cashiers at several workstations taking cash for the same stored sales at the same moment.
#include "data/st/customers.h"
#include "data/st/sales.h"
#include "platform/os/files.h"
#include "sales/sales.h"
#include "site.h"
#include "support/books/books.h"
#include "support/testing.h"

namespace stress {
namespace {

using namespace st;

/// Stores `count` sales of 1050 each (1000 and 5% tax) to the customer C0 and gives their numbers.
QStringList sell(db::Database& database, int count) {
    // Looked up first, so that a second call on the same database adds sales to C0 instead of
    // inserting the customer twice.
    if (!database.find(ctm.ctmno, "C0")) {
        db::Transaction transaction(database);
        transaction.insert(db::Row(ctm).set(ctm.ctmno, "C0").set(ctm.paytype, 1));
        transaction.commit();
    }
    QStringList numbers;
    for (int i = 0; i < count; ++i) {
        db::Record header(database, outp_v);
        db::Buffer lines(database, opitem_v);
        header.startNew();
        header.setValue(0, outp.tradedate, QDate::currentDate());
        header.setValue(0, outp.taxmark, 1);
        header.setValue(0, outp.taxrate, 5);
        header.setValue(0, outp.exrate, 1);
        header.setValue(0, outp.ctmno, "C0");
        header.setValue(0, outp.stno, "W0");
        // One unit at 1000 with a tax rate of 5 comes to 1000 + 50 = 1050. No total is typed here,
        // so a change to this line or to the rate must be carried over to the amounts that the
        // cashiers hand.
        lines.append(db::Row(opitem)
                         .set(opitem.line_no, 1)
                         .set(opitem.goodno, "G0")
                         .set(opitem.tradeqty, 1)
                         .set(opitem.saleprice, 1000));
        const rt::Outcome outcome = sales::saveSale(header, lines);
        EXPECT_TRUE(outcome) << outcome.message.toStdString();
        // Read only after the save, which draws the number itself.
        numbers << header[outp.tradeno];
    }
    return numbers;
}

// What a cashier hands over at a time, and how often it does so for each sale. The checks of full
// settlement need cashiers * handed * tries to reach the 1050 that a sale owes: 3 * 1050 * 1 =
// 3150, and 3 * 300 * 3 = 2700.
struct Counter {
    Decimal handed;
    int tries;
};

TEST(Collections, CashiersAtOnceNeverTakeMoreThanASaleOwes) {
    const int salesCount = countFrom("QUENTREL_STRESS_COLLECTIONS", 12);
    // Each hands the whole balance once; or each hands less than it, but together more.
    const Counter counters[] = {{1050, 1}, {300, 3}};
    constexpr int cashiers = 3;
    for (const Counter& counter : counters) {
        Site site;
        QStringList numbers;
        // Taken before the sales are stored, as the starting point from which the books are
        // checked at the end.
        test::StockTaking opening;
        site.inspect([&](db::Database& database) {
            opening = test::takeStock(database);
            numbers = sell(database, salesCount);
        });
        ASSERT_EQ(numbers.size(), salesCount);

        const QString gate = site.path("open");
        std::vector<Clerk*> team;
        for (int i = 0; i < cashiers; ++i)
            team.push_back(&site.start(
                QStringList{"collect", gate, counter.handed.toString(), QString::number(counter.tries)} + numbers));
        // The gate opens only when the whole team is ready; otherwise the first cashier to start
        // could settle the sales before the others compete for them.
        for (Clerk* cashier : team)
            cashier->waitFor("ready");
        os::writeFile(gate, {});
        for (Clerk* cashier : team)
            cashier->waitFor("closed");
        for (Clerk* cashier : team)
            EXPECT_TRUE(cashier->dismiss());

        // What each cashier was told it took, by sale, and by how many cashiers each sale was paid.
        std::map<QString, Decimal> told;
        // A set, so that a cashier who pays the same sale several times counts once.
        std::map<QString, std::set<int>> takers;
        int cuts = 0, failures = 0;
        for (int i = 0; i < cashiers; ++i)
            for (const QStringList& words : team[i]->diary()) {
                // The words after "took" are the sale, the amount kept and the change. With 150
                // still owed, a cashier handed 300 keeps 150 and gives back 150, and the two must
                // add up to what was handed.
                if (words[0] == "took") {
                    told[words[1]] += Decimal::leading(words[2]);
                    takers[words[1]].insert(i);
                    EXPECT_EQ(Decimal::leading(words[2]) + Decimal::leading(words[3]), counter.handed);
                }
                cuts += words[0] == "cut";
                failures += words[0] == "failed";
            }

        site.inspect([&](db::Database& database) {
            EXPECT_EQ(site.damage(database), QStringList());
            EXPECT_EQ(test::tradingDiscrepancies(database, opening), QStringList());
            for (const QString& number : numbers) {
                const db::Row slip = *database.find(outp.tradeno, number);
                Decimal received = 0;
                // The receipt lines are summed independently of the sale's own paid amount, so
                // that a payment lost or counted twice in either one shows up below.
                for (const db::Row& line : database.rows(db::from(cashtra).where(cashtra.tradeno == number)))
                    received += line[cashtra.tpay];
                const Decimal total = slip[outp.tamount];
                EXPECT_LE(slip[outp.moneypay], total) << number.toStdString();
                EXPECT_EQ(slip[outp.moneypay], received) << number.toStdString();
                EXPECT_EQ(slip[outp.unpay], total - received) << number.toStdString();
                EXPECT_EQ(slip[outp.clsmark], received == total ? "Y" : "N") << number.toStdString();
                // A collection that was cut off may have been stored without its cashier being
                // told, so the two sums are compared only when none was.
                if (cuts == 0)
                    EXPECT_EQ(told[number], received) << "each stored receipt was told, and only those";
                if (failures == 0)
                    EXPECT_EQ(received, total) << "the cash handed was more than the sale owed";
            }
            // The customer's used credit must equal what all its sales still owe together, which
            // is 0 once each is settled.
            Decimal owed = 0;
            for (const db::Row& slip : database.rows(db::from(outp).where(outp.ctmno == "C0")))
                owed += slip[outp.tamount] - slip[outp.moneypay];
            EXPECT_EQ((*database.find(ctm.ctmno, "C0"))[ctm.usecredit], owed);
        });
        int shared = 0;
        for (const auto& [number, who] : takers)
            shared += who.size() > 1;
        // Three tries of 300 make 900, less than 1050, so a settled sale needs at least two
        // cashiers. With a single try of 1050 the first may settle it alone, so nothing is
        // demanded there.
        if (counter.tries > 1)
            EXPECT_EQ(shared, salesCount) << "no one cashier could settle a sale alone";
        std::cout << "handing " << counter.handed.toString().toStdString() << " " << counter.tries << "×: " << shared
                  << " of " << salesCount << " sales paid at more than one workstation, " << failures
                  << " collections failed, " << cuts << " cut off\n";
    }
}

} // namespace
} // namespace stress
