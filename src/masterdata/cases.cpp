/*
 * Collects report rows for customer cases by reading the case or history rows first and then
 * adding fields from the project, customer or contract one row at a time.
 */
#include "masterdata/cases.h"

#include "data/eg/contract.h"
#include "data/eg/project.h"
#include "data/st/customers.h"

namespace masterdata {

using eg::cont1;
using eg::ctmcase;
using eg::ctmhist;
using eg::enge;
using st::ctm;

void prepareCases(db::Database& database) {
    database.ensureTable(ctmcase);
    database.ensureTable(ctmhist);
}

db::Rows caseSheets(db::Database& database, const QString& bookno) {
    db::Rows sheets;
    for (const db::Row& found : database.rows(db::from(ctmcase).where(ctmcase.bookno == bookno))) {
        // A project or customer that is not found is replaced by a blank row, so the case still
        // gets its sheet.
        const db::Row project = database.find(enge.engeno, found[ctmcase.engeno]).value_or(db::Row(enge));
        const db::Row customer = database.find(ctm.ctmno, found[ctmcase.ctmno]).value_or(db::Row(ctm));
        sheets.emplace_back(caseSheet)
            .copyByName(project)
            .copyByName(customer) // after the project, whose telephone and fax have the same names
            .fill(found)
            .set(caseSheet.engetel, project[enge.tel1])
            .set(caseSheet.engefax, project[enge.fax1]);
    }
    return sheets;
}

// The period and the codes must all match; a code left blank does not narrow the selection.
db::Rows caseProgress(db::Database& database, const ProgressSelection& selection) {
    const db::Condition selected =
        db::within(ctmhist.recdate, selection.period) && db::equalIfGiven(ctmhist.bookno, selection.bookno) &&
        db::equalIfGiven(ctmhist.engeno, selection.engeno) && db::equalIfGiven(ctmhist.ctmno, selection.ctmno);
    db::Rows lines;
    for (const db::Row& step : database.rows(db::from(ctmhist).where(selected).orderBy({ctmhist.bookno}))) {
        lines.emplace_back(progressLine)
            .fill(step)
            .set(progressLine.engename, database.lookUp(cont1.engename, cont1.engeno, step[ctmhist.engeno]));
    }
    return lines;
}

} // namespace masterdata
