/*
 * Builds the print job of one contract: the header as its record, the lines and sub-lines merged
 * into printed rows, and the instalments appended to those rows in a shape of their own.
 */
#include "contract/printout.h"

#include "contract/contract.h"

namespace contract {
namespace {

using worklines::PrintForm;

const worklines::MergedLines merged(citem);

QString layoutOf(PrintForm form) {
    return form == PrintForm::WithBoth ? "rpcont13" : form == PrintForm::WithAttachments ? "rpcont12" : "rpcont1";
}

} // namespace

rt::ReportJob printout(db::Database& database, PrintForm form, const db::Row& header, const db::Rows& lines,
                       const db::Rows& subLines, const db::Rows& instalments) {
    report::Variables variables = worklines::headerVariables(database, header, documentFields.header);
    variables["cEngeno"] = header[cont1.engeno];
    db::Rows rows = worklines::printedRows(merged, documentFields, form, lines, subLines);
    // What the owner will be billed, and when, under what it signs for; numbered as printed.
    int printed = 0;
    for (db::Row instalment : instalments) {
        // Any one of period, item and amount is enough to keep an instalment. If the second of
        // three is blank, the others print as 1 and 2. The loop works on copies, so the caller's
        // line numbers stay.
        if (instalment[citemip.secno].isEmpty() && instalment[citemip.payno].isEmpty() &&
            instalment[citemip.payamt].isZero())
            continue;
        rows.push_back(std::move(instalment.set(citemip.line_no, ++printed)));
    }
    return {.layout = layoutOf(form),
            .rows = std::move(rows),
            .records = {header},
            .variables = std::move(variables),
            .shape = &merged,
            .otherShapes = {&citemip}};
}

} // namespace contract
