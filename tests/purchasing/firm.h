// A small trading firm for the tests of purchasing, and purchases and payments as a workstation holds them while they
// are typed.
#pragma once

#include "data/ck/cheques.h"
#include "data/eg/contract.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "purchasing/payments.h"
#include "purchasing/purchases.h"
#include "purchasing/settings.h"
#include "support/folder/folder.h"

namespace test {

using namespace st;

inline const QDate tradingDay(2024, 6, 15);

/// Suppliers S1 (closes on the 25th, pays monthly in 30 days) and S2; goods A, B, A1 and A10 with no stock, and C with
/// 10 at 90; warehouses W1 and W2; contracts P1 (20 and 10 of A, 5 of A1, 3 of A10) and P10 (8 of A). Amounts have no
/// decimals, unit prices 2 and quantities 3; purchases are numbered P00001 and payments K00001.
void foundTradingFirm(ProgramFolder& folder);

struct Purchase {
    /// A new one, or the stored one with that number.
    explicit Purchase(const QString& number = {});

    Purchase& from(const QString& supplier, const QString& warehouse = "W1");
    Purchase& line(const QString& goods, Decimal quantity, Decimal price);
    Purchase& set(const db::Column& field, const Value& value) { return header.setValue(0, field, value), *this; }
    rt::Outcome save() { return purchasing::savePurchase(header, lines); }
    rt::Outcome erase() const { return purchasing::erasePurchase(header.current()); }
    QString number() const { return header[inp.tradeno]; }

    db::Record header{rt::database(), inp_v};
    db::Buffer lines{rt::database(), ipitem_v};
};

struct Payment {
    explicit Payment(const QString& number = {});

    Payment& to(const QString& supplier, Decimal cash, Decimal discount = 0);
    Payment& settles(const QString& purchase, Decimal total, Decimal discount = 0);
    Payment& cheque(const QString& number, Decimal amount);
    Payment& set(const db::Column& field, const Value& value) { return header.setValue(0, field, value), *this; }
    rt::Outcome save() { return purchasing::savePayment(header, lines); }
    rt::Outcome erase() const { return purchasing::erasePayment(header.current()); }

    db::Record header{rt::database(), cashout_v};
    db::Buffer lines{rt::database(), cashotra_v};
};

} // namespace test
