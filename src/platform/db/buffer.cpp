#include "platform/db/buffer.h"

#include <numeric>
#include <unordered_map>

namespace db {
namespace {

using Edits = std::vector<Transaction::Edit>;

std::vector<Value> keyOf(const Row& row, const Tag& tag) {
    std::vector<Value> key;
    for (const Column& column : tag.columns)
        key.push_back(row.value(column));
    return key;
}

/// Whether one row takes a unique key that another gives up, as when lines are renumbered or swapped.
bool passKeysOn(const Table& table, const Edits& edits) {
    for (const Tag* tag : table.tags()) {
        if (tag->kind != Unique)
            continue;
        std::set<std::vector<Value>> givenUp;
        std::vector<std::vector<Value>> taken;
        for (const auto& [read, edited] : edits) {
            if (keyOf(*read, *tag) != keyOf(*edited, *tag)) {
                givenUp.insert(keyOf(*read, *tag));
                taken.push_back(keyOf(*edited, *tag));
            }
        }
        if (std::ranges::any_of(taken, [&](const auto& key) { return givenUp.contains(key); }))
            return true;
    }
    return false;
}

} // namespace

/// What the table holds after a write, for as long as its transaction is open.
struct Buffer::Written {
    Rows rows;
    std::vector<Token> tokens;
};

Buffer::Buffer(Database& database, const View& view)
    : m_database(&database), m_view(&view), m_table(view.table), m_blank(view.table) {}

Buffer::Buffer(const Table& table, Rows rows) : m_table(table), m_blank(table) {
    load(std::move(rows));
}

Database& Buffer::database() const {
    if (!m_database)
        throw std::logic_error("a work table is never queried or written");
    return *m_database;
}

void Buffer::requery(const Arguments& arguments) {
    Database& source = database();
    load(source.rows(m_view->query(arguments)));
}

void Buffer::load(Rows stored) {
    take(std::move(stored));
    announceReshape(0);
}

// Kept apart before the rows are announced, so that whoever follows them sees rows about to be edited.
void Buffer::loadForEditing(Rows stored) {
    take(std::move(stored));
    keepOriginal();
    announceReshape(0);
}

void Buffer::take(Rows stored) {
    for (Row& row : stored)
        row = inOwnShape(std::move(row));
    m_rows = std::move(stored);
    m_tokens.resize(m_rows.size());
    std::ranges::generate(m_tokens, [this] { return m_nextToken++; });
    m_apart = false;
    m_original.clear();
    m_originalTokens.clear();
    m_written.reset();
    if (!m_rows.empty())
        m_lastRead = m_rows.front();
}

void Buffer::keepOriginal() {
    if (std::exchange(m_apart, true))
        return;
    m_original = m_rows;
    m_originalTokens = m_tokens;
    // The copy lies together in memory, and the rows being edited are the ones walked at every change.
    std::swap(m_original, m_rows);
}

Row Buffer::inOwnShape(Row row) const {
    if (&row.table() == &m_table)
        return row;
    if (m_table.columns().empty() || !row.table().has(m_table.columns().front()))
        throw std::logic_error(("a row of " + row.table().name() + " in a buffer of " + m_table.name()).toStdString());
    Row own = Row(m_table).fill(row);
    own.setId(row.table().name() == m_table.name() ? row.id() : 0);
    return own;
}

void Buffer::count(int changedRow) {
    ++m_changes;
    m_lastChanged = changedRow;
}

// Every change of shape comes here before anything is told of it.
void Buffer::announceReshape(int current) {
    count(-1);
    m_current = empty() ? -1 : std::clamp(current, 0, size() - 1);
    emit reshaped();
    emit currentChanged(m_current);
}

void Buffer::setCurrentIndex(int index) {
    index = empty() ? -1 : std::clamp(index, 0, size() - 1);
    if (std::exchange(m_current, index) != index)
        emit currentChanged(index);
}

const Row& Buffer::current() const {
    return m_current < 0 ? m_blank : m_rows[m_current];
}

void Buffer::setValue(int index, const Column& column, const Value& value) {
    if (index < 0)
        return;
    Row changed = m_rows.at(index);
    if (identical(m_rows[index].value(column), changed.setValue(column, value).value(column)))
        return;
    keepOriginal();
    m_rows[index] = std::move(changed);
    count(index);
    emit rowChanged(index);
}

void Buffer::edit(int index, const std::function<void(Row&)>& change) {
    if (index < 0)
        return;
    Row edited = m_rows.at(index);
    change(edited);
    edited = inOwnShape(std::move(edited));
    if (sameValues(m_rows.at(index), edited))
        return;
    keepOriginal();
    Row& row = m_rows[index];
    edited.setId(row.id());
    row = std::move(edited);
    count(index);
    emit rowChanged(index);
}

void Buffer::editAll(const std::function<void(Row&)>& change) {
    for (int index = 0; index < size(); ++index)
        edit(index, change);
}

void Buffer::place(int index, Row row) {
    row = inOwnShape(std::move(row));
    row.setId(0);
    keepOriginal();
    m_rows.insert(m_rows.begin() + index, std::move(row));
    m_tokens.insert(m_tokens.begin() + index, m_nextToken++);
    count(-1); // also when a later row of the same call is refused
}

void Buffer::insert(int index, Row row) {
    index = std::clamp(index, 0, size());
    place(index, std::move(row));
    announceReshape(index);
}

void Buffer::append(Rows rows) {
    if (rows.empty())
        return;
    for (Row& row : rows)
        place(size(), std::move(row));
    announceReshape(size() - 1);
}

void Buffer::remove(int index) {
    if (index < 0 || index >= size())
        return;
    keepOriginal();
    m_rows.erase(m_rows.begin() + index);
    m_tokens.erase(m_tokens.begin() + index);
    announceReshape(index < m_current ? m_current - 1 : m_current);
}

int Buffer::removeIf(const std::function<bool(const Row&)>& unwanted) {
    std::vector<int> kept;
    for (int index = 0; index < size(); ++index) {
        if (!unwanted(m_rows[index]))
            kept.push_back(index);
    }
    const int removed = size() - static_cast<int>(kept.size());
    if (removed > 0)
        arrange(kept, std::ranges::lower_bound(kept, m_current) - kept.begin());
    return removed;
}

void Buffer::removeAll() {
    removeIf([](const Row&) { return true; });
}

void Buffer::sort(const Order& order) {
    std::vector<int> places(m_rows.size());
    std::iota(places.begin(), places.end(), 0);
    std::ranges::stable_sort(places, [&](int a, int b) { return compare(m_rows[a], m_rows[b], order) < 0; });
    arrange(places, std::ranges::find(places, m_current) - places.begin());
}

void Buffer::arrange(const std::vector<int>& places, ptrdiff_t current) {
    keepOriginal();
    Rows rows;
    std::vector<Token> tokens;
    for (const int place : places) {
        rows.push_back(std::move(m_rows[place]));
        tokens.push_back(m_tokens[place]);
    }
    m_rows = std::move(rows);
    m_tokens = std::move(tokens);
    announceReshape(static_cast<int>(current));
}

bool Buffer::isDirty() const {
    if (!m_apart)
        return false;
    if (m_rows.size() != m_original.size())
        return true;
    if (m_tokens == m_originalTokens)
        return !std::ranges::equal(m_rows, m_original, sameValues);
    const auto read = byToken(m_original, m_originalTokens);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const auto found = read.find(m_tokens[i]);
        if (found == read.end() || !sameValues(*found->second, m_rows[i]))
            return true;
    }
    return false;
}

void Buffer::revert() {
    if (std::exchange(m_apart, false)) {
        m_rows = std::move(m_original);
        m_tokens = std::move(m_originalTokens);
        m_original.clear();
        m_originalTokens.clear();
    }
    announceReshape(m_current);
}

std::unordered_map<Buffer::Token, const Row*> Buffer::byToken(const Rows& rows, const std::vector<Token>& tokens) {
    std::unordered_map<Token, const Row*> found(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        found.emplace(tokens[i], &rows[i]);
    return found;
}

bool Buffer::write(Transaction& transaction, Write mode) {
    if (!m_view)
        throw std::logic_error("a work table is never queried or written");
    if (m_view->keys.empty()) {
        // A picker or a list sends nothing back: what was changed in it stays its own.
        accept(Written{m_rows, m_tokens});
        return true;
    }
    // A second write in one transaction goes on from the first.
    const auto earlier = m_written.lock();
    const auto written = std::make_shared<Written>(Written{m_rows, m_tokens});
    const auto stored = earlier ? byToken(earlier->rows, earlier->tokens) : byToken(original(), originalTokens());
    if (!transaction.attempt([&] { send(transaction, mode, stored, *written); }))
        return false;
    m_written = written;
    transaction.onCommit([self = QPointer(this), written] {
        if (self && self->m_written.lock() == written)
            self->accept(std::move(*written));
    });
    return true;
}

void Buffer::send(Transaction& transaction, Write mode, std::unordered_map<Token, const Row*> stored,
                  Written& written) const {
    Edits edits;
    std::vector<Row*> added;
    for (size_t i = 0; i < written.rows.size(); ++i) {
        Row& row = written.rows[i];
        const auto read = stored.extract(written.tokens[i]);
        if (!read || read.mapped()->id() == 0) {
            added.push_back(&row);
            continue;
        }
        row.setId(read.mapped()->id());
        if (!sameValues(*read.mapped(), row))
            edits.push_back({read.mapped(), &row});
    }

    // In this order, a key that a row gives up is free for the rows that follow.
    for (const auto& [token, removed] : stored)
        transaction.remove(*removed);
    if (passKeysOn(m_table, edits)) {
        transaction.updateTogether(edits, mode, m_view->keys);
    } else {
        for (const auto& [read, edited] : edits)
            transaction.update(*read, *edited, mode, m_view->keys);
    }
    for (Row* row : added)
        row->setId(transaction.insert(*row));
}

void Buffer::accept(Written written) {
    m_apart = true;
    m_original = std::move(written.rows);
    m_originalTokens = std::move(written.tokens);
    m_written.reset();
    if (!m_original.empty())
        m_lastRead = m_original.front();
    const auto stored = byToken(m_original, m_originalTokens);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (const auto found = stored.find(m_tokens[i]); found != stored.end())
            m_rows[i].setId(found->second->id());
    }
    count(-1);
}

Query Record::all() const {
    database(); // a work table has no view to move through
    return view()->query();
}

bool Record::show(std::optional<Row> row) {
    if (row)
        load({std::move(*row)});
    return row.has_value();
}

bool Record::showEnd(const Query& query) {
    if (show(database().first(query)))
        return true;
    load({});
    return false;
}

bool Record::first() {
    return showEnd(all());
}

bool Record::last() {
    return showEnd(all().reversed());
}

bool Record::next() {
    return lastRead() && show(database().first(all().after(*lastRead())));
}

bool Record::previous() {
    return lastRead() && show(database().first(all().reversed().after(*lastRead())));
}

bool Record::seek(const Condition& condition) {
    return show(database().first(all().where(condition)));
}

bool Record::reread() {
    return lastRead() && show(database().reread(*lastRead()));
}

bool Record::hasNext() const {
    return lastRead() && database().exists(all().after(*lastRead()));
}

bool Record::hasPrevious() const {
    return lastRead() && database().exists(all().reversed().after(*lastRead()));
}

void Record::startNew() {
    load({});
    appendBlank();
}

Pager::Pager(Database& database, Query query) : m_database(&database), m_query(std::move(query)) {
    fetchMore();
}

int Pager::fetchMore() {
    if (m_atEnd)
        return 0;
    const int had = static_cast<int>(m_rows.size());
    const int wanted = m_query.most ? std::min(pageSize, *m_query.most - had) : pageSize;
    Rows page = m_database->rows((m_rows.empty() ? m_query : m_query.after(m_rows.back())).limit(wanted));
    const int added = static_cast<int>(page.size());
    m_atEnd = added < pageSize || had + added == m_query.most;
    std::ranges::move(page, std::back_inserter(m_rows));
    return added;
}

} // namespace db
