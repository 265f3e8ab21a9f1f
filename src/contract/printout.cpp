#include "contract/printout.h"

#include "contract/contract.h"
#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "runtime/texts.h"

namespace contract {
namespace {

using worklines::PrintForm;

const worklines::MergedLines merged(citem);

report::Variables variablesOf(db::Database& database, const db::Row& header) {
    using eg::egsales;
    using st::ctm;
    return {
        {"cEngeno", header[cont1.engeno]},
        {"dTradedate", header[cont1.tradedate]},
        {"cEngename", header[cont1.engename]},
        {"cAddress", header[cont1.address]},
        {"cCtmno", header[cont1.ctmno]},
        {"cCtmname", database.lookUp(ctm.ctmname, ctm.ctmno, header[cont1.ctmno])},
        {"cContact", header[cont1.contact]},
        {"cTel1", header[cont1.tel1]},
        {"cFax1", header[cont1.fax1]},
        {"cSalesno", header[cont1.salesno]},
        {"cSalesname", database.lookUp(egsales.salesname, egsales.salesno, header[cont1.salesno])},
        {"cDeptno", header[cont1.deptno]},
        {"cRem", header[cont1.rem]},
        {"nAmount", header[cont1.amount]},
        {"nTax", header[cont1.tax]},
        {"nTamount", header[cont1.tamount]},
        {"cCapprice", rt::capprice(header[cont1.tamount])},
    };
}

QString layoutOf(PrintForm form) {
    return form == PrintForm::WithBoth ? "rpcont13" : form == PrintForm::WithAttachments ? "rpcont12" : "rpcont1";
}

} // namespace

rt::ReportJob printout(db::Database& database, PrintForm form, const db::Row& header, const db::Rows& lines,
                       const db::Rows& subLines) {
    return {.layout = layoutOf(form),
            .rows = worklines::printedRows(merged, documentFields, form, lines, subLines),
            .records = {header},
            .variables = variablesOf(database, header)};
}

} // namespace contract
