// Whether billing and collecting cost more as the firm's bills pile up, by themselves and through their screens.
// Links: test_office test_data billing
#include "harness/bare.h"
#include "harness/firm.h"

#include "billing/bills.h"
#include "billing/receipts.h"
#include "billing/settings.h"
#include "billing/writeoff.h"
#include "data/ck/cheques.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"

using namespace eg;
using bench::codeOf;

namespace {

// Bill i belongs to project i / 20, so project 7 has bills 140 to 159. openBills relies on this
// number exactly.
constexpr int billsPerProject = 20;
// This is also the number of lines in a contract, and of bills that one receipt collects. It must
// not exceed billsPerProject, or the receipts for project 9 would reach into the bills of project
// 10.
constexpr int linesPerBill = 10;
// One timing covers this many calls of the work, so that a short one can still be measured.
constexpr int timesPerTrial = 10;

/// Every old bill has a line, and a receipt with a cheque for half of it.
void fill(db::Transaction& transaction, int bills) {
    // The division drops a remainder, so the count should be a multiple of 20, or the last bills
    // name a project without a contract. It must also be at least 200, for the trials use projects
    // up to 9: 200 bills give projects 0 to 9.
    for (int project = 0; project < bills / billsPerProject; ++project) {
        transaction.insert(db::Row(cont1).set(cont1.engeno, codeOf('E', project)));
        transaction.insert(db::Row(citemip).set(citemip.engeno, codeOf('E', project)));
        for (int key = 1; key <= linesPerBill; ++key)
            transaction.insert(db::Row(citem).set(citem.engeno, codeOf('E', project)).set(citem.pkno, key));
    }
    for (int i = 0; i < bills; ++i) {
        const QString bill = codeOf('B', i), receipt = codeOf('P', i), project = codeOf('E', i / billsPerProject);
        transaction.insert(
            db::Row(debt).set(debt.debtno, bill).set(debt.engeno, project).set(debt.ctmno, "C1").set(debt.unpay1, 50));
        transaction.insert(db::Row(debtitem).set(debtitem.debtno, bill).set(debtitem.engeno, project));
        transaction.insert(db::Row(egcashin).set(egcashin.tradeno, receipt).set(egcashin.engeno, project));
        transaction.insert(db::Row(chitem).set(chitem.tradeno, receipt).set(chitem.debtno, bill));
        // The cheque is written twice, here and in ck::checkin, and the two rows agree on the
        // receipt and the cheque number.
        transaction.insert(db::Row(egcheckin).set(egcheckin.cashino, receipt).set(egcheckin.checkno, codeOf('K', i)));
        transaction.insert(
            db::Row(ck::checkin).set(ck::checkin.cashino, receipt).set(ck::checkin.checkno, codeOf('K', i)));
    }
}

// Turns a refusal into an exception, so that a refused save ends the trial instead of passing as a
// quick one.
void expectDone(const rt::Outcome& outcome) {
    if (!outcome)
        throw Error(outcome.message);
}

// Project 7 is left alone by the saving trials, which write to projects 8 and 9, so the number of
// its open bills stays at 20 however often they run.
db::Rows openBills() {
    db::Rows lines = billing::linesForOpenBills(rt::database(), codeOf('E', 7), "C1");
    if (lines.size() != billsPerProject)
        throw Error("the project's open bills were not found");
    return lines;
}

/// A save that was timed must have stored what it was given.
void expectBillStored(const QString& number) {
    // The counts are those of one document, although saveBill saves it twice: an edit that added
    // its lines again would leave 20 instead of 10.
    bench::expectStored(rt::database(), db::from(debt).where(debt.debtno == number), 1, "the bill " + number);
    bench::expectStored(rt::database(), db::from(debtitem).where(debtitem.debtno == number), linesPerBill,
                        "the lines of " + number);
}

void expectReceiptStored(const QString& number) {
    bench::expectStored(rt::database(), db::from(egcashin).where(egcashin.tradeno == number), 1,
                        "the receipt " + number);
    bench::expectStored(rt::database(), db::from(chitem).where(chitem.tradeno == number), linesPerBill,
                        "the lines of " + number);
    bench::expectStored(rt::database(), db::from(egcheckin).where(egcheckin.cashino == number), 1,
                        "the cheque of " + number);
}

/// Each of these saves a new document, and then saves it again as an edit.
void saveBill() {
    // No number is set here; it is read from the header after the saves, to look up what was
    // stored.
    db::Record header(rt::database(), debt_v);
    db::Buffer lines(rt::database(), debtitem_v);
    header.startNew();
    header.set(debt.engeno, codeOf('E', 8));
    // The keys 1 to 10 are those that fill gave to the contract's lines, so each bill line refers
    // to a line that exists.
    for (int key = 1; key <= linesPerBill; ++key)
        lines.append(db::Row(debtitem).set(debtitem.cpkno, key).set(debtitem.debtamt, 100));
    expectDone(billing::saveBill(header, lines));
    expectDone(billing::saveBill(header, lines));
    expectBillStored(header.current()[debt.debtno]);
}

void saveReceipt() {
    db::Record header(rt::database(), egcashin_v);
    db::Buffer lines(rt::database(), chitem_v);
    db::Buffer cheques(rt::database(), egcheckin_v);
    header.startNew();
    header.set(egcashin.engeno, codeOf('E', 9));
    // Ten lines that pay 1 each come to 10, so the cheque amount in the header agrees with the sum
    // of the lines.
    header.set(egcashin.checkpay, linesPerBill);
    // These are bills 180 to 189, the first ten of project 9, the project named in the header.
    for (int i = 0; i < linesPerBill; ++i)
        lines.append(db::Row(chitem).set(chitem.debtno, codeOf('B', 9 * billsPerProject + i)).set(chitem.tpay, 1));
    // The cheque number is taken from the receipt numbers at the time of the call, not from a
    // constant that all the repeated saves would share.
    cheques.append(db::Row(egcheckin).set(egcheckin.checkno, billing::receiptNumbers.peek()));
    expectDone(billing::saveReceipt(header, lines, cheques));
    expectDone(billing::saveReceipt(header, lines, cheques));
    expectReceiptStored(header.current()[egcashin.tradeno]);
}

/// The same through the screens, from the press of F3 until the screen shows what it stored.
bench::Seconds saveBillOnScreen() {
    // The buffers behind the form are filled directly, without typing, and all of that happens
    // before the clock starts.
    test::Screen screen = bench::show("debt").press("新增");
    screen.form().bufferOf(debt)->setValue(0, debt.engeno, codeOf('E', 8));
    db::Rows lines;
    for (int key = 1; key <= linesPerBill; ++key)
        lines.push_back(db::Row(debtitem).set(debtitem.cpkno, key).set(debtitem.debtamt, 100));
    screen.form().bufferOf(debtitem)->append(std::move(lines));
    // Events that the changes above have queued are handled now; otherwise the key press would be
    // charged for them.
    QCoreApplication::processEvents();
    const bench::Seconds time = bench::timeOf([&] { screen.key(Qt::Key_F3); });
    // Back in browse mode means that the save went through. A screen still in editing has refused
    // it, and its time would mean nothing.
    if (screen.mode() != ui::Mode::Browse)
        throw Error("The bill was not saved");
    expectBillStored((*screen.form().bufferOf(debt))[debt.debtno]);
    return time;
}

bench::Seconds saveReceiptOnScreen() {
    test::Screen screen = bench::show("cashin").press("新增");
    db::Buffer& header = *screen.form().bufferOf(egcashin);
    header.setValue(0, egcashin.engeno, codeOf('E', 9));
    header.setValue(0, egcashin.checkpay, linesPerBill);
    db::Rows lines;
    for (int i = 0; i < linesPerBill; ++i)
        lines.push_back(db::Row(chitem).set(chitem.debtno, codeOf('B', 9 * billsPerProject + i)).set(chitem.tpay, 1));
    screen.form().bufferOf(chitem)->append(std::move(lines));
    screen.form().bufferOf(egcheckin)->append(
        {db::Row(egcheckin).set(egcheckin.checkno, billing::receiptNumbers.peek())});
    QCoreApplication::processEvents();
    const bench::Seconds time = bench::timeOf([&] { screen.key(Qt::Key_F3); });
    if (screen.mode() != ui::Mode::Browse)
        throw Error("The receipt was not saved");
    expectReceiptStored((*screen.form().bufferOf(egcashin))[egcashin.tradeno]);
    return time;
}

/// With serial numbers, and with over-billing refused, which a save checks under the lock.
void chooseSettings() {
    // Both kinds of trial call this before their clock starts, so the settings cost no measured
    // time.
    billing::billNumbers.modeSetting.set("0");
    billing::receiptNumbers.modeSetting.set("0");
    billing::overBillingSetting.set("2");
}

// The result is the time of all ten calls together, including the checks that each work makes of
// what it stored.
bench::Trial repeating(const std::function<void()>& work) {
    return [work] {
        chooseSettings();
        return bench::timeOf([&] {
            for (int i = 0; i < timesPerTrial; ++i)
                work();
        });
    };
}

// The save brings its own time, because just the key press counts; wrapping it in a clock here
// would add the opening and filling of the screen.
bench::Trial onScreen(const std::function<bench::Seconds()>& save) {
    return [save] {
        chooseSettings();
        return save();
    };
}

} // namespace

// Reading the open bills comes first, before the saves add documents to the firm.
void bench::measure() {
    const Growth bills([](int count) { return Firm([=](db::Transaction& transaction) { fill(transaction, count); }); });
    prepareScreens("存檔完成,是否繼續");
    bills.compareFirst("open_bills", repeating(openBills));
    bills.compare("save_bill", repeating(saveBill));
    bills.compare("save_receipt", repeating(saveReceipt));
    bills.compare("bill_screen_save", onScreen(saveBillOnScreen));
    bills.compare("receipt_screen_save", onScreen(saveReceiptOnScreen));
}
