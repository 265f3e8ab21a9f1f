// Whether billing and collecting cost more as the firm's bills pile up.
// Links: billing test_data
#include "harness/harness.h"

#include "billing/bills.h"
#include "billing/receipts.h"
#include "billing/settings.h"
#include "billing/writeoff.h"
#include "data/ck/cheques.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "platform/os/files.h"
#include "runtime/workstation.h"
#include "support/data/temporary_data.h"

using namespace eg;

namespace {

constexpr int billsPerProject = 20;
constexpr int linesPerBill = 10;
constexpr int timesPerTrial = 10;

QString code(char first, int serial) {
    return first + QString::number(serial).rightJustified(7, u'0');
}

/// Every old bill has a line, and a receipt with a cheque for half of it.
void fill(db::Transaction& transaction, int bills) {
    for (int project = 0; project < bills / billsPerProject; ++project) {
        transaction.insert(db::Row(cont1).set(cont1.engeno, code('E', project)));
        transaction.insert(db::Row(citemip).set(citemip.engeno, code('E', project)));
        for (int key = 1; key <= linesPerBill; ++key)
            transaction.insert(db::Row(citem).set(citem.engeno, code('E', project)).set(citem.pkno, key));
    }
    for (int i = 0; i < bills; ++i) {
        const QString bill = code('B', i), receipt = code('P', i), project = code('E', i / billsPerProject);
        transaction.insert(
            db::Row(debt).set(debt.debtno, bill).set(debt.engeno, project).set(debt.ctmno, "C1").set(debt.unpay1, 50));
        transaction.insert(db::Row(debtitem).set(debtitem.debtno, bill).set(debtitem.engeno, project));
        transaction.insert(db::Row(egcashin).set(egcashin.tradeno, receipt).set(egcashin.engeno, project));
        transaction.insert(db::Row(chitem).set(chitem.tradeno, receipt).set(chitem.debtno, bill));
        transaction.insert(db::Row(egcheckin).set(egcheckin.cashino, receipt).set(egcheckin.checkno, code('K', i)));
        transaction.insert(
            db::Row(ck::checkin).set(ck::checkin.cashino, receipt).set(ck::checkin.checkno, code('K', i)));
    }
}

void expectDone(const rt::Outcome& outcome) {
    if (!outcome)
        throw Error(outcome.message);
}

db::Rows openBills() {
    db::Rows lines = billing::linesForOpenBills(rt::database(), code('E', 7), "C1");
    if (lines.size() != billsPerProject)
        throw Error("the project's open bills were not found");
    return lines;
}

/// Each of these saves a new document, and then saves it again as an edit.
void saveBill() {
    db::Record header(rt::database(), debt_v);
    db::Buffer lines(rt::database(), debtitem_v);
    header.startNew();
    header.set(debt.engeno, code('E', 8));
    for (int key = 1; key <= linesPerBill; ++key)
        lines.append(db::Row(debtitem).set(debtitem.cpkno, key).set(debtitem.debtamt, 100));
    expectDone(billing::saveBill(header, lines));
    expectDone(billing::saveBill(header, lines));
}

void saveReceipt() {
    db::Record header(rt::database(), egcashin_v);
    db::Buffer lines(rt::database(), chitem_v);
    db::Buffer cheques(rt::database(), egcheckin_v);
    header.startNew();
    header.set(egcashin.engeno, code('E', 9));
    header.set(egcashin.checkpay, linesPerBill);
    for (int i = 0; i < linesPerBill; ++i)
        lines.append(db::Row(chitem).set(chitem.debtno, code('B', 9 * billsPerProject + i)).set(chitem.tpay, 1));
    cheques.append(db::Row(egcheckin).set(egcheckin.checkno, billing::receiptNumbers.peek()));
    expectDone(billing::saveReceipt(header, lines, cheques));
    expectDone(billing::saveReceipt(header, lines, cheques));
}

/// A process runs one workstation at a time, so each trial starts its own.
class Firm {
public:
    explicit Firm(int bills) {
        if (test::onPostgres())
            os::writeFile(m_place.folder() + "/quentrel.ini", "[database]\nurl=" + m_place.location().address.toUtf8());
        within([bills] {
            db::Transaction transaction(rt::database());
            fill(transaction, bills);
            transaction.commit();
        });
    }

    bench::Trial trial(const std::function<void()>& work) const {
        return [this, work] {
            bench::Seconds taken{};
            within([&] {
                work(); // to warm the new connection
                for (int i = 0; i < timesPerTrial; ++i)
                    taken += bench::timeOf(work);
            });
            return taken;
        };
    }

private:
    void within(const std::function<void()>& work) const {
        rt::init(rt::Load::Reduced, {.folder = m_place.folder()});
        billing::billNumbers.modeSetting.set("0");
        billing::receiptNumbers.modeSetting.set("0");
        billing::overBillingSetting.set("2");
        work();
        rt::init(rt::Load::Shutdown);
    }

    test::TemporaryData m_place;
};

} // namespace

void bench::measure() {
    const Firm large(100'000), small(1'000);
    compare("open_bills_100000_to_1000", 1.5, large.trial(openBills), small.trial(openBills));
    compare("save_bill_100000_to_1000", 1.5, large.trial(saveBill), small.trial(saveBill));
    compare("save_receipt_100000_to_1000", 1.5, large.trial(saveReceipt), small.trial(saveReceipt));
}
