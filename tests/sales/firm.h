// A small trading firm for the tests of sales, and sales and receipts as a workstation holds them while they are typed.
#pragma once

#include "data/ck/cheques.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/sales.h"
#include "sales/receipts.h"
#include "sales/sales.h"
#include "sales/settings.h"
#include "support/folder/folder.h"

namespace test {

using namespace st;

inline const QDate salesDay(2024, 6, 15);

/// Customers C1 (closes on the 25th, pays monthly in 30 days, dealer level 3) and C2 (pays on delivery); goods A (list
/// price 100, standard cost 60, average 70, 10 in W1 with 2 kept safe), B (list 50, level 3 price 40, none in stock),
/// the discount item Z; warehouses W1 and W2. Amounts have no decimals, unit prices 2 and quantities 3; sales are
/// numbered S00001 and receipts R00001.
void foundSalesFirm(ProgramFolder& folder);

struct Sale {
    /// A new one, or the stored one with that number.
    explicit Sale(const QString& number = {});

    Sale& to(const QString& customer, const QString& warehouse = "W1");
    Sale& line(const QString& goods, Decimal quantity, Decimal price, Decimal cost = 0);
    Sale& set(const db::Column& field, const Value& value) { return header.setValue(0, field, value), *this; }
    rt::Outcome save() { return sales::saveSale(header, lines); }
    rt::Outcome erase() const { return sales::eraseSale(header.current()); }
    QString number() const { return header[outp.tradeno]; }

    db::Record header{rt::database(), outp_v};
    db::Buffer lines{rt::database(), opitem_v};
};

struct Receipt {
    explicit Receipt(const QString& number = {});

    Receipt& from(const QString& customer, Decimal cash, Decimal discount = 0);
    Receipt& settles(const QString& sale, Decimal total, Decimal discount = 0);
    Receipt& cheque(const QString& number, Decimal amount);
    Receipt& set(const db::Column& field, const Value& value) { return header.setValue(0, field, value), *this; }
    rt::Outcome save() { return sales::saveReceipt(header, lines); }
    rt::Outcome erase() const { return sales::eraseReceipt(header.current()); }

    db::Record header{rt::database(), cashin_v};
    db::Buffer lines{rt::database(), cashtra_v};
};

} // namespace test
