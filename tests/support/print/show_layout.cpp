// Draws layout files as PNG pictures, with names in place of values:  show_layout <folder> <layout.json>...
#include "platform/os/files.h"
#include "platform/report/painter.h"
#include "runtime/reports/layouts.h"
#include "runtime/settings.h"

#include <iostream>

namespace {

void draw(const QString& file, const QDir& folder) {
    // Only the file's content and name go in, no report data; each page of the result becomes one
    // picture.
    const report::Document document = rt::samplePages(os::readFile(file), file);
    for (int number = 0; const report::Page& page : document.pages) {
        // Numbers start at 1: the second page of "layouts/bill.json" becomes "bill-2.png".
        const QString path = folder.filePath(QString("%1-%2.png").arg(QFileInfo(file).baseName()).arg(++number));
        if (!report::pageImage(page, document.paper, 110).save(path))
            throw Error("Cannot write " + path);
        std::cout << qPrintable(path) << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    // Has to stand before the application is made, because Qt chooses its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // The program's own name counts, so 3 means a folder and at least one layout.
    if (arguments.size() < 3 || !QDir().mkpath(arguments[1])) {
        std::cerr << "usage: show_layout <folder> <layout.json>...\n";
        return 2;
    }
    rt::saved() = {.title = "大安水電工程有限公司",
                   .address = "台北市大安區和平東路二段100號",
                   .telephone = "02-2700-1234",
                   .fax = "02-2700-5678"};
    int status = 0;
    for (const QString& file : arguments.mid(2)) {
        try {
            // A layout that throws Error costs only its own pictures: the later ones are still
            // drawn, and the exit code becomes 1.
            draw(file, arguments[1]);
        } catch (const Error& error) {
            std::cerr << error.what() << '\n';
            status = 1;
        }
    }
    return status;
}
