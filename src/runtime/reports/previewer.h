// The previewer: the preview with buttons that write the report to files, open a stored one and start a mail.
#pragma once

#include "runtime/reports/preview.h"

namespace rt {

struct ExportOptions;

/// As it is made, this is `frmpreviewer`, which is not modal and has its toolbar at the top. Printing and exporting
/// always take the pages that are shown.
class Previewer : public PreviewWindow {
    Q_OBJECT

public:
    explicit Previewer(report::Document document = {}, QWidget* parent = nullptr);

    /// Asks for a page file or its XML form, and shows it.
    void cmdOpen();
    void cmdfile(const QString& path);
    /// Asks for the options and writes the file. `code` is "XLS", "DOC", "PDF", "HTML", "TXT", "XFF", "XML" or "JPG".
    void cmdExport(const QString& code);

private:
    void writeFile(const ExportOptions& options);
    void writePictures(const QString& name);
    void mail();
};

/// Shows the previewer modally, and returns when it is closed.
void zqpreview(report::Document document);

} // namespace rt
