#include "framework/families/codetable.h"

#include "framework/server/remote.h"
#include "runtime/messages.h"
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
            if (rows.current().value(*number).isBlank())
                rows.setValue(rows.currentIndex(), *number, rows.currentIndex() + 1);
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

// Under the write lock, beside the rows stored now: another workstation may have added a row under the number that a
// row added here took from its place.
bool CodeTableWindow::numbersStayApart() {
    const db::Column& number = *declaration.number;
    std::map<db::RowId, Value> read;
    for (const db::Row& row : rows.original())
        read.emplace(row.id(), row.value(number));
    std::map<db::RowId, db::Row> stored;
    for (db::Row& row : database().rows(declaration.view.query()))
        stored.emplace(row.id(), std::move(row));
    const auto typedHere = [&](const db::Row& row) {
        const auto found = read.find(row.id());
        return row.id() == 0 || found == read.end() || !db::identical(found->second, row.value(number));
    };
    // The rows as they will stand: those shown, where a number kept here holds what is stored, and the others'.
    db::Rows standing;
    for (const db::Row& row : rows) {
        const auto now = stored.find(row.id());
        standing.push_back(typedHere(row) || now == stored.end() ? row : now->second);
    }
    for (const auto& [id, row] : stored)
        if (!read.contains(id))
            standing.push_back(row);
    for (const size_t place : db::numberApart(standing, number, [](const db::Row& row) { return row.id() == 0; }))
        rows.setValue(static_cast<int>(place), number, standing[place].value(number));

    std::set<Value> kept;
    for (size_t place = 0; place < standing.size(); ++place)
        if (place >= static_cast<size_t>(rows.size()) || !typedHere(rows.at(static_cast<int>(place))))
            kept.insert(standing[place].value(number));
    std::set<Value> typed;
    for (const db::Row& row : rows) {
        if (typedHere(row) && (kept.contains(row.value(number)) || !typed.insert(row.value(number)).second)) {
            m_numberTwice = row.value(number);
            return false;
        }
    }
    return true;
}

bool CodeTableWindow::store() {
    db::Transaction transaction(database());
    if (declaration.number && !numbersStayApart())
        return false;
    // The second table follows the rows as they are stored now, with what another workstation saved meanwhile.
    const bool written = rows.write(transaction, db::Write::Checked) && transaction.attempt([&] {
        if (declaration.alsoWrite)
            declaration.alsoWrite(transaction, database().rows(declaration.view.query()));
    }) && (declaration.keyTaken.isEmpty() || keysStayDistinct());
    if (written)
        transaction.commit();
    return written;
}

bool CodeTableWindow::storeOnServer() {
    RemoteTransaction transaction(m_connection);
    return transaction.isOpen() && writeRemote(rt::server(), rows, db::Write::Checked) && transaction.commit();
}

void CodeTableWindow::reread() {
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
    const bool stored = declaration.onServer ? storeOnServer() : store();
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
    else
        rt::warn(rt::tr("存檔不成功!請重存!", "Save unsuccessful,please check and re-save!"));
    browse();
}

void CodeTableWindow::browse() {
    setMode(Mode::Browse);
    rows.revert();
    reread();
}

} // namespace ui
