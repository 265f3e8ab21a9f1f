// What a clerk at a real screen meets when the data fails in the middle of a save.
#include "cable.h"
#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "kinds.h"
#include "quotation/quotation.h"
#include "runtime/configuration.h"
#include "server.h"
#include "support/books/books.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"

#include <QScopeGuard>

#include <csignal>
#include <sys/resource.h>

namespace stress {
namespace {

using test::Screen;
using testing::ElementsAre;
using testing::ResultOf;
using testing::StartsWith;

// A bill's form gives this text alone after a save that worked. The comparisons are exact, and the
// quotation and wage forms below answer with another wording.
const QString savedQuestion = "存檔完成,是否繼續";
// Only the beginning of the message, matched with StartsWith, because what follows differs with
// what the program knows about the commit.
constexpr auto noServer = "無法連線到資料庫伺服器";

// A bill is typed at a form, its save is made to fail, and the same form is saved again, so that
// each test shows both that the entry survived and that it was stored once.
class AtTheScreen : public testing::Test {
protected:
    // Leaves the bill typed but not saved. Its line bills sequence 1 of contract E1, so
    // storeContract must have run before. expectOneBill counts on the amount of 3000.
    Screen typeBill() {
        Screen bill = office.open("debt");
        bill.press("新增")
            .type("工程代號", "E1")
            .addLine({{"合約序", "1"}, {"本次請款數", "3"}, {"本次請款額", "3000"}});
        return bill;
    }
    // A contract with one item, whose key 1 is the sequence that typeBill enters. The quantity of
    // 1000 leaves ample room for the 3 that are billed.
    void storeContract() {
        office.store({db::Row(cont1).set(cont1.engeno, "E1").set(cont1.imaxno, 1),
                      db::Row(citem).set(citem.engeno, "E1").set(citem.pkno, 1).set(citem.tradeqty, 1000)});
    }

    /// Gives the one message.
    QString saveInVain(Screen& bill, const std::string& beginning) {
        // F3 saves. The messages are then taken, so a later call to messages gives only what came
        // after this attempt.
        bill.key(Qt::Key_F3);
        const Said said = office.messages();
        EXPECT_THAT(
            said, ElementsAre(ResultOf([](const QString& text) { return text.toStdString(); }, StartsWith(beginning))));
        // Had the form left the Add mode, the next F3 would not be a second attempt at the same
        // new bill. The number and the amount stand for the header and the lines of the entry.
        EXPECT_EQ(bill.mode(), ui::Mode::Add);
        EXPECT_EQ(bill.text("工程代號"), "E1");
        EXPECT_EQ(bill.cell(0, "本次請款額"), "3,000");
        // The expectation above does not end the test, so there may be no message at all here.
        // value then gives an empty string where an index would be out of range.
        return said.value(0);
    }
    // The amount billed on the contract's item shows whether an attempt left something behind: a
    // bill counted twice would make it 6000 even if only one header were stored.
    void expectOneBill() {
        EXPECT_EQ(office.stored(db::from(debt)).size(), 1);
        EXPECT_EQ(office.stored(citem.engeno, "E1")[citem.debtamt], 3000);
        EXPECT_EQ(test::discrepancies(office.data()), QStringList());
    }

    // The order matters at the end: members are destroyed in reverse, so the office goes first,
    // while the cable and the server that its connection runs through still exist. Both stay empty
    // in the tests that need no network.
    std::optional<Server> server;
    std::optional<Cable> cable;
    test::Office office;
};

// One and the same form goes through three failed saves, each stopped at a later point, and a
// fourth that works.
TEST_F(AtTheScreen, AFullDiskKeepsTheEntry) {
    if (test::onPostgres())
        GTEST_SKIP() << "the limit would not bind the server";
    storeContract();
    Screen bill = typeBill();
    // No file may grow past a size, which needs no privilege. It stops the counter's journal, the bill's journal, and
    // the commit's writes to the data file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Without ignoring the signal, the first write beyond the limit would end the process;
    // ignored, the write fails with an error that the program can report.
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    for (const rlim_t size : {1'000, 20'000, 200'000}) {
        // Only the soft limit is lowered. Lowering the hard one too would need privilege to undo.
        const rlimit small{size, usual.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        // Lifts the limit at the end of each pass, so that only the save runs under it and the
        // last F3 below has the usual room.
        const auto makeRoom = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &usual); });
        saveInVain(bill, "磁碟空間不足");
    }
    bill.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{savedQuestion});
    expectOneBill();
}

// Puts the cable between the program and a server of the test's own, so that a connection can be
// broken at a chosen statement.
class OverTheNetwork : public AtTheScreen {
protected:
    void SetUp() override {
        if (!test::onPostgres())
            GTEST_SKIP() << "there is no server";
        // The inner emplace starts first: the cable needs the server's port, and the configuration
        // names the cable's port, so that what the program sends passes through it.
        office.write("quentrel.ini", Server::configuration(cable.emplace(server.emplace().port()).port()));
        // The contract is stored only after the restart, since before it the office still works on
        // the database it started with.
        office.restart();
        storeContract();
    }

    // This statement stores the bill's lines. Named before COMMIT, it ties the break to the commit
    // of the bill itself and not to an earlier one.
    const QByteArray billsInsert = "INSERT INTO \"debtitem\"";
};

TEST_F(OverTheNetwork, ThePasswordIsNeededAndNotKeptInTheClear) {
    EXPECT_FALSE(office.read("quentrel.ini").contains("it's"));
    // The file no longer shows the password, yet the program must still get in and find the
    // contract that was stored before.
    office.restart();
    EXPECT_EQ(office.stored(db::from(cont1)).size(), 1);

    // The counterpart: with a wrong password the start must fail, or the success above would not
    // show that the server asks for one.
    rt::setSecret("database/password", "guess");
    EXPECT_THAT([&] { office.restart(); }, testing::ThrowsMessage<db::Failure>(testing::HasSubstr("password")));
}

TEST_F(OverTheNetwork, ALostServerKeepsTheEntry) {
    Screen bill = typeBill();
    // The connection breaks before any commit was sent, so the bill cannot be stored, and the
    // message must not say that it may have been written.
    cable->breakAt({billsInsert}, Cable::Loses::Request);
    EXPECT_FALSE(saveInVain(bill, noServer).contains("可能已經寫入"));
    // Now the commit itself is lost on its way. The server never sees it and drops the
    // transaction, so this attempt leaves no bill either.
    cable->breakAt({billsInsert, "COMMIT"}, Cable::Loses::Request);
    saveInVain(bill, noServer);
    // With the server down, the save fails for want of any connection. The entry must outlast this
    // as well.
    server->crash();
    saveInVain(bill, noServer);

    server->start();
    // The fourth attempt at the same entry is the first to be stored, so one bill with 3000 must
    // be found.
    bill.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{savedQuestion});
    expectOneBill();
}

TEST_F(OverTheNetwork, ABillWhoseCommitGotNoAnswerIsNotStoredTwice) {
    Screen bill = typeBill();
    const QString number = bill.text("請款單號");
    // The server receives the commit and carries it out; only its answer is lost. The bill is
    // stored, though the program cannot know it yet.
    cable->breakAt({billsInsert, "COMMIT"}, Cable::Loses::Answer);
    EXPECT_TRUE(saveInVain(bill, noServer).contains("可能已經寫入"));

    // The second save must find the first one and report its number instead of inserting again. A
    // second insert would give two headers and 6000 on the contract's item.
    bill.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(),
              (Said{"斷線前的存檔其實已完成,單號 " + number + ";其後若有修改,並未存入", savedQuestion}));
    EXPECT_EQ(bill.text("請款單號"), number);
    expectOneBill();
}

// The voucher's number is drawn during the save, so the clerk has not seen it when the answer is
// lost. The message of the next save has to tell it.
TEST_F(OverTheNetwork, AWageVoucherWhoseCommitGotNoAnswerIsNotStoredTwice) {
    rt::Setting{'5', 100, 6}.set("0Q6   "); // serial numbers, drawn at the save
    office.store({db::Row(sa::sales).set(sa::sales.salesno, "S1")});
    Screen voucher = office.open("qty");
    voucher.press("新增").addLine({{"員工代號", "S1"}, {"數量", "2"}, {"單價", "100"}});
    cable->breakAt({"INSERT INTO \"qtitem\"", "COMMIT"}, Cable::Loses::Answer);
    voucher.key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre(ResultOf([](const QString& text) { return text.toStdString(); },
                                                        testing::HasSubstr("可能已經寫入"))));

    voucher.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(),
              (Said{"斷線前的存檔其實已完成,單號 Q00001;其後若有修改,並未存入", "存檔完畢!是否繼續"}));
    EXPECT_EQ(office.stored(db::from(sa::qty)).size(), 1);
    EXPECT_EQ(office.stored(db::from(sa::qtitem)).size(), 1);
}

TEST_F(OverTheNetwork, ANewQuotationWhoseCommitGotNoAnswerIsNotStoredTwice) {
    // Both ways of numbering: with mode 0 the program draws the number and the clerk types none,
    // with mode 1 the clerk types it.
    const struct {
        const char* mode;
        QString typed, number;
    } cases[] = {{"0", "", "Q00001"}, {"1", "A1", "A1"}};
    // The cases share one database, so the count grows with each: 1 quotation after the first, 2
    // after the second. A repeated insert would put it one ahead.
    size_t stored = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.number.toStdString());
        ++stored;
        quotation::numbering.modeSetting.set(each.mode);
        Screen screen = office.open("quot");
        screen.press("新增");
        if (!each.typed.isEmpty())
            screen.type("估價單號", each.typed);
        screen.addLine({{"細目", "配管"}, {"數量", "2"}, {"單價", "100"}});
        cable->breakAt({"INSERT INTO \"qitem\"", "COMMIT"}, Cable::Loses::Answer);
        screen.key(Qt::Key_F3);
        EXPECT_THAT(office.messages(), ElementsAre(ResultOf([](const QString& text) { return text.toStdString(); },
                                                            testing::HasSubstr("可能已經寫入"))));

        screen.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(),
                  (Said{"斷線前的存檔其實已完成,單號 " + each.number + ";其後若有修改,並未存入", "存檔完畢!是否繼續"}));
        EXPECT_EQ(screen.text("估價單號"), each.number);
        EXPECT_EQ(office.stored(db::from(quot)).size(), stored);
        EXPECT_EQ(office.stored(db::from(qitem)).size(), stored);
        screen.press("離開");
    }
}

// The save is known by the number that it sent, whatever the clerk has typed since.
TEST_F(OverTheNetwork, ANewQuotationWhoseCommitGotNoAnswerIsFoundByTheNumberItSent) {
    quotation::numbering.modeSetting.set("1");
    // In the first case A1 was committed, so the save that follows must report A1 and store
    // nothing under B1. In the second, A2 never arrived, so the entry is stored as it now stands,
    // under B2.
    const struct {
        Cable::Loses loses;
        QString sent, typedSince;
        Said told;
        QString stored;
    } cases[] = {
        {Cable::Loses::Answer,
         "A1",
         "B1",
         {"斷線前的存檔其實已完成,單號 A1;其後若有修改,並未存入", "存檔完畢!是否繼續"},
         "A1"},
        {Cable::Loses::Request, "A2", "B2", {"存檔完畢!是否繼續"}, "B2"},
    };
    size_t stored = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.sent.toStdString());
        ++stored;
        Screen screen = office.open("quot");
        screen.press("新增").type("估價單號", each.sent).addLine({{"細目", "配管"}, {"數量", "2"}, {"單價", "100"}});
        cable->breakAt({"INSERT INTO \"qitem\"", "COMMIT"}, each.loses);
        screen.key(Qt::Key_F3);
        EXPECT_THAT(office.messages(), ElementsAre(ResultOf([](const QString& text) { return text.toStdString(); },
                                                            testing::HasSubstr("可能已經寫入"))));

        // The number is typed over between the two saves. Looking for the earlier save by what the
        // screen shows now would miss A1 and store the quotation again as B1.
        screen.type("估價單號", each.typedSince).key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), each.told);
        EXPECT_EQ(screen.text("估價單號"), each.stored);
        EXPECT_EQ(office.stored(db::from(quot)).size(), stored);
        EXPECT_EQ(office.stored(db::from(qitem).where(qitem.quotno == each.stored)).size(), 1);
        screen.press("離開");
    }
}

// A restore sets the identities to go on from the highest stored, and the counters back, so what a commit that never
// arrived drew may have gone to another document since.
TEST_F(OverTheNetwork, ASaveWhoseCommitNeverArrivedIsNotTakenForTheDocumentThatARestoreGaveWhatItDrew) {
    // The false makes the next identity exactly the highest stored plus one, or 1 in an empty
    // table. A rolled-back insert does not give its identity back, so without this the next row
    // would get a fresh one and the case would not arise.
    const auto restoreIdentities = [&](const QString& table) {
        test::executeSql(office.data(), QString("SELECT setval(pg_get_serial_sequence('%1', 'row_id'), "
                                                "COALESCE(max(row_id), 0) + 1, false) FROM %1")
                                            .arg(table));
    };
    const auto noAnswer = [&](Screen& screen) {
        screen.key(Qt::Key_F3);
        EXPECT_THAT(office.messages(), ElementsAre(ResultOf([](const QString& text) { return text.toStdString(); },
                                                            testing::HasSubstr("可能已經寫入"))));
    };
    const db::Row line =
        db::Row(qitem).set(qitem.pkno, 1).set(qitem.sortno, 1).set(qitem.edname, "另一張").set(qitem.tradeqty, 1);

    // A drawn number, which another quotation now bears under the identity of the header that was lost.
    quotation::numbering.modeSetting.set("0");
    Screen drawn = office.open("quot");
    drawn.press("新增").addLine({{"細目", "配管"}, {"數量", "2"}, {"單價", "100"}});
    cable->breakAt({"INSERT INTO \"qitem\"", "COMMIT"}, Cable::Loses::Request);
    noAnswer(drawn);
    // Read after the failed save, since the number is drawn by it. The other quotation is then
    // stored under this very number.
    const QString number = drawn.text("估價單號");
    restoreIdentities("quot");
    // No header was stored, so the lost one drew an identity that the reset gives out again. This
    // quotation now matches it in both number and identity, and neither may serve as proof that
    // the save arrived.
    office.store({db::Row(quot).set(quot.quotno, number).set(quot.engename, "另一張")});
    drawn.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    // The entry must be stored under a newly drawn number, leaving the other quotation and its
    // name untouched.
    EXPECT_NE(drawn.text("估價單號"), number);
    EXPECT_EQ(office.stored(quot.quotno, number)[quot.engename], "另一張");
    EXPECT_EQ(office.stored(db::from(qitem).where(qitem.quotno == drawn.text("估價單號"))).size(), 1);
    drawn.press("離開");

    // A line inserted by an edit, whose identity another quotation's line now has.
    quotation::numbering.modeSetting.set("1");
    // A quotation with one line, to be edited. The new line gets its identity from the server when
    // it is inserted, and that identity is what the lost commit leaves behind.
    office.store({db::Row(quot).set(quot.quotno, "A1").set(quot.imaxno, 1), db::Row(line).set(qitem.quotno, "A1")});
    Screen edit = office.open("quot");
    ASSERT_EQ(edit.text("估價單號"), "A1");
    edit.press("修改").addLine({{"細目", "配管"}, {"數量", "2"}, {"單價", "100"}});
    // The line's insert is prepared already; the header's new line key is not.
    cable->breakAt({"UPDATE \"quot\"", "COMMIT"}, Cable::Loses::Request);
    noAnswer(edit);
    restoreIdentities("qitem");
    // If the highest stored line is 3, the lost line drew 4, and after the reset this line of B7
    // draws 4 as well. Finding row 4 must not make the edit count as saved.
    office.store({db::Row(quot).set(quot.quotno, "B7").set(quot.imaxno, 1), db::Row(line).set(qitem.quotno, "B7")});
    edit.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    // The old line and the added one. Had B7's line been taken for the added one, A1 would still
    // have a single line.
    EXPECT_EQ(office.stored(db::from(qitem).where(qitem.quotno == "A1")).size(), 2);
    EXPECT_EQ(office.stored(db::from(qitem).where(qitem.quotno == "B7")).size(), 1);
    EXPECT_EQ(test::discrepancies(office.data()), QStringList());
}

// Unlike a drawn number, a typed one may have been stored by another workstation since the commit that never arrived.
TEST_F(OverTheNetwork, ANewQuotationWhoseCommitNeverArrivedIsNotTakenForAnotherOfItsNumber) {
    quotation::numbering.modeSetting.set("1");
    Screen screen = office.open("quot");
    screen.press("新增").type("估價單號", "A1").addLine({{"細目", "配管"}, {"數量", "2"}, {"單價", "100"}});
    cable->breakAt({"INSERT INTO \"qitem\"", "COMMIT"}, Cable::Loses::Request);
    screen.key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre(ResultOf([](const QString& text) { return text.toStdString(); },
                                                        testing::HasSubstr("可能已經寫入"))));
    // Another quotation takes the typed number between the two attempts. It is stored without
    // lines, so any line found at the end would come from the screen.
    office.store({db::Row(quot).set(quot.quotno, "A1").set(quot.engename, "另一張")});

    // The number is now truly taken, so the clerk must be told so, with the cursor on the number
    // to change it. Reporting the earlier save as done would lose the entry.
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"此單號已存在!"});
    EXPECT_EQ(screen.mode(), ui::Mode::Add);
    EXPECT_EQ(screen.focused(), "估價單號");
    EXPECT_EQ(office.stored(quot.quotno, "A1")[quot.engename], "另一張");
    EXPECT_EQ(office.stored(db::from(qitem)).size(), 0);
}

// A restore sets the identities to go on from the highest stored, so the identity of the insert that never arrived may
// have gone to another document since.
TEST_F(OverTheNetwork, ANewQuotationWhoseCommitNeverArrivedIsNotTakenForTheOneThatGotItsIdentity) {
    quotation::numbering.modeSetting.set("1");
    Screen screen = office.open("quot");
    screen.press("新增").type("估價單號", "A1").addLine({{"細目", "配管"}, {"數量", "2"}, {"單價", "100"}});
    cable->breakAt({"INSERT INTO \"qitem\"", "COMMIT"}, Cable::Loses::Request);
    screen.key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre(ResultOf([](const QString& text) { return text.toStdString(); },
                                                        testing::HasSubstr("可能已經寫入"))));
    // The lost header drew 1 from the empty table, and this makes 1 the next again, so B7 gets the
    // identity that the program remembers for A1.
    test::executeSql(office.data(),
                     "SELECT setval(pg_get_serial_sequence('quot', 'row_id'), COALESCE(max(row_id), 0) + 1, "
                     "false) FROM quot");
    office.store({db::Row(quot).set(quot.quotno, "B7").set(quot.engename, "另一張")});

    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(office.stored(quot.quotno, "B7")[quot.engename], "另一張");
    EXPECT_EQ(office.stored(db::from(qitem).where(qitem.quotno == "A1")).size(), 1);
}

// The edit's lines are written by their identities, so that saving it again after a commit that the server made would
// add its new line a second time.
TEST_F(OverTheNetwork, AnEditWhoseCommitGotNoAnswerDoesNotAddItsLineTwice) {
    // A second item of the contract, for the line that the edit adds to the bill.
    office.store({db::Row(citem).set(citem.engeno, "E1").set(citem.pkno, 2).set(citem.tradeqty, 1000)});
    Screen bill = typeBill().key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{savedQuestion});
    const QString number = bill.text("請款單號");
    bill.press("修改").addLine({{"合約序", "2"}, {"本次請款數", "1"}, {"本次請款額", "500"}});
    // The line's insert is prepared already; the header's new totals are not.
    cable->breakAt({"UPDATE \"debt\"", "COMMIT"}, Cable::Loses::Answer);
    bill.key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre(ResultOf([](const QString& text) { return text.toStdString(); },
                                                        testing::HasSubstr("可能已經寫入"))));

    bill.key(Qt::Key_F3);
    // The edit is over, so no question whether to go on follows, and the form returns to browsing.
    // Three lines below would mean that the added one went in twice.
    EXPECT_EQ(office.messages(), Said{"斷線前的存檔其實已完成,單號 " + number + ";其後若有修改,並未存入"});
    EXPECT_EQ(bill.mode(), ui::Mode::Browse);
    EXPECT_EQ(office.stored(db::from(debtitem)).size(), 2);
    EXPECT_EQ(office.stored(db::from(debt)).size(), 1);
    EXPECT_EQ(test::discrepancies(office.data()), QStringList());
}

TEST_F(AtTheScreen, AnEditBeginsWithTheHeaderAndTheLinesOfOneSave) {
    if (!test::onPostgres())
        GTEST_SKIP() << "in a file, the other's commit would wait for this very test";
    storeContract();
    Screen bill = typeBill().key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{savedQuestion});

    // A second connection plays the other workstation. Its changes stay invisible to the form
    // until they are committed.
    db::Database other(office.data().location());
    db::Transaction meanwhile(other);
    meanwhile.updateAll(debt, {}, [](db::Row& row) { row.set(debt.payamt, 7); });
    meanwhile.updateAll(debtitem, {}, [](db::Row& row) { row.set(debtitem.debtamt, 7); });
    const auto commit = [&] { meanwhile.commit(); };
    // Commits the other's changes when the header's buffer first reports new contents, while the
    // edit is still being loaded. Single-shot, because the transaction can be committed only once.
    QObject::connect(bill.form().bufferOf(debt), &db::Buffer::reshaped, &bill.form(), commit, Qt::SingleShotConnection);
    bill.press("修改");
    // Shows that the commit did happen during the press. Without it, the comparison below would
    // hold even if nothing had come between.
    EXPECT_FALSE(other.inTransaction());
    // Both must be of the same save, 3,000 or 7. A header read before the commit and lines read
    // after it would show 3,000 beside 7.
    EXPECT_EQ(bill.text("本次請款"), bill.cell(0, "本次請款額"));
}

} // namespace
} // namespace stress
