// The user fields (自定欄位) of customers and goods, which a site names and switches on in its settings.
#pragma once

#include "platform/db/schema.h"

namespace masterdata {

struct UserField {
    const db::Text& field;
    int number; ///< from 1
    bool shown;
    QString name; ///< blank until the site gives one

    /// Its name, or else "自定(C1)".
    QString caption() const;
};

std::vector<UserField> customerUserFields();
std::vector<UserField> allGoodsUserFields();
/// The first fifteen, by which goods are searched and listed.
std::vector<UserField> goodsUserFields();

} // namespace masterdata
