#include "workstation.h"

#include "platform/db/engine/statements.h"
#include "platform/db/maintenance.h"

#include <list>

using namespace db;
using namespace shop;
using namespace std::chrono_literals;
using testing::ElementsAre;

using Transactions = Fixture;

TEST_F(Transactions, ANumberIsKeptExactlyOrRefused) {
    const std::vector<std::pair<Decimal, std::optional<Decimal>>> cases{
        {100'000'000, 100'000'000},
        {9'999'999'999'999, 9'999'999'999'999},
        {-99'999'999'999.9999_d, -99'999'999'999.9999_d},
        {-1.00005_d, -1.0001_d},
        {10'000'000'000'000, std::nullopt},
        {999'999'999'999.9999_d, std::nullopt},
    };
    for (const auto& [amount, kept] : cases) {
        Transaction transaction(database);
        if (kept) {
            transaction.insert(order("A", {}, amount));
            EXPECT_EQ(database.lookUp(orders.amount, orders.no, "A"), *kept);
        } else {
            EXPECT_THROW(transaction.insert(order("A", {}, amount)), Refusal);
        }
    }
    Transaction transaction(database);
    EXPECT_THROW(transaction.insert(line("A", 1).setValue(lines.item, 3'000'000'000)), Refusal);
    EXPECT_THROW(transaction.insert(order("A").set(orders.day, {10000, 1, 1})), Refusal);
}

TEST_F(Transactions, ARefusalThatIsSwallowedCannotBeCommittedAsSuccess) {
    {
        Transaction transaction(database);
        transaction.insert(order("功"));
        EXPECT_THROW(transaction.insert(order("功 ")), RepeatedKey);
        EXPECT_THROW(transaction.commit(), Error);
    }
    EXPECT_TRUE(stored(orders).empty());
    EXPECT_FALSE(database.inTransaction());
}

TEST_F(Transactions, AFailedAttemptIsUndoneByItself) {
    Transaction transaction(database);
    transaction.insert(order("A"));
    EXPECT_FALSE(transaction.attempt([&] {
        transaction.insert(order("B"));
        transaction.insert(order("A"));
    }));
    EXPECT_THAT(column(stored(orders), orders.no), ElementsAre("A"));
    EXPECT_THROW(Transaction{database}, std::logic_error);
    transaction.rollBack();
    EXPECT_TRUE(stored(orders).empty());
}

TEST_F(Transactions, AWaitForTheWriteLockKeepsCallingBackAndCanBeGivenUp) {
    Workstation other(data.location(), "hold-write");
    int calls = 0;
    database.onLockWait([&](auto) { return ++calls < 3; });
    EXPECT_THROW(Transaction{database}, Locked);
    EXPECT_FALSE(database.inTransaction());

    calls = 0;
    database.onLockWait([&](auto) {
        if (++calls == 1) { // what a timer might do meanwhile
            EXPECT_TRUE(database.isWaiting());
            EXPECT_TRUE(stored(orders).empty());
            EXPECT_THROW(Transaction{database}, Locked);
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(other.endsWell());
        }
        return true;
    });
    const Transaction transaction(database);
    EXPECT_THAT(column(stored(orders), orders.no), ElementsAre("HELD"));
}

TEST_F(Transactions, AKilledWriterLeavesNeitherRowsNorLock) {
    Workstation(data.location(), "hold-write").kill();
    store(database, {order("A")});
    EXPECT_THAT(column(stored(orders), orders.no), ElementsAre("A"));
}

TEST_F(Transactions, MaintenanceAndRunningProgramsKeepEachOtherOut) {
    Workstation idle(data.location(), "idle");
    EXPECT_THROW(ExclusiveUse{database}, InUse);
    EXPECT_THROW(build(database, catalog), InUse);
    idle.kill();
    {
        const auto exclusive = afterAKill([&] { return ExclusiveUse(database); });
        pack(database);
        EXPECT_THROW(Database{data.location()}, InUse);
    }
    Database other(data.location());
    EXPECT_THROW(ExclusiveUse{other}, InUse) << "the shared lock is held again";
}

TEST_F(Transactions, APresenceUnderANameLastsWhileItsProgramRunsAndNotAfterItIsKilled) {
    EXPECT_FALSE(NamedPresence::isHeld(database, "A1"));
    {
        Database other(data.location());
        const NamedPresence twice(other, "A1");
        const NamedPresence atA1(other, "A1");
        EXPECT_TRUE(NamedPresence::isHeld(database, "A1")) << "another workstation is present";
        EXPECT_TRUE(NamedPresence::isHeld(other, "A1")) << "and knows it of itself";
        EXPECT_FALSE(NamedPresence::isHeld(database, "A2"));
        const NamedPresence alongside(database, "A1");
        EXPECT_TRUE(NamedPresence::isHeld(other, "A1")) << "several may be present under one name";
    }
    EXPECT_FALSE(NamedPresence::isHeld(database, "A1")) << "let go of as often as it was taken";

    Workstation present(data.location(), "present", "A1");
    EXPECT_TRUE(NamedPresence::isHeld(database, "A1"));
    present.kill();
    for (QDeadlineTimer deadline(30000); NamedPresence::isHeld(database, "A1") && !deadline.hasExpired();)
        std::this_thread::sleep_for(20ms); // the server lets go once it notices
    EXPECT_FALSE(NamedPresence::isHeld(database, "A1")) << "a killed program is no longer present";
}

TEST(Workstations, AKilledMaintenanceLetsOthersIn) {
    const test::TemporaryData data;
    Workstation maintaining(data.location(), "maintain");
    EXPECT_THROW(Database{data.location()}, InUse);
    maintaining.kill();
    EXPECT_NO_THROW(afterAKill([&] { return Database(data.location()); }));
}

TEST(Workstations, SeveralStartAtOnceOnNothingAndLoseNoUpdate) {
    const test::TemporaryData data;
    std::list<Workstation> all;
    for (int i = 0; i < 4; ++i)
        all.emplace_back(data.location(), "start-and-post");
    for (Workstation& one : all)
        one.goOn();
    for (Workstation& one : all)
        EXPECT_TRUE(one.endsWell());

    Database database(data.location());
    EXPECT_THAT(column(database.rows(from(orders)), orders.amount), ElementsAre("60"));
    EXPECT_EQ(database.count(from(lines)), 60);
}

namespace {

struct Before : Table {
    Before() : Table("passing") {}
    Text no{this, "no", 4};
};
struct After : Table {
    After() : Table("passing") {}
    Text code{this, "code", 4};
    Number amount{this, "amount", 10, 2};
};

} // namespace

TEST_F(Transactions, AnInsertNamesTheFieldsOfTheTableThatNowLiesWhereAnotherLay) {
    // A table made for a while, as in a structure update, may be made again in the same place with other fields.
    alignas(Before) alignas(After) std::byte place[std::max(sizeof(Before), sizeof(After))];
    const Dialect& dialect = database.connection().dialect();
    auto* before = new (place) Before;
    const Row old = Row(*before).set(before->no, "A");
    EXPECT_THAT(insertStatement(dialect, {&old, 1}, Identity::New).text.toStdString(), testing::HasSubstr("\"no\""));
    before->~Before();
    auto* after = new (place) After;
    const Row now = Row(*after).set(after->code, "B");
    const Sql sql = insertStatement(dialect, {&now, 1}, Identity::New);
    EXPECT_THAT(sql.text.toStdString(), testing::AllOf(testing::HasSubstr("\"code\""), testing::HasSubstr("\"amount\""),
                                                       testing::Not(testing::HasSubstr("\"no\""))));
    EXPECT_EQ(sql.values.size(), 2);
    after->~After();
}
