/*
 * Builds the two cells that slip lines share; their handlers read and write the caller's line
 * buffer through captured references, so buffer and fields must outlive the cells.
 */
#include "trading/screens/cells.h"

#include "data/st/goods.h"
#include "framework/grid/grid.h"
#include "platform/db/line_number.h"
#include "runtime/messages.h"
#include "trading/goods.h"

namespace trading {

ui::Cell lineNumberCell(db::Buffer& lines, const db::Number& number) {
    return ui::Cell("項次", number).onEnter([&lines, &number] {
        if (lines[number].isZero())
            lines.set(number, db::numberPastTheLast(lines, number, lines.currentIndex()));
    });
}

ui::Cell goodsCell(ui::FormSet& form, db::Buffer& lines, const db::Text& goodno, GoodsEntry entry) {
    // `entry` is copied, because the check runs after this call has returned.
    return ui::Cell("貨品代號", goodno).picks("seekgood").check([&form, &lines, &goodno, entry] {
        const QString typed = lines[goodno];
        if (typed.trimmed().isEmpty())
            return true;
        if (const auto found = goodsNamed(form.database(), typed, entry.byBarcode)) {
            // Written just when the lookup gives another code, as when a barcode was typed.
            if (*found != typed)
                lines.set(goodno, *found);
            return true;
        }
        if (!entry.madeOnline) {
            rt::inform("資料不存在,請重新輸入");
            return false;
        }
        if (!rt::ask("資料不在檔內,是否新增?"))
            return false;
        const std::optional<QString> made = form.pick("newgoods", {typed});
        // A cancelled window and a blank answer both refuse the cell.
        if (!made || made->isEmpty())
            return false;
        lines.set(goodno, *made);
        return true;
    });
}

} // namespace trading
