#include "worklines/screens/header.h"

#include "data/st/customers.h"
#include "framework/families/query.h"
#include "runtime/settings.h"

namespace worklines {

ui::Box& ownerBox(ui::FormSet& form, Document& document) {
    ui::Box& owner = form.fgetkey("客戶業主", document.fields.header.ctmno).picks("seekctm", st::ctm.ctmno);
    owner.onLeave([&form, &document] { fillFromOwner(form.database(), document.header, document.fields.header); });
    return owner.with(ui::queryButton(owner, "outpcsfmt", "查詢客戶資料"));
}

ui::Options& taxOptions(ui::FormSet& form, const HeaderFields& fields) {
    return form.opkey("加值稅別", fields.taxmark, {"外加", "零稅", "內含"});
}

ui::Box& totalBox(ui::FormSet& form, const QString& caption, const db::Number& field) {
    return form.shown(caption, field).decimals(rt::decimals().amount).places(14);
}

} // namespace worklines
