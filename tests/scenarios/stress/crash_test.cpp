#include "platform/db/dataset.h"
#include "site.h"
#include "support/data/temporary_data.h"
#include "support/testing.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QThread>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>

namespace stress {
namespace {

using Team = std::vector<Clerk*>;

/// Returns when each has saved something.
Team setToWork(Site& site, int clerks, unsigned& nextSeed) {
    Team team;
    while (std::ssize(team) < clerks)
        team.push_back(&site.hire(nextSeed++));
    for (Clerk* clerk : team)
        clerk->waitFor("done", 2);
    return team;
}

void waitForEach(const Team& team, const QString& word) {
    std::vector<int> before;
    for (const Clerk* clerk : team)
        before.push_back(count(clerk->diary(), word));
    for (size_t i = 0; i < team.size(); ++i)
        team[i]->waitFor(word, before[i] + 1);
}

/// Lets the team work through a spell of trouble, again and again. Each clerk repeats the save that was cut off.
void workThrough(Site& site, const std::function<void(const Team&)>& trouble, const QString& message) {
    Dice dice(seed());
    unsigned nextSeed = seed();
    const int spells = countFrom("QUENTREL_STRESS_OUTAGES", 2);
    for (int spell = 0; spell < spells; ++spell) {
        const Team team = setToWork(site, 4, nextSeed);
        pauseUpTo(50, dice);
        trouble(team);
        waitForEach(team, "done");
        for (Clerk* clerk : team)
            EXPECT_TRUE(clerk->dismiss());
        ASSERT_EQ(site.findings(), QStringList()) << "after spell " << spell;
    }
    std::set<QString> savesCut;
    int told = 0, foundStored = 0;
    for (const QStringList& words : site.diaries()) {
        if (words[0] == "cut" && !words[1].isEmpty())
            savesCut.insert(words[1]);
        told += words[0] == "cut" && words[2].startsWith(message);
        foundStored += words[0] == "done" && !words[2].isEmpty();
    }
    EXPECT_GT(told, 0);
    std::cout << spells << " spells cut off " << savesCut.size() << " saves; " << foundStored
              << " new documents proved to be stored already\n";
}

TEST(Crashes, AKilledSaveIsWholeOrAbsent) {
    constexpr int killsPerFirm = 50; // so that the audits stay short
    const int kills = countFrom("QUENTREL_STRESS_KILLS", 8);
    Dice dice(seed());
    unsigned nextSeed = seed();
    std::optional<Site> site;
    int inSave = 0;
    std::map<QString, int> inSaveOf; // "save debt", "erase inp"
    // Where a few kills fall outside the saves by chance, more follow, up to four times as many, until at least half
    // of all have fallen within one.
    int killed = 0;
    while (killed < kills || (2 * inSave < killed && killed < 4 * kills)) {
        if (killed % killsPerFirm == 0)
            site.emplace();
        // The second goes on from what the first has left, and the next start from what the second has.
        for (Clerk* clerk : setToWork(*site, 2, nextSeed)) {
            pauseUpTo(60, dice);
            clerk->kill();
            const QStringList last = clerk->diary().back();
            if (last[0] == "try" || last[0] == "collect") {
                ++inSave;
                ++inSaveOf[last[0] == "try" ? last[2] + u' ' + last[3] : "collect"];
            }
            ++killed;
        }
        ASSERT_EQ(site->findings(), QStringList()) << "after " << killed << " kills";
    }
    std::cout << killed << " kills, " << inSave << " of them within a save or a delete:";
    for (const auto& [what, times] : inSaveOf)
        std::cout << ' ' << what.toStdString() << ' ' << times;
    std::cout << '\n';
    // In a long run, every kind of document has been cut off in its save and in its delete.
    if (kills >= 500)
        for (const Kind* kind : kinds)
            for (const char* action : {"save", "erase"})
                EXPECT_GT(inSaveOf[action + (u' ' + kind->name())], 0) << action << ' ' << kind->name().toStdString();
    if (kills >= 500)
        EXPECT_GT(inSaveOf["collect"], 0) << "no kill fell within the counter's collection";
    EXPECT_GE(2 * inSave, killed) << "most kills must fall within a save or a delete, or they prove little";
}

TEST(Crashes, AServerThatStopsInMidSaveLosesNothingAcknowledged) {
    if (!test::onPostgres())
        GTEST_SKIP() << "there is no server";
    Site site;
    const auto outage = [&](const Team&) {
        site.server()->crash();
        site.server()->start();
    };
    workThrough(site, outage, "無法連線到資料庫伺服器");
}

TEST(Crashes, AFullDiskLosesNothingAcknowledged) {
    // A small disk that only this process and its children see.
    const QTemporaryDir disk;
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", qPrintable(disk.path()), "tmpfs", 0, "size=200m") != 0) {
        // Passing as skipped would hide that the proof was never made.
        if (qEnvironmentVariableIsSet("QUENTREL_STRESS_NO_MOUNT"))
            GTEST_SKIP() << "this account may not mount a disk";
        FAIL() << "this account may not mount a disk: run as root, or set QUENTREL_STRESS_NO_MOUNT to skip";
    }
    const auto unmount = qScopeGuard([&] { umount2(qPrintable(disk.path()), MNT_DETACH); });

    Site site(disk.path());
    Dice dice(seed());
    const auto fill = [&](const Team& team) {
        QFile ballast(disk.filePath("ballast"));
        ASSERT_TRUE(ballast.open(QIODevice::WriteOnly));
        const auto cuts = [&] { return count(team.front()->diary(), "cut"); };
        // What is left shrinks a page at a time, so that the disk runs out at any write of a save.
        constexpr qint64 page = 4096;
        qint64 left = page * dice.below(40);
        const auto squeeze = [&] {
            const qint64 spare = QStorageInfo(disk.path()).bytesAvailable() - (left = std::max<qint64>(left - page, 0));
            if (spare > 0)
                posix_fallocate(ballast.handle(), ballast.size(), spare);
            return cuts() >= 3;
        };
        waitUntil(squeeze, "the disk was full");
        ballast.remove();
        if (site.server())
            site.server()->start(); // it gives up when its log cannot grow
    };
    workThrough(site, fill, site.server() ? QString() : "磁碟空間不足");
}

class Maintenance : public testing::TestWithParam<QString> {};

TEST_P(Maintenance, AKillLeavesAllOfTheOldOrAllOfTheNew) {
    const QString task = GetParam();
    Site site;
    const QString backup = site.path("copy");
    ASSERT_TRUE(site.hire(seed() + 1, 60).waitForEnd());
    ASSERT_TRUE(site.start({"backup", backup}).waitForEnd());

    const MaintenanceTarget target{task, backup, [&](const auto& look) { site.inspect(look); },
                                   [&](db::Database& database) { return site.damage(database); }};
    const QStringList renewed = target.contents();
    QStringList old = target.age();
    ASSERT_TRUE(old != renewed);
    Clerk& undisturbed = site.start({task, backup});
    undisturbed.waitFor("ready");
    QElapsedTimer timer;
    timer.start();
    undisturbed.waitFor("done");
    int duration = static_cast<int>(timer.elapsed());
    ASSERT_TRUE(undisturbed.waitForEnd());
    ASSERT_TRUE(target.contents() == renewed);

    const int kills = countFrom("QUENTREL_STRESS_MAINTENANCE_KILLS", 4);
    Dice dice(seed());
    int stayedOld = 0, late = 0, withinWork = 0;
    old = target.age();
    for (int killed = 0; killed < kills; ++killed) {
        Clerk& clerk = site.start({task, backup});
        clerk.waitFor("began");
        // Every other kill within the work, the rest around its end, where the new data takes the old one's place.
        const bool nearTheEnd = killed % 2 == 1;
        if (nearTheEnd)
            QThread::usleep(duration * 900);
        pauseUpTo(nearTheEnd ? duration / 2 : duration * 9 / 10, dice);
        clerk.kill();
        const bool acknowledged = count(clerk.diary(), "done") > 0;
        ASSERT_EQ(count(clerk.diary(), "stopped"), 0) << clerk.diary().back().back().toStdString();
        const QStringList found = target.contents();
        ASSERT_TRUE(found == renewed || (found == old && !acknowledged)) << "after " << killed + 1 << " kills";
        late += acknowledged;
        withinWork += !acknowledged;
        // Follows the machine's load, and hunts for the end of the work when a kill meant for it fell short.
        duration += acknowledged ? -duration / 5 : nearTheEnd ? duration / 4 + 1 : duration / 30 + 1;
        if (found == old)
            ++stayedOld;
        else
            old = target.age();
    }
    std::cout << kills << " kills: " << stayedOld << " left the old data, " << kills - stayedOld - late << " the new, "
              << late << " came too late\n";
    // A few kills on a busy machine may all land on one side; where they are many, both sides must have some.
    if (kills >= 10) {
        EXPECT_GT(withinWork, 0) << "no kill fell within the work";
        EXPECT_GT(kills - stayedOld, 0) << "no kill fell after the switch to the new data";
    }
}

INSTANTIATE_TEST_SUITE_P(Crashes, Maintenance, testing::Values("backup", "restore", "update"),
                         [](const auto& info) { return info.param.toStdString(); });

} // namespace
} // namespace stress
