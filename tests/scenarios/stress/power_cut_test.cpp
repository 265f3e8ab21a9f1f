// The power goes in the middle of a save, a delete, a backup, a restore or a structure update, and the program starts
// again on what the disk had. Only SQLite's files lie on this machine's disk; a server keeps its own.
#include "admin/backup.h"
#include "billing/settings.h"
#include "clerk/typing.h"
#include "contract/contract.h"
#include "platform/db/maintenance.h"
#include "platform/os/files.h"
#include "power.h"
#include "runtime/maintenance.h"
#include "runtime/memory_file.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "site.h"
#include "support/data/temporary_data.h"
#include "support/testing.h"
#include "tasks.h"

#include <QScopeGuard>

namespace stress {
namespace {

/// A program folder in which this process itself is the workstation, through the power layer.
class Office {
public:
    Office() {
        power::install();
        rt::setMessageHandler([](const rt::Message&) { return rt::Answer::Ok; });
        use([](db::Database& database) {
            installWitness(database);
            db::Transaction transaction(database);
            for (const db::Row& row : tradingFirm())
                transaction.insert(row);
            transaction.commit();
        });
    }
    ~Office() { rt::setMessageHandler({}); }

    QString path(const QString& relative) const { return m_folder.filePath(relative); }

    /// Starts the program, lets `work` go on, and ends it, whatever happened to the power in between. After a cut
    /// the program is ended as the machine would be, and the power comes back.
    void use(const std::function<void(db::Database&)>& work) {
        rt::init(rt::Load::StartUp, {.folder = m_folder.path()});
        const auto end = qScopeGuard([] {
            try {
                rt::init(rt::Load::Shutdown);
            } catch (const Error&) {
                ASSERT_TRUE(power::isOff()) << "the program could not end";
            }
            power::restore();
        });
        work(rt::database());
    }

    /// What the engine's check and the audit find, after a start on what the disk holds.
    QStringList findings() {
        QStringList found;
        use([&](db::Database& database) { found = db::findDamage(database) + audit(database, diary); });
        return found;
    }

    /// Saves and deletes until the power goes, or `operations` are done. Gives whether it went within a save.
    bool work(Dice& dice, unsigned seed, int operations) {
        const bool typesNumbers = seed % 4 == 0;
        billing::billNumbers.modeSetting.set(typesNumbers ? "1" : "0");
        billing::receiptNumbers.modeSetting.set(typesNumbers ? "1" : "0");
        billing::overBillingSetting.set("2");
        contract::numbering.modeSetting.set("1");
        const std::array mix{&contracts, &bills, &bills, &receipts, &receipts};
        std::array<std::optional<OpenDocument>, 3> desk;
        for (int opened = 0; operations > 0; ++opened) {
            std::optional<OpenDocument>& screen = desk[dice.below(desk.size())];
            if (screen) {
                --operations;
                if (finish(*screen, dice))
                    return true;
            }
            try {
                screen.emplace(*mix[dice.below(mix.size())], QString("%1.%2").arg(seed).arg(opened), dice);
            } catch (const Error&) {
                if (!power::isOff())
                    throw;
                return false;
            }
        }
        return false;
    }

    Diary diary;

private:
    /// Whether the power went within it. What the clerk was told then, nobody saw.
    bool finish(OpenDocument& document, Dice& dice) {
        const bool erases = document.identity() != 0 && dice.oneIn(&document.kind == &contracts ? 25 : 3);
        diary.push_back({"try", document.mark, erases ? "erase" : "save", document.kind.name(),
                         QString::number(document.identity()), document.fingerprint()});
        try {
            const rt::Outcome outcome = erases ? document.erase() : document.save();
            if (!power::isOff())
                diary.push_back({QStringList{"done", "refused", "failed"}.at(outcome.kind), document.mark});
        } catch (const db::Failure&) {
            if (!power::isOff())
                diary.push_back({"cut", document.mark});
        }
        return power::isOff();
    }

    QTemporaryDir m_folder{QDir::tempPath() + "/quentrel-power-XXXXXX"};
};

/// Cuts the power anywhere in the next three saves or so, again and again, with the journal synced as `sync` says.
/// Gives what the start after the first cut that did harm found, and counts the cuts and those within a save.
QStringList cutInSaves(Office& office, const QString& sync, int cuts, int& made, int& inSave) {
    Dice dice(seed());
    unsigned nextSeed = seed();
    const auto syncing = [&](db::Database& database) { test::executeSql(database, "PRAGMA synchronous = " + sync); };
    int window = 0;
    office.use([&](db::Database& database) {
        constexpr int operations = 30;
        syncing(database);
        power::cutAt(std::numeric_limits<int>::max(), 0);
        office.work(dice, nextSeed++, operations);
        window = 3 * power::events() / operations;
        power::disarm();
    });
    if (window == 0)
        return {"the saves wrote nothing"};
    for (made = 0; made < cuts;) {
        office.use([&](db::Database& database) {
            syncing(database);
            power::cutAt(1 + dice.below(window), nextSeed);
            inSave += office.work(dice, nextSeed++, std::numeric_limits<int>::max());
        });
        ++made;
        if (QStringList found = office.findings(); !found.isEmpty())
            return found;
    }
    return {};
}

TEST(PowerCuts, EveryAcknowledgedDocumentIsStoredWholeAndNoOtherIsHalfThere) {
    if (test::onPostgres())
        GTEST_SKIP() << "the server's disk is its own";
    const int cuts = countFrom("QUENTREL_STRESS_POWER_CUTS", 10);
    Office office;
    int made = 0, inSave = 0;
    ASSERT_EQ(cutInSaves(office, "EXTRA", cuts, made, inSave), QStringList()) << "after " << made << " cuts";
    EXPECT_GT(inSave, cuts / 2);
    std::cout << cuts << " power cuts, " << inSave << " of them within a save or a delete, after "
              << count(office.diary, "done") << " acknowledged saves and deletes\n";
}

// A journal that is removed, but whose removal the folder does not yet hold, comes back at the next start and
// undoes the transaction that its removal committed.
TEST(PowerCuts, AFullSyncWithoutTheFolderUndoesAnAcknowledgedSave) {
    if (test::onPostgres())
        GTEST_SKIP() << "the server's disk is its own";
    Office office;
    int made = 0, inSave = 0;
    const QStringList found = cutInSaves(office, "FULL", 30, made, inSave);
    EXPECT_NE(found, QStringList()) << "30 cuts did no harm";
    std::cout << "the start after cut " << made << " found: " << found.join("; ").left(300).toStdString() << '\n';
}

/// What a backup or a restore brings besides the data: the memory file, and a file that the site keeps beside the data.
class SiteFiles {
public:
    SiteFiles(Office& office, const QString& task, const QString& backup) : m_office(office) {
        m_office.use([&](db::Database&) {
            os::writeFile(QDir(rt::dataFolder()).filePath(noteName), "the site's own notes");
            if (task == "backup")
                m_paths = {QDir(backup).filePath(rt::memoryFileName), QDir(backup).filePath(noteName)};
            else if (task == "restore")
                m_paths = {rt::programPath(rt::memoryFileName), QDir(rt::dataFolder()).filePath(noteName)};
        });
    }

    QStringList contents() const {
        QStringList contents;
        for (const QString& path : m_paths)
            contents << (QFile::exists(path) ? QString::fromUtf8(os::readFile(path)) : "missing");
        return contents;
    }
    /// Puts others in their place, which the task replaces, and gives them.
    QStringList age() const {
        m_office.use([&](db::Database&) {
            for (const QString& path : m_paths) {
                if (path.endsWith(rt::memoryFileName)) {
                    rt::Memory older = rt::Memory::parse(os::readFile(path));
                    older.globals.title = "an older title";
                    os::writeFile(path, older.serialized());
                } else {
                    os::writeFile(path, "older notes");
                }
            }
        });
        return contents();
    }

private:
    static inline const QString noteName = "notes.txt";
    Office& m_office;
    QStringList m_paths;
};

class PowerCutIn : public testing::TestWithParam<QString> {};

TEST_P(PowerCutIn, MaintenanceLeavesAllOfTheOldOrAllOfTheNew) {
    if (test::onPostgres())
        GTEST_SKIP() << "the server's disk is its own";
    const QString task = GetParam();
    Office office;
    const QString backup = office.path("copy");
    Dice dice(seed());
    const SiteFiles files(office, task, backup);
    office.use([&](db::Database&) {
        office.work(dice, seed() + 1, 60);
        admin::backUp(rt::dataFolder(), backup);
    });
    const auto perform = [&] { carryOut(task, backup); };
    const MaintenanceTarget target{task, backup, [&](const auto& look) { office.use(look); }, db::findDamage};
    const QStringList renewed = target.contents();
    QStringList old = target.age();
    ASSERT_TRUE(old != renewed);
    int events = 0;
    office.use([&](db::Database&) {
        power::cutAt(std::numeric_limits<int>::max(), 0);
        perform();
        events = power::events();
        power::disarm();
    });
    ASSERT_TRUE(target.contents() == renewed);
    ASSERT_GT(events, 0);
    const QStringList renewedFiles = files.contents();

    const int cuts = countFrom("QUENTREL_STRESS_MAINTENANCE_CUTS", 3);
    int stayedOld = 0, late = 0;
    old = target.age();
    for (int cut = 0; cut < cuts; ++cut) {
        const QStringList oldFiles = files.age();
        bool acknowledged = false;
        office.use([&](db::Database&) {
            // In turn anywhere in the work, within its last tenth, where the new data takes the old one's place, and
            // at once after it has answered.
            const int tenth = std::max(events / 10, 1);
            const int at = cut % 3 == 0   ? 1 + dice.below(events)
                           : cut % 3 == 1 ? events - dice.below(tenth)
                                          : events + 1;
            power::cutAt(at, seed() + cut);
            try {
                perform();
                acknowledged = !power::isOff();
            } catch (const Error&) {
                ASSERT_TRUE(power::isOff());
            }
            power::cutNow(); // what was not synced when it was reported done may still be lost
        });
        const QStringList found = target.contents();
        ASSERT_TRUE(found == renewed || (found == old && !acknowledged)) << "after " << cut + 1 << " cuts";
        const QStringList foundFiles = files.contents();
        for (qsizetype file = 0; file < foundFiles.size(); ++file) {
            EXPECT_TRUE(foundFiles[file] == renewedFiles[file] || (foundFiles[file] == oldFiles[file] && !acknowledged))
                << foundFiles[file].left(100).toStdString() << " after " << cut + 1 << " cuts";
        }
        late += acknowledged;
        if (found == old)
            ++stayedOld;
        else
            old = target.age();
    }
    std::cout << cuts << " power cuts in " << events << " writes and syncs: " << stayedOld << " left the old data, "
              << cuts - stayedOld - late << " the new, " << late << " came too late\n";
    if (cuts >= 3) {
        EXPECT_GT(stayedOld, 0) << "no cut fell within the work";
        EXPECT_GT(cuts - stayedOld, 0) << "no cut fell after the switch to the new data";
    }
}

INSTANTIATE_TEST_SUITE_P(PowerCuts, PowerCutIn, testing::Values("backup", "restore", "update"),
                         [](const auto& info) { return info.param.toStdString(); });

} // namespace
} // namespace stress
