/*
 * Walks the records of a table by key: a move becomes a condition on the key shown last, `findKey`
 * picks the lowest or highest key that meets it, and `readHeader` loads that record and remembers
 * its key for the next step. The lines are reread after the header. Server mode keeps this walk
 * and replaces only its two sources, `findKey` and `read`, with queries on its own connection.
 * Saving and deleting there run inside a `RemoteTransaction`, which undoes whatever was sent
 * unless the end of the method commits it.
 */
#include "framework/server/keyed_entry.h"

#include "framework/server/remote.h"
#include "runtime/messages.h"
#include "runtime/server.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QScopeGuard>

namespace ui {
namespace {

constexpr rt::Setting keepEntryAfterFailure{'1', 64}; // '1'
constexpr rt::Setting softDelete{'1', 76};            // '1'

// A type of its own, so that `ServerEntry::opened` can catch a lost connection and let other
// errors pass.
struct NoChannel : Error {
    NoChannel() : Error(noChannelText()) {}
};

// Covers reads only. `writeAll` goes to `rt::server` directly, because `writeRemote` already turns
// a failed write into false.
template <class Reading>
auto fromServer(int connection, const Reading& reading) {
    try {
        return reading(rt::server(connection));
    } catch (const odbc::Failure&) {
        throw NoChannel();
    }
}

const db::Column& fieldNamed(const db::Table& table, const QString& name) {
    const db::Column* field = table.findColumn(name);
    if (!field)
        throw Error(table.name() + rt::tr(" 沒有欄位 ", " has no field ") + name);
    return *field;
}

} // namespace

KeyedEntry::KeyedEntry(const Opening& opening, const QString& caption, const db::View& headerView,
                       const db::Column& key, db::Condition among)
    : Entry(opening, caption, headerView, key), m_among(std::move(among)) {}

// Both ends come from one ordering: the first row of the keys ascending, or of the same query
// reversed.
std::optional<Value> KeyedEntry::findKey(bool highest, const db::Condition& condition) {
    const db::Query keys = db::from(keyField().table()).where(condition).orderBy({keyField()});
    const auto row = database().first(highest ? keys.reversed() : keys);
    return row ? std::optional(row->value(keyField())) : std::nullopt;
}

QString KeyedEntry::emptyMessage() const {
    return rt::tr("W檔內無任何資料", "WFile without any data");
}

// With keys A1, A3 and A5 and A3 shown, Previous takes the highest key below A3, which is A1, and
// Next the lowest above it, which is A5. First and Last are limited by `m_among` alone.
bool KeyedEntry::readHeader(Move move) {
    db::Condition condition = m_among;
    if (move == Move::Previous)
        condition &= keyField() < m_shownKey;
    if (move == Move::Next)
        condition &= keyField() > m_shownKey;
    const auto key = findKey(move == Move::Previous || move == Move::Last, condition);
    // No key here means that there is nothing to show at all, so the header is emptied. A relative
    // move that finds nothing leaves it loaded, for `move` to read again.
    if (!key && (move == Move::First || move == Move::Last))
        header.load({});
    return key && readHeader(*key);
}

// The key is not tested against `m_among` here. `m_shownKey` changes only once a row has been
// found, so a failed read does not lose the place from which Next and Previous count.
bool KeyedEntry::readHeader(const Value& key) {
    db::Rows found = read(header.view()->query().where(keyField() == key));
    if (found.empty())
        return false;
    m_shownKey = key;
    header.load({std::move(found.front())});
    return true;
}

bool KeyedEntry::rereadHeader() {
    return readHeader(recordKey());
}

void KeyedEntry::move(Move move) {
    using Position = Navigator::Position;
    const bool forwards = move == Move::Next || move == Move::Last;
    const bool relative = move == Move::Previous || move == Move::Next;
    const bool found = readHeader(move);
    // At either end the same record stays, but is read afresh.
    if (relative && !found)
        rereadHeader();
    rereadLines();
    // Next that reaches the last record still gives Between; only the following Next, which finds
    // nothing, gives Last. First or Last without any record leaves the position alone.
    if (relative || found)
        navigator.setPosition(relative && found ? Position::Between : forwards ? Position::Last : Position::First);
    refresh();
    if (found)
        return;
    if (!relative)
        rt::msgbox(emptyMessage());
    else if (forwards)
        rt::warn(rt::tr("檔內無任何資料或已是最後筆資料", "File without any data or Has been for the last data"));
    else
        rt::warn(rt::tr("檔內無任何資料或已是最上筆資料", "File without any data or top data"));
}

void KeyedEntry::opened() {
    readHeader(Move::Last);
    rereadLines();
}

ServerEntry::ServerEntry(const Opening& opening, const QString& caption, const db::View& headerView,
                         const db::Column& key, db::Condition among)
    : KeyedEntry(opening, caption, headerView, key, std::move(among)), m_connection(rt::connectionId()) {
    logOnServer();
}

void ServerEntry::opened() {
    try {
        // Both `findKey` and `read` can throw NoChannel from in here.
        KeyedEntry::opened();
    } catch (const NoChannel& error) {
        rt::warn(error.message());
        return release();
    }
    // The qualified name takes the base text, not the override that `move` shows.
    if (header.empty())
        rt::msgbox(KeyedEntry::emptyMessage());
}

std::optional<Value> ServerEntry::findKey(bool highest, const db::Condition& condition) {
    return fromServer(m_connection, [&](odbc::Connection& server) {
        return remoteKey(server, highest ? Extreme::Highest : Extreme::Lowest, keyField(), condition);
    });
}

QString ServerEntry::emptyMessage() const {
    return rt::tr("S檔內無任何資料", "WFile without any data");
}

db::Rows ServerEntry::read(const db::Query& query) {
    return fromServer(m_connection, [&](odbc::Connection& server) { return remoteRows(server, query); });
}

// With the condition fixed to one key, the highest key is either that key or nothing. `m_among`
// plays no part, so a record outside it counts as stored too.
bool ServerEntry::isStoredOnServer() {
    return findKey(true, keyField() == recordKey()).has_value();
}

// Every view is sent even after one has failed, so the code tells about each: a good header with
// two line views, the second refused, gives "110".
QString ServerEntry::writeAll(db::Write headerMode) {
    odbc::Connection& server = rt::server(m_connection);
    QString code = writeRemote(server, header, headerMode) ? "1" : "0";
    // Lines go checked, unless they go because their header does.
    const db::Write lineMode = headerMode == db::Write::Forced ? db::Write::Forced : db::Write::Checked;
    for (const db::Buffer* buffer : lineViews())
        code += writeRemote(server, *buffer, lineMode) ? '1' : '0';
    return code;
}

void ServerEntry::numberLines() {
    for (db::Buffer* buffer : lineViews())
        if (const db::Column* number = buffer->table().findColumn(u"line_no"))
            for (int index = 0; index < buffer->size(); ++index)
                buffer->setValue(index, *number, index + 1);
}

// Four cases: a new header whose key is taken is refused; a new one with a free key is inserted; a
// stored one that still exists is updated; a stored one that is gone gives "0" with nothing sent.
// Every return without a commit leaves the rollback to the transaction's destructor.
Outcome ServerEntry::store() {
    RemoteTransaction transaction(m_connection);
    if (!transaction.isOpen())
        return Outcome::refused({});
    const bool exists = isStoredOnServer();
    if (exists && !header.isStored())
        return Outcome::refused("W" + keyTakenText());

    // A header that another workstation has deleted must not get its lines back.
    const QString code =
        !exists && header.isStored() ? "0" : writeAll(lineViews().empty() ? db::Write::Unmoved : db::Write::Checked);
    if (!code.contains('0'))
        return transaction.commit() ? Outcome() : Outcome::refused({});
    Outcome failure = Outcome::failedWrites(code);
    if (keepEntryAfterFailure.is('1')) {
        // The code is already fixed by now, so the numbers change the buffers only, not what was
        // sent.
        numberLines();
        failure.kind = Outcome::Refused;
    }
    return failure;
}

Outcome ServerEntry::erase() {
    RemoteTransaction transaction(m_connection);
    if (!transaction.isOpen())
        return Outcome::refused({});
    // Runs on every way out from here, success and exceptions included, and before the transaction
    // ends, being declared after it.
    const auto restore = qScopeGuard([this] {
        header.revert();
        for (db::Buffer* buffer : lineViews())
            buffer->revert();
    });

    // All three must hold; otherwise the record is really removed. Marking edits the header's
    // first row and leaves the line buffers as they are.
    if (m_marksDeleted && softDelete.is('1') && !lineViews().empty()) {
        const db::Column& mark = fieldNamed(header.table(), "delmark");
        const db::Column& date = fieldNamed(header.table(), "deldate");
        header.edit(0, [&](db::Row& row) { row.setValue(mark, 1).setValue(date, rt::today()); });
    } else {
        rereadLines(); // those that others have added go too
        header.removeAll();
        for (db::Buffer* buffer : lineViews())
            buffer->removeAll();
    }
    // Forced finds a marked header by its key alone, so another workstation's edit does not stop
    // the deletion.
    if (writeAll(db::Write::Forced).contains('0'))
        return Outcome::failedDelete();
    return transaction.commit() ? Outcome() : Outcome::refused({});
}

} // namespace ui
