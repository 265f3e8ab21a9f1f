#include "framework/families/codetable.h"

#include "framework/server/remote.h"
#include "runtime/messages.h"
#include "runtime/posting.h"
#include "runtime/server.h"
#include "runtime/settings.h"

#include <map>
#include <set>

namespace ui {

CodeTableWindow::CodeTableWindow(const Opening& opening, CodeTable declared)
    : FormSet(opening, declared.caption), declaration(std::move(declared)), rows(database(), declaration.view),
      toolbar(*new Toolbar(*this)), grid(xbrowse(*this, rows, numberedCells())), m_connection(rt::connectionId()) {
    if (declaration.onServer)
        logOnServer();
    setModal(declaration.modal);
    for (Button* unused : {&toolbar.newbtn, &toolbar.delbtn, &toolbar.seabtn, &toolbar.prnbtn})
        unused->hide();
    if (!declaration.adjustable)
        toolbar.showbtn.hide();
    toolbar.showbtn.when([this] { return canAdjust(); });
    toolbar.editbtn.setAction([this] {
        const int current = rows.currentIndex();
        reread();
        setMode(Mode::Edit);
        grid.goTo(current);
    });
    toolbar.savebtn.setAction([this] { save(); });
    toolbar.abortbtn.setAction([this] { browse(); });
    toolbar.closebtn.setAction([this] {
        log(rt::tr("離開處理", "Quit"), "closebtn");
        release();
    });
    reread();
    form({row({toolbar, stretch(), fhelp(*this, declaration.helpTopic)}), grid.rowsWanted(14)});
}

Cells CodeTableWindow::numberedCells() {
    Cells cells = declaration.cells();
    if (const db::Column* number = declaration.number)
        cells.front().onEnter([this, number] {
            if (!rows.current().value(*number).isBlank())
                return;
            rows.setValue(rows.currentIndex(), *number, rows.currentIndex() + 1);
            m_given[rows.keyOf(rows.currentIndex())] = rows.current().value(*number);
        });
    return cells;
}

bool CodeTableWindow::keysAreDistinct() {
    std::set<Value> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const Value key = rows.at(i).value(declaration.key);
        if (key.isBlank() || seen.insert(key).second)
            continue;
        if (!declaration.keyTaken.isEmpty())
            rt::msgbox(declaration.keyTaken);
        else
            rt::warn(rt::tr("代號 %1 重複,請修正後再存檔", "The code %1 occurs twice").arg(key.toString()));
        grid.goTo(i, declaration.key);
        return false;
    }
    return true;
}

bool CodeTableWindow::keysStayDistinct() {
    std::set<Value> keys;
    for (const db::Row& row : rows)
        keys.insert(row.value(declaration.key));
    for (const Value& key : keys) {
        if (database().count(db::from(declaration.key.table()).where(declaration.key == key)) > 1) {
            m_twice = key;
            return false;
        }
    }
    return true;
}

// Under the write lock, beside the rows stored now. A number that the clerk typed, or kept on a new row, that another
// row holds refuses the save; a number that the screen gave a new row and the clerk left alone is only its place, and
// goes behind a row that another workstation has added there meanwhile.
bool CodeTableWindow::typedNumbersAreFree(const db::Rows& stored) {
    const db::Column& number = *declaration.number;
    std::map<db::RowId, Value> read;
    for (const db::Row& row : rows.original())
        read.emplace(row.id(), row.value(number));
    // Only a number that the clerk typed is asked about; one that the insert tool or a renumbering gave follows the
    // row's place, which the merge keeps.
    const auto typedHere = [&](int index) {
        const db::Row& row = rows.at(index);
        if (row.id() == 0) {
            const auto given = m_given.find(rows.keyOf(index));
            if (given != m_given.end() && db::identical(given->second, row.value(number)))
                return false;
        }
        return rows.isPlaced(index);
    };
    std::set<db::RowId> storedNow;
    for (const db::Row& row : stored)
        storedNow.insert(row.id());
    // The numbers as they will stand: those of the rows here that are still stored or new, and those of the rows that
    // only others have. A row that another deleted holds no number.
    std::map<db::RowId, Value> here;
    for (const db::Row& row : rows)
        if (row.id() != 0)
            here.emplace(row.id(), row.value(number));
    std::multiset<Value> standing;
    for (const db::Row& row : rows)
        if (row.id() == 0 || storedNow.contains(row.id()))
            standing.insert(row.value(number));
    for (const db::Row& row : stored) {
        const auto found = read.find(row.id());
        if (found == read.end())
            standing.insert(row.value(number)); // added by another
        else if (here.contains(row.id()) && db::identical(here.at(row.id()), found->second))
            standing.erase(standing.find(found->second)), standing.insert(row.value(number)); // kept here, moved there
    }
    for (int i = 0; i < rows.size(); ++i) {
        const Value& own = rows.at(i).value(number);
        if (typedHere(i) && !own.isBlank() && standing.count(own) > 1) {
            m_numberTwice = own;
            return false;
        }
    }
    return true;
}

bool CodeTableWindow::store() {
    db::Transaction transaction(database());
    // What another workstation has stored since the read stays, and the rows' order merges with its order.
    const db::Rows stored = database().rows(declaration.view.query());
    std::optional<db::Rows> laid = laidOnto(stored);
    if (!laid)
        return false;
    // The second table follows the rows as they are stored now, with what another workstation saved meanwhile.
    const bool written = transaction.attempt([&] {
        db::replaceRows(transaction, stored, *laid);
        if (declaration.alsoWrite)
            declaration.alsoWrite(transaction, database().rows(declaration.view.query()));
    }) && (declaration.keyTaken.isEmpty() || keysStayDistinct());
    if (written)
        transaction.commit();
    return written;
}

std::optional<db::Rows> CodeTableWindow::laidOnto(const db::Rows& stored) {
    if (declaration.number && !typedNumbersAreFree(stored))
        return std::nullopt;
    std::optional<db::Rows> laid = rows.laidOnto(stored);
    if (laid && rows.stillAsRead(stored, *laid, rows.shapeOnto(stored)))
        return laid;
    m_clashes = rows.clashes();
    m_rebaseTo = stored; // laid onto it once the transaction has ended, the clerk's next save is an ordinary one
    m_clashed = true;
    return std::nullopt;
}

db::Rows CodeTableWindow::identified(db::Rows stored) {
    const auto keyOf = [this](const db::Row& row) {
        std::vector<Value> key;
        for (const db::Column& column : declaration.view.keys)
            key.push_back(row.value(column));
        return key;
    };
    std::multimap<std::vector<Value>, db::RowId> read;
    db::RowId highest = 0;
    for (const db::Row& row : rows.original()) {
        read.emplace(keyOf(row), row.id());
        highest = std::max(highest, row.id());
    }
    for (const auto& [key, id] : m_serverRows)
        highest = std::max(highest, id);
    for (db::Row& row : stored) {
        const std::vector<Value> key = keyOf(row);
        if (const auto found = read.find(key); found != read.end()) {
            row.setId(found->second);
            read.erase(found);
        } else {
            const auto [given, added] = m_serverRows.emplace(key, highest + 1);
            highest = std::max(highest, given->second);
            row.setId(given->second);
        }
    }
    return stored;
}

// As a local save does: what the server holds now is read under the transaction, this entry is laid onto it and
// merged with its order, and the table is written whole.
bool CodeTableWindow::storeOnServer() {
    RemoteTransaction transaction(m_connection);
    if (!transaction.isOpen())
        return false;
    try {
        odbc::Connection& server = rt::server(m_connection);
        const std::optional<db::Rows> laid = laidOnto(identified(remoteRows(server, declaration.view.query())));
        if (!laid)
            return false;
        replaceRemote(server, declaration.view.query(), *laid);
    } catch (const odbc::Failure&) {
        return false;
    }
    return transaction.commit();
}

void CodeTableWindow::reread() {
    m_given.clear();
    m_serverRows.clear();
    if (declaration.onServer)
        rows.load(remoteRows(rt::server(m_connection), declaration.view.query()));
    else
        rows.requery();
}

void CodeTableWindow::save() {
    if ((declaration.distinctKeys || !declaration.keyTaken.isEmpty()) && !keysAreDistinct())
        return;
    rows.removeIf([this](const db::Row& row) { return row.value(declaration.key).isBlank(); });
    m_twice.reset();
    m_numberTwice.reset();
    m_clashed = false;
    m_rebaseTo.reset();
    const bool stored = declaration.onServer ? storeOnServer() : store();
    if (m_rebaseTo)
        rows.rebase(*std::exchange(m_rebaseTo, std::nullopt));
    if (m_numberTwice) {
        rt::warn(
            rt::tr("項次 %1 重複,請修正後再存檔", "The item number %1 occurs twice").arg(m_numberTwice->toString()));
        const auto row = std::ranges::find_if(
            rows, [&](const db::Row& row) { return row.value(*declaration.number) == *m_numberTwice; });
        grid.goTo(static_cast<int>(row - rows.begin()), *declaration.number);
        return;
    }
    if (m_twice) {
        rt::msgbox(declaration.keyTaken);
        const auto row =
            std::ranges::find_if(rows, [&](const db::Row& row) { return row.value(declaration.key) == *m_twice; });
        grid.goTo(static_cast<int>(row - rows.begin()), declaration.key);
        return;
    }
    if (stored)
        rt::inform(rt::tr("存檔完畢!", "Save completed!"));
    else if (m_clashed)
        rt::warn(rt::tr("存檔不成功!請重存!", "Save unsuccessful,please check and re-save!") + "\n" +
                 rt::clashTold(m_clashes));
    else
        rt::warn(rt::tr("存檔不成功!請重存!", "Save unsuccessful,please check and re-save!"));
    // Where another workstation's save clashes with this one, what was typed stays, to be given up or mended; after a
    // write that failed, the table as stored is shown.
    if (!m_clashed)
        browse();
}

void CodeTableWindow::browse() {
    setMode(Mode::Browse);
    rows.revert();
    reread();
}

} // namespace ui
