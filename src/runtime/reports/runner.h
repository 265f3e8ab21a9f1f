// The report runner, in which every print screen ends: it prints, previews, converts or exports the screen's rows.
//
//     xReport2(request, {.layout = "rpquot", .rows = lines, .records = {header}, .variables = {{"cCtmname", name}}});
//
// docs/layouts.md tells what a layout can do with them. The company's title lines, the working date, the user, the
// decimals (cQtydec, cPridec, cAmodec) and the date format reach every layout by themselves.
#pragma once

#include "platform/db/row.h"
#include "platform/report/data.h"

namespace report {
struct Document;
}

namespace rt {

using report::PageRange;

enum class Output {
    Printer = 1, ///< to the current printer, without a dialog
    Preview = 2, ///< the plain preview window
    Convert = 3, ///< the previewer `zqpreview`, which also prints and writes files
    Export = 6,  ///< the rows go to the export program, and no layout is run
};

/// What the pressed button of the report panel asks for. A screen passes it on unchanged.
struct PrintRequest {
    Output output = Output::Preview;
    PageRange pages;       ///< for the printer only
    QString exportProgram; ///< for Export only: "ex_pquot", without folder or extension
};

/// What a print screen has gathered.
struct ReportJob {
    QString layout; ///< "rpquot"; a folder and an extension may be given, and letter case does not count
    /// In the order of printing. A layout names their fields as `ctmname`, or as `quot.rem` where the shape includes
    /// several tables.
    db::Rows rows;
    /// Single rows that the layout can read besides, such as the document's header: `quot.taxmark`.
    db::Rows records;
    report::Variables variables;
    /// The shape of `rows`, worth giving where they may be empty: field names are then checked and exported all the
    /// same.
    const db::Table* shape = nullptr;
    /// Those of rows that may follow the others, where there may be none: a contract's instalments after its lines.
    std::vector<const db::Table*> otherShapes;
    /// 0, -1 and -2 ask for the page count; anything else stands, unless the settings insist on counting.
    int nTotpage = -1;
};

/// Returns when the output is done and its windows are closed, and gives `nTotpage` as it then stands. A layout that
/// cannot be run or printed is told to the user and gives 0.
int xReport2(const PrintRequest& request, const ReportJob& job);

/// A label layout goes to the printer or the preview, whole; any other output does nothing.
void printLabels(Output output, const ReportJob& job);

/// Opens a file in the desktop's spreadsheet program or word processor, and tells the user when that fails.
/// A file of another kind is not opened.
bool excelopen(const QString& file);
bool wordopen(const QString& file);

/// The job's pages, with no window. Throws Error, which names the file and the place.
report::Document layOut(const ReportJob& job);

} // namespace rt
