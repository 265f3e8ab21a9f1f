/*
 * Runs command-line readers over PDF files and workbooks and turns their output into text, lines
 * and boxes that a test can compare. The readers go through one helper that throws when a program
 * fails, so a broken read cannot pass for an empty print. Line reading builds on the plain text,
 * and both the printing of a job and the printer class end there, which is also where pictures are
 * kept.
 */
#include "support/print/print.h"

#include "platform/os/files.h"
#include "platform/report/outputs.h"
#include "runtime/reports/printer.h"
#include "runtime/reports/runner.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace test {
namespace {

void keepPictures(const QString& pdf) {
    const QString folder = qEnvironmentVariable("QUENTREL_PRINTS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // Counts through the whole process, so two prints of one layout in the same test get different
    // picture names.
    static int serial = 0;
    // Null while no test is running, for which the name falls back to "print".
    const auto* running = testing::UnitTest::GetInstance()->current_test_info();
    // The layout's name goes into the picture's, so that a page can be found by what it prints.
    const QString name = QString("%1-%2-%3")
                             .arg(running ? running->name() : "print")
                             .arg(++serial)
                             .arg(rt::currentPrinter().docName())
                             .replace('/', '-');
    // At most the first three pages are drawn. The exit code is not looked at, so a failed picture
    // does not fail the test.
    QProcess::execute("pdftoppm", {"-png", "-r", "100", "-l", "3", pdf, QDir(folder).filePath(name)});
}

QString outputOf(const QString& program, const QStringList& arguments) {
    QProcess reader;
    reader.start(program, arguments);
    // With -1 there is no time limit. The wait also gives false when the program could not be
    // started.
    if (!reader.waitForFinished(-1) || reader.exitCode() != 0)
        throw Error(program + ' ' + arguments.join(' ') + " failed: " + reader.readAllStandardError());
    return reader.readAllStandardOutput();
}

} // namespace

QString pdfText(const QString& path, const QString& password) {
    return outputOf("pdftotext", {"-layout", "-enc", "UTF-8", "-upw", password, path, "-"});
}

std::optional<QRectF> wordBox(const QString& path, const QString& word) {
    static const QRegularExpression words(
        R"x(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)x");
    for (const QRegularExpressionMatch& found : words.globalMatch(outputOf("pdftotext", {"-bbox", path, "-"}))) {
        if (found.captured(5) != word)
            continue;
        const QPointF corner(found.captured(1).toDouble(), found.captured(2).toDouble());
        return QRectF(corner, QPointF(found.captured(3).toDouble(), found.captured(4).toDouble()));
    }
    return std::nullopt;
}

QStringList pdfLines(const QString& path) {
    QStringList lines;
    for (const QString& line : pdfText(path).split('\n'))
        lines << line.simplified();
    // Comes after simplified(), which also strips form feeds, so lines of mere blanks or page
    // breaks go too. Pages can therefore not be counted from these lines.
    lines.removeAll(QString());
    keepPictures(path);
    return lines;
}

QStringList matchesInRows(const QStringList& lines, const QString& pattern) {
    const QRegularExpression wanted(pattern);
    QStringList found;
    for (const QString& line : lines) {
        if (line.contains(u'至'))
            continue;
        for (const QRegularExpressionMatch& match : wanted.globalMatch(line))
            found << match.captured();
    }
    return found;
}

QStringList workbookRows(const QString& path) {
    static const QRegularExpression emptyEnd(R"([| ]*(?=\n))");
    // The order matters: '\r' goes first so that the empty end touches '\n', and the last '\n' is
    // cut only after the pattern has used it. "a|b||\r\n" becomes the single row "a|b".
    return outputOf("xlsx2csv", {"--delimiter", "|", path}).remove('\r').remove(emptyEnd).chopped(1).split('\n');
}

QStringList printedLines(const rt::ReportJob& job) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("print.pdf");
    os::writeFile(path, report::toPdf(rt::layOut(job)));
    return pdfLines(path);
}

PdfPrinter::PdfPrinter() {
    rt::currentPrinter().setOutputFileName(path());
}

PdfPrinter::~PdfPrinter() {
    // Runs before m_folder is destroyed, so the reset comes while the print's folder still exists.
    rt::resetPrinter();
}

bool PdfPrinter::printed() const {
    return QFileInfo::exists(path());
}

int PdfPrinter::pages() const {
    // Without a file the answer is 0; pdfText would throw there.
    return printed() ? static_cast<int>(pdfText(path()).count('\f')) : 0;
}

} // namespace test
