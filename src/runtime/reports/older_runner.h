// The runner of the older output panel, and a report straight to a PDF file.
#pragma once

#include "runtime/reports/runner.h"

namespace rt {

struct ListDefinition;

/// What the older panel's file button makes.
enum class FileType { BySetting, SpreadsheetList, Nothing, Text };

/// Output::Convert writes a file of that type: the layout as text, or the rows through `eprint` with `list`.
void xReport(Output output, const ReportJob& job, FileType type = FileType::BySetting, ListDefinition* list = nullptr);

struct PdfOptions {
    QString file;
    QString userPassword;
    QString ownerPassword;
    bool confirmOverwrite = false;
    bool showSaveAs = false;
    bool showPdf = false;
    bool showProgress = false;
    bool showProgressFinished = false;
};

/// Tells whether the file was written. A failure is told to the user.
bool bz_rpt2pdf(const ReportJob& job, const PdfOptions& options);

} // namespace rt
