/*
 * Fills a folder with the staff, work items, contract and settings that the wage tests count on,
 * and builds the vouchers they save. foundFirm comes before the first Voucher. A Voucher starts as
 * a new entry or loads a stored one, and line() then adds rows to its buffer, which reach the
 * database at save().
 */
#include "firm.h"

#include "data/eg/contract.h"
#include "data/sa/employees.h"

namespace test {
namespace {

using db::Row;
using sa::sales;
using sa::worktype;

Row staff(const QString& code, const QString& name, const QString& identity, QDate left = {}) {
    return Row(sales)
        .set(sales.salesno, code)
        .set(sales.salesname, name)
        .set(sales.idno, identity)
        .set(sales.leftdate, left)
        .set(sales.tel, "02-2700" + code);
}

} // namespace

void foundFirm(ProgramFolder& folder) {
    folder.setToday(payday);
    rt::setting::dateFormat.set("2");
    rt::Setting{'1', 250, 3}.set("000");
    // Six characters from position 100: "0" has the number drawn at save, "Q" leads it, and "6   "
    // from 102 on is the default tax rate.
    rt::Setting{'5', 100, 6}.set("0Q6   ");
    folder.store({
        staff("S1", "王小明", "A123456789"),
        staff("S2", "李大同", "B223456789").set(sales.esalesname, "Lee Ta-tung"),
        staff("S3", "陳志強", "C123456789", payday),
        Row(worktype).set(worktype.qitemno, "W1").set(worktype.qitemname, "綁鋼筋").set(worktype.unit, "噸"),
        Row(worktype).set(worktype.qitemno, "W2").set(worktype.qitemname, "點工").set(worktype.unit, "工"),
        Row(eg::cont1).set(eg::cont1.engeno, "E1").set(eg::cont1.engename, "大安大樓水電"),
    });
}

Voucher::Voucher(const QString& number) {
    if (number.isEmpty()) {
        header.startNew();
        // A new voucher bears payday, the very day S3 left, unless a test sets another date.
        header.set(sa::qty.tradedate, payday);
    } else {
        header.seek(sa::qty.tradeno == number);
        lines.requery({number});
    }
}

// Leaves number, date and project unset: save() fills in the first two, and a test that needs a
// project sets it on `lines`.
Voucher& Voucher::line(const QString& staff, const QString& item, Decimal quantity, Decimal price, Decimal tax) {
    using sa::qtitem;
    lines.append(Row(qtitem)
                     .set(qtitem.salesno, staff)
                     .set(qtitem.qitemno, item)
                     .set(qtitem.tradeqty, quantity)
                     .set(qtitem.saleprice, price)
                     .set(qtitem.tax, tax));
    return *this;
}

} // namespace test
