/*
 * Turns nested lists of items into Qt box layouts, grids, frames and tab pages. What one builder
 * returns can be an item of the next, so a screen is put together from the inside out. Layouts and
 * widgets made here have no parent until something that holds them takes them over.
 */
#include "framework/form/layout.h"

#include "framework/controls/range.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>

#include <map>

namespace ui {
namespace {

constexpr int spacing = 6;

QBoxLayout* box(QBoxLayout::Direction direction, const Items& items) {
    auto* layout = new QBoxLayout(direction);
    layout->setSpacing(spacing);
    for (const Item& item : items) {
        if (item.widget)
            layout->addWidget(item.widget, item.stretch);
        else if (item.layout)
            layout->addLayout(item.layout, item.stretch);
        else
            layout->addStretch(item.stretch);
    }
    return layout;
}

void fill(QWidget& frame, const Items& items) {
    QBoxLayout* layout = box(QBoxLayout::TopToBottom, items);
    layout->setContentsMargins(8, 8, 8, 8);
    // Takes up spare height, so that items that do not expand stay together at the top; an item
    // with a share above 0 gets that height first.
    layout->addStretch(0);
    frame.setLayout(layout);
}

/// The control whose caption opens the item: itself, or the first of a row or of a range.
Control* leadingControl(const Item& item) {
    if (item.layout && item.layout->count() > 0 && qobject_cast<QBoxLayout*>(item.layout)) {
        QWidget* first = item.layout->itemAt(0)->widget();
        // The widget becomes an Item again, so a range that opens a row is resolved by the checks
        // below. A nested layout in first place has no widget and gives null.
        return first ? leadingControl(*first) : nullptr;
    }
    if (const auto* range = dynamic_cast<Range*>(item.widget))
        return &range->xbeginno;
    return qobject_cast<Control*>(item.widget);
}

void alignCaptions(const std::vector<Label*>& labels) {
    int widest = 0;
    for (const Label* label : labels)
        widest = std::max(widest, label->sizeHint().width());
    for (Label* label : labels)
        label->setMinimumWidth(widest);
}

} // namespace

Item row(const Items& items) {
    return box(QBoxLayout::LeftToRight, items);
}

Item column(const Items& items) {
    return box(QBoxLayout::TopToBottom, items);
}

Item fields(const std::vector<Items>& rows) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(4);
    std::map<int, std::vector<Label*>> captions;
    int line = 0;
    for (const Items& items : rows) {
        int place = 0;
        for (const Item& item : items) {
            const Control* control = leadingControl(item);
            const int span = control ? control->columnSpan() : 1;
            if (control && control->label())
                captions[place].push_back(control->label());
            if (item.widget)
                grid->addWidget(item.widget, line, place, 1, span);
            else if (item.layout)
                grid->addLayout(item.layout, line, place, 1, span);
            // Items with spans 2 and 1 start in columns 0 and 2. An empty item adds nothing but
            // still moves on by one column.
            place += span;
        }
        ++line;
    }
    for (int place = 0; place < grid->columnCount(); ++place) {
        grid->setColumnStretch(place, 1);
        // A column where no caption starts, such as one covered by a span, gets an empty list
        // here, which changes nothing.
        alignCaptions(captions[place]);
    }
    return grid;
}

Item group(const QString& title, const Items& items) {
    auto* frame = new QGroupBox(title);
    frame->setProperty("titled", !title.isEmpty());
    fill(*frame, items);
    return *frame;
}

Item stretch() {
    // With neither widget nor layout, the item becomes a spacer of share 1 in a box, but only an
    // empty cell in fields().
    return grown({});
}

Item grown(Item item, int share) {
    item.stretch = share;
    return item;
}

QTabWidget& stdpage(const std::vector<Page>& pages) {
    auto* frame = new QTabWidget;
    frame->setObjectName("stdpage1");
    frame->setFocusPolicy(Qt::NoFocus);
    frame->tabBar()->setFocusPolicy(Qt::NoFocus);
    for (const Page& page : pages) {
        auto* sheet = new QWidget;
        // The count is read before the sheet is added, so the first is Page1.
        sheet->setObjectName(QString("Page%1").arg(frame->count() + 1));
        fill(*sheet, page.items);
        frame->addTab(sheet, page.caption);
    }
    return *frame;
}

} // namespace ui
