/*
 * Puts a PageView, a toolbar and a status bar into a dialog, with an inner QMainWindow to dock the
 * toolbar. Buttons, shortcuts and the find box end in calls to the view, which holds the document,
 * the page and the zoom; this window keeps no copy of them. The way back is the view's moved
 * signal, which rewrites the page and zoom label. Subclasses add their own buttons through
 * addButton once this constructor has run.
 */
#include "runtime/reports/preview.h"

#include "runtime/reports/page_range.h"
#include "runtime/reports/page_view.h"
#include "runtime/reports/printer.h"
#include "runtime/settings.h"

#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace rt {

PreviewWindow::PreviewWindow(report::Document document, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), m_frame(new QMainWindow), m_toolBar(new QToolBar),
      m_view(new PageView), m_sought(new QLineEdit), m_status(new QLabel) {
    setObjectName("preview");
    // The title is read before the document is moved into the view. The rt:: matters: in a QObject
    // class a bare tr is Qt's own, which would compile and take the English text for a
    // disambiguation note.
    setWindowTitle(rt::tr("報表預覽", "Report Preview") + " - " + document.title);
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(screen()->availableSize() * 0.9);
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_frame);
    m_frame->setCentralWidget(m_view);
    // Otherwise the frame's own menu would let the user hide the toolbar.
    m_frame->setContextMenuPolicy(Qt::NoContextMenu);
    m_frame->addToolBar(m_toolBar);
    m_frame->statusBar()->setSizeGripEnabled(false);
    m_frame->statusBar()->addWidget(m_status, 1);
    m_status->setObjectName("status");
    m_status->setTextFormat(Qt::PlainText);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize({22, 22});

    addPageButtons();
    addZoomButtons();
    addFindBox();
    QAction* printing = addButton("print", "document-print", rt::tr("列印", "Print"), [this] { print(); });
    printing->setToolTip("列印文件");
    printing->setShortcut(QKeySequence::Print);
    addButton("quit", "application-exit", rt::tr("結束", "Quit"), [this] { reject(); });

    auto* place = new QLabel;
    place->setObjectName("place");
    m_frame->statusBar()->addPermanentWidget(place);
    // Connected before the document and the zoom are set, since their signals fill the label for
    // the first time.
    connect(m_view, &PageView::moved, this, [this, place] {
        place->setText(rt::tr("第 %1 頁,共 %2 頁　　%3%　", "Page %1 of %2    %3%  ")
                           .arg(m_view->currentPage())
                           .arg(m_view->document().pageCount())
                           .arg(m_view->zoom()));
    });
    m_view->setDocument(std::move(document));
    // Upright A4, 210 mm wide, opens at 125 %; sideways, at 297 mm, it opens at 100 %.
    m_view->setZoom(m_view->document().paper.width() > 250 ? 100 : 125);
    m_view->setFocus();
}

const report::Document& PreviewWindow::document() const {
    return m_view->document();
}

QAction* PreviewWindow::addButton(const char* name, const QString& icon, const QString& caption,
                                  std::function<void()> press) {
    auto* action = new QAction(QIcon::fromTheme(icon), caption, this);
    action->setObjectName(name);
    // A toolbar button drops the & of its caption, so the letter is written out as on the buttons of a screen.
    if (const qsizetype mark = caption.indexOf(u'&'); mark >= 0 && mark + 1 < caption.size()) {
        // For "&Word" the shortcut is Alt+W and the button reads Word(W). An & at the very end
        // marks nothing and is left alone.
        action->setShortcut(QKeySequence::mnemonic(caption));
        action->setIconText(QString(caption).remove(mark, 1) + u'(' + caption[mark + 1].toUpper() + u')');
    }
    connect(action, &QAction::triggered, this, std::move(press));
    m_toolBar->addAction(action);
    addAction(action); // its key works also when the toolbar has been dragged out
    return action;
}

// Page numbers past either end are passed on as they are, for goToPage brings them into range. The
// tips name keys that the view's keyPressEvent handles, not shortcuts of these actions.
void PreviewWindow::addPageButtons() {
    addButton("first", "go-first", rt::tr("首頁", "First"), [this] { m_view->goToPage(1); })->setToolTip("Home");
    addButton("previous", "go-previous", rt::tr("上頁", "Previous"), [this] {
        m_view->goToPage(m_view->currentPage() - 1);
    })->setToolTip("PgUp");
    addButton("next", "go-next", rt::tr("下頁", "Next"), [this] {
        m_view->goToPage(m_view->currentPage() + 1);
    })->setToolTip("PgDn");
    addButton("last", "go-last", rt::tr("末頁", "Last"), [this] {
        m_view->goToPage(document().pageCount());
    })->setToolTip("End");
    m_toolBar->addSeparator();
}

void PreviewWindow::addZoomButtons() {
    addButton("zoomOut", "zoom-out", rt::tr("縮小", "Zoom out"), [this] { m_view->zoomOut(); })->setToolTip("-");
    addButton("zoomIn", "zoom-in", rt::tr("放大", "Zoom in"), [this] { m_view->zoomIn(); })->setToolTip("+");
    addButton("fitPage", "zoom-fit-best", rt::tr("整頁", "Whole page"), [this] { m_view->fitPage(); });
    addButton("fitWidth", "zoom-fit-width", rt::tr("頁寬", "Page width"), [this] { m_view->fitWidth(); });
    m_toolBar->addSeparator();
}

void PreviewWindow::addFindBox() {
    m_sought->setObjectName("sought");
    m_sought->setPlaceholderText("Ctrl+F");
    m_sought->setFixedWidth(fontMetrics().height() * 6);
    m_toolBar->addWidget(m_sought);
    connect(m_sought, &QLineEdit::returnPressed, this, &PreviewWindow::findNext);
    QAction* find = addButton("find", "edit-find", rt::tr("尋找", "Find"), [this] { findNext(); });
    find->setToolTip("Seek string data");
    find->setShortcut(Qt::Key_F3);

    // Has no button; added to the window itself, it makes the find key work wherever the focus is.
    auto* type = new QAction(this);
    type->setShortcut(QKeySequence::Find);
    connect(type, &QAction::triggered, this, [this] {
        // A toolbar that has been dragged out is a window of its own and must be active to receive
        // typing.
        m_sought->activateWindow();
        m_sought->setFocus();
        m_sought->selectAll();
    });
    addAction(type);
    m_toolBar->addSeparator();
}

void PreviewWindow::findNext() {
    const QString text = m_sought->text().trimmed();
    if (text.isEmpty()) {
        m_sought->activateWindow();
        m_sought->setFocus();
    }
    // An empty text does not reach find, and a hit clears the message of an earlier miss.
    setStatus(text.isEmpty() || m_view->find(text) ? QString() : rt::tr("找不到「%1」", "Not found: %1").arg(text));
}

void PreviewWindow::print() {
    const QString answer = getppage(this, rt::tr("列印頁數選擇視窗", "Print Pages Select window"));
    // NOPRT is the answer for not printing. An empty answer and ALL give the default range without
    // being parsed.
    if (answer != "NOPRT")
        printPages(document(), answer.isEmpty() || answer == "ALL" ? report::PageRange() : readPageScope(answer));
}

void PreviewWindow::setStatus(const QString& text) {
    m_status->setText(text);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    // The pages turn also while the find box has the focus.
    if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp)
        m_view->goToPage(m_view->currentPage() + (event->key() == Qt::Key_PageDown ? 1 : -1));
    else
        QDialog::keyPressEvent(event);
}

} // namespace rt
