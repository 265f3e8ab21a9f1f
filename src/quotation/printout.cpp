#include "quotation/printout.h"

#include "data/eg/codes.h"
#include "data/ga/departments.h"
#include "data/st/customers.h"
#include "quotation/quotation.h"
#include "runtime/texts.h"
#include "worklines/amounts.h"

namespace quotation {
namespace {

/// A line, or a sub-line in the fields of one.
struct Merged : db::Table {
    Merged() : Table("merged", {&qitem}) {}
    db::Text gmark{this, "gmark", 1}; // '0' on a sub-line, where attachments are printed too
    db::Text goodno{this, "goodno", 20};
    db::Text section{this, "section", 50}; // the line's type and major item, on its sub-lines too: layouts group by it
};
const Merged merged;

db::Row rowUnder(const db::Row& line) {
    return db::Row(merged).set(merged.section, line[qitem.etname] + u'/' + line[qitem.ekname]);
}

db::Row lineRow(const db::Row& line, PrintForm form) {
    db::Row row = rowUnder(line);
    const db::Columns shown{qitem.sortno,   qitem.etname,    qitem.ekname, qitem.edname, qitem.unitname,
                            qitem.tradeqty, qitem.saleprice, qitem.ddesc,  qitem.pkno};
    for (const db::Column& field : shown)
        row.setValue(field, line.value(field));
    if (form == PrintForm::WithBoth)
        for (const auto& [path, note] : documentFields.line.attachments)
            row.set(path, line[path]).set(note, line[note]);
    return row;
}

db::Row subLineRow(const db::Row& subLine, const db::Row& line, PrintForm form) {
    db::Row row = rowUnder(line);
    row.set(merged.goodno, subLine[qitemi.goodno])
        .set(qitem.edname, subLine[qitemi.goodname].trimmed())
        .set(qitem.unitname, subLine[qitemi.unit])
        .set(qitem.tradeqty, subLine[qitemi.tradeqty])
        .set(qitem.saleprice, subLine[qitemi.saleprice])
        .set(qitem.ddesc, subLine[qitemi.ddesc])
        .set(qitem.pkno, subLine[qitemi.pkno]);
    return form == PrintForm::WithBoth ? row.set(merged.gmark, "0") : row.set(qitem.ekname, line[qitem.ekname]);
}

db::Rows mergedRows(const db::Rows& lines, const db::Rows& subLines, PrintForm form) {
    std::map<int, std::vector<const db::Row*>> byLine;
    for (const db::Row& subLine : subLines)
        byLine[subLine[qitemi.pkno]].push_back(&subLine);
    db::Rows rows;
    for (const db::Row& line : lines) {
        rows.push_back(lineRow(line, form));
        for (const db::Row* subLine : byLine[line[qitem.pkno]])
            rows.push_back(subLineRow(*subLine, line, form));
    }
    return rows;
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
    const bool withSubLines = form == PrintForm::WithSubLines || form == PrintForm::WithBoth;
    db::Rows rows = withSubLines ? mergedRows(lines, subLines, form) : lines;
    const worklines::LineAmount amountOf(qitem.tradeqty, qitem.saleprice);
    for (db::Row& row : rows)
        row.set(qitem.tbamount, amountOf(row));
    return {.layout = layoutOf(form),
            .rows = std::move(rows),
            .records = {header},
            .variables = variablesOf(database, header)};
}

} // namespace quotation
