#include "admin/maintenance.h"

#include "admin/backup.h"
#include "admin/users.h"
#include "data/catalogs.h"
#include "platform/db/copier.h"
#include "runtime/maintenance.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace admin {
namespace {

const QString slipTable = "outp";

db::Rows firstOfEachNumber(db::Rows slips, const db::Table& table) {
    const db::Column* number = table.findColumn(u"tradeno");
    if (!number)
        throw Error("資料表 OUTP 沒有單號欄位");
    db::sort(slips, {*number});
    const auto repeats = std::ranges::unique(slips, {}, [number](const db::Row& slip) { return slip.value(*number); });
    slips.erase(repeats.begin(), repeats.end());
    return slips;
}

void dropRepeatedSlips(db::Database& database) {
    const db::ExclusiveUse exclusive(database);
    const db::Table* table = database.storedTable(slipTable);
    if (!table)
        return;
    db::Transaction transaction(database);
    const db::Rows kept = firstOfEachNumber(database.rows(db::from(*table)), *table);
    transaction.removeAll(*table);
    for (const db::Row& slip : kept)
        transaction.insert(slip);
    transaction.commit();
}

/// The sales slips of a data set in text, without the repeats.
class DistinctSlips : public db::DataSet {
public:
    explicit DistinctSlips(const QString& folder)
        : m_source(inFolder(folder)), m_tables{m_source->findTable(slipTable)} {}

    const rt::Tables& tables() const override { return m_tables; }

    void read(const db::Table& table, const PageReader& eachPage) override {
        db::Rows slips;
        m_source->read(table, [&](const db::Rows& page) { slips.insert(slips.end(), page.begin(), page.end()); });
        slips = firstOfEachNumber(std::move(slips), table);
        for (db::RowId id = 0; db::Row & slip : slips)
            slip.setId(++id);
        eachPage(slips);
    }

private:
    std::unique_ptr<db::DataSet> m_source;
    rt::Tables m_tables;
};

} // namespace

bool maintain(const QString& answer, const Progress& progress) {
    rt::Tables tables = db::tablesOf(data::catalogs());
    std::erase_if(tables, [](const db::Table* table) { return std::ranges::count(userTables(), table) > 0; });
    const db::ExclusiveUse exclusive(rt::database());
    if (answer == "ZAP") {
        makeDatedCopy();
        rt::emptyTables(tables);
    }
    rt::packAndReindex(tables, [&](int done) { progress(done, static_cast<int>(tables.size())); });
    return true;
}

bool updateStructure(const QString& answer, const Progress& progress) {
    db::Database& database = rt::database();
    const bool keepsRows = rt::keepsPresentRows(answer);
    std::unique_ptr<db::DataSet> source;
    // Asked before anyone is held out.
    if (!keepsRows && answer.toUpper() != "NEW" && !(source = rt::updateSource(answer)))
        return false;
    rt::note("資料庫離線檢查中,請稍後!");
    const db::ExclusiveUse exclusive(database);

    if (keepsRows) {
        rt::note("資料備份中(1)......,請稍後!");
        backUp(rt::dataFolder(), rt::backupFolder());
        source = db::DataSet::inFolder(rt::backupFolder());
    }
    rt::note("資料備份中(2)......,請稍後!");
    makeDatedCopy();
    // Rows that are kept may have an older structure, which cannot be read before the update.
    const db::Rows earlierAccounts = keepsRows ? db::Rows() : accountsInForce(database);

    const auto report = [&](int done, int total) {
        if (done == 0)
            rt::note("資料回覆中請稍後!");
        progress(done, total);
    };
    const db::CopyHooks hooks{.notes = rt::note, .progress = report, .adjust = hashClearPassword};
    if (source)
        db::replaceData(database, data::catalogs(), *source, hooks);
    else
        db::replaceByEmpty(database, data::catalogs(), hooks);
    keepLoginPossible(database, earlierAccounts);
    // The sample firm heads its prints with a company of its own, unless the site has already named its own.
    if (const auto lines = rt::sampleCompanyLines(answer); !lines.empty() && rt::saved().title.trimmed().isEmpty())
        rt::changeSettings([&] {
            for (const auto& [name, text] : lines)
                *rt::textGlobal(name) = text;
        });
    return true;
}

void dropRepeatedSlips(const QString& folder) {
    if (rt::isSameFolder(folder, rt::dataFolder())) {
        dropRepeatedSlips(rt::database());
    } else if (const db::Location file = db::Location::inFolder(folder); QFile::exists(file.address)) {
        db::Database copy(file);
        dropRepeatedSlips(copy);
    } else if (QDir(folder).exists(slipTable + ".tsv")) {
        DistinctSlips slips(folder);
        db::saveAsText(slips, folder);
    }
}

} // namespace admin
