/*
 * Shows rows in a grid above OK and quit buttons, and turns the current row into the window's
 * answer. The rows come from the declaration, or from pickFrom, which fills the grid after
 * construction and before exec.
 */
#include "framework/families/picklist.h"

namespace ui {

PickListWindow::PickListWindow(const Opening& opening, PickList declared)
    : Chooser(opening, declared.caption, declared.formSet), declaration(std::move(declared)),
      grid(showgrid(*this, declaration.cells())) {
    grid.rowsWanted(14).onEnterKey([this](int) { choose(); }).onDoubleClick([this](int column) {
        // Columns count from 0: with pickingColumns at 2, a double click picks in columns 0 and 1.
        if (column < declaration.pickingColumns)
            choose();
    });
    Button& sure = sureButton([this] { choose(); });
    Button& leave = quitButton();
    leave.setAction([this] { quit(); });
    form({grown(grid), row({stretch(), sure, leave})});

    if (declaration.rows)
        grid.list(declaration.rows(arguments()));
    if (declaration.setUp)
        declaration.setUp(*this);
}

void PickListWindow::choose() {
    const db::Row* chosen = grid.current();
    if (!chosen)
        answerNothing(Nothing::Blank);
    else
        answer(declaration.answer ? declaration.answer(*chosen) : grid.cells().front().valueIn(*chosen).toString());
}

void PickListWindow::quit() {
    answerNothing(declaration.onQuit);
}

std::optional<QString> pickFrom(FormSet& opener, const QString& name, Listing rows) {
    const std::unique_ptr<FormSet> window = create(opener.child(name));
    // The name must belong to a pick list; for another kind of window the cast throws
    // std::bad_cast.
    dynamic_cast<PickListWindow&>(*window).grid.list(std::move(rows));
    return window->exec();
}

} // namespace ui
