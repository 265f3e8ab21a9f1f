/*
 * Stacks a report's pages in one column and paints those in view, with the scroll bars as the
 * record of where the view stands. Paper size and zoom give the pixels per millimetre, from which
 * pitch and cornerOf place each page. A move of the bars comes back through scrollContentsBy,
 * which picks the current page again and emits moved. After a change of zoom or document,
 * updateScrollBars must run before a scroll position is set, or the old range cuts that position
 * off.
 */
#include "runtime/reports/page_view.h"

#include <QScrollBar>

#include <array>

namespace rt {
namespace {

constexpr int surround = 14; ///< pixels around each page
constexpr std::array zoomSteps{25, 50, 75, 100, 125, 150, 200, 300, 400};

} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName("pages");
    setFrameShape(NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void PageView::setDocument(report::Document document, Place place) {
    const QPoint stood(horizontalScrollBar()->value(), verticalScrollBar()->value());
    m_document = std::move(document);
    // A match holds page and box numbers of the old document, which may lie past the end of the
    // new one.
    m_match.reset();
    updateScrollBars();
    if (place == FirstPage)
        return goToPage(1);
    horizontalScrollBar()->setValue(stood.x());
    verticalScrollBar()->setValue(stood.y());
    turnTo(m_page);
}

double PageView::dotsPerMm() const {
    return logicalDpiX() / 25.4 * m_zoom / 100;
}

QSize PageView::pageSize() const {
    return (m_document.paper * dotsPerMm()).toSize();
}

int PageView::pitch() const {
    return pageSize().height() + surround;
}

QPoint PageView::cornerOf(int page) const {
    // Centres a page that is narrower than the view: 794 pixels in 1000 start at 103. A wider one
    // keeps the surround at its left and scrolls.
    return {std::max((viewport()->width() - pageSize().width()) / 2, surround) - horizontalScrollBar()->value(),
            surround + page * pitch() - verticalScrollBar()->value()};
}

void PageView::updateScrollBars() {
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, pageSize().width() + 2 * surround - view.width());
    horizontalScrollBar()->setPageStep(view.width());
    // The last page too can stand at the top, however small it is.
    verticalScrollBar()->setRange(0, (m_document.pageCount() - 1) * pitch() +
                                         std::max(pitch() + surround - view.height(), 0));
    verticalScrollBar()->setPageStep(view.height());
    viewport()->update();
}

void PageView::turnTo(int page) {
    m_page = std::clamp(page, 0, std::max(m_document.pageCount() - 1, 0));
    emit moved();
}

void PageView::goToPage(int page) {
    verticalScrollBar()->setValue((std::clamp(page, 1, std::max(m_document.pageCount(), 1)) - 1) * pitch());
    turnTo(page - 1);
}

void PageView::scrollContentsBy(int, int) {
    viewport()->update();
    // A page becomes current once its top is in the upper third of the view: with a pitch of 1137
    // and a view of 800, from 871 on. The cap at one pitch keeps small pages in a tall view from
    // being skipped.
    turnTo((verticalScrollBar()->value() + std::min(viewport()->height(), pitch()) / 3) / pitch());
}

void PageView::setZoom(int percent) {
    // Kept in pages, not pixels, so that 1.5 pages down is still 1.5 pages down at the new zoom.
    const double place = static_cast<double>(verticalScrollBar()->value()) / pitch();
    m_zoom = std::clamp(percent, zoomSteps.front(), zoomSteps.back());
    updateScrollBars();
    verticalScrollBar()->setValue(qRound(place * pitch()));
    emit moved();
}

void PageView::zoomIn() {
    if (const auto next = std::ranges::upper_bound(zoomSteps, m_zoom); next != zoomSteps.end())
        setZoom(*next);
}

void PageView::zoomOut() {
    if (const auto next = std::ranges::lower_bound(zoomSteps, m_zoom); next != zoomSteps.begin())
        setZoom(*(next - 1));
}

void PageView::fitWidth() {
    // The paper's width is taken at the present zoom, so the quotient corrects that zoom: A4 at 96
    // dpi and 100 % in a view of 1000 gives 97200 / 793.7, cut to 122.
    setZoom(static_cast<int>(m_zoom * (viewport()->width() - 2 * surround) / (m_document.paper.width() * dotsPerMm())));
}

void PageView::fitPage() {
    const int page = currentPage();
    fitWidth();
    const double fit = (viewport()->height() - 2 * surround) / (m_document.paper.height() * dotsPerMm());
    setZoom(static_cast<int>(m_zoom * std::min(fit, 1.0)));
    goToPage(page);
}

bool PageView::find(const QString& text) {
    const int pages = m_document.pageCount();
    if (text.isEmpty() || pages == 0)
        return false;
    // Goes on after the last match, even if the user has turned to another page since; without one
    // it begins at the current page.
    Match from = m_match.value_or(Match{.page = m_page});
    // One turn more than there are pages, so that the part of the first page before the starting
    // point comes last: from page 1 of 3, counted from 0, the order is 1, 2, 0, 1.
    for (int turn = 0; turn <= pages; ++turn) {
        const report::Page& page = m_document.pages[from.page];
        for (; from.box < page.size(); ++from.box) {
            // start + 1 is 0 in a fresh box, and one letter on after a hit, so overlapping hits
            // count. A miss leaves -1, ready for the next box.
            from.start = page[from.box].text().indexOf(text, from.start + 1, Qt::CaseInsensitive);
            if (from.start >= 0) {
                reveal({from.page, from.box, from.start, text.size()});
                return true;
            }
        }
        from = {.page = (from.page + 1) % pages};
    }
    m_match.reset();
    viewport()->update();
    return false;
}

/// One for each line that the match touches, in pixels from its page's corner.
std::vector<QRectF> PageView::matchRects() {
    const report::Box& box = m_document.pages[m_match->page][m_match->box];
    std::vector<QRectF> rects;
    // Offsets count the lines' letters with nothing between them. For lines of 2 and 3 letters, a
    // match at 1 of length 3 gives letter 1 of the first line and letters 0 and 1 of the second.
    for (qsizetype line = 0, offset = 0; line < box.lines.size(); offset += box.lines[line++].size()) {
        const qsizetype start = std::max<qsizetype>(m_match->start - offset, 0);
        const qsizetype end = std::min(m_match->start + m_match->length - offset, box.lines[line].size());
        if (start < end) {
            const QRectF rect = m_painter.textRect(box, line, start, end - start);
            rects.emplace_back(rect.topLeft() * dotsPerMm(), rect.size() * dotsPerMm());
        }
    }
    return rects;
}

void PageView::reveal(const Match& match) {
    // Set first, because matchRects reads it.
    m_match = match;
    const QRect place = matchRects().front().toRect().translated(cornerOf(match.page));
    if (!viewport()->rect().contains(place)) {
        const QPoint by = place.center() - viewport()->rect().center();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + by.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + by.y());
    }
    // Centring can make a neighbouring page current by the rule in scrollContentsBy; the match's
    // page wins.
    turnTo(match.page);
    viewport()->update();
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(0x7B, 0x80, 0x88));
    const int top = verticalScrollBar()->value();
    // For an empty document this is -1, and the loop does not run.
    const int last = std::min((top + viewport()->height()) / pitch(), m_document.pageCount() - 1);
    for (int page = top / pitch(); page <= last; ++page) {
        const QRect sheet({}, pageSize());
        painter.save();
        painter.translate(cornerOf(page));
        painter.fillRect(sheet.translated(2, 2), QColor(0, 0, 0, 70));
        painter.fillRect(sheet, Qt::white);
        painter.setClipRect(sheet);
        m_painter.paint(painter, m_document.pages[page], dotsPerMm());
        if (m_match && m_match->page == page) {
            // Multiplying tints the white paper and leaves black text black.
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            for (const QRectF& rect : matchRects())
                painter.fillRect(rect, QColor(0xFF, 0xDD, 0x33));
        }
        painter.restore();
    }
}

void PageView::resizeEvent(QResizeEvent*) {
    updateScrollBars();
}

void PageView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        return goToPage(currentPage() + 1);
    case Qt::Key_PageUp:
        return goToPage(currentPage() - 1);
    case Qt::Key_Home:
        return goToPage(1);
    case Qt::Key_End:
        return goToPage(m_document.pageCount());
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return zoomIn();
    case Qt::Key_Minus:
        return zoomOut();
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void PageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier))
        QAbstractScrollArea::wheelEvent(event);
    else if (event->angleDelta().y() > 0)
        zoomIn();
    else if (event->angleDelta().y() < 0)
        zoomOut();
}

} // namespace rt
