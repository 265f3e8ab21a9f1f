/*
 * Checks what contract::save and contract::erase write, mostly when several workstations hold the
 * same contract. A Workstation reads the contract when it is built and keeps that state, so two
 * built one after the other stand for two clerks who opened it before either saved. Their saves
 * then run in turn, and the tables show whose values survived. The key points are that untouched
 * values give way to what is stored, conflicting changes are refused, and new lines get unused
 * keys. Sub-lines, project record, linked case and bills are followed along.
 */
#include "contract/saving.h"
#include "data/eg/billing.h"
#include "data/eg/receipts.h"
#include "data/ga/cases.h"
#include "fixture.h"
#include "support/data/temporary_data.h"
#include "support/folder/two_clerks.h"

namespace {

using ga::case_;

/// A contract as one workstation holds it, without a screen.
struct Workstation {
    explicit Workstation(const QString& number) {
        header.seek(cont1.engeno == number);
        for (db::Buffer* buffer : {&lines, &subLines, &instalments})
            buffer->requery({number});
    }
    // The line carries neither contract number nor key; those come later. The append must come
    // first, because enterLine and replaceSubLinesOfLine work on the current line, which is then
    // the new one. It stays current, so a following set without an index changes this line.
    void addLine(const QString& detail, Decimal price) {
        lines.append(lineRow({}, 0, detail, 1, price));
        contract.enterLine();
        contract.replaceSubLinesOfLine({subLineRow({}, 0, detail + "料")});
    }
    rt::Outcome save() { return contract::save(contract); }

    db::Record header{rt::database(), eg::cont1_v};
    db::Buffer lines{rt::database(), eg::citem_v};
    db::Buffer subLines{rt::database(), eg::citemi_v};
    db::Buffer instalments{rt::database(), eg::citemip_v};
    // Declared last, because members are built in the order of declaration and this one is built
    // from the four above.
    contract::Contract contract{header, lines, subLines, instalments};
};

struct Saving : ContractTest {
    Saving() { storeContract(); }

    // Writes the billed and received figures straight into the tables, past contract::save, as if
    // this happened while a clerk has the contract open. Workstations built earlier do not see it.
    void billAndReceive() {
        db::Transaction transaction(office.data());
        transaction.updateAll(citem, {}, [](db::Row& row) { row.set(citem.shipqty, 3).set(citem.debtamt, 180); });
        transaction.updateAll(citemip, citemip.secno == "2", [](db::Row& row) { row.set(citemip.debtno, "D1"); });
        transaction.updateAll(cont1, {}, [](db::Row& row) { row.set(cont1.moneypay, 90).set(cont1.discount, 5); });
        transaction.commit();
    }
    // One entry for each table, in the order of the written list, so that two snapshots can be
    // compared and row counts read by position.
    std::vector<db::Rows> everything() {
        std::vector<db::Rows> tables;
        for (const db::Table* table : written)
            tables.push_back(office.stored(db::from(*table)));
        return tables;
    }

    // The order is that of the flags in the failure message: enge is third, so a failing write
    // there gives 001000. Reordering the list breaks that test and the row counts expected after a
    // delete.
    const std::vector<const db::Table*> written{&cont1, &citem, &enge, &citemi, &citemip, &case_};
};

TEST_F(Saving, TheProjectRecordAndTheLinkedCaseFollowTheHeader) {
    // With two decimals the line price stays 315.6. The contract then comes to 1,315.6, kept as
    // such in uamount and rounded to 1316 in amount.
    rt::setting::amountDecimals.set("2");
    Workstation clerk("C1");
    clerk.header.set(cont1.engename, "一二三四五六七八九十廠房");
    clerk.header.set(cont1.tkindno, "ABCDEFGHIJKL");
    clerk.header.set(cont1.ctmno, "K001");
    clerk.addLine("燈具", 315.6_d);
    ASSERT_TRUE(clerk.save());
    // The kind code of twelve characters is cut to ten, and the 77 that storeContract put there is
    // still in place.
    EXPECT_EQ(stored({enge.amount, enge.unpay, enge.uamount, enge.taxmark, enge.tkindno, enge.ctmno, enge.tprofit}),
              Texts{"1316 1316 1315.6 2 ABCDEFGHIJ K001 77"});
    EXPECT_EQ(stored({citemip.ctmno, citemip.tradedate}), (Texts{"K001 2024-05-15", "K001 2024-05-15"}));
    EXPECT_EQ(stored({case_.caseno}), Texts{});

    // Until this setting is on, saving writes no case. The second save has to find the case of the
    // first and update it, as one row is expected.
    rt::Setting{'6', 102}.set("1");
    ASSERT_TRUE(clerk.save());
    ASSERT_TRUE(clerk.save());
    EXPECT_EQ(stored({case_.caseno, case_.casename}), Texts{"C1 一二三四五六七八九十"});
    // The case name is cut to ten characters, but the memo holds all twelve. Counted as two
    // columns each they take 24, and the 26 spaces fill the field to 50.
    EXPECT_TRUE(office.stored(case_.caseno, "C1")[case_.memo].startsWith("工程名稱:一二三四五六七八九十廠房" +
                                                                         QString(26, u' ') + "\r地址:"));
}

TEST_F(Saving, AFailedWriteLeavesNothingAndIsToldByItsFlag) {
    rt::Setting{'6', 101}.set("1");
    // Taken once, before the loop: every round must leave the tables as they were, or the later
    // rounds fail too.
    const auto before = everything();
    for (size_t failing = 0; failing < written.size(); ++failing) {
        const test::FailingWrites broken(office.data(), *written[failing]);
        // A new workstation in each round, so that no line or state left by the failed save of the
        // round before takes part.
        Workstation clerk("C1");
        clerk.addLine("燈具", 5);
        EXPECT_EQ(clerk.save().message, "S存檔不成功,請重存!" + QString("000000").replace(failing, 1, u'1'));
        // Deleting does not write to the case table. With only that table failing, erase would
        // succeed, and the contract would be gone for the comparison below.
        if (written[failing] != &case_)
            EXPECT_EQ(contract::erase(clerk.header.current()).message, "S存檔不成功!請重存!");
        EXPECT_TRUE(everything() == before) << failing;
    }
}

// An entry whose contract another workstation deleted is told so, and only a second F3 stores it again.
TEST_F(Saving, DeleteTakesAllButTheCaseAndOnlyASaveAfterBeingToldBringsItBack) {
    // C2 and its line are there to show that deleting C1 takes nothing from another contract.
    office.store({db::Row(case_).set(case_.caseno, "C1"), headerRow("C2"), lineRow("C2", 1, "別的")});
    Workstation late("C1");
    ASSERT_TRUE(contract::erase(late.header.current()));
    const auto counts = [&] {
        std::vector<size_t> counts;
        for (const db::Rows& rows : everything())
            counts.push_back(rows.size());
        return counts;
    };
    EXPECT_EQ(late.save().message, "S存檔不成功,請重存!\n另一工作站已刪除單號 C1。\n再按 F3 即以此畫面所見重新存入");
    // The refused save has written nothing: what is left is C2's header and line, and the case.
    EXPECT_EQ(counts(), (std::vector<size_t>{1, 1, 0, 0, 0, 1}));
    ASSERT_TRUE(late.save());
    // The workstation must now hold the id of the newly stored header, not that of the deleted
    // one.
    EXPECT_EQ(office.stored(cont1.engeno, "C1").id(), late.header.current().id());
}

TEST_F(Saving, WhatWasBilledDuringTheEditStaysUnlessItWasTypedOver) {
    Workstation clerk("C1");
    Workstation typist("C1");
    // A save without changes comes between the reading and the billing; it must not make the
    // clerk's later save a conflict.
    ASSERT_TRUE(Workstation("C1").save());
    billAndReceive();
    // The typist read 0 and types 1 while billing has put 3 there, so storing the 1 would lose the
    // billing.
    typist.lines.set(1, citem.shipqty, 1);
    EXPECT_TRUE(typist.save().message.startsWith("S存檔不成功,請重存!\n另一工作站"))
        << "a bill has moved the quantity typed over";
    clerk.contract.insertLine();
    clerk.lines.set(citem.edname, "插座");
    // The first instalment goes, so index 0 is now the second, which was billed under D1 in the
    // meantime. Renaming it must keep that number.
    clerk.instalments.remove(0);
    clerk.instalments.set(0, citemip.secno, "尾款");
    const rt::Outcome saved = clerk.save();
    ASSERT_TRUE(saved) << saved.message.toStdString();
    EXPECT_EQ(stored({citem.edname, citem.shipqty, citem.debtamt}), (Texts{"配管 3 180", "配線 3 180", "插座 0 0"}));
    EXPECT_EQ(stored({citemip.secno, citemip.debtno}), Texts{"尾款 D1"});
    EXPECT_EQ(stored({cont1.moneypay, cont1.discount}), Texts{"90 5"});

    // Index 2 is 配線, because the inserted line stands above it on the workstation though its key
    // is higher. Typing 1 is accepted now: since the last save the clerk holds the billed 3, so
    // nothing has moved underneath.
    clerk.lines.set(2, citem.shipqty, 1);
    ASSERT_TRUE(clerk.save());
    EXPECT_EQ(stored({citem.edname, citem.shipqty, citem.debtamt}), (Texts{"配管 3 180", "配線 1 180", "插座 0 0"}));
}

// A line that another workstation deleted comes back after the refusal with what its bills bill now, not with what it
// held billed when it was read.
TEST_F(Saving, ALineThatComesBackAfterARefusalHoldsWhatItsBillsBill) {
    // Billing comes before the reading here, so the clerk holds 3 as the billed quantity of both
    // lines.
    billAndReceive();
    Workstation clerk("C1");
    clerk.lines.set(1, citem.saleprice, 99);
    Workstation other("C1");
    // deleteLine takes the current line, so the second one has to be made current first.
    other.lines.setCurrentIndex(1);
    other.contract.deleteLine();
    ASSERT_TRUE(other.save());
    using eg::debtitem;
    // The only bill row now gives 2 for key 2. The line that comes back takes this 2 instead of
    // the 3 it was read with, while 配管, which was never gone, keeps its 3.
    office.store(db::Row(debtitem).set(debtitem.engeno, "C1").set(debtitem.cpkno, 2).set(debtitem.shipqty, 2));
    EXPECT_EQ(clerk.save().kind, rt::Outcome::Refused);
    ASSERT_TRUE(clerk.save());
    EXPECT_EQ(stored({citem.edname, citem.saleprice, citem.shipqty}), (Texts{"配管 60 3", "配線 99 2"}));
}

TEST_F(Saving, OfTwoSavesEachKeepsItsLinesAndReusesNoKey) {
    Workstation early("C1");
    Workstation late("C1");
    early.lines.set(citem.saleprice, 1);
    early.addLine("燈具", 5);
    late.addLine("水塔", 7);
    ASSERT_TRUE(early.save());
    // Both added a line after key 2. The earlier save has taken 3, so this one moves to 4 and its
    // sub-line with it. The price 1 stays, since this clerk did not touch that line.
    ASSERT_TRUE(late.save());
    EXPECT_EQ(stored({citem.pkno, citem.edname, citem.saleprice}),
              (Texts{"1 配管 1", "2 配線 100", "3 燈具 5", "4 水塔 7"}));
    EXPECT_EQ(stored({citemi.pkno, citemi.goodname}), (Texts{"2 電線", "3 燈具料", "4 水塔料"}));
    // 10 × 1 + 4 × 100 + 5 + 7 makes 422, though neither clerk had all four lines on hand.
    EXPECT_EQ(stored({cont1.tamount, cont1.imaxno}), Texts{"422 4"}) << "the totals count every line";
}

TEST_F(Saving, OnTheScreenALineAddedBesideTwoOfAnotherWorkstationTakesAKeyAndAnItemNumberOfItsOwn) {
    Screen screen = office.open("cont1").press("修改").addLine({{"細目", "水塔"}, {"數量", "1"}, {"單價", "7"}});
    office.when("cont1i", [](Screen materials) {
        materials.addLine({{"材料名稱", "浮球"}, {"數量", "1"}}).key(Qt::Key_F3);
    });
    // The material is entered while the new line is still the third. When saving moves the line to
    // key 5, 浮球 has to move along and not end up under 燈具, which has key 3 by then.
    screen.doubleClickCell(2, "細項");
    Workstation other("C1");
    other.addLine("燈具", 5);
    other.addLine("馬達", 9);
    ASSERT_TRUE(other.save());

    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(screen.mode(), Mode::Browse);
    EXPECT_EQ(stored({citem.sortno, citem.pkno, citem.edname}),
              (Texts{"1 1 配管", "2 2 配線", "3 3 燈具", "4 4 馬達", "5 5 水塔"}));
    EXPECT_EQ(stored({citemi.pkno, citemi.goodname}), (Texts{"2 電線", "3 燈具料", "4 馬達料", "5 浮球"}));
    EXPECT_EQ(stored({cont1.imaxno}), Texts{"5"});
    EXPECT_EQ(screen.column("項次"), (Texts{"1", "2", "3", "4", "5"}));

    // Index 3 is 馬達 with key 4. The save from the screen must not have shifted it, or this change
    // would reach another line.
    other.lines.set(3, citem.tradeqty, 2);
    EXPECT_TRUE(other.save()) << "its line is still the one that it added";
    EXPECT_EQ(stored({citem.pkno, citem.tradeqty})[3], "4 2");
}

TEST_F(Saving, OfTwoClerksWhoEachAddAnInstalmentUnderTheSameNumberTheLaterGoesBehind) {
    Workstation early("C1");
    Workstation late("C1");
    // As the schedule window numbers a row added below the two.
    early.instalments.append(instalmentRow({}, 3, 0, 0).set(citemip.secno, "甲"));
    late.instalments.append(instalmentRow({}, 3, 0, 0).set(citemip.secno, "乙"));
    // A change to another instalment shows that the later save merges its edits as well as its new
    // row.
    late.instalments.set(0, citemip.payrate, 20);
    ASSERT_TRUE(early.save());
    ASSERT_TRUE(late.save());
    EXPECT_EQ(stored({citemip.line_no, citemip.secno, citemip.payrate}),
              (Texts{"1 1 20", "2 2 70", "3 甲 0", "4 乙 0"}));
    EXPECT_EQ(test::listed(late.instalments.rows(), {citemip.line_no, citemip.secno}),
              (Texts{"1 1", "2 2", "3 甲", "4 乙"}))
        << "the schedule on the screen is what is stored";
}

// The schedule holds 1 and 2. Each instalment keeps the neighbours that its clerk gave it, whoever saves first.
TEST_F(Saving, OfTwoClerksWhoReorderOneScheduleEachKeepsTheNeighboursItGaveItsInstalments) {
    // The row comes without a place of its own; its position between the neighbours decides the
    // number it is stored under.
    const auto insertAfterFirst = [](Workstation& clerk, const QString& name) {
        clerk.instalments.insert(1, instalmentRow({}, 0, 0, 0).set(citemip.secno, name));
    };
    const auto removeFirst = [](Workstation& clerk, const QString&) { clerk.instalments.remove(0); };
    const auto raiseSecond = [](Workstation& clerk, const QString&) { clerk.instalments.set(1, citemip.payrate, 75); };
    const auto renameProject = [](Workstation& clerk, const QString& name) { clerk.header.set(cont1.engename, name); };
    // The stored list gives place, phase and rate after both saves; refused tells whether the
    // later save is turned down, in which case the list shows the earlier clerk's result alone.
    struct Case {
        const char* what;
        std::function<void(Workstation&, const QString&)> early;
        std::function<void(Workstation&, const QString&)> late;
        Texts stored;
        bool refused = false;
    };
    // In the second case 乙 loses the instalment it followed but still stands before 2, so it
    // becomes number 1. In the fourth, 甲 and 乙 both claim the place between 1 and 2, nothing says
    // which comes first, and the later save is refused.
    const std::vector<Case> cases{
        {"an insert, then a delete of the line it follows", insertAfterFirst, removeFirst, {"1 甲 0", "2 2 70"}},
        {"a delete, then an insert after the deleted line", removeFirst, insertAfterFirst, {"1 乙 0", "2 2 70"}},
        {"an insert, then a change of the line after it",
         insertAfterFirst,
         raiseSecond,
         {"1 1 30", "2 甲 0", "3 2 75"}},
        {"both insert between the same two", insertAfterFirst, insertAfterFirst, {"1 1 30", "2 甲 0", "3 2 70"}, true},
        {"an insert, then a save that leaves the schedule alone",
         insertAfterFirst,
         renameProject,
         {"1 1 30", "2 甲 0", "3 2 70"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        {
            // Each case starts from the same two instalments, as the one before has changed them.
            // Both workstations are built only after this commit, so that they read the restored
            // schedule.
            db::Transaction transaction(office.data());
            transaction.removeAll(citemip, citemip.engeno == "C1");
            transaction.insert(instalmentRow("C1", 1, 30, 300));
            transaction.insert(instalmentRow("C1", 2, 70, 700));
            transaction.commit();
        }
        Workstation early("C1");
        Workstation late("C1");
        each.early(early, "甲");
        each.late(late, "乙");
        ASSERT_TRUE(early.save());
        const rt::Outcome outcome = late.save();
        EXPECT_EQ(outcome.kind == rt::Outcome::Refused, each.refused) << outcome.message.toStdString();
        // Read again from the database through the view, not from a workstation's buffer, so the
        // order and numbers are those actually stored.
        EXPECT_EQ(test::listed(rt::database().rows(eg::citemip_v.query({"C1"})),
                               {citemip.line_no, citemip.secno, citemip.payrate}),
                  each.stored);
    }
}

TEST_F(Saving, WhatAnotherSaveDroppedStaysGoneAndNewLinesCarryWhatBillsAndReceiptsHaveNow) {
    using namespace eg;
    Workstation early("C1");
    Workstation late("C1");
    early.contract.deleteLine();
    early.instalments.remove(0);
    ASSERT_TRUE(early.save());
    const auto billLine = [](int key, int quantity) {
        db::Row line = db::Row(debtitem).set(debtitem.engeno, "C1").set(debtitem.cpkno, key);
        return line.set(debtitem.shipqty, quantity).set(debtitem.debtamt, quantity * 60);
    };
    // Two bills name key 1, whose line is gone, and one names key 3, which is not given out yet.
    // The line added next gets key 3 and with it the quantity 1 and the amount 60. The bill for
    // phase 1 must not land on the remaining phase 2.
    office.store({db::Row(debt).set(debt.debtno, "D1").set(debt.engeno, "C1").set(debt.secno, "1"), billLine(1, 2),
                  billLine(1, 3), billLine(3, 1),
                  db::Row(egcashin).set(egcashin.engeno, "C1").set(egcashin.checkpay, 90).set(egcashin.dispay, 5)});
    late.addLine("燈具", 5);
    ASSERT_TRUE(late.save());
    EXPECT_EQ(stored({citem.shipqty, citem.debtamt}), (Texts{"0 0", "1 60"}));
    EXPECT_EQ(stored({citemip.debtno}), Texts{""});

    ASSERT_TRUE(contract::erase(late.header.current()));
    // In this mode the number set by hand is kept, so the contract can be entered again as C1.
    contract::numbering.modeSetting.set("1");
    Workstation anew("C1");
    anew.header.startNew();
    anew.header.set(cont1.engeno, "C1");
    anew.addLine("配管", 60);
    ASSERT_TRUE(anew.save());
    // Keys start again at 1, so the new line picks up both bills for key 1: 2 + 3 is 5, and 5 × 60
    // is 300. The receipts give the header its 90 and 5.
    EXPECT_EQ(stored({citem.shipqty, citem.debtamt}), Texts{"5 300"});
    EXPECT_EQ(stored({cont1.moneypay, cont1.discount}), Texts{"90 5"});
}

TEST_F(Saving, ALineThatIsDroppedTakesItsSubLinesAlong) {
    Workstation clerk("C1");
    clerk.addLine("燈具", 5);
    // An item number of 0 drops a line, and so does an empty detail together with a quantity of 0.
    // 配線 goes the first way and 燈具 the second, each taking its own sub-line.
    clerk.lines.set(1, citem.sortno, 0);
    clerk.lines.set(2, citem.edname, "");
    clerk.lines.set(2, citem.tradeqty, 0);
    ASSERT_TRUE(clerk.save());
    EXPECT_EQ(stored({citem.pkno, citem.edname}), Texts{"1 配管"});
    EXPECT_EQ(stored({citemi.pkno, citemi.goodname}), Texts{});
}

TEST_F(Saving, ATotalTooWideForTheProjectRecordKeepsTheEntry) {
    Workstation clerk("C1");
    // With the 1,000 already there the total has eleven digits. The save answers with a refusal,
    // before which the entry on the workstation is not given up.
    clerk.addLine("大橋", 10'000'000'000);
    EXPECT_EQ(clerk.save().kind, rt::Outcome::Refused);
}

TEST_F(Saving, OfTwoClerksOnOneContractNeitherUndoesTheOther) {
    contract::numbering.modeSetting.set("1");
    int next = 0;
    test::expectTwoClerks<Workstation>({
        .create =
            [&] {
                Workstation anew("");
                anew.header.startNew();
                anew.header.set(cont1.engeno, QString("N%1").arg(++next));
                anew.addLine("配管", 60);
                anew.addLine("配線", 100);
                EXPECT_TRUE(anew.save());
                return anew.header[cont1.engeno];
            },
        .remark = cont1.rem,
        .note = cont1.address,
        .figure = citem.tradeqty,
        .addLine =
            [](Workstation& clerk) {
                clerk.addLine("水塔", 7);
                // The added line is still the current one, so this sets its quantity; 3 tells it
                // from the two lines made above, which have 1.
                clerk.lines.set(citem.tradeqty, 3);
            },
        .conflict = "S存檔不成功,請重存!",
        .lineNumber = &citem.sortno,
    });
}

} // namespace
