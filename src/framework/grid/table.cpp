#include "framework/grid/table.h"

#include "framework/form/look.h"
#include "framework/grid/glyphs.h"
#include "framework/grid/stamps.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <unordered_map>

namespace ui {
namespace {

constexpr int lineHeight = 26;
constexpr int cellPadding = 10;
/// Text wider than this is given less than its field's width, and a share of the room that is left.
constexpr int longText = 12;
constexpr int KindRole = Qt::UserRole;

/// Paints a cell: the current row's colour or the cell's own, its text, tick box or button, and the current cell's
/// frame. The view walks its cells itself; Qt's own walk is kept for when it draws the lines with its own pen.
class CellPainter : public QStyledItemDelegate {
public:
    CellPainter(QTableView& view, const RowsModel& model, const QColor& currentRow)
        : QStyledItemDelegate(&view), m_view(view), m_model(model), m_currentRow(currentRow) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QModelIndex current = m_view.currentIndex();
        paintCell(*painter, option, index.row(), index.column(), index.row() == current.row(),
                  index == current && framesCurrentCell());
    }

    /// `option.rect` is the cell with the lines on its right and at its bottom.
    void paintCell(QPainter& painter, const QStyleOptionViewItem& option, int row, int column, bool currentRow,
                   bool framed) const {
        // the view draws the lines itself, over the rest
        const QRect rect = m_view.showGrid() ? option.rect : TableView::insideLines(option.rect);
        const RowsModel::Shown shown = m_model.shown(row, column);
        if (currentRow)
            fillPlainly(painter, rect, m_currentRow);
        else if (shown.tint.isValid())
            fillPlainly(painter, rect, shown.tint);
        switch (shown.kind) {
        case Cell::Kind::Text:
            paintText(painter, option, rect, shown);
            break;
        case Cell::Kind::Tick:
            paintTick(painter, option, rect, shown.ticked);
            break;
        case Cell::Kind::Button:
            paintButton(painter, option, rect, shown.text);
            break;
        }
        if (framed) {
            painter.setPen(colour::accent);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }

    bool framesCurrentCell() const {
        return m_view.hasFocus() && m_view.selectionBehavior() == QAbstractItemView::SelectItems;
    }

    /// Forgets the texts laid out so far: they are kept for one painting of the grid, in which many cells of a
    /// column say the same, such as 0 or a unit. The font, the pen and the glyphs are the same for every cell of it.
    void startPainting() {
        m_laidOut.clear();
        m_button = {};
        m_glyphs = nullptr;
        m_ink.reset();
    }

private:
    /// Laid out once, to be measured and, when it fits as nearly all cells do, drawn.
    const QTextLayout& laidOut(const QString& text, const QFont& font, QPaintDevice* device) const {
        std::unique_ptr<QTextLayout>& layout = m_laidOut[text];
        if (!layout || layout->font() != font) {
            layout = std::make_unique<QTextLayout>(text, font, device);
            layout->setCacheEnabled(true);
            static const QTextOption oneLine = [] {
                QTextOption option;
                option.setWrapMode(QTextOption::NoWrap);
                return option;
            }();
            layout->setTextOption(oneLine);
            layout->beginLayout();
            layout->createLine();
            layout->endLayout();
        }
        return *layout;
    }

    void paintText(QPainter& painter, const QStyleOptionViewItem& option, const QRect& rect,
                   const RowsModel::Shown& shown) const {
        if (shown.text.isEmpty())
            return;
        QString text = shown.text;
        text.replace(u'\n', u' ');
        const QRect room = rect.adjusted(4, 0, -4, 0);
        const Qt::Alignment alignment = (shown.alignedRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        if (!m_ink)
            m_ink = QPen(option.palette.color(QPalette::Active, QPalette::Text));
        if (!m_glyphs)
            m_glyphs = &PlainGlyphs::of(option.font, painter.device());
        const std::optional<PlainGlyphs::Set> plain = m_glyphs->set(text);
        const QTextLine line = plain ? QTextLine() : laidOut(text, option.font, painter.device()).lineAt(0);
        const qreal needed = plain ? plain->width : line.naturalTextWidth();
        if (needed <= room.width()) {
            const qreal left = shown.alignedRight ? room.left() + room.width() - needed : room.left();
            const qreal height = plain ? m_glyphs->height() : line.height();
            const QPointF topLeft(left, std::ceil(room.top() + (room.height() - height) / 2));
            painter.setPen(*m_ink);
            if (plain)
                m_glyphs->draw(painter, topLeft, *plain);
            else
                line.draw(&painter, topLeft);
            return;
        }
        painter.save();
        // A number never loses a digit: it is set smaller instead.
        QFont smaller = option.font;
        smaller.setPixelSize(
            std::max(6, QFontInfo(option.font).pixelSize() * room.width() / static_cast<int>(std::ceil(needed))));
        if (shown.alignedRight)
            painter.setFont(smaller);
        else
            text = option.fontMetrics.elidedText(text, Qt::ElideRight, room.width());
        painter.setPen(*m_ink);
        painter.drawText(room, static_cast<int>(alignment | Qt::TextSingleLine), text);
        painter.restore();
    }

    static void paintTick(QPainter& painter, const QStyleOptionViewItem& option, const QRect& rect, bool ticked) {
        QStyleOptionButton box;
        box.palette = option.palette;
        box.rect = QRect(0, 0, 15, 15);
        box.rect.moveCenter(rect.center());
        box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
    }

    /// Every button of a column looks the same, so the style draws it once and the rest are copies.
    void paintButton(QPainter& painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& caption) const {
        const QRect place = rect.adjusted(2, 2, -2, -2);
        const qreal ratio = painter.device()->devicePixelRatioF();
        const DrawnButton button{caption, place.size(), ratio, option.palette.cacheKey(), painter.font()};
        if (m_button.picture.isNull() || !(m_button == button)) {
            m_button = button;
            m_button.picture = pictureOf(painter, option, caption, place, ratio);
        }
        painter.drawPixmap(place.topLeft(), m_button.picture);
    }

    static QPixmap pictureOf(const QPainter& painter, const QStyleOptionViewItem& option, const QString& caption,
                             const QRect& place, qreal ratio) {
        const QString key = QString("grid-button:%1:%2x%3@%4:%5:%6")
                                .arg(caption)
                                .arg(place.width())
                                .arg(place.height())
                                .arg(ratio)
                                .arg(option.palette.cacheKey())
                                .arg(painter.font().key());
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture = QPixmap(place.size() * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter onPicture(&picture);
            onPicture.setFont(painter.font());
            QStyleOptionButton button;
            button.palette = option.palette;
            button.rect = QRect({}, place.size());
            button.text = caption;
            button.fontMetrics = QFontMetrics(painter.font());
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            QApplication::style()->drawControl(QStyle::CE_PushButton, &button, &onPicture);
            onPicture.end();
            QPixmapCache::insert(key, picture);
        }
        return picture;
    }

    /// The button last drawn in this painting, which the next row's is most likely to equal.
    struct DrawnButton {
        QString caption;
        QSize size;
        qreal ratio = 0;
        qint64 palette = 0;
        QFont font;
        QPixmap picture;

        bool operator==(const DrawnButton& other) const {
            return caption == other.caption && size == other.size && ratio == other.ratio && palette == other.palette &&
                   font == other.font;
        }
    };

    QTableView& m_view;
    const RowsModel& m_model;
    QColor m_currentRow;
    mutable std::unordered_map<QString, std::unique_ptr<QTextLayout>> m_laidOut;
    mutable DrawnButton m_button;
    mutable PlainGlyphs* m_glyphs = nullptr;
    mutable std::optional<QPen> m_ink;
};

/// The captions above the columns: they are the cells' own, the same for as long as the view lives, so they are
/// measured once and not each time the rows are laid out anew, as when a document with other lines is shown.
class ColumnHeader : public QHeaderView {
public:
    explicit ColumnHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    QSize sizeHint() const override {
        if (!m_measured.isValid())
            m_measured = QHeaderView::sizeHint();
        return m_measured;
    }

    /// Rows read anew leave the columns as they were, so the captions are neither laid out nor painted again.
    void reset() override {
        if (count() != model()->columnCount())
            QHeaderView::reset();
    }

protected:
    /// A caption looks the same whichever cell is current, unless sections are highlighted, so moving the current
    /// cell, as each record called up does, leaves the captions unpainted.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        if (highlightSections())
            QHeaderView::currentChanged(current, previous);
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_measured = {};
        QHeaderView::changeEvent(event);
    }

private:
    mutable QSize m_measured;
};

} // namespace

RowsModel::RowsModel(Cells cells, QObject* parent) : QAbstractTableModel(parent), m_cells(std::move(cells)) {
    std::erase_if(m_cells, [](const Cell& cell) { return !cell.m_visible; });
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows().size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_cells.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shown(index.row(), index.column()).text;
    case Qt::CheckStateRole: {
        const Shown cell = shown(index.row(), index.column());
        return cell.kind == Cell::Kind::Tick ? QVariant(cell.ticked ? Qt::Checked : Qt::Unchecked) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return ((m_cells[index.column()].m_format.isNumber() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter)
            .toInt();
    case Qt::BackgroundRole:
        if (const QColor own = tint(index.row(), index.column()); own.isValid())
            return own;
        return {};
    case Qt::ToolTipRole:
        return m_cells[index.column()].m_tip.isEmpty() ? QVariant() : m_cells[index.column()].m_tip;
    case KindRole:
        return static_cast<int>(m_cells[index.column()].m_kind);
    default:
        return {};
    }
}

RowsModel::Shown RowsModel::shown(int row, int column) const {
    const Cell& cell = m_cells[column];
    const db::Row& values = rows()[row];
    Shown shown;
    shown.kind = cell.m_kind;
    shown.alignedRight = cell.m_format.isNumber();
    shown.tint = tint(row, column);
    try {
        if (cell.m_kind == Cell::Kind::Tick) {
            const Value value = cell.valueIn(values);
            shown.ticked = value.logical() || value.text() == "1";
        }
        shown.text = cell.m_format.display(cell.valueIn(values));
    } catch (const Error&) {
        shown.text = "#"; // painting is no time for a message
    }
    return shown;
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return orientation == Qt::Horizontal && role == Qt::DisplayRole ? m_cells.at(section).header() : QVariant();
}

TableView::TableView(RowsModel& model, const QColor& currentRowColour, QWidget* parent)
    : QTableView(parent), m_model(model) {
    setObjectName("Grid1");
    setHorizontalHeader(new ColumnHeader(this));
    setModel(&model);
    setItemDelegate(new CellPainter(*this, model, currentRowColour));
    setFocusPolicy(Qt::TabFocus);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setShowGrid(false); // drawn by paintLines
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(lineHeight);
    verticalHeader()->setDefaultSectionSize(lineHeight);
    horizontalHeader()->setMinimumSectionSize(cellPadding);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(lineHeight + 2);
    // paintBackground fills every pixel that the cells leave
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    fitColumns();
}

int TableView::leastWidth(const Cell& cell) const {
    int places = cell.m_format.places();
    if (cell.m_places > 0)
        places = cell.m_places;
    else if (cell.m_kind == Cell::Kind::Tick)
        places = 3;
    else if (cell.m_format.isNumber())
        places = std::min(places, 10);
    else if (cell.m_format.type != db::Type::DateTime && places > longText)
        places = longText + std::min(places, 100) / 10;
    return std::max(widthOf(*this, places), fontMetrics().horizontalAdvance(cell.header())) + cellPadding;
}

QSize TableView::sizeHint() const {
    int width = verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    for (const Cell& cell : m_model.cells()) {
        const bool comfortable = cell.m_places == 0 && !cell.m_format.isNumber();
        width += std::max(leastWidth(cell), comfortable ? widthOf(*this, std::min(cell.m_format.places(), 32)) : 0);
    }
    return {std::clamp(width, 340, 1240), (m_rowsWanted + 1) * lineHeight + 6};
}

void TableView::fitColumns() {
    const Cells& cells = m_model.cells();
    const auto isLongText = [](const Cell& cell) {
        const db::Type type = cell.m_format.type;
        return (type == db::Type::Text || type == db::Type::Memo) && cell.m_format.width > longText;
    };
    const bool anyLongText = std::ranges::any_of(cells, isLongText);
    const auto shareOf = [&](const Cell& cell) {
        return !anyLongText || isLongText(cell) ? std::clamp(cell.m_format.places(), 1, 100) : 0;
    };
    int spare = viewport()->width();
    int shares = 0;
    for (const Cell& cell : cells) {
        spare -= leastWidth(cell);
        shares += shareOf(cell);
    }
    spare = std::max(spare, 0);
    for (int column = 0; column < std::ssize(cells); ++column) {
        const int share = shareOf(cells[column]);
        const int extra = share == 0 ? 0 : spare * share / shares;
        spare -= extra;
        shares -= share;
        setColumnWidth(column, leastWidth(cells[column]) + extra);
    }
}

void TableView::resizeEvent(QResizeEvent* event) {
    fitColumns();
    QTableView::resizeEvent(event);
}

// The view walks the cells itself: Qt's own walk works out a style option, the selection and the focus for each cell
// and has the style fill each cell of an alternate row, which costs more than drawing its text. Qt's is kept for its
// own lines and for a right-to-left view.
void TableView::paintEvent(QPaintEvent* event) {
    auto* cells = dynamic_cast<CellPainter*>(itemDelegate());
    const bool ownWalk = cells && !showGrid() && !isRightToLeft();
    if (cells)
        cells->startPainting();
    // as each cell, alternate row and line of this painting looks
    QStyleOptionViewItem cell;
    initViewItemOption(&cell);
    QStyleOptionViewItem alternate = cell;
    alternate.features |= QStyleOptionViewItem::Alternate;
    const QColor lines =
        QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &cell, this)));
    if (cell.state & QStyle::State_Enabled) // as Qt's walk sets it for an item that is enabled, as all are
        cell.palette.setCurrentColorGroup(QPalette::Normal);
    if (ownWalk) {
        QPainter painter(viewport());
        paintBackground(painter, event->region(), &alternate);
        paintCells(painter, event->region(), cell);
        paintLines(painter, event->region(), lines);
    } else {
        {
            QPainter painter(viewport());
            paintBackground(painter, event->region(), nullptr);
        }
        QTableView::paintEvent(event);
        if (!showGrid()) {
            QPainter painter(viewport());
            paintLines(painter, event->region(), lines);
        }
    }
    if (cells)
        cells->startPainting(); // and lets go of them
}

QRect TableView::insideLines(const QRect& cell) {
    return cell.adjusted(0, 0, -1, -1);
}

QRect TableView::visualRect(const QModelIndex& index) const {
    const QRect cell = QTableView::visualRect(index);
    return showGrid() || !cell.isValid() ? cell : insideLines(cell);
}

// The viewport's own colour, where the widget would fill it before any cell is drawn, and the alternate rows' colour
// where the style fills it behind their cells, unless the style is left to fill each cell. Filled a row at a time: Qt
// hands a fill taller than about a hundred pixels to other threads in pieces, and waking them costs more than filling
// the whole view here.
void TableView::paintBackground(QPainter& painter, const QRegion& region, QStyleOptionViewItem* alternate) {
    const QBrush base = viewport()->palette().brush(viewport()->backgroundRole());
    const int right = horizontalHeader()->length() - horizontalHeader()->offset() - 1;
    const int rows = model()->rowCount();
    const bool cellsFillAlternateRows = alternatingRowColors() && !isRightToLeft();
    const auto fill = [&](const QRect& band) {
        if (base.style() == Qt::SolidPattern)
            fillPlainly(painter, band, base.color());
        else
            painter.fillRect(band, base);
    };
    for (const QRect& area : region) {
        int top = area.top();
        for (int row = rowAt(top) < 0 ? rows : rowAt(top); row < rows && top <= area.bottom(); ++row) {
            const int rowTop = rowViewportPosition(row);
            const int rowBottom = std::min(rowTop + rowHeight(row) - 1, area.bottom());
            if (rowBottom < top)
                continue;
            QRect band(area.left(), top, area.width(), rowBottom - top + 1);
            if (cellsFillAlternateRows && verticalHeader()->visualIndex(row) % 2 == 1) {
                if (alternate) {
                    alternate->rect = band;
                    alternate->rect.setRight(std::min(band.right(), right));
                    if (alternate->rect.isValid())
                        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, alternate, &painter, this);
                }
                band.setLeft(std::max(band.left(), right + 1)); // behind the cells
            }
            if (band.isValid())
                fill(band);
            top = rowBottom + 1;
        }
        if (top <= area.bottom()) // below the last row
            fill(QRect(area.left(), top, area.width(), area.bottom() - top + 1));
    }
}

// Each cell that the region touches, once, row by row and as Qt's own walk would paint it.
void TableView::paintCells(QPainter& painter, const QRegion& region, QStyleOptionViewItem& option) {
    auto& cells = static_cast<CellPainter&>(*itemDelegate());
    const QHeaderView& across = *horizontalHeader();
    const QHeaderView& down = *verticalHeader();
    QRect bounds = region.boundingRect() & viewport()->rect(); // as Qt's walk: not the rows scrolled out of view
    bounds.setRight(std::min(bounds.right(), across.length() - across.offset() - 1));
    bounds.setBottom(std::min(bounds.bottom(), down.length() - down.offset() - 1));
    if (!bounds.isValid() || across.count() == 0 || down.count() == 0)
        return;
    const int firstRow = down.visualIndexAt(bounds.top());
    if (firstRow < 0)
        return;
    const int lastRow =
        down.visualIndexAt(bounds.bottom()) < 0 ? down.count() - 1 : down.visualIndexAt(bounds.bottom());
    const int firstColumn = std::max(across.visualIndexAt(bounds.left()), 0);
    const int lastColumn =
        across.visualIndexAt(bounds.right()) < 0 ? across.count() - 1 : across.visualIndexAt(bounds.right());
    const QModelIndex current = currentIndex();
    const bool framed = cells.framesCurrentCell();
    const bool inPieces = region.rectCount() > 1;
    for (int visualRow = firstRow; visualRow <= lastRow; ++visualRow) {
        const int row = down.logicalIndex(visualRow);
        if (down.isSectionHidden(row))
            continue;
        const int top = rowViewportPosition(row), height = rowHeight(row);
        const bool currentRow = row == current.row();
        for (int visualColumn = firstColumn; visualColumn <= lastColumn; ++visualColumn) {
            const int column = across.logicalIndex(visualColumn);
            if (across.isSectionHidden(column))
                continue;
            option.rect = QRect(columnViewportPosition(column), top, columnWidth(column), height);
            if (inPieces && !region.intersects(option.rect))
                continue;
            cells.paintCell(painter, option, row, column, currentRow,
                            framed && currentRow && column == current.column());
        }
    }
}

// The lines that the view would draw between the cells, where it would draw them: down each column's last pixel and
// along each row's, within the cells. Filled rather than stroked, since the view's own pen strokes a line a pixel at
// a time and hands a long line to other threads in pieces, which costs more than all the cells' texts.
void TableView::paintLines(QPainter& painter, const QRegion& region, const QColor& colour) {
    const int rows = model()->rowCount(), columns = model()->columnCount();
    if (rows == 0 || columns == 0)
        return;
    const int right = horizontalHeader()->length() - horizontalHeader()->offset() - 1;
    const int bottom = verticalHeader()->length() - verticalHeader()->offset() - 1;
    for (QRect area : region) {
        area.setRight(std::min(area.right(), right));
        area.setBottom(std::min(area.bottom(), bottom));
        if (!area.isValid())
            continue;
        const int firstRow = std::max(rowAt(area.top()), 0);
        const int lastRow = rowAt(area.bottom()) < 0 ? rows - 1 : rowAt(area.bottom());
        for (int row = firstRow; row <= lastRow; ++row)
            fillPlainly(painter, QRect(area.left(), rowViewportPosition(row) + rowHeight(row) - 1, area.width(), 1),
                        colour);
        const int firstColumn = std::max(columnAt(area.left()), 0);
        const int lastColumn = columnAt(area.right()) < 0 ? columns - 1 : columnAt(area.right());
        for (int column = firstColumn; column <= lastColumn; ++column)
            fillPlainly(painter,
                        QRect(columnViewportPosition(column) + columnWidth(column) - 1, area.top(), 1, area.height()),
                        colour);
    }
}

void TableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    for (const QModelIndex& index : {current, previous})
        if (index.isValid())
            viewport()->update(0, rowViewportPosition(index.row()), viewport()->width(), rowHeight(index.row()));
}

} // namespace ui
