/*
 * Builds the lists of user fields by joining numbered table columns with a flag and a name from
 * the settings. One helper appends a run of fields, and a list whose names lie in two places is
 * made by calling it twice.
 */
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
// Goods names 1 to 14 fill positions 283 to 394 of group '1'; from the fifteenth on they continue
// in group '2'.
constexpr rt::Setting fifteenthGoodsName{'2', 1, nameWidth};

/// Adds the further fields up to number `last`, whose names follow one another in the settings from `name` on.
void append(std::vector<UserField>& all, const db::Table& table, int last, rt::Setting firstFlag, rt::Setting name) {
    // Numbering resumes after the fields already present, so the second goods call starts at 15.
    // Its flag is still counted from field 1: 253 + 15 - 1 = 267.
    for (int number = static_cast<int>(all.size()) + 1; number <= last; ++number) {
        const auto& field = static_cast<const db::Text&>(*table.findColumn(QString("udcname%1").arg(number)));
        const rt::Setting flag{firstFlag.group, firstFlag.position + number - 1};
        all.push_back({field, number, flag.is('1'), name.trimmed()});
        name.position += name.length;
    }
}

} // namespace

QString UserField::caption() const {
    return name.isEmpty() ? QString("自定(C%1)").arg(number) : name;
}

std::vector<UserField> customerUserFields() {
    std::vector<UserField> all;
    append(all, st::ctm, 5, firstCustomerFlag, firstCustomerName);
    return all;
}

std::vector<UserField> allGoodsUserFields() {
    std::vector<UserField> all;
    append(all, st::goods, 14, firstGoodsFlag, firstGoodsName);
    append(all, st::goods, 30, firstGoodsFlag, fifteenthGoodsName);
    return all;
}

std::vector<UserField> goodsUserFields() {
    const std::vector<UserField> all = allGoodsUserFields();
    // Relies on the full list holding at least fifteen fields.
    return {all.begin(), all.begin() + 15};
}

} // namespace masterdata
