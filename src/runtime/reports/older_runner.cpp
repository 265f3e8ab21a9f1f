/*
 * Sends a report to the printer, the preview, a file or a PDF. xReport and bz_rpt2pdf do their
 * work inside tellingFailure, so that an Error from laying out or writing is told to the user
 * there. The pages are laid out anew for each call, except for a spreadsheet list, which goes to
 * eprint with the job itself.
 */
#include "runtime/reports/older_runner.h"

#include "platform/os/desktop.h"
#include "platform/os/files.h"
#include "platform/report/outputs.h"
#include "runtime/dialogs.h"
#include "runtime/messages.h"
#include "runtime/reports/page_range.h"
#include "runtime/reports/preview.h"
#include "runtime/reports/printer.h"
#include "runtime/reports/progress.h"
#include "runtime/reports/spreadsheet_list.h"
#include "runtime/settings.h"
#include "runtime/temporary.h"
#include "runtime/workstation.h"

namespace rt {
namespace {

constexpr Setting defaultFileType{'1', 58}; ///< a FileType; 0 or blank is the text file

// The note names the file while the pages are being laid out, and is cleared before the closing
// message repeats the name.
void writeText(const ReportJob& job) {
    const QString file = tempfile() + ".txt";
    const QString naming = tr("檔案名稱:", "Filename:") + QDir::toNativeSeparators(file);
    note(naming);
    os::writeFile(file, report::toText(layOut(job)));
    clearNotes();
    inform(naming + tr("  轉檔完成", "  Conversion to complete"));
}

void writeFile(const ReportJob& job, FileType type, ListDefinition* list) {
    // The setting's number is read as a FileType: 1 is the spreadsheet list, 2 writes nothing, 3
    // is text. A 0 gives BySetting again, which is why the next test takes that value as text too.
    if (type == FileType::BySetting)
        type = static_cast<FileType>(defaultFileType.number());
    if (type == FileType::Text || type == FileType::BySetting)
        writeText(job);
    else if (type == FileType::SpreadsheetList && list)
        eprint(*list, job);
    else if (type == FileType::SpreadsheetList)
        throw Error("本報表沒有試算表的欄位設定");
}

} // namespace

void xReport(Output output, const ReportJob& job, FileType type, ListDefinition* list) {
    tellingFailure([&] {
        if (output == Output::Printer) {
            const report::Document document = layOut(job);
            // The pages are laid out before the question, because it proposes their count as the
            // last page. Without the question the default range stands for every page.
            printPages(document, setting::askPageRange.is('1') ? getpageno(document.pageCount()) : PageRange());
        } else if (output == Output::Preview) {
            PreviewWindow(layOut(job)).exec();
        } else if (output == Output::Convert) {
            writeFile(job, type, list);
        }
    });
}

bool bz_rpt2pdf(const ReportJob& job, const PdfOptions& options) {
    QString file = resolvePath(options.file);
    // The save dialog takes precedence over confirmOverwrite, so the user is not asked twice. An
    // empty name skips the writing and gives false.
    if (options.showSaveAs)
        file = chooseSaveFile("另存 PDF 檔", "PDF (*.pdf)", file); // it asks about overwriting by itself
    else if (options.confirmOverwrite && QFileInfo::exists(file) && !ask("檔案 " + file + " 已存在,是否覆蓋?"))
        return false;
    const bool written = !file.isEmpty() && tellingFailure([&] {
        // The PDF is complete in memory before the file is touched, so a failed layout leaves an
        // existing file as it was.
        const QByteArray pdf = report::toPdf(layOut(job), {}, options.showProgress ? progressWindow() : nullptr);
        // One password that is not blank is enough to lock the file; two of spaces alone leave it
        // open.
        const bool locked = !(options.userPassword + options.ownerPassword).trimmed().isEmpty();
        os::writeFile(file, locked ? report::withPasswords(pdf, options.userPassword, options.ownerPassword) : pdf);
    });
    if (written && options.showProgressFinished)
        note(tr("檔案名稱:" + file + "  轉檔完成", "Filename:" + file + "  Conversion to complete"));
    // The file is already written here, so a failure to open it is a warning and the result stays
    // true.
    if (written && options.showPdf && !os::openDocument(file))
        warn("無法開啟檔案 " + file);
    return written;
}

} // namespace rt
