#include "platform/db/dataset.h"

#include "platform/db/engine/statements.h"
#include "platform/db/engine/text_files.h"

namespace db {
namespace {

class Snapshot : public DataSet {
public:
    explicit Snapshot(const Location& location) : m_connection(Connection::open(location, Access::Read)) {
        m_connection->beginSnapshot();
        m_tables = storedTables(*m_connection);
        // A server notices damage as it reads; a file can give wrong rows in silence.
        if (location.engine == Location::Engine::Sqlite && !m_connection->findDamage().isEmpty())
            throw Damaged(damagedData(location));
    }

    const std::vector<const Table*>& tables() const override { return m_tables; }
    void read(const Table& table, const PageReader& eachPage) override { readPages(*m_connection, table, eachPage); }
    const Location* location() const override { return &m_connection->location(); }

private:
    std::unique_ptr<Connection> m_connection;
    std::vector<const Table*> m_tables;
};

} // namespace

std::unique_ptr<DataSet> DataSet::at(const Location& location) {
    return std::make_unique<Snapshot>(location);
}

std::unique_ptr<DataSet> DataSet::inFolder(const QString& folder) {
    std::unique_ptr<DataSet> found;
    if (!folder.isEmpty()) {
        const Location file = Location::inFolder(folder);
        found = QFile::exists(file.address) ? at(file) : textFilesIn(folder);
    }
    if (!found || found->tables().empty())
        throw Failure("目錄 " + QDir::toNativeSeparators(folder) + " 內沒有資料");
    return found;
}

const Table* DataSet::findTable(const QString& name) const {
    const auto named = [&](const Table* table) { return table->name().compare(name, Qt::CaseInsensitive) == 0; };
    const auto found = std::ranges::find_if(tables(), named);
    return found == tables().end() ? nullptr : *found;
}

} // namespace db
