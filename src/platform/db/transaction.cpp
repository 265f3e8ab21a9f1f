/*
 * Runs writes inside one database transaction, which the destructor rolls back unless it was
 * committed. An update finds the fields that changed, picks by write mode the fields that must
 * still be as they were read, and refuses the row as stale when they are not. Writes that may fail
 * go through `attempt`, which remembers the first failure so that `commit` refuses with its
 * message. Actions left for the commit run only after it has succeeded.
 */
#include "platform/db/database.h"
#include "platform/db/engine/statements.h"

namespace db {
namespace {

Columns changedFields(const Row& read, const Row& edited) {
    Columns changed;
    const Columns& columns = read.table().columns();
    // Rows of one table hold their values in the same places; otherwise `edited` must have every
    // field of `read`.
    if (&edited.table() == &read.table()) { // field by field in their places, without looking each one up
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!identical(read.values()[i], edited.values()[i]))
                changed.emplace_back(columns[i]);
        }
        return changed;
    }
    for (const Column& column : columns) {
        if (!identical(read.value(column), edited.value(column)))
            changed.emplace_back(column);
    }
    return changed;
}

// Gives the fields whose stored values must equal those read. An empty list means that nothing is
// compared.
Columns checkedFields(const Table& table, const Columns& changed, Write mode, const Columns& keys) {
    if (mode == Write::Forced)
        return {};
    if (mode == Write::Unmoved) // another workstation's save, or a posting, may have moved any of them
        return table.columns();
    Columns checked = changed;
    checked.insert(checked.end(), keys.begin(), keys.end());
    return checked;
}

[[noreturn]] void refuseAsStale(const Row& read) {
    throw Refusal("資料表 " + read.table().name().toUpper() + " 的這筆資料已被其他工作站修改或刪除");
}

} // namespace

Transaction::Transaction(Database& database) : m_database(database) {
    connection().begin();
}

Transaction::~Transaction() {
    rollBack();
}

// Writes reach the connection through here, so that one made after the commit or rollback throws
// and does not run outside the transaction.
Connection& Transaction::connection() const {
    if (!m_open)
        throw std::logic_error("the transaction has ended");
    return m_database.connection();
}

RowId Transaction::insert(const Row& row) {
    wrote(row.table());
    return connection().insert(insertStatement(connection().dialect(), {&row, 1}, Identity::New));
}

void Transaction::insertAgain(const Row& row) {
    // Identity 0 marks a row that was never stored, so there is none to keep.
    if (row.id() == 0)
        throw std::logic_error("only a row that was stored can be stored again");
    wrote(row.table());
    connection().change(insertStatement(connection().dialect(), {&row, 1}, Identity::Kept));
}

void Transaction::update(const Row& read, const Row& edited, Write mode, const Columns& keys) {
    const Columns changed = changedFields(read, edited);
    // An unchanged row sends no statement, and so is not compared with the stored one either.
    if (changed.empty())
        return;
    const Columns checked = checkedFields(read.table(), changed, mode, keys);
    wrote(read.table());
    // Comparison and write are one statement. No row changed means that the row is gone or that a
    // checked field differs.
    if (connection().change(updateStatement(connection().dialect(), read, edited, changed, checked)) == 0)
        refuseAsStale(read);
}

// Two lines that swap numbers 1 and 2 show the need: updated singly, the first would become 2
// while the second still holds it.
void Transaction::updateTogether(const std::vector<Edit>& edits, Write mode, const Columns& keys) {
    // The engines test a unique key row by row. So the rows are all taken out, and put back under their identities.
    Rows merged;
    for (const auto& [read, edited] : edits) {
        const Columns changed = changedFields(*read, *edited);
        std::optional<Row> stored = m_database.reread(*read);
        const auto asRead = [&, read = read](const Column& c) { return identical(stored->value(c), read->value(c)); };
        // A missing row is tested first, because `asRead` dereferences `stored`. In forced mode
        // nothing is compared, but a missing row is still refused.
        if (!stored || !std::ranges::all_of(checkedFields(read->table(), changed, mode, keys), asRead))
            refuseAsStale(*read);
        // The edits are laid onto the row as stored now, so that another's change to an unchecked
        // field survives being taken out and put back.
        for (const Column& column : changed)
            stored->setValue(column, edited->value(column));
        merged.push_back(std::move(*stored));
    }
    connection().underSavepoint([&] {
        // Every row must be out before the first goes back, or a new key could still meet an old
        // one.
        for (const Row& row : merged)
            remove(row);
        for (const Row& row : merged)
            connection().change(insertStatement(connection().dialect(), {&row, 1}, Identity::Kept));
    });
}

int Transaction::updateAll(const Table& table, const Condition& condition, const std::function<void(Row&)>& change) {
    // The rows are all read before the first write, so that a change which moves a row into or out
    // of the condition does not affect which are visited.
    const Rows rows = m_database.rows(from(table).where(condition));
    for (const Row& read : rows) {
        Row edited = read;
        change(edited);
        update(read, edited);
    }
    // Counts the rows that matched, not those altered: five matched and two changed gives 5.
    return static_cast<int>(rows.size());
}

// A row that goes has no changed field: a checked removal compares the key fields alone.
void Transaction::remove(const Row& row, Write mode, const Columns& keys) {
    if (const Columns checked = checkedFields(row.table(), {}, mode, keys); !checked.empty()) {
        const std::optional<Row> stored = m_database.reread(row);
        const auto asRead = [&](const Column& c) { return identical(stored->value(c), row.value(c)); };
        // A row that is already gone is no conflict, since the removal wants just that.
        if (stored && !std::ranges::all_of(checked, asRead))
            refuseAsStale(row);
    }
    wrote(row.table());
    connection().change(deleteStatement(connection().dialect(), from(row.table()).withId(row.id())));
}

int Transaction::removeAll(const Table& table, const Condition& condition) {
    wrote(table);
    return connection().change(deleteStatement(connection().dialect(), from(table).where(condition)));
}

int Transaction::writesTo(const Table& table) const {
    const auto found = m_writes.find(&table);
    return found == m_writes.end() ? 0 : found->second;
}

bool Transaction::attempt(const std::function<void()>& writes) {
    try {
        connection().underSavepoint(writes);
        return true;
    } catch (const Error& error) {
        // Only the first message is kept, for later failures may follow from it.
        if (!m_failed)
            m_failure = error.message();
        // Set before the rethrow below, so that `commit` refuses even if the caller catches the
        // failure.
        m_failed = true;
        // A full disk or a lost server is no verdict on the entry: the user hears the cause, and keeps what was typed.
        if (dynamic_cast<const Failure*>(&error))
            throw;
        return false;
    }
}

void Transaction::onCommit(std::function<void()> action) {
    m_onCommit.push_back(std::move(action));
}

void Transaction::commit() {
    if (m_failed)
        throw Refusal(m_failure);
    connection().commit();
    // Cleared only after the commit has returned; if it throws, the destructor still rolls back.
    m_open = false;
    // The list is moved out first, so an action may call `onCommit` without disturbing the loop.
    // The transaction has ended by now: an action that writes through it throws, and one that
    // throws keeps the later ones from running.
    for (const auto& action : std::exchange(m_onCommit, {}))
        action();
}

void Transaction::rollBack() {
    // The flag is already cleared here, so `connection()` would throw; the database is asked
    // directly. A second call, or one after a commit, rolls nothing back.
    if (std::exchange(m_open, false))
        m_database.connection().rollBack();
    m_onCommit.clear();
}

} // namespace db
