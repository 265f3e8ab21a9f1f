// The rows that a printed quotation or contract lists, and the values of its head.
#pragma once

#include "platform/db/database.h"
#include "runtime/reports/runner.h"
#include "worklines/fields.h"

namespace worklines {

/// 列表格式
enum class PrintForm { Standard = 1, WithSubLines, WithAttachments, WithBoth };

/// The shape of a printed row: a line, or a sub-line in the fields of one.
struct MergedLines : db::Table {
    template <std::derived_from<db::Table> Line>
    explicit MergedLines(const Line& line) : Table("merged", {&line}), amount(line.tbamount) {}

    const db::Number& amount;         // quantity × price, rounded
    db::Text gmark{this, "gmark", 1}; // '0' on a sub-line, where attachments are printed too
    db::Text goodno{this, "goodno", 20};
    db::Text section{this, "section", 50}; // the line's type and major item, on its sub-lines too: layouts group by it
};

/// In the forms with sub-lines, these follow their line as rows with item number 0.
db::Rows printedRows(const MergedLines& shape, const Fields& fields, PrintForm form, const db::Rows& lines,
                     const db::Rows& subLines);

/// The header's values that both documents give their layouts, with the names of its codes.
report::Variables headerVariables(db::Database& database, const db::Row& header, const HeaderFields& fields);

} // namespace worklines
