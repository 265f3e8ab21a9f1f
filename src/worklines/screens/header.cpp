/*
 * Builds the header controls and browse columns that belong to any document with an owner, a tax
 * kind and totals. The controls are bound to header fields of the form, while the browse columns
 * read each header row they are given and compute the remark and tax texts from it.
 */
#include "worklines/screens/header.h"

#include "data/st/customers.h"
#include "framework/families/query.h"
#include "worklines/amounts.h"

namespace worklines {

ui::Box& ownerBox(ui::FormSet& form, Document& document) {
    ui::Box& owner = form.fgetkey("客戶業主", document.fields.header.ctmno).picks("seekctm", st::ctm.ctmno);
    // Runs on leaving the box, when the customer code has been entered, and works on the
    // document's current header.
    owner.onLeave([&form, &document] { fillFromOwner(form.database(), document.header, document.fields.header); });
    return owner.with(ui::queryButton(owner, "outpcsfmt", "查詢客戶資料"));
}

ui::Options& taxOptions(ui::FormSet& form, const HeaderFields& fields) {
    // The wording matches that of `taxInWords` below; change both together, or the browse window
    // will name a tax kind differently from the form.
    return form.opkey("加值稅別&G", fields.taxmark, {"外加", "零稅", "內含"});
}

ui::Box& totalBox(ui::FormSet& form, const QString& caption, const db::Number& field) {
    ui::Box& box = form.shown(caption, field).decimals(rt::decimals().amount).places(14);
    box.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // totals keep together under the grid
    return box;
}

ui::Cells withRemarkAndTotals(ui::Cells cells, const HeaderFields& fields) {
    constexpr int remarkShown = 100;
    // Shows only the start of a long remark: of 250 characters, the first 100. Like the next
    // lambda, it keeps a reference to `fields`, which must outlive the cells.
    const auto remarkBegun = [&fields](const db::Row& header) { return header[fields.rem].left(remarkShown); };
    const auto taxInWords = [&fields](const db::Row& header) {
        const int option = header[fields.taxmark].toInt();
        // Any value other than `TaxAdded` and `NoTax` reads as 內含.
        return option == TaxAdded ? "外加" : option == NoTax ? "零稅" : "內含";
    };
    const int decimals = rt::decimals().amount;
    // Appended to the caller's cells, so these five end the list whatever comes before them.
    cells.insert(cells.end(), {ui::Cell("備註", ui::Format::text(remarkShown), remarkBegun).places(20),
                               {"稅別", ui::Format::text(4), taxInWords},
                               ui::Cell("稅金", fields.tax).decimals(decimals).places(7),
                               ui::Cell("總計", fields.tamount).decimals(decimals).places(9),
                               ui::Cell("小計", fields.amount).decimals(decimals).places(9)});
    return cells;
}

} // namespace worklines
