#include "platform/db/buffer.h"

#include "platform/db/order_merge.h"

#include <numeric>
#include <set>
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

/// After the removals: a key that a row gives up is then free for the rows that follow.
void writeInOrder(Transaction& transaction, const Edits& edits, const std::vector<Row*>& added, Write mode,
                  const Columns& keys) {
    if (!edits.empty() && passKeysOn(edits.front().read->table(), edits)) {
        transaction.updateTogether(edits, mode, keys);
    } else {
        for (const auto& [read, edited] : edits)
            transaction.update(*read, *edited, mode, keys);
    }
    for (Row* row : added)
        row->setId(transaction.insert(*row));
}

std::unordered_map<RowId, const Row*> byId(const Rows& rows) {
    std::unordered_map<RowId, const Row*> found(rows.size());
    for (const Row& row : rows) {
        if (row.id() != 0)
            found.emplace(row.id(), &row);
    }
    return found;
}

const Row* lookUp(const std::unordered_map<RowId, const Row*>& rows, RowId id) {
    const auto found = rows.find(id);
    return found == rows.end() ? nullptr : found->second;
}

/// Gives the rows, in their order, numbers that rise: each keeps its own where it stands above the one before, and
/// otherwise takes the next whole number. A row without a number stays without, as a save may drop it for that.
void numberInOrder(Rows& rows, const Column& number) {
    Decimal previous;
    for (Row& row : rows) {
        const Decimal own = row.value(number).number();
        if (own.isZero())
            continue;
        if (own <= previous)
            row.setValue(number, Value(previous = previous.truncated() + 1));
        else
            previous = own;
    }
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

void Buffer::replace(Rows rows) {
    keepOriginal();
    std::unordered_map<RowId, Token> read(m_original.size());
    for (size_t i = 0; i < m_original.size(); ++i) {
        if (m_original[i].id() != 0)
            read.emplace(m_original[i].id(), m_originalTokens[i]);
    }
    std::vector<Token> tokens;
    tokens.reserve(rows.size());
    for (Row& row : rows) {
        row = inOwnShape(std::move(row));
        if (const auto found = read.find(row.id()); row.id() != 0 && found != read.end()) {
            tokens.push_back(found->second);
            read.erase(found); // a second row with the same identity is a new one
        } else {
            row.setId(0);
            tokens.push_back(m_nextToken++);
        }
    }
    m_rows = std::move(rows);
    m_tokens = std::move(tokens);
    announceReshape(0);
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

std::optional<Rows> Buffer::laidOnto(const Rows& stored) const {
    return laid(stored, true);
}

Rows Buffer::shapeOnto(const Rows& stored) const {
    return *laid(stored, false);
}

std::optional<Rows> Buffer::laid(const Rows& stored, bool changes) const {
    if (!m_apart)
        return stored;
    const auto read = byToken(m_original, m_originalTokens);
    const auto now = byId(stored);
    std::set<RowId> seen;
    Rows laid;
    std::vector<LineKey> keys; // of each row laid, for the order of the lines
    laid.reserve(std::max(stored.size(), m_rows.size()));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& typed = m_rows[i];
        const auto found = read.find(m_tokens[i]);
        if (found == read.end() || found->second->id() == 0) {
            laid.push_back(typed);
            laid.back().setId(0);
            keys.push_back(-static_cast<LineKey>(i) - 1);
            continue;
        }
        const Row& asRead = *found->second;
        seen.insert(asRead.id());
        const Row* current = lookUp(now, asRead.id());
        if (!current) {
            if (changes && !sameValues(asRead, typed))
                return std::nullopt; // changed here, deleted there
            continue;
        }
        Row& row = laid.emplace_back(*current);
        keys.push_back(asRead.id());
        if (!changes)
            continue;
        const Columns& columns = m_table.columns();
        for (size_t c = 0; c < columns.size(); ++c) {
            if (!identical(asRead.values()[c], typed.values()[c]))
                row.setValue(columns[c], typed.values()[c]);
        }
    }
    for (const Row& row : m_original)
        seen.insert(row.id());
    for (const Row& row : stored) {
        if (!seen.contains(row.id())) {
            laid.push_back(row);
            keys.push_back(row.id());
        }
    }
    const Column* number = m_view ? m_view->lineNumber : nullptr;
    if (!number)
        return laid;
    std::optional<std::vector<LineKey>> order = mergedOrder(stored, *number);
    if (!order) {
        if (changes)
            return std::nullopt;
        return laid; // only the fields are asked for, of a save that has already been refused
    }
    std::unordered_map<LineKey, size_t> places;
    for (size_t i = 0; i < keys.size(); ++i)
        places.emplace(keys[i], i);
    Rows ordered;
    ordered.reserve(laid.size());
    for (const LineKey key : *order)
        ordered.push_back(std::move(laid[places.at(key)]));
    numberInOrder(ordered, *number);
    return ordered;
}

std::optional<std::vector<LineKey>> Buffer::mergedOrder(const Rows& stored, const Column& number) const {
    const auto read = byToken(m_original, m_originalTokens);
    std::vector<LineKey> base;
    for (const size_t place : inNumberOrder(m_original, number))
        if (m_original[place].id() != 0)
            base.push_back(m_original[place].id());
    std::vector<LineKey> mine;
    for (const size_t place : inNumberOrder(m_rows, number)) {
        const auto found = read.find(m_tokens[place]);
        const bool isNew = found == read.end() || found->second->id() == 0;
        mine.push_back(isNew ? -static_cast<LineKey>(place) - 1 : found->second->id());
    }
    std::vector<const Row*> byPlace;
    for (const Row& row : stored)
        byPlace.push_back(&row);
    std::ranges::stable_sort(byPlace, [&number](const Row* a, const Row* b) {
        const auto ordering = a->value(number) <=> b->value(number);
        return ordering != 0 ? ordering < 0 : a->id() < b->id();
    });
    std::vector<LineKey> theirs;
    std::unordered_map<LineKey, Decimal> storedNumbers;
    for (const Row* row : byPlace) {
        theirs.push_back(row->id());
        storedNumbers.emplace(row->id(), row->value(number).number());
    }
    // Of lines that both added at the end, a number typed here below one stored there puts this entry's first; a line
    // without a number only follows the line above it.
    const auto typedBelow = [&](LineKey mine, LineKey theirs) {
        const Decimal typed = mine < 0 ? m_rows[static_cast<size_t>(-mine - 1)].value(number).number() : Decimal();
        return !typed.isZero() && typed < storedNumbers.at(theirs);
    };
    return mergeOrder(base, mine, theirs, typedBelow);
}

bool Buffer::stillAsRead(const Rows& stored, const Rows& replacement, const Rows& without) const {
    if (!m_apart)
        return true;
    const auto now = byId(stored);
    const auto kept = byId(replacement);
    const auto bare = byId(without);
    const auto typed = byToken(m_rows, m_tokens);
    const Columns& columns = m_table.columns();
    const Columns noKeys;
    const Columns& keys = m_view ? m_view->keys : noKeys;
    // A line's number is its place, which the merge of the two orders has settled.
    const Column* number = m_view ? m_view->lineNumber : nullptr;
    for (size_t i = 0; i < m_original.size(); ++i) {
        const Row& asRead = m_original[i];
        const Row* current = asRead.id() == 0 ? nullptr : lookUp(now, asRead.id());
        if (!current)
            continue; // never stored, or gone: laidOnto has told of a change to one that is gone
        const auto edited = typed.find(m_originalTokens[i]);
        const Row* written = lookUp(kept, asRead.id());
        const auto moved = [&](const Column& column) {
            return &column != number && !identical(current->value(column), asRead.value(column));
        };
        const bool removed = edited == typed.end() || !written;
        if (!removed && sameValues(asRead, *edited->second))
            continue;
        if (std::ranges::any_of(keys, moved))
            return false;
        if (removed)
            continue;
        const Row& row = *edited->second;
        const Row* unchanged = lookUp(bare, asRead.id());
        for (size_t c = 0; c < columns.size(); ++c) {
            const bool changed = !identical(asRead.values()[c], row.values()[c]);
            const bool counts = !unchanged || !identical(written->values()[c], unchanged->values()[c]);
            if (changed && counts && moved(columns[c]))
                return false;
        }
    }
    return true;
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

    for (const auto& [token, removed] : stored)
        transaction.remove(*removed, mode, m_view->keys);
    writeInOrder(transaction, edits, added, mode, m_view->keys);
}

void replaceRows(Transaction& transaction, const Rows& stored, Rows& replacement) {
    const auto kept = byId(replacement);
    const auto before = byId(stored);
    for (const Row& row : stored) {
        if (!kept.contains(row.id()))
            transaction.remove(row);
    }
    Edits edits;
    std::vector<Row*> added;
    for (Row& row : replacement) {
        const Row* read = lookUp(before, row.id());
        if (!read)
            added.push_back(&row);
        else if (!sameValues(*read, row))
            edits.push_back({read, &row});
    }
    writeInOrder(transaction, edits, added, Write::Forced, {});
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
