// The windows that find goods for slip lines: the goods search with its result list, and the bulk goods picker.
#pragma once

#include "framework/form/formset.h"
#include "platform/db/buffer.h"
#include "platform/db/criteria.h"

namespace trading {

/// The labels of the four inputs of a goods search, which purchases and sales word differently.
struct GoodsSearchWords {
    QString makerCode; ///< "原廠貨號"
    QString barcode;   ///< "條碼編號"
    QString kind;      ///< "料件類別"
    QString name;      ///< "料件名稱"
};

/// `getgoods1` and its twin `getgoods`, a query window: the code of the goods item found, or blank. The input in use
/// shuts the others, and decides: a maker's code or a barcode answers the first stored item that has it, whole; a kind
/// from the code tables gives its items by code, and a part of the name (% and _ stand for any run and any one
/// character) gives them by name. One item is answered at once; several are listed by `lookgetg` for the clerk to
/// choose one. Nothing filled answers blank.
QString searchGoods(ui::FormSet& opener, const QString& name, const GoodsSearchWords& words);

/// The bulk goods picker (`ipgoodadd` and its twin `opgoodadd`) over the slip's bulk list (trading::bulkGoods): it
/// loads items by code range and name and lets the clerk tick them and type quantities. OK leaves every row in the
/// list; cancel empties it.
struct BulkPicker {
    QString name;         ///< "ipgoodadd"
    QString quantityWord; ///< "本次進貨數"
    /// Where the slip also offers the partner's earlier lines (the sales slip's "銷貨資料檔"): the word of that choice,
    /// the caption of its date span, and the rows of the bulk list for a code range and a date span, one per item, in
    /// code order.
    QString earlierWord;
    QString earlierDatesWord;
    std::function<db::Rows(db::Database&, const db::Span& codes, const db::Span& dates)> earlierLines;
};
void pickGoodsInBulk(ui::FormSet& opener, db::Buffer& list, const BulkPicker& picker);

/// `lookgetg`, the result list of the goods search.
void registerGoodsWindows();

} // namespace trading
