#include "contact/messages.h"
#include "contact/numbers.h"
#include "contact/todos.h"
#include "data/cr/counters.h"
#include "data/st/customers.h"
#include "data/st/suppliers.h"
#include "support/folder/folder.h"

namespace test {
namespace {

using namespace contact;
using cr::svevent;
using cr::wkmsg;
using st::ctm;
using st::sup;
using List = QStringList;

// The expected rows show this as 14:05, without the seconds. Tests add to it to tell the time of a
// call from the time of writing: 600 seconds later reads 14:15, 120 seconds later 14:07.
const QDateTime callTime{{2024, 3, 5}, {14, 5, 9}};

// GoogleTest constructs the fixture again for each test, so numbering starts at M00001 every time,
// and a test that changes the numbering setting does not pass that on to the next one.
class Messages : public testing::Test {
protected:
    // The rows are chosen to collide. C002 and C003 hold the same number, one with dashes and one
    // without; C002 is stored ahead of C001, so storage order differs from code order; C003 has a
    // percent sign in its name for the wildcard check. Changing a value here shifts expectations
    // in several tests.
    Messages() {
        folder.setToday({2024, 3, 10});
        setting::messageNumbering.set("0");
        setting::messagePrefix.set("M");
        folder.store({db::Row(ctm)
                          .set(ctm.ctmno, "C002")
                          .set(ctm.ctmname, "大同營造")
                          .set(ctm.tel1, "02-2345-6789")
                          .set(ctm.fax1, "02-2345-0000")
                          .set(ctm.attention, "林經理")
                          .set(ctm.email, "lin@example.com")
                          .set(ctm.addressc, "台北市中山路1號"),
                      db::Row(ctm).set(ctm.ctmno, "C001").set(ctm.ctmname, "永豐").set(ctm.tellist, "0912-111-222,"),
                      db::Row(ctm).set(ctm.ctmno, "C003").set(ctm.ctmname, "50%折扣行").set(ctm.tel1, "0223456789")});
        folder.store(db::Row(sup)
                         .set(sup.supno, "S01")
                         .set(sup.supname, "宏達建材")
                         .set(sup.tel1, "03-1234567")
                         .set(sup.email, "sales@example.com"));
    }

    // Fields are joined by one blank, and an empty field still takes its place. Four empty fields
    // between 0800 and 0 therefore show as five blanks in an expected row.
    static List messages(const db::Columns& fields) { return stored(fields); }

    ProgramFolder folder;
};

// Numbers are compared with the dashes taken out: 02-2345-6789 becomes 0223456789, which matches
// C002 and C003 alike, so the code has to break the tie. For C001 the number is found in the
// comma-separated list, not in tel1.
TEST_F(Messages, ACallerIsTheCustomerWithTheLowestCodeWhoseNumberHoldsItWithoutDashes) {
    EXPECT_EQ(callerOf(folder.data(), "0223456789").code, "C002") << "C003 holds it too, but has the higher code";
    EXPECT_EQ(callerOf(folder.data(), "0912111222").code, "C001") << "from the phone group";
    const Caller unknown = callerOf(folder.data(), "0800000000");
    EXPECT_FALSE(unknown.known());
    EXPECT_EQ(unknown.type, "未知來電");
    EXPECT_FALSE(customerByNumber(folder.data(), "  ")) << "a blank number would match everyone";
}

TEST_F(Messages, EveryCallFilesAMissedCallMessageUnlessNumbersAreTyped) {
    const Caller caller = callerOf(folder.data(), "0223456789");
    EXPECT_EQ(fileMissedCall(folder.data(), caller, callTime), "M00001");
    EXPECT_EQ(fileMissedCall(folder.data(), callerOf(folder.data(), "0800"), callTime), "M00002");
    EXPECT_EQ(messages({svevent.tradeno, svevent.askmemo, svevent.tradedate, svevent.tradetime, svevent.tel,
                        svevent.ctmno, svevent.fax, svevent.attention, svevent.email, svevent.clsmark}),
              (List{"M00001 未接來電 2024-03-05 14:05 0223456789 C002 02-2345-0000 林經理 lin@example.com 0",
                    "M00002 未接來電 2024-03-05 14:05 0800     0"}));

    // With typed numbers there is no number to give a missed call, so the function returns an
    // empty string and writes no row; the count stays at the two filed above.
    setting::messageNumbering.set("1");
    EXPECT_EQ(fileMissedCall(folder.data(), caller, callTime), "");
    EXPECT_EQ(messages({svevent.tradeno}).size(), 2);
}

// This numbering is the date followed by two digits: 0113 03 05 99 is year 113 (2024), 5 March,
// call 99. Adding one to it as a plain number would give 0113030600, which reads as a number of 6
// March. Hence the error, with counter and messages both untouched, and the next day starting at
// 01.
TEST_F(Messages, TheHundredthCallOfADayFilesNothingAndLeavesTheCounter) {
    setting::messageNumbering.set("2");
    folder.store(db::Row(cr::sveseqno).set(cr::sveseqno.seqno, "0113030599")); // ROC dates, as shipped
    EXPECT_THROW(fileMissedCall(folder.data(), {.number = "0800"}, callTime), Error);
    EXPECT_EQ(stored({cr::sveseqno.seqno}), List{"0113030599"}) << "not rolled into the next day";
    EXPECT_TRUE(messages({svevent.tradeno}).isEmpty());
    EXPECT_EQ(fileMissedCall(folder.data(), {.number = "0800"}, callTime.addDays(1)), "0113030601");
}

TEST_F(Messages, AnAnsweredCallCompletesItsMissedCallMessageAndKeepsTheTimeOfTheCall) {
    const QString number = fileMissedCall(folder.data(), callerOf(folder.data(), "0223456789"), callTime);
    // Ten minutes after the call, so a record that took the time of the answer would show 14:15
    // instead of 14:05.
    const QDateTime later = callTime.addSecs(600);
    EXPECT_EQ(leaveMessage(folder.data(),
                           {.number = number,
                            .type = "客戶",
                            .code = "C002",
                            .name = "大同",
                            .staff = "S1",
                            .replyBy = {2024, 3, 8},
                            .text = "請回電報價"},
                           later),
              number);
    // The name is the one passed in, not the longer one in the customer record, while the address,
    // which the caller did not pass, comes from that record.
    EXPECT_EQ(messages({svevent.tradeno, svevent.askmemo, svevent.tradetime, svevent.ctmname, svevent.salesno,
                        svevent.svokdate, svevent.address}),
              List{"M00001 請回電報價 14:05 大同 S1 2024-03-08 台北市中山路1號"});

    // Without a number there is no missed call to complete, so a new message is filed under the
    // next number and carries the time it was left.
    leaveMessage(folder.data(), {.type = "客戶", .code = "C001", .name = "永豐", .staff = "S2", .text = "改期"}, later);
    EXPECT_EQ(messages({svevent.tradeno, svevent.tradetime, svevent.ctmno}).back(), "M00002 14:15 C001");
}

TEST_F(Messages, ASupplierMessageKeepsTheSupplierAndIsItsHistory) {
    leaveMessage(folder.data(), {.type = "廠商", .code = "S01", .name = "宏達建材", .staff = "S1", .text = "缺貨"},
                 callTime);
    // The supplier's name goes into ctmname while ctmno stays empty; that is the double blank
    // after S01. Phone and email are taken from the supplier record.
    EXPECT_EQ(messages({svevent.supno, svevent.ctmno, svevent.ctmname, svevent.tel, svevent.email}),
              List{"S01  宏達建材 03-1234567 sales@example.com"});
    EXPECT_EQ(historyOf(folder.data(), "廠商", "S01").size(), 1);
    // History is looked up by type and code together, so the same code under the customer type
    // finds nothing.
    EXPECT_TRUE(historyOf(folder.data(), "客戶", "S01").empty());
}

TEST_F(Messages, AMessageIsRefusedForTypedNumbersNoTextOrNoStaffInThatOrder) {
    // Gives the text of the error, or an empty string if the message was accepted, so an
    // unexpected success fails the comparison too.
    const auto refusal = [&](const LeftMessage& left) {
        try {
            leaveMessage(folder.data(), left, callTime);
        } catch (const Error& error) {
            return error.message();
        }
        return QString();
    };
    // Both text and staff are missing here, and the text is reported first. A single blank counts
    // as no text.
    EXPECT_EQ(refusal({.type = "客戶", .text = " "}), "未輸入留言內容");
    EXPECT_EQ(refusal({.type = "客戶", .text = "x"}), "未輸入轉交業務");
    EXPECT_EQ(refusal({.number = "M09999", .type = "客戶", .staff = "S1", .text = "x"}),
              "留言單號 M09999 已不在檔內,留言未存檔")
        << "not a success for a message that is gone";
    // This message lacks text and staff as well, yet the numbering is what gets reported, so that
    // check comes before the other two.
    setting::messageNumbering.set("1");
    EXPECT_EQ(refusal({.number = "M00001", .type = "客戶"}), "留言單號要設定為流水號");
    EXPECT_TRUE(messages({svevent.tradeno}).isEmpty());
}

// Three routes: completing a missed call, a customer found by searching, and a caller who stays
// unknown.
TEST_F(Messages, AnUnknownCallersMessageTakesTheCustomerFoundOrTheCallingNumber) {
    const QString number = fileMissedCall(folder.data(), {.number = "0933"}, callTime);
    leaveUnknownCallerMessage(folder.data(),
                              {.number = number,
                               .callingNumber = "0933",
                               .name = "陳先生",
                               .address = "新竹",
                               .staff = "S1",
                               .text = "要估價"},
                              callTime.addSecs(120));
    leaveUnknownCallerMessage(
        folder.data(),
        {.callingNumber = "0944", .searched = true, .code = "C002", .name = "大同", .staff = "S1", .text = "催款"},
        callTime);
    leaveUnknownCallerMessage(folder.data(), {.callingNumber = "0955", .staff = "S1", .text = "x"}, callTime);
    // For the customer found, phone and address come from the record, so 0944 does not appear. The
    // third row has neither code nor name, only the calling number.
    EXPECT_EQ(messages({svevent.tradeno, svevent.tradetime, svevent.ctmno, svevent.ctmname, svevent.tel,
                        svevent.address, svevent.askmemo}),
              (List{"M00001 14:07  陳先生 0933 新竹 要估價", "M00002 14:05 C002 大同 02-2345-6789 台北市中山路1號 催款",
                    "M00003 14:05   0955  x"}));
}

TEST_F(Messages, TheCustomerSearchTakesTypedTextAsItStands) {
    const auto found = [&](const CustomerSearch& search) {
        return listed(folder.data().rows(search.query()), {ctm.ctmno});
    };
    // An empty search finds no one rather than listing the whole customer table.
    EXPECT_TRUE(found({}).isEmpty());
    EXPECT_EQ(found({.phone = "0912-111"}), List{"C001"});
    EXPECT_EQ(found({.name = "50%"}), List{"C003"});
    // As a wildcard this would match all three customers; taken literally it matches just the name
    // that contains it.
    EXPECT_EQ(found({.name = "%"}), List{"C003"}) << "no wildcard";
    EXPECT_TRUE(found({.name = "大同", .phone = "0912"}).isEmpty()) << "both must hold";
    EXPECT_EQ(found({.address = "中山"}), List{"C002"});
}

TEST_F(Messages, TheCallingNumberJoinsAPhoneGroupAndANewCallerNeedsAFreeCode) {
    // Adding does not look for duplicates: the second call appends 0977 again, each entry closed
    // by its comma.
    addToPhoneGroup(folder.data(), "C001", "0977");
    addToPhoneGroup(folder.data(), "C001", "0977");
    EXPECT_EQ(folder.data().find(ctm.ctmno, "C001")->value(ctm.tellist).toString(), "0912-111-222,0977,0977,");
    EXPECT_THROW(addToPhoneGroup(folder.data(), "C999", "0977"), Error);
    EXPECT_EQ(callerOf(folder.data(), "0977").code, "C001");

    EXPECT_THROW(addCaller(folder.data(), "C001", "x", "", ""), Error);
    EXPECT_THROW(addCaller(folder.data(), " ", "x", "", ""), Error);
    addCaller(folder.data(), "C010", "新客戶", "0988", "台中");
    EXPECT_EQ(callerOf(folder.data(), "0988").name, "新客戶");
}

TEST_F(Messages, TheBoardListsOpenMessagesByItsFiltersAndNeverChangesThem) {
    const auto message = [](const char* number, QDate date, const char* staff, const char* tel, int closed) {
        return db::Row(svevent)
            .set(svevent.tradeno, number)
            .set(svevent.tradedate, date)
            .set(svevent.salesno, staff)
            .set(svevent.tel, tel)
            .set(svevent.clsmark, closed);
    };
    // Stored out of date order, so the oldest-first result below has to come from the query. M4
    // shares date and staff with M2 and differs by being closed.
    folder.store({message("M3", {2024, 3, 10}, "S1", "0911", 0), message("M2", {2024, 3, 9}, "S1", "0922", 0),
                  message("M1", {2024, 3, 8}, "S2", "0911", 0), message("M4", {2024, 3, 9}, "S1", "0911", 1)});
    const auto board = [&](const MessageFilter& filter) {
        return listed(folder.data().rows(openMessages(filter)), {svevent.tradeno});
    };
    EXPECT_EQ(board({}), (List{"M1", "M2", "M3"})) << "oldest first, the closed one left out";
    // One day before 10 March is the 9th. M3 of the 10th and M1 of the 8th both drop out, so the
    // filter is neither "at least" nor "at most".
    EXPECT_EQ(board({.days = 1, .today = {2024, 3, 10}}), List{"M2"}) << "exactly that day";
    EXPECT_EQ(board({.staff = "S1", .phone = "0911"}), List{"M3"});
    EXPECT_TRUE(board({.staff = "S"}).isEmpty()) << "a code in part matches nothing";
    EXPECT_EQ(board({}).size(), 3);
}

// An urgency with a colour of its own wins over the missed call, as 9 shows. The missed call
// colours a row of urgency 0, but not one of urgency 2.
TEST_F(Messages, RowColoursGoByUrgencyThenByAMissedCall) {
    EXPECT_EQ(urgencyColour(0, true), QColor(186, 254, 239));
    EXPECT_EQ(urgencyColour(9, true), QColor(255, 0, 0));
    EXPECT_EQ(urgencyColour(4, false), QColor(255, 148, 40));
    EXPECT_EQ(urgencyColour(2, true), QColor(Qt::white));
    EXPECT_EQ(urgencyColour(12, false), QColor(Qt::white));
}

TEST_F(Messages, TheQuickEditWritesOnlyTheListedRow) {
    // Two rows share the number M1, so a write that went by number alone would change both.
    folder.store({db::Row(svevent).set(svevent.tradeno, "M1").set(svevent.askmemo, "a"),
                  db::Row(svevent).set(svevent.tradeno, "M1").set(svevent.askmemo, "b")});
    const db::Row listed = folder.data().rows(openMessages({})).back();
    // The edited row starts as a copy of the listed one, and the listed row tells which record to
    // write.
    writeOpenMessage(folder.data(), listed, db::Row(listed).set(svevent.clsmark, 1).set(svevent.wksos, "done"));
    EXPECT_EQ(messages({svevent.askmemo, svevent.clsmark, svevent.wksos}), (List{"a 0", "b 1 done"}));

    EXPECT_THROW(writeOpenMessage(folder.data(), db::Row(svevent), db::Row(svevent)), Error) << "a blank row";
    {
        db::Transaction transaction(folder.data());
        // The row held in memory outlives its record, as when someone else deletes a message while
        // the board is open.
        transaction.remove(listed);
        transaction.commit();
    }
    EXPECT_THROW(writeOpenMessage(folder.data(), listed, listed), Error) << "gone meanwhile";
}

TEST_F(Messages, ThePeriodListTakesWholeNamesAndTheClosedMark) {
    folder.store({db::Row(svevent)
                      .set(svevent.tradeno, "M1")
                      .set(svevent.tradedate, QDate(2024, 3, 1))
                      .set(svevent.ctmname, "大同營造")
                      .set(svevent.clsmark, 1),
                  db::Row(svevent)
                      .set(svevent.tradeno, "M2")
                      .set(svevent.tradedate, QDate(2024, 3, 2))
                      .set(svevent.ctmname, "大同")});
    // The end dates stay fixed, so each check varies just the name or the closed mark.
    const auto period = [&](const QString& name, Closed closed) {
        return listed(periodMessages(folder.data(), {2024, 3, 1}, {2024, 3, 31}, name, "", closed), {svevent.tradeno});
    };
    EXPECT_EQ(period("", Closed::Either), (List{"M1", "M2"}));
    EXPECT_EQ(period("大同", Closed::Either), List{"M2"});
    EXPECT_EQ(period("", Closed::Only), List{"M1"});
    EXPECT_EQ(period("", Closed::Not), List{"M2"});
    // A period that ends before it starts gives an empty list, not an error.
    EXPECT_TRUE(periodMessages(folder.data(), {2024, 4, 1}, {2024, 3, 1}, "", "", Closed::Either).empty());
}

// Takes over the folder and settings of the message tests under a suite name of its own.
class Todos : public Messages {};

TEST_F(Todos, TheQuickEditWritesItsNineteenFieldsOfTheListedItem) {
    folder.store(db::Row(wkmsg).set(wkmsg.tradeno, "T1").set(wkmsg.tradedate, QDate(2024, 3, 1)).set(wkmsg.wksub, "a"));
    const db::Row listed = folder.data().rows(openTodos({})).front();
    // The changed date is meant to be dropped: the stored row keeps 2024-03-01 while subject and
    // mark are written.
    writeOpenTodo(folder.data(), listed,
                  db::Row(listed).set(wkmsg.okmark, 1).set(wkmsg.wksub, "b").set(wkmsg.tradedate, QDate(2020, 1, 1)));
    EXPECT_EQ(stored({wkmsg.tradeno, wkmsg.tradedate, wkmsg.wksub, wkmsg.okmark}), List{"T1 2024-03-01 b 1"});
    EXPECT_TRUE(folder.data().rows(openTodos({})).empty()) << "a closed item leaves the board";
    {
        db::Transaction transaction(folder.data());
        transaction.remove(listed);
        transaction.commit();
    }
    EXPECT_THROW(writeOpenTodo(folder.data(), listed, listed), Error);
    EXPECT_THROW(writeOpenTodo(folder.data(), db::Row(wkmsg), db::Row(wkmsg)), Error);
}

TEST_F(Todos, TheBoardFiltersByHandlerSubjectCategoryAndAge) {
    const auto item = [](const char* number, QDate date, const char* handler, const char* subject, const char* kind) {
        return db::Row(wkmsg)
            .set(wkmsg.tradeno, number)
            .set(wkmsg.tradedate, date)
            .set(wkmsg.salesno, handler)
            .set(wkmsg.wksub, subject)
            .set(wkmsg.kindno, kind);
    };
    folder.store({item("T1", {2024, 3, 7}, "S1", "Check pipes", "維修"), item("T2", {2024, 3, 9}, "S2", "報價", "業務"),
                  item("T3", {2024, 3, 9}, "S1", "check", "維修")});
    const auto board = [&](const TodoFilter& filter) {
        return listed(folder.data().rows(openTodos(filter)), {wkmsg.tradeno});
    };
    EXPECT_EQ(board({}), (List{"T3", "T2", "T1"})) << "newest first";
    // The blanks are trimmed before comparing, and "Check pipes" stays out because of its capital
    // letter.
    EXPECT_EQ(board({.subject = " check "}), List{"T3"}) << "case counts, blanks at the ends do not";
    // One character of the category is enough to match, unlike the staff code on the message
    // board.
    EXPECT_EQ(board({.handler = "S1", .category = "維"}), (List{"T3", "T1"}));
    EXPECT_EQ(board({.days = 3, .today = {2024, 3, 10}}), List{"T1"});
    // A negative number of days switches the age filter off, so all three items come back.
    EXPECT_EQ(board({.days = -1, .today = {2024, 3, 10}}).size(), 3);
}

TEST_F(Todos, ANewNumberMustBeFreeAndNotBlank) {
    folder.store(db::Row(wkmsg).set(wkmsg.tradeno, "T1"));
    EXPECT_THROW(checkNewNumber(folder.data(), wkmsg.tradeno, "T1"), Error);
    EXPECT_THROW(checkNewNumber(folder.data(), wkmsg.tradeno, "  "), Error);
    EXPECT_NO_THROW(checkNewNumber(folder.data(), wkmsg.tradeno, "T2"));
}

TEST_F(Todos, ThePeriodListGoesByTheShownDateThenTheNumber) {
    folder.store(
        {db::Row(wkmsg).set(wkmsg.tradeno, "T2").set(wkmsg.tradedate, QDate(2024, 1, 5)).set(wkmsg.wksub, "報價單"),
         db::Row(wkmsg).set(wkmsg.tradeno, "T1").set(wkmsg.tradedate, QDate(2024, 1, 5)).set(wkmsg.salesno, "S1"),
         db::Row(wkmsg).set(wkmsg.tradeno, "T0").set(wkmsg.tradedate, QDate(2023, 2, 1))});
    // The empty start date sets no lower limit, so T0 of 2023 is included. T1 and T2 share a date
    // and fall back on the number, although T2 was stored first.
    EXPECT_EQ(listed(periodTodos(folder.data(), {}, {2024, 12, 31}, "", ""), {wkmsg.tradeno}),
              (List{"T0", "T1", "T2"}));
    EXPECT_EQ(listed(periodTodos(folder.data(), {}, {2024, 12, 31}, "S1", ""), {wkmsg.tradeno}), List{"T1"});
    EXPECT_EQ(listed(periodTodos(folder.data(), {}, {2024, 12, 31}, "", "報價"), {wkmsg.tradeno}), List{"T2"});
    // Sorting follows the date as displayed, so a month-first format puts January 2024 ahead of
    // February 2023. It is set after the other checks because it changes the order they rely on.
    rt::setting::dateFormat.set("1"); // month first: 01/05/2024 comes before 02/01/2023
    EXPECT_EQ(listed(periodTodos(folder.data(), {}, {2024, 12, 31}, "", ""), {wkmsg.tradeno}),
              (List{"T1", "T2", "T0"}));
}

} // namespace
} // namespace test
