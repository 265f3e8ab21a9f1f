/*
 * Declares the grid cells of a work line one by one, so that each document's grid can put together
 * those it needs. The texts get a picker, the numbers take their decimals from the settings when
 * the cell is made, and the amount is computed from two other fields.
 */
#include "worklines/screens/cells.h"

#include "framework/form/formset.h"
#include "worklines/amounts.h"

namespace worklines {

using ui::Cell;

Cell typeCell(const db::Text& etname) {
    return Cell("工程種類", etname).picks("seektype").places(9);
}

Cell majorItemCell(const db::Text& ekname) {
    return Cell("大項", ekname).picks("seekkind").places(9);
}

Cell unitCell(const db::Text& unitname) {
    return Cell("單位", unitname).picks("seekunit").places(4);
}

Cell detailCell(ui::FormSet& form, const db::Buffer& lines, const db::Text& edname, const db::Text& etname) {
    // Keeps references to the form, the buffer and the field, all of which must outlive the cell.
    // The type is read when the picker opens, so it is that of the buffer's current row.
    const auto pickDetail = [&form, &lines, &etname](const QString& typed) {
        const QString type = lines[etname];
        return type.isEmpty() ? form.pick("seekdeti", {typed}) : form.pick("seekdeti1", {typed, type});
    };
    return Cell("細目", edname).picks(ui::KeyRule{.picker = pickDetail});
}

Cell quantityCell(const QString& header, const db::Number& quantity) {
    return Cell(header, quantity).decimals(rt::decimals().quantity).places(9);
}

Cell priceCell(const QString& header, const db::Number& price) {
    return Cell(header, price).decimals(rt::decimals().price).places(10);
}

Cell amountCell(const QString& header, const db::Number& quantity, const db::Number& price) {
    // Has no field of its own: the value comes from `LineAmount`, applied to the row's quantity
    // and price.
    return Cell(header, ui::Format::number(rt::decimals().amount), LineAmount(quantity, price)).places(11);
}

} // namespace worklines
