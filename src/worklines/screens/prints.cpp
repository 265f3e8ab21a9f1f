#include "worklines/screens/prints.h"

#include "worklines/document.h"

namespace worklines {

ui::Gather openersDocument(ui::PrintWindow& ask, const Fields& fields, const QStringList& forms, Printout printout) {
    auto& form = ask.options("列表格式", forms);
    return [&, printout] {
        ask.rereadLent();
        db::Row header = ask.lentRecord(fields.header.table);
        db::Rows lines = ask.lentRows(fields.line.table);
        // Until the save, the totals on screen lag behind the lines. Paper must add up all the same.
        if (ask.lenderIsEditing()) {
            header = withTotals(header, lines, fields);
            std::erase_if(lines, [&](const db::Row& line) { return !isKept(line, fields.line); });
        }
        return printout(ask.database(), static_cast<PrintForm>(form.chosen()), header, lines,
                        ask.lentRows(fields.subLine.table));
    };
}

} // namespace worklines
