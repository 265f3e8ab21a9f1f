// The plain preview of a report: turn pages, zoom, find and print.
#pragma once

#include "platform/report/pages.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QMainWindow;
class QToolBar;

namespace rt {

class PageView;

class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    explicit PreviewWindow(report::Document document, QWidget* parent = nullptr);

    const report::Document& document() const;
    PageView& view() const { return *m_view; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

    QToolBar& toolBar() const { return *m_toolBar; }
    /// An & in the caption marks its Alt key, which the button shows as "PDF(P)".
    QAction* addButton(const char* name, const QString& icon, const QString& caption, std::function<void()> press);
    void setStatus(const QString& text);

private:
    void addPageButtons();
    void addZoomButtons();
    void addFindBox();
    void findNext();
    void print();

    QMainWindow* m_frame;
    QToolBar* m_toolBar;
    PageView* m_view;
    QLineEdit* m_sought;
    QLabel* m_status;
};

} // namespace rt
