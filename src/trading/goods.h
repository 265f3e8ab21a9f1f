// Finding the goods item that a slip line names by what the clerk typed.
#pragma once

#include "platform/db/database.h"

namespace trading {

/// The code of the item that `typed` names: by its barcode first where `byBarcode`, then by its code.
std::optional<QString> goodsNamed(db::Database& database, const QString& typed, bool byBarcode);

} // namespace trading
