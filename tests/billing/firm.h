// A small firm for the tests of billing, and bills and receipts as a workstation holds them while they are typed.
#pragma once

#include "billing/bills.h"
#include "billing/receipts.h"
#include "billing/settings.h"
#include "data/ck/banks.h"
#include "data/ck/cheques.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "data/st/customers.h"
#include "support/folder/folder.h"

namespace test {

using namespace eg;

inline const QDate workingDay(2024, 6, 15);

/// Contract E1 of customer C1: work line 1 (10 × 1,000), work line 2 (4 × 2,500), instalments A1 and A2.
/// Contract E2 of customer C10: work line 1 (5 × 100). Bills are numbered D00001 and receipts R00001; amounts are
/// whole.
void foundFirm(ProgramFolder& folder);

struct Bill {
    /// A new one, or the stored one with that number.
    explicit Bill(const QString& number = {});

    Bill& of(const QString& project, Decimal amount);
    Bill& line(int workLine, Decimal quantity, Decimal amount);
    Bill& instalment(const QString& phase) { return set(debt.secno, phase).set(debt.payno, "P1"); }
    Bill& set(const db::Column& field, const Value& value) { return header.setValue(0, field, value), *this; }
    rt::Outcome save() { return billing::saveBill(header, lines); }
    rt::Outcome erase() const { return billing::eraseBill(header.current()); }

    db::Record header{rt::database(), debt_v};
    db::Buffer lines{rt::database(), debtitem_v};
};

struct Receipt {
    explicit Receipt(const QString& number = {});

    Receipt& of(const QString& project, Decimal cash, Decimal discount = 0);
    Receipt& pays(const QString& bill, Decimal money, Decimal discount = 0);
    /// Also adds its amount to the header's cheques.
    Receipt& cheque(const QString& number, Decimal amount);
    Receipt& set(const db::Column& field, const Value& value) { return header.setValue(0, field, value), *this; }
    rt::Outcome save() { return billing::saveReceipt(header, lines, cheques); }
    rt::Outcome erase() const { return billing::eraseReceipt(header.current()); }

    db::Record header{rt::database(), egcashin_v};
    db::Buffer lines{rt::database(), chitem_v};
    db::Buffer cheques{rt::database(), egcheckin_v};
};

} // namespace test
