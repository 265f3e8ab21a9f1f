/*
 * Sends a job's rows either to the export program or through a layout into a document that is
 * printed or shown. xReport2 settles the destination first, lays out inside tellingFailure, and
 * then hands the finished document to present. Labels take the same path without a note or a page
 * count. countsPages is asked both while laying out and for the returned total, so the two agree.
 */
#include "runtime/reports/runner.h"

#include "platform/os/desktop.h"
#include "runtime/messages.h"
#include "runtime/reports/export_program.h"
#include "runtime/reports/layouts.h"
#include "runtime/reports/previewer.h"
#include "runtime/reports/printer.h"
#include "runtime/reports/progress.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace rt {
namespace {

constexpr Setting pageCountMethod{'1', 112}; ///< '1' and '2' count the pages whatever the caller asks

bool countsPages(const ReportJob& job) {
    return pageCountMethod.is('1') || pageCountMethod.is('2') || (job.nTotpage <= 0 && job.nTotpage >= -2);
}

void present(report::Document document, Output output, PageRange pages) {
    if (output == Output::Printer)
        printPages(document, pages);
    else if (output == Output::Preview)
        PreviewWindow(std::move(document)).exec();
    else
        zqpreview(std::move(document));
}

/// The desktop chooses the program by the file, and would also start a shortcut or a program.
bool openWithDesktop(const QString& file, const QString& program, const QStringList& extensions) {
    // The suffix is tested before openDocument, so a file outside the list never reaches the
    // desktop.
    const QString path = resolvePath(file);
    const bool opened = extensions.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive) && os::openDocument(path);
    if (!opened)
        warn((QFileInfo::exists(path) ? QString("無法以%1開啟檔案 ").arg(program) : "找不到檔案 ") +
             QDir::toNativeSeparators(path));
    return opened;
}

} // namespace

report::Document layOut(const ReportJob& job) {
    const auto layout = report::Layout::read(readLayout(job.layout), layoutPath(job.layout));
    report::Source source = sourceOf(job);
    // The layout gets the caller's total, say 12, only when it stands; with -1 the variable is not
    // set here.
    if (!countsPages(job))
        source.variables["ntotpage"] = job.nTotpage;
    return report::layOut(layout, source, progressWindow());
}

int xReport2(const PrintRequest& request, const ReportJob& job) {
    if (request.output == Output::Export)
        tellingFailure([&] { runExportProgram(request.exportProgram, job); });
    // Export is 6, above Convert's 3, so it returns here once its program is done.
    if (request.output < Output::Printer || request.output > Output::Convert)
        return job.nTotpage;

    note(tr("報表資料整理中,請稍後!....", "Report data compilation, please wait!...."));
    report::Document document;
    if (!tellingFailure([&] { document = layOut(job); }))
        return 0;
    clearNotes();
    // The pages must be counted before the next line moves the document away.
    const int nTotpage = countsPages(job) ? document.pageCount() : job.nTotpage;
    present(std::move(document), request.output, request.pages);
    return nTotpage;
}

void printLabels(Output output, const ReportJob& job) {
    // Without rows nothing goes to the printer, while a preview is still laid out.
    if (output == Output::Preview || (output == Output::Printer && !job.rows.empty()))
        tellingFailure([&] { present(layOut(job), output, {}); });
}

bool excelopen(const QString& file) {
    return openWithDesktop(file, "試算表程式", {"csv", "xls", "xlsx", "ods", "dbf", "txt"});
}

bool wordopen(const QString& file) {
    return openWithDesktop(file, "文書處理程式", {"doc", "docx", "rtf", "odt", "txt"});
}

} // namespace rt
