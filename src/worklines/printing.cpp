/*
 * Builds the rows and head values that the printed layouts read. Sub-lines are first grouped by
 * the key of their line; then each line yields one row, followed in two of the four forms by a row
 * for each of its sub-lines. Both kinds of row use the line's own fields, which lets a single pass
 * at the end work out all amounts.
 */
#include "worklines/printing.h"

#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "runtime/texts.h"
#include "worklines/amounts.h"

#include <map>

namespace worklines {
namespace {

// Copies a chosen set of columns, whereas the forms without sub-lines take the whole line with
// `fill`. Pictures and notes come along only in WithBoth.
void fillFromLine(db::Row& row, const db::Row& line, const LineFields& of, PrintForm form) {
    const db::Columns shown{of.sortno,   of.etname,    of.ekname, of.edname, of.unitname,
                            of.tradeqty, of.saleprice, of.ddesc,  of.pkno};
    for (const db::Column& field : shown)
        row.setValue(field, line.value(field));
    if (form == PrintForm::WithBoth)
        for (const auto& [path, note] : of.attachments)
            row.set(path, line[path]).set(note, line[note]);
}

// Puts the goods name where a line has its detail text. Item number, type and major item are not
// set, so they stay as the blank row has them; `section` alone ties the row to its group.
void fillFromSubLine(db::Row& row, const db::Row& subLine, const LineFields& line, const SubLineFields& of) {
    row.set(line.edname, subLine[of.goodname].trimmed())
        .set(line.unitname, subLine[of.unit])
        .set(line.tradeqty, subLine[of.tradeqty])
        .set(line.saleprice, subLine[of.saleprice])
        .set(line.ddesc, subLine[of.ddesc])
        .set(line.pkno, subLine[of.pkno]);
}

} // namespace

db::Rows printedRows(const MergedLines& shape, const Fields& fields, PrintForm form, const db::Rows& lines,
                     const db::Rows& subLines) {
    const LineFields& of = fields.line;
    // Holds pointers into `subLines`, which must stay unchanged while the map is in use. Within a
    // line, the sub-lines keep the order they came in.
    std::map<int, std::vector<const db::Row*>> byLine;
    for (const db::Row& subLine : subLines)
        byLine[subLine[fields.subLine.pkno]].push_back(&subLine);

    db::Rows rows;
    for (const db::Row& line : lines) {
        // The common start of a line's row and its sub-lines' rows: a line of type A and major
        // item B gives both the section "A/B".
        const db::Row blank = db::Row(shape).set(shape.section, line[of.etname] + u'/' + line[of.ekname]);
        if (form == PrintForm::Standard || form == PrintForm::WithAttachments) {
            rows.emplace_back(blank).fill(line);
            continue;
        }
        fillFromLine(rows.emplace_back(blank), line, of, form);
        // For a line without sub-lines, `[]` adds an empty list and the loop does nothing.
        for (const db::Row* subLine : byLine[line[of.pkno]]) {
            db::Row& row = rows.emplace_back(blank).set(shape.goodno, (*subLine)[fields.subLine.goodno]);
            fillFromSubLine(row.set(shape.gmark, form == PrintForm::WithBoth ? "0" : ""), *subLine, of, fields.subLine);
        }
    }
    // Runs last, over lines and sub-lines alike, and replaces any amount that `fill` brought
    // along, so that the printed amount follows from the printed quantity and price.
    const LineAmount amountOf(of.tradeqty, of.saleprice);
    for (db::Row& row : rows)
        row.set(shape.amount, amountOf(row));
    return rows;
}

report::Variables headerVariables(db::Database& database, const db::Row& header, const HeaderFields& of) {
    using eg::egsales;
    using st::ctm;
    // The customer and the salesperson are looked up by their codes; the other values come from
    // the header row itself. `nTamount` and `cCapprice` are made from the same total and so cannot
    // disagree.
    return {
        {"dTradedate", header[of.tradedate]},
        {"cEngename", header[of.engename]},
        {"cAddress", header[of.address]},
        {"cCtmno", header[of.ctmno]},
        {"cCtmname", database.lookUp(ctm.ctmname, ctm.ctmno, header[of.ctmno])},
        {"cContact", header[of.contact]},
        {"cTel1", header[of.tel1]},
        {"cFax1", header[of.fax1]},
        {"cSalesno", header[of.salesno]},
        {"cSalesname", database.lookUp(egsales.salesname, egsales.salesno, header[of.salesno])},
        {"cDeptno", header[of.deptno]},
        {"cRem", header[of.rem]},
        {"nAmount", header[of.amount]},
        {"nTax", header[of.tax]},
        {"nTamount", header[of.tamount]},
        {"cCapprice", rt::capprice(header[of.tamount])},
    };
}

} // namespace worklines
