#include "framework/families/codetable.h"

#include "framework/server/remote.h"
#include "runtime/messages.h"
#include "runtime/server.h"
#include "runtime/settings.h"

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

bool CodeTableWindow::store() {
    db::Transaction transaction(database());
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
    const bool stored = declaration.onServer ? storeOnServer() : store();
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
