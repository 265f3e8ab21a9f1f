// Reading what a report printed. Link `test_print`.
//
//     test::PdfPrinter printer;
//     screen.press("印表列印");
//     EXPECT_THAT(printer.lines(), Contains("合計 1,234"));
//
// With QUENTREL_PRINTS=<folder> in the environment, every print that a test reads is also left there as PNG pictures.
#pragma once

#include <QRectF>
#include <QStringList>

#include <QTemporaryDir>
#include <optional>

namespace rt {
struct ReportJob;
}

namespace test {

/// The text of a PDF file as `pdftotext -layout` reads it, with a form feed after each page.
QString pdfText(const QString& path, const QString& password = {});
/// The same line by line, without empty lines, and with one blank wherever the page has a gap.
QStringList pdfLines(const QString& path);

/// Where a word first stands on a page of a PDF file, in points from the page's corner; nothing where it is not.
std::optional<QRectF> wordBox(const QString& path, const QString& word);

/// The rows of a workbook as `xlsx2csv` reads them, with "|" between the cells and no empty ones at the end.
QStringList workbookRows(const QString& path);

/// What matches the pattern in the lines, in their order, leaving out the lines of a page head that repeat the print's
/// conditions ("K1 至 K3"), in which a code names no row of the report.
QStringList matchesInRows(const QStringList& lines, const QString& pattern);

/// Runs the job's layout into a PDF file, with no window, and gives its `pdfLines`.
QStringList printedLines(const rt::ReportJob& job);

/// While it lives, the program's current printer prints into a PDF file. Each print replaces the one before.
class PdfPrinter {
public:
    PdfPrinter();
    ~PdfPrinter();

    QString path() const { return m_folder.filePath("print.pdf"); }
    bool printed() const;
    int pages() const;
    QStringList lines() const { return pdfLines(path()); }
    QStringList matches(const QString& pattern) const { return matchesInRows(lines(), pattern); }
    /// The lines as one text, for HasSubstr.
    std::string text() const { return lines().join('\n').toStdString(); }

private:
    QTemporaryDir m_folder;
};

} // namespace test
