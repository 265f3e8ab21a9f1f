/*
 * Adds opening, exporting and mailing to the preview. An export goes from cmdExport, which asks
 * for the options, to writeFile, which converts the range in memory and writes one file, or for
 * JPG to writePictures, which writes a file for each page. Opening replaces the document in the
 * view, and exports read it from there, so they take what is shown at that moment. Both do their
 * file work inside tellingFailure, so an Error ends in a message and the window stays.
 */
#include "runtime/reports/previewer.h"

#include "platform/os/files.h"
#include "platform/report/outputs.h"
#include "runtime/dialogs.h"
#include "runtime/mail.h"
#include "runtime/messages.h"
#include "runtime/reports/export_options.h"
#include "runtime/reports/page_range.h"
#include "runtime/reports/page_view.h"
#include "runtime/reports/progress.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QToolBar>

namespace rt {
namespace {

using report::Document;
using report::PageRange;

struct ExportButton {
    const char* name;
    const char* code;
    const char* icon;
    const char* caption;
    const char* tip;
};
// Each code must be JPG or one that converted knows. The letters after & become Alt keys and have
// to differ, as Qt triggers neither of two actions that share a shortcut.
constexpr ExportButton exportButtons[] = {
    {"Command5", "XLS", "x-office-spreadsheet", "&Excel", "轉EXCEL"},
    {"Command2", "DOC", "x-office-document", "&Word", "轉WORD"},
    {"Command3", "PDF", "application-pdf", "&PDF", "轉英文PDF"},
    {"Command4", "HTML", "text-html", "&HTML", "轉HTML"},
    {"Command6", "JPG", "image-jpeg", "&JPG", "轉JPG"},
    {"txtbtn", "TXT", "text-plain", "&TXT", "轉文字檔TXT"},
    {"Xffbtn", "XFF", "document-save", "&XFF", "轉XFF行動報表檔"},
};

QString hintFor(const QString& code) {
    if (code == "TXT")
        return tr("轉文字檔之表頭為欄位排列順序說明,與內容資料非對位,資料內容為對齊",
                  "Turn text file header description field order, and content information of non-aligned bit, data "
                  "content");
    if (code == "PDF")
        return tr("PDF檔內含字型,中英文皆可搜尋及複製", "The PDF file holds its fonts; its text can be searched");
    if (code == "JPG")
        return tr("不論頁次範圍,每頁轉成一張JPG圖檔,檔名後加上頁次", "Every page becomes one numbered JPG picture");
    if (code == "XFF" || code == "XML")
        return tr("報表檔可在本預覽器再次開啟及列印", "The file can be opened and printed again in this previewer");
    const QString program = code == "XLS" ? "Excel" : code == "DOC" ? "WORD" : code;
    return program + tr("轉檔會因資料或系統電腦環境不同如記憶體大小或報表排版方式,產生一些不正確性,"
                        "可以減少頁數或資料量減少發生,或以資料匯出方式進行",
                        " Conversion information or system computer environment, such as the size of the memory or "
                        "statements typesetting, some inaccuracies, you can reduce the number of pages or the amount "
                        "of data to reduce the occurrence or export data");
}

QByteArray converted(const Document& document, const QString& code, PageRange range) {
    // Built once, on first use. PDF stands apart because its converter also takes a progress
    // function; JPG is not here since it makes a file for each page.
    static const std::map<QString, QByteArray (*)(const Document&, PageRange)> formats{
        {"XLS", report::toWorkbook}, {"DOC", report::toRtf},      {"HTML", report::toHtml},
        {"TXT", report::toText},     {"XFF", report::toPageFile}, {"XML", report::toXml}};
    if (code == "PDF")
        return report::toPdf(document, range, progressWindow());
    // Looked up first, because at would throw std::out_of_range, which tellingFailure does not
    // catch.
    if (!formats.contains(code))
        throw Error("無法轉成 " + code + " 格式");
    return formats.at(code)(document, range);
}

/// A bare name lies in the program folder, and never where the search path finds a file of that name.
QString outputPath(const QString& name) {
    const bool bare = !name.contains('/') && !name.contains('\\');
    return bare ? programPath(name) : resolvePath(name);
}

/// A workbook opens without a warning only under its true extension.
QString workbookName(const QString& name) {
    if (name.endsWith(".xlsx", Qt::CaseInsensitive))
        return name;
    // a.xls becomes a.xlsx, and a.b becomes a.b.xlsx.
    return (name.endsWith(".xls", Qt::CaseInsensitive) ? name.chopped(4) : name) + ".xlsx";
}

} // namespace

Previewer::Previewer(Document document, QWidget* parent) : PreviewWindow(std::move(document), parent) {
    setObjectName("frmpreviewer");
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    toolBar().setObjectName("tbrpreviewer");
    toolBar().setWindowTitle("Report Tool v1.0");
    toolBar().addSeparator();
    addButton("Command1", "document-open", rt::tr("開啟", "Open"), [this] {
        cmdOpen();
    })->setShortcut(QKeySequence::Open);
    // The lambdas keep a reference to the table entry, which outlives them since the table is
    // static.
    for (const ExportButton& button : exportButtons)
        addButton(button.name, button.icon, button.caption, [this, &button] {
            cmdExport(button.code);
        })->setToolTip(button.tip);
    toolBar().addSeparator();
    addButton("zqmailbtn", "mail-message-new", rt::tr("郵件", "Mail"), [this] {
        mail();
    })->setToolTip("E-MAIL電子郵件");
}

void Previewer::cmdOpen() {
    const QString path = chooseFile("Select a report to open", "XFF File (*.xff *.XFF);;XML File (*.xml *.XML)");
    if (!path.isEmpty())
        cmdfile(path);
}

void Previewer::cmdfile(const QString& path) {
    tellingFailure([&] {
        // If reading fails, setDocument is not reached and the report shown before stays.
        view().setDocument(report::openStored(resolvePath(path)));
        setStatus(QDir::toNativeSeparators(path));
    });
}

void Previewer::cmdExport(const QString& code) {
    const ExportOptions options = frmoptions({.cTarget = code}, hintFor(code), this);
    // An empty file name ends the export with nothing written. Pictures get the name alone, as
    // they take no page range.
    if (!options.cOutputFile.isEmpty())
        tellingFailure([&] { code == "JPG" ? writePictures(options.cOutputFile) : writeFile(options); });
}

void Previewer::writeFile(const ExportOptions& options) {
    PageRange range;
    if (!options.cPagescope.isEmpty()) {
        if (options.cTarget != "HTML")
            msgbox('D' + options.cPagescope);
        range = readPageScope(options.cPagescope);
    }
    const QString path = outputPath(options.cTarget == "XLS" ? workbookName(options.cOutputFile) : options.cOutputFile);
    // The conversion is finished before os::writeFile is called, so an Error in it leaves an
    // existing file untouched.
    os::writeFile(path, converted(document(), options.cTarget, range));
    setStatus(rt::tr("已存成 ", "Saved as ") + QDir::toNativeSeparators(path));
}

void Previewer::writePictures(const QString& name) {
    constexpr int quality = 80;
    // SALES.JPG with three pages gives SALES1.JPG, SALES2.JPG and SALES3.JPG.
    const QString base = QString(name).remove(".JPG");
    const int pages = document().pageCount();
    {
        // Lives in this inner block so that its window is gone before the closing message. If a
        // page fails, the pictures before it remain.
        const report::Progress progress = progressWindow();
        for (int page = 1; page <= pages; ++page) {
            os::writeFile(outputPath(base + QString::number(page) + ".JPG"), report::toJpeg(document(), page, quality));
            progress(page, pages);
        }
    }
    inform(QString("轉檔完成,共轉%1張,主檔名為:").arg(pages, 5) + base + "1.JPG....");
}

void Previewer::mail() {
    // An Error from the mail call ends in this one message; its own text is dropped.
    try {
        zqmail();
    } catch (const Error&) {
        warn(rt::tr("電子郵件服務程式未安裝完整,請洽硬體資訊人員",
                    "The e-mail service is not install the full Please contact hardware information staff"));
    }
}

void zqpreview(Document document) {
    Previewer previewer(std::move(document));
    const QString caption = tr("報表預覽器 V1.0", "Report Preview V1.0");
    previewer.setObjectName("zqpreview");
    previewer.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    previewer.setWindowTitle(caption);
    // toolBar() is protected and out of reach here, so the toolbar is looked up as a child of the
    // window.
    previewer.findChild<QToolBar*>()->setWindowTitle(caption);
    previewer.exec();
}

} // namespace rt
