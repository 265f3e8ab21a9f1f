#include "masterdata/userfields.h"

#include "data/st/customers.h"
#include "data/st/goods.h"
#include "runtime/settings.h"

namespace masterdata {
namespace {

constexpr int nameWidth = 8;

constexpr rt::Setting firstCustomerFlag{'2', 130};
constexpr rt::Setting firstCustomerName{'2', 135, nameWidth};
constexpr rt::Setting firstGoodsFlag{'1', 253};
constexpr rt::Setting firstGoodsName{'1', 283, nameWidth};
constexpr rt::Setting fifteenthGoodsName{'2', 1, nameWidth};

/// Fields whose flags, and whose names, follow one another in the settings.
std::vector<UserField> consecutive(const std::vector<const db::Text*>& fields, rt::Setting flag, rt::Setting name) {
    std::vector<UserField> all;
    for (const db::Text* field : fields) {
        all.push_back({*field, static_cast<int>(all.size()) + 1, flag.is('1'), name.trimmed()});
        flag.position += flag.length;
        name.position += name.length;
    }
    return all;
}

} // namespace

QString UserField::caption() const {
    return name.isEmpty() ? QString("自定(C%1)").arg(number) : name;
}

std::vector<UserField> customerUserFields() {
    using st::ctm;
    return consecutive({&ctm.udcname1, &ctm.udcname2, &ctm.udcname3, &ctm.udcname4, &ctm.udcname5}, firstCustomerFlag,
                       firstCustomerName);
}

std::vector<UserField> goodsUserFields() {
    using st::goods;
    std::vector<UserField> all =
        consecutive({&goods.udcname1, &goods.udcname2, &goods.udcname3, &goods.udcname4, &goods.udcname5,
                     &goods.udcname6, &goods.udcname7, &goods.udcname8, &goods.udcname9, &goods.udcname10,
                     &goods.udcname11, &goods.udcname12, &goods.udcname13, &goods.udcname14, &goods.udcname15},
                    firstGoodsFlag, firstGoodsName);
    all.back().name = fifteenthGoodsName.trimmed();
    return all;
}

} // namespace masterdata
