// The windows of one work line, and the inquiry that only shows a contract's lines.
#include "contract/screens/windows.h"
#include "platform/os/desktop.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "worklines/screens/attachments.h"
#include "worklines/screens/grid.h"
#include "worklines/screens/prompts.h"
#include "worklines/screens/sublines.h"

namespace contract {
namespace {

using worklines::AttachmentsWindow;

// Both the stored view of the sub-lines (`cont1i2`) and the editable one (`cont1i`) are built
// here, so they differ only in the window's name and share their captions.
worklines::SubLinesWindow subLinesWindow(const QString& name) {
    return {.name = name, .quantityCaption = "數        量 ", .unitCaption = "/", .amountCaption = "總       價"};
}

// An empty path skips the search and ends in the same warning as a file that is not found. The
// second warning is for a file that was found but that the desktop could not open.
void openAttachment(const QString& path) {
    const auto file = path.isEmpty() ? std::nullopt : rt::findFile(path);
    if (!file)
        rt::warn("附件" + path + "不存在,無法開啟");
    else if (!os::openDocument(*file))
        rt::warn("無法開啟檔案 " + path);
}

// Without an opener, or with one that holds no buffer of `citem`, the result is an empty list, so
// the inquiry opens with no lines.
db::Rows linesOf(const ui::FormSet* opener) {
    const db::Buffer* lines = opener ? opener->bufferOf(citem) : nullptr;
    return lines ? lines->rows() : db::Rows();
}

/// `cont1srh`. It lists a copy of its opener's lines, with their sub-lines as they are stored.
class LinesInquiry : public ui::FormSet {
public:
    explicit LinesInquiry(const ui::Opening& opening)
        : FormSet(opening, "合約明細查詢"), m_lines(citem, linesOf(opening.opener)) {
        setModal(true);
        const auto openAttachments = [this] {
            AttachmentsWindow(child("catfform2"), mode(), m_lines, documentFields.line).exec();
        };
        const worklines::LineGrid columns{.openDetail = [this] { showDetail(*this, m_lines); },
                                          .openSubLines = [this] { openSubLines(); },
                                          .openAttachments = openAttachments,
                                          .lastCells = {ui::Cell("合約序", citem.pkno).places(4)}};
        ui::Button& quit = quitButton();
        quit.setCaption("結束查詢");
        form({ui::grown(
            ui::xbrowse(*this, m_lines, worklines::lineCells(*this, m_document, columns)).withoutTools().atEnd(quit))});
    }

private:
    void openSubLines() {
        // The view is asked for the whole contract's sub-lines, and `pkno` then narrows them to
        // those of the current line.
        const db::Query stored = eg::citemi_v.query({m_lines[citem.engeno]}).where(citemi.pkno == m_lines[citem.pkno]);
        worklines::showSubLines(*this, subLinesWindow("cont1i2"), documentFields, m_lines.current(),
                                database().rows(stored));
    }

    // Nothing in this class fills this buffer or `m_subLines`. They are here because `m_document`
    // is built from a header, lines and sub-lines together.
    db::Buffer m_header{cont1};
    db::Buffer m_lines;
    db::Buffer m_subLines{citemi};
    // Stays below the three buffers: members are initialised in the order of their declaration,
    // and this one is built from them.
    worklines::Document m_document{documentFields, m_header, m_lines, m_subLines};
};

} // namespace

// Serves the entry screen's lines as well as the inquiry's copy, so `lines` need not be the buffer
// of an open contract.
void showDetail(ui::FormSet& opener, db::Buffer& lines) {
    worklines::showDetail(opener, "cont2", "合約工程細目視窗", lines, citem.edname);
}

void showSubLines(ui::FormSet& opener, Contract& contract) {
    worklines::editSubLines(opener, subLinesWindow("cont1i"), contract);
}

void showAttachments(ui::FormSet& opener, db::Buffer& lines) {
    AttachmentsWindow window(opener.child("catfform"), opener.mode(), lines, documentFields.line);
    window.zoomOnDoubleClick();
    // Each handler keeps its own picture pointer by value and reads the path at the moment of the
    // click, so a path changed while the window is open is the one that opens. The handlers must
    // be set before exec().
    for (ui::ImageField* picture : window.pictures)
        picture->onRightClick([picture] { openAttachment(picture->path.text().trimmed()); });
    window.exec();
}

void nameLineWindowFields() {
    worklines::nameSubLineFields(subLinesWindow("cont1i"), documentFields);
    AttachmentsWindow::nameFields(documentFields.line);
}

void registerLinesInquiry() {
    ui::registerScreen<LinesInquiry>("cont1srh");
}

} // namespace contract
