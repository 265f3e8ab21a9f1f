// Layout code shaped like the screen:
//
//     form({fields({{number, date}, {project.span(2)}}), lines, row({sort, stretch(), close})});
//
// The keyboard moves through the controls in the order in which they are laid out.
#pragma once

#include <QString>

#include <vector>

class QLayout;
class QTabWidget;
class QWidget;

namespace ui {

/// A control, any other widget, or a nested layout.
struct Item {
    Item() = default; ///< an empty place in a block of fields
    Item(QWidget& shown) : widget(&shown) {}
    Item(QLayout* nested) : layout(nested) {}

    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int stretch = 0;
};
using Items = std::vector<Item>;

Item row(const Items& items);
Item column(const Items& items);
/// Rows of controls whose captions and editors line up in columns. See `span`.
Item fields(const std::vector<Items>& rows);
/// A frame around a column of items, with a title or without.
Item group(const QString& title, const Items& items);
/// Empty room that takes what is left.
Item stretch();
/// Lets the item take `share` parts of the room that is left. Grids and lists take one part by themselves.
Item grown(Item item, int share = 1);

struct Page {
    QString caption;
    Items items;
};
/// `stdpage`. Ctrl+PageUp and Ctrl+PageDown turn the pages.
QTabWidget& stdpage(const std::vector<Page>& pages);

} // namespace ui
