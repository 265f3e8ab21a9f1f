// The cells of slip lines that purchases and sales share.
#pragma once

#include "framework/form/formset.h"
#include "framework/grid/cell.h"

namespace trading {

struct GoodsEntry {
    bool byBarcode = false;  ///< a barcode is looked up before the code
    bool madeOnline = false; ///< an unknown code may become a new item through `newgoods`
};

/// 項次: a line that has no number yet takes its place as its number when the cursor enters it, so that a line added
/// at the end stays there whatever numbers the clerk has typed above it.
ui::Cell lineNumberCell(db::Buffer& lines, const db::Number& number);

/// 貨品代號: F2 opens `seekgood`. Leaving it takes a barcode's item, and refuses a code that is not in `goods` unless
/// the clerk makes the item then and there.
ui::Cell goodsCell(ui::FormSet& form, db::Buffer& lines, const db::Text& goodno, GoodsEntry entry);

} // namespace trading
