// The family of pick lists: the pickers behind key fields (`seek*`) and the result lists of queries (`look*`).
//
//     ui::declare(PickList{
//         .name = "seekunit",
//         .caption = "單位選擇視窗",
//         .rows = eg::unit_sv,
//         .cells = [] { return Cells{{"單位", engunit.unitname}, {"代號", engunit.no}}; },
//     });
//
// Enter, a double click or OK answers with the first column of the current row, which is blank in an empty list.
// Escape quits. A result list declares no rows; it is given them by a Query or by `pickFrom`.
#pragma once

#include "framework/families/chooser.h"
#include "framework/grid/showgrid.h"

namespace ui {

class PickListWindow;

/// The rows of a picker for the window's arguments, of which the first is the starting key: a view, or a function
/// that gives a query or rows.
struct RowSource : std::function<Listing(const db::Arguments&)> {
    using function::function;
    RowSource() = default;
    RowSource(const db::View& view) : function([&view](const db::Arguments& given) { return view.query(given); }) {}
};

constexpr int everyColumn = 1000;

struct PickList {
    using Window = PickListWindow;

    QString name;
    QString caption;
    RowSource rows;
    /// Asked at every opening, so that masks and columns follow the settings. See also `lookedUp`.
    std::function<Cells()> cells;
    int pickingColumns = 2; ///< a double click picks in this many columns from the left
    Nothing onQuit = Nothing::NoShow;
    /// In place of the first column.
    std::function<QString(const db::Row&)> answer;
    /// Keys, a placement or the like of the member's own.
    std::function<void(PickListWindow&)> setUp;
    QString formSet; ///< names the site script where `name` does not: "stdforms"
};

class PickListWindow : public Chooser {
public:
    PickListWindow(const Opening& opening, PickList declaration);

    /// What OK and the quit button do.
    void choose();
    void quit();

    const PickList declaration;
    ShowGrid& grid;
};

/// Runs the registered pick list `name` over the caller's rows, and gives its answer.
std::optional<QString> pickFrom(FormSet& opener, const QString& name, Listing rows);

} // namespace ui
