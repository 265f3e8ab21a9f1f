// The question that comes before a report is written to a file.
#pragma once

#include <QString>

class QWidget;

namespace rt {

/// The choices of one export (`cusoptions`).
struct ExportOptions {
    QString cTarget;                ///< "XLS", "HTML", "PDF", "DOC", "XFF", "XML", "TXT", "TIF" or "JPG"
    QString cPagescope;             ///< "5-9"; empty for every page
    QString cOutputFile = "output"; ///< empty once the user has cancelled
};

/// Shows the dialog with a hint on the format, and gives the options as the user left them.
ExportOptions frmoptions(const ExportOptions& options, const QString& hint, QWidget* parent = nullptr);

} // namespace rt
