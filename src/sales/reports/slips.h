// The prints of sales: one sale as its slip, and the lines of the sales of a period by customer.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace sales {

struct SlipPrint {
    bool withoutPrices = false;       ///< 不印單價: prices, amount, tax and the amount in words go blank or 0
    std::optional<QString> ownLayout; ///< 自訂格式: a bare layout name, "udf_outp" at first
    int perPage = 0;                  ///< lines per page of the padded layouts; 0 means 10
};

/// The slip as the screen holds it, in the layout that the settings name or the one given. Costs are withheld from a
/// user who may not see them.
rt::ReportJob slipPrint(db::Database& database, const db::Row& header, const db::Rows& lines, const SlipPrint& print);
/// The layout of a slip print; nothing for a setting that names none, or an own name that is not a bare name.
std::optional<QString> slipLayoutName(const SlipPrint& print);

/// 10048 in front of an address: its five digits, and the address without them.
struct PostalSplit {
    QStringList digits; ///< five, or none
    QString rest;
};
PostalSplit splitPostalCode(const QString& address);

/// The sales lines of the period for the customers, of sales whose total lies in the amount span (0 leaves an end
/// open), by date or by customer, each sale's tax on its last line.
rt::ReportJob customerSalesDetail(db::Database& database, const db::Span& dates, const db::Span& customers,
                                  Decimal lowest, Decimal highest, bool byCustomer);

} // namespace sales
