// A small firm for the tests of wages: three staff members, two work items, a contract, and vouchers as a
// workstation holds them while they are typed.
#pragma once

#include "data/sa/wages.h"
#include "support/folder/folder.h"
#include "wages/vouchers.h"

namespace test {

inline const QDate payday(2024, 6, 15);

/// Staff S1 王小明 (A123456789), S2 李大同 (B223456789, Lee) and S3 陳志強, who left on 2024/06/15; work items W1
/// 綁鋼筋 (噸) and W2 點工 (工); contract E1 大安大樓水電. Amounts are whole, vouchers numbered serially from Q00001.
void foundFirm(ProgramFolder& folder);

struct Voucher {
    /// A new one, or the stored one with that number.
    explicit Voucher(const QString& number = {});

    Voucher& line(const QString& staff, const QString& item, Decimal quantity, Decimal price, Decimal tax = 0);
    Voucher& set(const db::Column& field, const Value& value) { return header.setValue(0, field, value), *this; }
    rt::Outcome save() { return wages::saveVoucher(header, lines); }

    db::Record header{rt::database(), sa::qty_v};
    db::Buffer lines{rt::database(), sa::qtitem_v};
};

} // namespace test
