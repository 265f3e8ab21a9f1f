// The rows of the wage prints: the piece counts of each staff member, the staff roster, and the three wage reports
// that differ only in their ranges, their order and their totalling.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace wages {

/// The staff codes that have wage lines within both ranges, in code order.
QStringList staffWithLines(db::Database& database, const db::Span& dates, const db::Span& staff);
/// One staff member's lines within the dates, by voucher number, with the staff name and the work item's name and
/// unit (blank where they are not on file), for `rpqty`.
rt::ReportJob pieceCounts(db::Database& database, const QString& staff, const db::Span& dates);

/// Every staff member of the range, in stored order, for `rpsaleslist`.
rt::ReportJob staffRoster(db::Database& database, const db::Span& staff);

struct WageReport {
    enum class Kind {
        Lines,    ///< 期間日薪薪資明細表, in one of four orders
        Totals,   ///< 期間日薪薪資統計表: a row for each staff member
        PerStaff, ///< 員工日薪薪資個表: by staff member and date
    };
    enum class Order { Date = 1, StaffDate, ProjectDate, StaffProject };

    Kind kind = Kind::Lines;
    db::Span dates;
    db::Span staff;
    std::optional<db::Span> projects;  ///< a line without a project falls within a range only from a blank start
    std::optional<db::Span> workItems; ///< a line whose work item is not on file is then left out
    Order order = Order::Date;
};
/// The captions of the orders, which the layouts also read as lcPtype.
const QStringList& wageOrders();

/// The rows and variables of a wage report. No line within the ranges gives no rows.
rt::ReportJob wageReport(db::Database& database, const WageReport& wanted);

} // namespace wages
