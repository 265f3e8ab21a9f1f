// What the owners still owe, bill by bill or summed. Both go by the figures that stand on the bills now.
#pragma once

#include "billing/reports/selection.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace billing {

struct ReceivablesWanted {
    enum class Paid { Yes = 1, No, Either };
    enum class Order { Date = 1, Department, Customer };

    Selection selection;
    QString salesperson; ///< of the bill's contract; blank for all
    QString phase;       ///< blank for all
    Paid paid = Paid::Either;
    Order order = Order::Date;
    bool withTax = false;
};
rt::ReportJob receivables(db::Database& database, const ReceivablesWanted& wanted);

enum class SummedBy { Project = 1, Customer };
/// For each project or customer with anything outstanding: the bills before, within and after the period.
rt::ReportJob receivableStatistics(db::Database& database, const db::Span& period, const db::Span& projects,
                                   SummedBy by);

} // namespace billing
