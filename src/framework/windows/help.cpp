/*
 * Loads the Markdown files of the help directory into a list, keeps each text on its list item and
 * renders the current item in a text browser. The list drives the page through currentItemChanged,
 * so the signal has to be connected before the list is filled. A section named in the argument is
 * looked for later, when the window is shown.
 */
#include "framework/windows/help.h"

#include "framework/controls/hosted.h"
#include "framework/form/look.h"
#include "platform/os/files.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextTable>

namespace ui {
namespace {

constexpr int textRole = Qt::UserRole;

// For "CH08#Printing" the chapter is "CH08", which matches CH08.md in either case. The first file
// is made current at once and a later match takes its place, so an unknown or blank chapter leaves
// the first topic showing.
void listTopics(QListWidget& list, const QString& wanted) {
    const QString chapter = wanted.section('#', 0, 0).trimmed();
    for (const QFileInfo& file : QDir(rt::shippedPath("help")).entryInfoList({"*.md"}, QDir::Files, QDir::Name)) {
        const QString text = QString::fromUtf8(os::readFile(file.filePath()));
        // Giving the list to the constructor appends the item, so count() is already 1 for the
        // first file. A first line "# Stock" becomes the title "Stock".
        auto* topic = new QListWidgetItem(text.section('\n', 0, 0).remove('#').trimmed(), &list);
        // The text must be on the item before it becomes current, because that change renders it.
        topic->setData(textRole, text);
        if (list.count() == 1 || file.baseName().compare(chapter, Qt::CaseInsensitive) == 0)
            list.setCurrentItem(topic);
    }
}

// Shades the even rows: in a table of five, row 0 gets the heading colour, rows 2 and 4 the other
// one, and rows 1 and 3 stay plain.
void stripe(QTextTable& table) {
    QTextTableFormat format = table.format();
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(5);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBottomMargin(12);
    table.setFormat(format);
    for (int row = 0; row < table.rows(); row += 2) {
        for (int column = 0; column < table.columns(); ++column) {
            QTextTableCell cell = table.cellAt(row, column);
            QTextCharFormat shaded = cell.format();
            shaded.setBackground(row == 0 ? colour::currentLine : colour::readOnly);
            cell.setFormat(shaded);
        }
    }
}

// setMarkdown replaces the whole document, so margins and table colours have to be applied again
// for each topic.
void showTopic(QTextBrowser& page, const QListWidgetItem& topic) {
    page.setMarkdown(topic.data(textRole).toString());
    for (QTextBlock block = page.document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        // Blocks inside table cells get no margin, since the cell padding already spaces them.
        format.setBottomMargin(cursor.currentTable() ? 0 : 8);
        cursor.setBlockFormat(format);
    }
    for (QTextFrame* frame : page.document()->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            stripe(*table);
}

/// Puts the heading of the section at the top of the page; the top of the chapter shows when it has none so named.
void showSection(QTextBrowser& page, const QString& heading) {
    for (QTextBlock block = page.document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0 && block.text().trimmed() == heading) {
            // Scrolling to the end first makes ensureCursorVisible move upwards and stop once the
            // heading reaches the top edge. Coming from above, it would stop with the heading at
            // the bottom.
            page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
            page.setTextCursor(QTextCursor(block));
            page.ensureCursorVisible();
            return;
        }
    }
}

} // namespace

HelpWindow::HelpWindow(const Opening& opening) : FormSet(opening, rt::tr("系統操作說明", "Help")) {
    setModal(true);
    onKey(Qt::Key_F1, [] {}); // the guide is open already
    auto* page = new QTextBrowser;
    page->setMinimumSize(widthOf(*this, 90), widthOf(*this, 64));
    page->document()->setDocumentMargin(16);

    auto* topics = new QListWidget;
    topics->setFixedWidth(widthOf(*this, 24));
    topics->setSpacing(3);
    // The current item can be null, for instance when the list is emptied; the page then keeps its
    // text.
    connect(topics, &QListWidget::currentItemChanged, page, [page](const QListWidgetItem* topic) {
        if (topic)
            showTopic(*page, *topic);
    });
    listTopics(*topics, arguments()[0].text());
    m_page = page;

    form({grown(row({*new Hosted(*this, "topics", *topics), grown(*new Hosted(*this, "page", *page))})),
          row({stretch(), quitButton()})});
}

void HelpWindow::showEvent(QShowEvent* event) {
    FormSet::showEvent(event);
    // Only a page that has its width can tell where a heading lies.
    if (const QString section = arguments()[0].text().section('#', 1).trimmed(); !section.isEmpty())
        showSection(*m_page, section);
}

} // namespace ui
