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
                       const db::Rows& subLines) {
    report::Variables variables = worklines::headerVariables(database, header, documentFields.header);
    variables["cEngeno"] = header[cont1.engeno];
    return {.layout = layoutOf(form),
            .rows = worklines::printedRows(merged, documentFields, form, lines, subLines),
            .records = {header},
            .variables = std::move(variables)};
}

} // namespace contract
