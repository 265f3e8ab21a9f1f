/*
 * Keeps one QPrinter for the whole program, made on first use, and prints reports on it. The
 * dialogs opened here change that printer in place, and chosenPaper remembers the paper confirmed
 * in the page set-up. Printing borrows the printer: it sets the report's paper, copies and source,
 * paints, and puts the former settings back. resetPrinter drops printer and paper together.
 */
#include "runtime/reports/printer.h"

#include "platform/os/files.h"
#include "platform/report/painter.h"
#include "runtime/messages.h"
#include "runtime/reports/layouts.h"
#include "runtime/reports/progress.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace rt {
namespace {

constexpr Setting systemPageSetUp{'1', 85}; ///< '1' runs setprinter
constexpr Setting paperIntoLayout{'1', 92}; ///< '0' keeps set92pzno from writing

struct Current {
    std::unique_ptr<QPrinter> printer;
    std::optional<QSizeF> chosenPaper; ///< upright; what the user has confirmed in the page set-up
};
Current current;

/// Without a printer Qt falls back to a PDF file, which has no name yet.
void requirePrinter(const QPrinter& printer) {
    // A PDF printer that has a file name passes, as when the user has chosen to print to a file.
    if (printer.outputFormat() != QPrinter::NativeFormat && printer.outputFileName().isEmpty())
        throw Error(tr("本機未安裝印表機,無法列印。可改用「報表轉檔」存成 PDF 檔。",
                       "No printer is installed. Use Convert to save the report as a PDF file."));
}

/// What is laid out for A4 goes onto the office's paper; a form or a label needs its own.
QSizeF paperFor(QSizeF laidOut) {
    const bool wide = laidOut.width() > laidOut.height();
    // With A5 confirmed, upright A4 goes to 148 x 210 and sideways A4 to 210 x 148; a label of 100
    // x 50 keeps its size.
    if (!current.chosenPaper || (wide ? laidOut.transposed() : laidOut) != QSizeF(210, 297))
        return laidOut;
    return wide ? current.chosenPaper->transposed() : *current.chosenPaper;
}

void print(const report::Document& document, report::PageRange range) {
    QPrinter& printer = currentPrinter();
    requirePrinter(printer);
    const auto pages = document.select(range);
    // Copies the settings before they change and puts them back on each way out, a throw too;
    // otherwise one report's paper and copies would carry over to the next.
    const auto restore = qScopeGuard(
        [&printer, layout = printer.pageLayout(), copies = printer.copyCount(), source = printer.paperSource()] {
            printer.setPageLayout(layout);
            printer.setCopyCount(copies);
            printer.setPaperSource(source);
        });
    const QSizeF paper = paperFor(document.paper);
    printer.setDocName(document.title);
    printer.setFullPage(true);
    printer.setPageLayout(report::pageLayoutOf(paper));
    if (document.copies > 0)
        printer.setCopyCount(document.copies);
    // 0 leaves the printer's own source, and a number beyond Qt's last is no valid enumerator.
    if (document.paperSource > 0 && document.paperSource <= QPrinter::LastPaperSource)
        printer.setPaperSource(static_cast<QPrinter::PaperSource>(document.paperSource));
    // The smaller ratio keeps the whole page on the paper: A4 on A5 takes the lesser of 0.705 and
    // 0.707.
    const double scale = std::min(paper.width() / document.paper.width(), paper.height() / document.paper.height());
    if (!report::paintPages(printer, pages, scale, progressWindow()) || printer.printerState() == QPrinter::Error)
        throw Error(tr("列印失敗,請檢查印表機 ", "Printing failed. Please check the printer ") + printer.printerName() +
                    printer.outputFileName());
}

} // namespace

QPrinter& currentPrinter() {
    if (!current.printer) {
        current.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qAddPostRoutine(resetPrinter); // it must not outlive the application
    }
    return *current.printer;
}

void resetPrinter() {
    // References from currentPrinter end here; the next call makes a new printer.
    current = {};
}

bool printPages(const report::Document& document, report::PageRange pages) {
    return tellingFailure([&] { print(document, pages); });
}

void setUpPrinter(QWidget* parent) {
    if (systemPageSetUp.is('1'))
        return setprinter(parent);
    // print sets the paper from the report, so a confirmed one has to be remembered apart from the
    // printer.
    if (QPageSetupDialog(&currentPrinter(), parent).exec() == QDialog::Accepted)
        current.chosenPaper = currentPrinter().pageLayout().pageSize().size(QPageSize::Millimeter);
}

void choosePrinter(QWidget* parent) {
    QPrintDialog dialog(&currentPrinter(), parent);
    // Replaces Qt's default options, so no page range is offered; print gets its range from the
    // caller.
    dialog.setOptions(QPrintDialog::PrintToFile);
    dialog.exec();
}

void set92pzno(const QString& name) {
    if (paperIntoLayout.is('0'))
        return;
    const QPrinter& printer = currentPrinter();
    const QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    const QString path = layoutPath(name);
    // The path is placed under the program folder below, and a .. in it could lead the write out
    // again.
    if (path.split('/').contains(".."))
        throw Error("報表格式檔 " + path + " 不在程式目錄內");
    QJsonObject layout = report::layoutObject(readLayout(name), path);
    layout["paper"] = QJsonArray{paper.width(), paper.height()};
    layout["paperSource"] = printer.paperSource();
    layout["copies"] = std::max(printer.copyCount(), 1);
    const QByteArray text = report::layoutText(layout);
    report::Layout::read(text, path); // a paper that the layout does not fit must not spoil it
    os::makeFolder(QFileInfo(programPath(path)).path());
    os::writeFile(programPath(path), text);
}

} // namespace rt
