// Bad conditions: damaged files, a full disk, a server that is down or drops the connection.
#include "shop.h"

#include "platform/db/copier.h"
#include "platform/db/engine/connection.h"
#include "platform/db/maintenance.h"

#include <QScopeGuard>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace db;
using namespace shop;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::ThrowsMessage;

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

Row bulky(int serial) {
    return order(QString::number(serial)).set(orders.notes, QString(20'000, u'x'));
}

struct FileTrouble : Fixture {
    void SetUp() override {
        if (test::onPostgres())
            GTEST_SKIP() << "about the SQLite file";
        store(database, {order("A")});
    }
    const QString file = data.location().address;
};

struct ServerTrouble : Fixture {
    void SetUp() override {
        if (!test::onPostgres())
            GTEST_SKIP() << "about the server";
    }
    void dropConnection() {
        const QVariant process = database.connection().scalar({"SELECT pg_backend_pid()"});
        Database(data.location()).connection().scalar({"SELECT pg_terminate_backend(?, 10000)", {process}});
    }
};

} // namespace

TEST_F(FileTrouble, WhatCannotBeOpenedIsNeverReplaced) {
    const QString bad = data.folder() + "/bad.sqlite";
    EXPECT_THROW(Database{Location::sqlite(bad)}, Failure);
    EXPECT_FALSE(QFile::exists(bad));

    const QByteArray sound = contentOf(file);
    const QByteArray foreign = QByteArray(sound).replace(68, 4, "else");
    for (const QByteArray& content : {QByteArray(), QByteArray(5000, 'x'), sound.left(sound.size() / 2), foreign}) {
        write(bad, content);
        EXPECT_THROW((Database{Location::sqlite(bad), Database::IfMissing::Create}), Damaged);
        EXPECT_EQ(contentOf(bad), content);
    }
}

TEST_F(FileTrouble, AReadOnlyFileIsRefusedAtOnce) {
    QFile::setPermissions(data.folder(), QFile::permissions(data.folder()) | QFile::ExeGroup | QFile::ExeOther);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const uid_t user = geteuid();
    constexpr uid_t nobody = 65534;
    ASSERT_EQ(seteuid(user == 0 ? nobody : user), 0); // root may write anything
    const auto restore = qScopeGuard([&] { EXPECT_EQ(seteuid(user), 0); });

    EXPECT_THAT([&] { Database{data.location()}; }, ThrowsMessage<Failure>(HasSubstr("唯讀")));
    EXPECT_NO_THROW(DataSet::at(data.location())) << "a backup may lie on a read-only medium";
}

TEST_F(FileTrouble, DamageIsFoundIsNotBackedUpAndCanBeRestoredOver) {
    store(database, {bulky(1), bulky(2)});
    const Rows before = stored(orders);
    const QString backup = data.folder() + "/bak";
    saveCopy(database, backup);
    EXPECT_THAT(findDamage(database), IsEmpty());

    database.connection().close();
    constexpr int page = 4096;
    write(file, contentOf(file).replace(page, page, QByteArray(page, 'x')));
    EXPECT_THROW(stored(orders), Damaged);
    EXPECT_THAT(findDamage(database), Not(IsEmpty()));
    EXPECT_THROW(saveCopy(database, backup), Damaged);
    EXPECT_THROW(DataSet::at(data.location()), Damaged);

    replaceData(database, {&catalog}, *DataSet::inFolder(backup));
    EXPECT_EQ(stored(orders), before);
    EXPECT_THAT(findDamage(database), IsEmpty());
}

TEST_F(FileTrouble, AFullDiskLeavesNothingHalfWritten) {
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit small{static_cast<rlim_t>(QFileInfo(file).size()) + 30'000, usual.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &usual); });

    const auto storeFew = [&] { store(database, {bulky(1), bulky(2), bulky(3)}); };
    EXPECT_THAT(storeFew, ThrowsMessage<Failure>(HasSubstr("磁碟")));
    {
        // So much that it is written before the commit, whereupon the engine ends the transaction by itself.
        Transaction transaction(database);
        const auto storeMany = [&] {
            for (int i = 0; i < 300; ++i)
                transaction.insert(bulky(i));
        };
        EXPECT_THROW(transaction.attempt(storeMany), Failure);
        EXPECT_THROW(transaction.insert(order("ALONE")), Error);
    }
    EXPECT_THAT(column(stored(orders), orders.no), ElementsAre("A"));
    EXPECT_THAT(findDamage(database), IsEmpty());
}

TEST(ServerAddress, OneThatIsWrongOrDownGivesAMessageWithoutThePassword) {
    for (const char* url : {"postgresql:///firm?host=/nowhere", "postgresql://me:secret@localhost/firm", "firm",
                            "postgresql:///firm?host=/nowhere&a%20b=c"}) {
        const auto open = [&] { Database(Location::postgres(url, "secret"), Database::IfMissing::Create); };
        EXPECT_THAT(open, ThrowsMessage<Failure>(Not(HasSubstr("secret")))) << url;
    }
}

TEST_F(ServerTrouble, ADroppedConnectionIsMadeAgainWithItsPresenceLock) {
    store(database, {order("A")});
    dropConnection();
    EXPECT_EQ(stored(orders).size(), 1U);
    dropConnection();
    store(database, {order("B")});
    Database other(data.location());
    EXPECT_EQ(other.count(from(orders)), 2);
    EXPECT_THROW(ExclusiveUse{other}, InUse);
}

TEST_F(ServerTrouble, ATransactionDoesNotGoOnOverANewConnection) {
    {
        Transaction transaction(database);
        transaction.insert(order("A"));
        dropConnection();
        EXPECT_THAT([&] { transaction.insert(order("B")); }, ThrowsMessage<Failure>(HasSubstr("伺服器")));
        EXPECT_THROW(transaction.insert(order("C")), Failure);
        EXPECT_THROW(transaction.commit(), Failure);
    }
    EXPECT_THAT(stored(orders), IsEmpty());
}
