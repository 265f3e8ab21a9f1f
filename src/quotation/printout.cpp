/*
 * Assembles the print job of one quotation from rows in memory: lines and sub-lines are merged
 * into printable rows, and the header supplies the record and the variables. The database is used
 * only for the variables, such as the department's name.
 */
#include "quotation/printout.h"

#include "data/ga/departments.h"
#include "quotation/quotation.h"

namespace quotation {
namespace {

const worklines::MergedLines merged(qitem);

// Sub-line rows are those with a zero sortno. Going forward lets a name travel down: after a line
// named A, two sub-lines both get A. The first row has nothing above it and is skipped.
void nameMajorItemsOnSubLines(db::Rows& rows) {
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i][qitem.sortno].isZero())
            rows[i].set(qitem.ekname, rows[i - 1][qitem.ekname]);
}

report::Variables variablesOf(db::Database& database, const db::Row& header) {
    using ga::dept;
    report::Variables variables = worklines::headerVariables(database, header, documentFields.header);
    variables.insert({
        {"cQuotno", header[quot.quotno]},
        {"cDeptname", database.lookUp(dept.deptname, dept.deptno, header[quot.deptno])},
        {"cRem2", header[quot.rem2]},
        {"cPhotofile", header[quot.photofile]},
        {"cPhotofile2", header[quot.photofile2]},
        {"cDocfile", header[quot.docfile]},
    });
    return variables;
}

// The list must follow the order of PrintForm, whose values count from 1: value 1 gives rpquot,
// value 4 rpquot3.
QString layoutOf(PrintForm form) {
    static const QStringList layouts{"rpquot", "rpquot4", "rpquot2", "rpquot3"};
    return layouts.at(static_cast<int>(form) - 1);
}

} // namespace

rt::ReportJob printout(db::Database& database, PrintForm form, const db::Row& header, const db::Rows& lines,
                       const db::Rows& subLines) {
    db::Rows rows = worklines::printedRows(merged, documentFields, form, lines, subLines);
    if (form == PrintForm::WithSubLines)
        nameMajorItemsOnSubLines(rows);
    return {.layout = layoutOf(form),
            .rows = std::move(rows),
            .records = {header},
            .variables = variablesOf(database, header)};
}

} // namespace quotation
