// A report's pages on screen, one below the other. Only those in view are painted.
#pragma once

#include "platform/report/painter.h"

#include <QAbstractScrollArea>

namespace rt {

/// PgUp and PgDn turn the page, Home and End go to the first and last; + and -, or the wheel with Ctrl, zoom.
class PageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit PageView(QWidget* parent = nullptr);

    const report::Document& document() const { return m_document; }
    /// A new document opens at its first page; one that replaces what is shown, as an edited layout does, stays where
    /// the view stood.
    enum Place { FirstPage, KeepPlace };
    void setDocument(report::Document document, Place place = FirstPage);

    /// From 1.
    int currentPage() const { return m_page + 1; }
    void goToPage(int page);

    /// In percent of the paper's true size.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    void zoomIn();
    void zoomOut();
    void fitPage();
    void fitWidth();

    /// Shows and marks the next place that holds the text, going round at the end. Letter case does not count.
    bool find(const QString& text);

signals:
    /// Another page or another zoom.
    void moved();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int, int) override;

private:
    struct Match {
        int page = 0;
        size_t box = 0;
        qsizetype start = -1; ///< in the box's text
        qsizetype length = 0;
    };

    double dotsPerMm() const;
    QSize pageSize() const;
    /// From the top of one page to the top of the next.
    int pitch() const;
    QPoint cornerOf(int page) const;
    void updateScrollBars();
    void turnTo(int page);
    std::vector<QRectF> matchRects();
    void reveal(const Match& match);

    report::Document m_document;
    report::PagePainter m_painter;
    int m_page = 0;
    int m_zoom = 100;
    std::optional<Match> m_match;
};

} // namespace rt
