#include "platform/db/buffer.h"

#include "platform/db/order_merge.h"

#include <map>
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
    // The rows brought back after another deleted them go in again under their identities, before the new ones.
    for (Row* row : added)
        if (row->id() != 0)
            transaction.insertAgain(*row);
    for (Row* row : added)
        if (row->id() == 0)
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

} // namespace

/// What the table holds after a write, for as long as its transaction is open.
struct Buffer::Written {
    Rows rows;
    std::vector<Token> tokens;
};

Buffer::Buffer(Database& database, const View& view)
    : m_database(&database), m_view(&view), m_table(view.table), m_blank(view.table) {}

Buffer::Buffer(const Table& table, Rows rows, const Column* lineNumber)
    : m_table(table), m_lineNumber(lineNumber), m_blank(table) {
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
    forget();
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
        for (size_t i = m_original.size(); i-- > 0;)
            if (m_gone.contains(m_originalTokens[i])) {
                m_original.erase(m_original.begin() + static_cast<ptrdiff_t>(i));
                m_originalTokens.erase(m_originalTokens.begin() + static_cast<ptrdiff_t>(i));
            }
        m_rows = std::move(m_original);
        m_tokens = std::move(m_originalTokens);
        m_original.clear();
        m_originalTokens.clear();
    }
    forget();
    announceReshape(m_current);
}

std::unordered_map<Buffer::Token, const Row*> Buffer::byToken(const Rows& rows, const std::vector<Token>& tokens) {
    std::unordered_map<Token, const Row*> found(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        found.emplace(tokens[i], &rows[i]);
    return found;
}

namespace {

/// Whether the row was changed in another field than its number, which only tells its place.
bool changedBesides(const Row& read, const Row& typed, const Column* number) {
    const Columns& columns = read.table().columns();
    for (size_t c = 0; c < columns.size(); ++c)
        if (&columns[c].get() != number && !identical(read.values()[c], typed.values()[c]))
            return true;
    return false;
}

/// The first field other than `number` in which the two rows differ.
const Column* firstDifference(const Row& one, const Row& other, const Column* number) {
    const Columns& columns = one.table().columns();
    for (size_t c = 0; c < columns.size(); ++c)
        if (&columns[c].get() != number && !identical(one.values()[c], other.values()[c]))
            return &columns[c].get();
    return nullptr;
}

/// The value of the row's group, or a blank where the view numbers its rows as one group.
Value groupOf(const Row& row, const Column* group) {
    return group ? row.value(*group) : Value();
}

/// The stored rows in the order of their numbers, within each group where there is one (groups in the order in which
/// they first come), identity last: where they stand when this entry has changed none of them. A save that numbers
/// the rows by their places then keeps every row where it stood.
Rows inStoredOrder(const Rows& stored, const Column& number, const Column* group) {
    std::map<Value, size_t> groupPlace;
    for (const Row& row : stored)
        groupPlace.emplace(groupOf(row, group), groupPlace.size());
    std::vector<const Row*> rows;
    for (const Row& row : stored)
        rows.push_back(&row);
    std::ranges::stable_sort(rows, [&](const Row* a, const Row* b) {
        const auto place = [&](const Row* row) {
            return std::tuple(groupPlace.at(groupOf(*row, group)), row->value(number).number(), row->id());
        };
        return place(a) < place(b);
    });
    Rows ordered;
    ordered.reserve(rows.size());
    for (const Row* row : rows)
        ordered.push_back(*row);
    return ordered;
}

/// Whether the rows of a group as stored now are other rows, or stand under other numbers, than as read.
bool movedThere(const std::vector<const Row*>& read, const std::vector<const Row*>& stored, const Column& number) {
    if (read.size() != stored.size())
        return true;
    const auto places = [&number](const std::vector<const Row*>& rows) {
        std::vector<std::pair<RowId, Decimal>> places;
        places.reserve(rows.size());
        for (const Row* row : rows)
            places.emplace_back(row->id(), row->value(number).number());
        std::ranges::sort(places);
        return places;
    };
    return places(read) != places(stored);
}

/// The keys of `rows`, given with them, in the order of their numbers as a save tidies them.
std::vector<LineKey> keysInNumberOrder(const std::vector<const Row*>& rows, const std::vector<LineKey>& keys,
                                       const Column& number) {
    std::vector<Decimal> numbers;
    numbers.reserve(rows.size());
    Decimal above;
    for (const Row* row : rows) {
        const Decimal own = row->value(number).number();
        numbers.push_back(own.isZero() ? above : own); // a line without a number stays behind the line above it
        above = numbers.back();
    }
    std::vector<size_t> places(rows.size());
    std::iota(places.begin(), places.end(), 0);
    std::ranges::stable_sort(places, {}, [&](size_t place) { return numbers[place]; });
    std::vector<LineKey> ordered;
    ordered.reserve(places.size());
    for (const size_t place : places)
        ordered.push_back(keys[place]);
    return ordered;
}

} // namespace

/// This entry's rows laid onto the stored ones, each with the key by which the order is merged and the row as edited
/// here, or null for one that only the stored rows have.
struct Buffer::Laid {
    Rows rows;
    std::vector<LineKey> keys;
    std::vector<const Row*> typed;
};

std::optional<Rows> Buffer::laidOnto(const Rows& stored) const {
    m_clashes.clear();
    const Column* number = m_view ? m_view->lineNumber : nullptr;
    if (!m_apart)
        return number ? inStoredOrder(stored, *number, m_view->lineGroup) : stored;
    Laid laid = lay(stored, true, true, {});
    if (number) {
        const std::optional<std::vector<size_t>> order = ordered(laid, stored, false, &m_clashes);
        if (order && m_clashes.empty()) {
            Rows rows;
            rows.reserve(order->size());
            for (const size_t place : *order)
                rows.push_back(std::move(laid.rows[place]));
            return rows;
        }
    }
    if (!m_clashes.empty())
        return std::nullopt;
    return std::move(laid.rows);
}

Rows Buffer::laidOntoAsHere(const Rows& stored, const BringBack& bringBack) const {
    return laidInOrder(stored, true, bringBack);
}

Rows Buffer::shapeOnto(const Rows& stored) const {
    return laidInOrder(stored, false, {});
}

Rows Buffer::laidInOrder(const Rows& stored, bool changes, const BringBack& bringBack) const {
    const Column* number = m_view ? m_view->lineNumber : nullptr;
    if (!m_apart)
        return number ? inStoredOrder(stored, *number, m_view->lineGroup) : stored;
    Laid laid = lay(stored, changes, false, bringBack);
    if (!number)
        return std::move(laid.rows);
    // Only the fields matter to a refused save's shape: where the orders clash, the rows stay as laid.
    const std::optional<std::vector<size_t>> order = ordered(laid, stored, changes);
    if (!order)
        return std::move(laid.rows);
    Rows rows;
    rows.reserve(order->size());
    for (const size_t place : *order)
        rows.push_back(std::move(laid.rows[place]));
    return rows;
}

Buffer::Laid Buffer::lay(const Rows& stored, bool changes, bool clashes, const BringBack& bringBack) const {
    const Column* number = m_view ? m_view->lineNumber : nullptr;
    const auto read = byToken(m_original, m_originalTokens);
    const auto now = byId(stored);
    Laid laid;
    laid.rows.reserve(std::max(stored.size(), m_rows.size()));
    // A row that is not stored comes in as new; one that was stored keeps its identity, under which the save stores it
    // again, so that it stays the same row to every workstation.
    const auto laidAsNew = [&](size_t i, RowId identity) {
        laid.rows.push_back(m_rows[i]);
        laid.rows.back().setId(identity);
        laid.keys.push_back(-static_cast<LineKey>(i) - 1);
        laid.typed.push_back(&m_rows[i]);
    };
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& edited = m_rows[i];
        const auto found = read.find(m_tokens[i]);
        if (found == read.end() || found->second->id() == 0) {
            laidAsNew(i, 0);
            continue;
        }
        const Row& asRead = *found->second;
        const Row* current = lookUp(now, asRead.id());
        if (!current && m_gone.contains(m_tokens[i])) {
            laidAsNew(i, asRead.id()); // brought back after a refusal that named it
            continue;
        }
        if (!current) {
            // Gone there. Changed here but for its place, it comes back, which a save refuses.
            const bool changed = changes && changedBesides(asRead, edited, number);
            if (changed && clashes)
                m_clashes.push_back(clashOf(Clash::DeletedThere, asRead, nullptr, {}));
            if (bringBack ? changes && bringBack(asRead, edited) : changed)
                laidAsNew(i, asRead.id());
            continue;
        }
        Row& row = laid.rows.emplace_back(*current);
        laid.keys.push_back(asRead.id());
        laid.typed.push_back(&edited);
        if (!changes)
            continue;
        const Columns& columns = m_table.columns();
        for (size_t c = 0; c < columns.size(); ++c) {
            if (!identical(asRead.values()[c], edited.values()[c]))
                row.setValue(columns[c], edited.values()[c]);
        }
    }
    std::unordered_set<RowId> seen(m_original.size());
    for (const Row& row : m_original)
        seen.insert(row.id());
    for (const Row& row : stored) {
        if (!seen.contains(row.id())) {
            laid.rows.push_back(row);
            laid.keys.push_back(row.id());
            laid.typed.push_back(nullptr);
        }
    }
    return laid;
}

Clash Buffer::clashOf(Clash::Kind kind, const Row& asRead, const Column* field, Value stored) const {
    const Column* number = m_view ? m_view->lineNumber : nullptr;
    const Column* group = m_view ? m_view->lineGroup : nullptr;
    return Clash{kind,
                 number ? asRead.value(*number).number() : Decimal(),
                 field,
                 std::move(stored),
                 groupOf(asRead, group),
                 asRead.id()};
}

std::optional<std::vector<size_t>> Buffer::ordered(Laid& laid, const Rows& stored, bool asHere,
                                                   std::vector<Clash>* clashes) const {
    const Column& number = *m_view->lineNumber;
    const Column* group = m_view->lineGroup;
    std::unordered_map<const Row*, Token> tokenOf(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        tokenOf.emplace(&m_rows[i], m_tokens[i]);

    // Each group's rows as read, as laid and as stored, in one walk of each.
    struct Group {
        std::vector<const Row*> read;
        std::vector<size_t> mine;   // places in `laid` of rows that this entry has
        std::vector<size_t> theirs; // places in `laid` of rows that only the stored rows have
        std::vector<const Row*> stored;
        bool known = false;
    };
    std::map<Value, Group> groups;
    std::vector<Value> inOrder; // the groups in the order in which they first come in `laid`
    // A row that a rebase brought back after another deleted it was not among the rows read: until another stores it
    // again, it is ordered as a row added here; once another has, as a row that the other added, which stands where
    // that one put it unless the clerk placed it here, and which is gone where the clerk has taken it away since.
    // Read where it stood before the delete, it would seem moved there against lines that nobody moved.
    std::unordered_set<RowId> storedNow(stored.size());
    for (const Row& row : stored)
        storedNow.insert(row.id());
    const std::unordered_set<Token> shown(m_tokens.begin(), m_tokens.end());
    std::unordered_set<Token> storedAgain;
    std::unordered_set<RowId> takenAwayAgain;
    for (size_t i = 0; i < m_original.size(); ++i) {
        const Row& row = m_original[i];
        if (row.id() == 0)
            continue;
        if (m_gone.contains(m_originalTokens[i])) {
            if (!storedNow.contains(row.id()))
                continue;
            if (shown.contains(m_originalTokens[i]))
                storedAgain.insert(m_originalTokens[i]);
            else
                takenAwayAgain.insert(row.id());
        } else {
            groups[groupOf(row, group)].read.push_back(&row);
        }
        groups[groupOf(row, group)].known = true;
    }
    for (const Value& read : m_groupsRead)
        groups[read].known = true;
    // A group that neither side read but both fill holds this entry's rows apart from the others', unless the view
    // names its groups for good.
    std::map<Value, Group> apart;
    std::vector<std::pair<Value, bool>> order;
    for (size_t place = 0; place < laid.rows.size(); ++place) {
        const Value key = groupOf(laid.rows[place], group);
        Group& found = groups[key];
        const bool mine = laid.typed[place] != nullptr;
        const bool alone = group && !found.known && mine && !m_view->lineGroupStays;
        Group& into = alone ? apart[key] : found;
        if (into.mine.empty() && into.theirs.empty())
            order.emplace_back(key, alone);
        (mine ? into.mine : into.theirs).push_back(place);
    }
    for (const Row& row : stored) {
        const auto found = groups.find(groupOf(row, group));
        if (found != groups.end())
            found->second.stored.push_back(&row);
    }

    std::unordered_map<RowId, Decimal> numberAsRead(m_original.size());
    for (const Row& row : m_original)
        numberAsRead.emplace(row.id(), row.value(number).number());
    std::vector<size_t> result;
    result.reserve(laid.rows.size());
    for (const auto& [key, alone] : order) {
        Group& rows = alone ? apart.at(key) : groups.at(key);
        std::vector<LineKey> base;
        if (!alone) {
            std::vector<const Row*> read = rows.read;
            std::vector<LineKey> keys;
            for (const Row* row : read)
                keys.push_back(row->id());
            base = keysInNumberOrder(read, keys, number);
        }

        // This entry's lines in the order of their numbers as typed, with the lines that its clerk placed.
        MyOrder mine;
        std::vector<const Row*> typed;
        std::vector<LineKey> mineKeys;
        std::unordered_set<LineKey> placedThereAlone; // stored again there, and not placed here
        for (const size_t place : rows.mine) {
            typed.push_back(laid.typed[place]);
            mineKeys.push_back(laid.keys[place]);
            const Token token = tokenOf.at(laid.typed[place]);
            if (m_placed.contains(token))
                mine.placed.insert(laid.keys[place]);
            else if (storedAgain.contains(token))
                placedThereAlone.insert(laid.keys[place]);
        }
        mine.lines = keysInNumberOrder(typed, mineKeys, number);
        std::erase_if(mine.lines, [&](LineKey key) { return placedThereAlone.contains(key); });

        // The stored lines in the order of their numbers, identity last; none for a group of this entry's alone.
        TheirOrder theirs;
        if (!alone) {
            std::vector<const Row*> byPlace = rows.stored;
            std::ranges::stable_sort(byPlace, [&number](const Row* a, const Row* b) {
                const auto ordering = a->value(number) <=> b->value(number);
                return ordering != 0 ? ordering < 0 : a->id() < b->id();
            });
            for (const Row* row : byPlace) {
                if (takenAwayAgain.contains(row->id()))
                    continue;
                theirs.lines.push_back(row->id());
                if (const auto was = numberAsRead.find(row->id()); was != numberAsRead.end())
                    theirs.numbers.emplace(row->id(), std::pair(was->second, row->value(number).number()));
            }
        }
        std::vector<LineKey> merged;
        std::vector<LineKey> placedByBoth;
        if (asHere) {
            merged = rebasedOrder(base, mine, theirs);
        } else if (std::optional<std::vector<LineKey>> order = mergeOrder(base, mine, theirs, &placedByBoth)) {
            merged = std::move(*order);
        } else {
            // Each line that both placed where the orders clash, by the number that it shows here.
            for (const size_t place : rows.mine)
                if (clashes && std::ranges::count(placedByBoth, laid.keys[place]) > 0)
                    clashes->push_back({Clash::Order,
                                        laid.typed[place]->value(number).number(),
                                        nullptr,
                                        {},
                                        key,
                                        laid.rows[place].id()});
            if (clashes && placedByBoth.empty())
                clashes->push_back({Clash::Order, {}, nullptr, {}, key});
            return std::nullopt;
        }
        std::unordered_map<LineKey, size_t> at(rows.mine.size() + rows.theirs.size());
        for (const size_t place : rows.mine)
            at.emplace(laid.keys[place], place);
        for (const size_t place : rows.theirs)
            at.emplace(laid.keys[place], place);
        // Numbers are given once, in the merged order. Where another workstation has added, removed or moved rows of
        // the group since the reading, the two sides' numbers mean nothing together: the rows are numbered 1 to n.
        // Otherwise the numbers rise as this entry shows them: each keeps its own where it stands above the one before.
        // A row without a number stays without, as a save may drop it for that.
        const bool fromOne = !alone && movedThere(rows.read, rows.stored, number);
        Decimal previous;
        for (const LineKey line : merged) {
            const size_t place = at.at(line);
            result.push_back(place);
            Row& row = laid.rows[place];
            const Decimal own = row.value(number).number();
            if (own.isZero())
                continue;
            if (fromOne || own <= previous)
                row.setValue(number, Value(previous = previous.truncated() + 1));
            else
                previous = own;
        }
    }
    return result;
}

bool Buffer::stillAsRead(const Rows& stored, const Rows& replacement, const Rows& without,
                         const std::function<Row(const Row&)>& asSaved) const {
    if (!m_apart)
        return true;
    const size_t before = m_clashes.size();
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
        const auto clash = [&](Clash::Kind kind, const Column& field) {
            m_clashes.push_back(clashOf(kind, asRead, &field, current->value(field)));
        };
        const auto moved = [&](const Column& column) {
            return &column != number && !identical(current->value(column), asRead.value(column));
        };
        const bool removed = edited == typed.end() || !written;
        if (removed) {
            // Deleting what another has changed since would undo the change without a word.
            const Column* field = firstDifference(asRead, *current, number);
            if (field && asSaved)
                field = firstDifference(asSaved(asRead), asSaved(*current), number);
            if (field)
                clash(Clash::ChangedThere, *field);
            continue;
        }
        if (sameValues(asRead, *edited->second))
            continue;
        const auto keyMoved = std::ranges::find_if(keys, moved);
        if (keyMoved != keys.end()) {
            clash(Clash::Changed, *keyMoved);
            continue;
        }
        const Row& row = *edited->second;
        const Row* unchanged = lookUp(bare, asRead.id());
        for (size_t c = 0; c < columns.size(); ++c) {
            const bool changed = !identical(asRead.values()[c], row.values()[c]);
            const bool counts = !unchanged || !identical(written->values()[c], unchanged->values()[c]);
            if (changed && counts && moved(columns[c]))
                clash(Clash::Changed, columns[c]);
        }
    }
    return m_clashes.size() == before;
}

void Buffer::markPlaced(int index) {
    if (index < 0 || index >= size())
        return;
    keepOriginal();
    m_placed.insert(m_tokens[index]);
}

// A row brought back after another deleted it stands where the entry shows it, as a row added here does; once another
// has stored it again, it stands where that one put it, unless the clerk places it.
bool Buffer::isPlaced(int index) const {
    return index >= 0 && index < size() && (m_placed.contains(m_tokens[index]) || m_gone.contains(m_tokens[index]));
}

void Buffer::rebase(const Rows& stored, const BringBack& bringBack) {
    const Column* number = m_view ? m_view->lineNumber : nullptr;
    const int current = m_current;
    keepOriginal();
    Laid laid = lay(stored, true, false, bringBack);
    std::vector<size_t> order(laid.rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (number)
        order = *ordered(laid, stored, true);

    // The stored rows become the reading. A row read here keeps its key, so that it stays the same row, and placed;
    // so does a row added here, which comes in as new. A row that comes back after another deleted it keeps its
    // reading too, as gone: the next save stores it again, or lays it onto the row that another has stored again.
    const auto asRead = byToken(m_original, m_originalTokens);
    std::unordered_map<RowId, Token> tokenOfRead(m_original.size());
    for (size_t i = 0; i < m_original.size(); ++i)
        if (m_original[i].id() != 0)
            tokenOfRead.emplace(m_original[i].id(), m_originalTokens[i]);
    Rows reading;
    std::vector<Token> readingTokens;
    std::unordered_map<RowId, Token> tokenOfStored(stored.size());
    reading.reserve(stored.size());
    for (const Row& row : stored) {
        reading.push_back(inOwnShape(row));
        const auto found = tokenOfRead.find(row.id());
        readingTokens.push_back(found != tokenOfRead.end() ? found->second : m_nextToken++);
        tokenOfStored.emplace(row.id(), readingTokens.back());
    }
    std::unordered_map<const Row*, Token> tokenOfTyped(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        tokenOfTyped.emplace(&m_rows[i], m_tokens[i]);
    Rows rows;
    std::vector<Token> tokens;
    std::unordered_set<Token> gone;
    rows.reserve(order.size());
    tokens.reserve(order.size());
    for (const size_t place : order) {
        const Row* typed = laid.typed[place];
        const Token token = typed ? tokenOfTyped.at(typed) : tokenOfStored.at(laid.rows[place].id());
        if (typed && laid.rows[place].id() != 0 && !tokenOfStored.contains(laid.rows[place].id())) {
            reading.push_back(*asRead.at(token));
            readingTokens.push_back(token);
            gone.insert(token);
        }
        tokens.push_back(token);
        rows.push_back(std::move(laid.rows[place]));
    }

    const std::unordered_set<Token> kept(tokens.begin(), tokens.end());
    std::erase_if(m_placed, [&](Token token) { return !kept.contains(token); });
    m_original = std::move(reading);
    m_originalTokens = std::move(readingTokens);
    m_gone = std::move(gone);
    m_rows = std::move(rows);
    m_tokens = std::move(tokens);
    m_written.reset();
    announceReshape(current);
}

void Buffer::becomeNew() {
    keepOriginal();
    m_original.clear();
    m_originalTokens.clear();
    m_gone.clear();
    m_written.reset();
    for (Row& row : m_rows)
        row.setId(0);
    announceReshape(m_current);
}

void Buffer::forget() {
    m_placed.clear();
    m_clashes.clear();
    m_gone.clear();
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
    const std::unordered_set<Token> gone = earlier ? std::unordered_set<Token>() : m_gone;
    if (!transaction.attempt([&] { send(transaction, mode, stored, gone, *written); }))
        return false;
    m_written = written;
    transaction.onCommit([self = QPointer(this), written] {
        if (self && self->m_written.lock() == written)
            self->accept(std::move(*written));
    });
    return true;
}

void Buffer::send(Transaction& transaction, Write mode, std::unordered_map<Token, const Row*> stored,
                  const std::unordered_set<Token>& gone, Written& written) const {
    Edits edits;
    std::vector<Row*> added;
    for (size_t i = 0; i < written.rows.size(); ++i) {
        Row& row = written.rows[i];
        const auto read = stored.extract(written.tokens[i]);
        if (!read || read.mapped()->id() == 0 || gone.contains(written.tokens[i])) {
            added.push_back(&row);
            continue;
        }
        row.setId(read.mapped()->id());
        if (!sameValues(*read.mapped(), row))
            edits.push_back({read.mapped(), &row});
    }

    for (const auto& [token, removed] : stored)
        if (!gone.contains(token))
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
    forget();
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
