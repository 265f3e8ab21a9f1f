#include "quotation/printout.h"

#include "data/eg/codes.h"
#include "data/ga/departments.h"
#include "data/st/customers.h"
#include "quotation/quotation.h"
#include "runtime/texts.h"

namespace quotation {
namespace {

const worklines::MergedLines merged(qitem);

void nameMajorItemsOnSubLines(db::Rows& rows) {
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i][qitem.sortno].isZero())
            rows[i].set(qitem.ekname, rows[i - 1][qitem.ekname]);
}

report::Variables variablesOf(db::Database& database, const db::Row& header) {
    using eg::egsales;
    using ga::dept;
    using st::ctm;
    return {
        {"cQuotno", header[quot.quotno]},
        {"dTradedate", header[quot.tradedate]},
        {"nAmount", header[quot.amount]},
        {"nTax", header[quot.tax]},
        {"nTamount", header[quot.tamount]},
        {"cCapprice", rt::capprice(header[quot.tamount])},
        {"cCtmno", header[quot.ctmno]},
        {"cCtmname", database.lookUp(ctm.ctmname, ctm.ctmno, header[quot.ctmno])},
        {"cSalesno", header[quot.salesno]},
        {"cSalesname", database.lookUp(egsales.salesname, egsales.salesno, header[quot.salesno])},
        {"cDeptno", header[quot.deptno]},
        {"cDeptname", database.lookUp(dept.deptname, dept.deptno, header[quot.deptno])},
        {"cContact", header[quot.contact]},
        {"cTel1", header[quot.tel1]},
        {"cFax1", header[quot.fax1]},
        {"cEngename", header[quot.engename]},
        {"cAddress", header[quot.address]},
        {"cRem", header[quot.rem]},
        {"cRem2", header[quot.rem2]},
        {"cPhotofile", header[quot.photofile]},
        {"cPhotofile2", header[quot.photofile2]},
        {"cDocfile", header[quot.docfile]},
    };
}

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
