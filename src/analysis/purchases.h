// The purchases booked to projects: the lines by project, category and supplier; the contract's materials against
// what was bought; and one project's purchases before and within a period.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace analysis {

/// `rpdaytkcost`: every purchase line of the period whose slip lies in the ranges, by project, category, supplier and
/// date. The code bounds are stripped; a blank one leaves its side open, and a code that begins with the end bound is
/// within it.
struct CostLinesWanted {
    db::Span dates;
    db::Span projects;
    db::Span customers;
    db::Span categories;
};
rt::ReportJob costLinesByCategory(db::Database& database, const CostLinesWanted& wanted);

/// `rpgconi`: per project and goods, the contract's material quantity against the quantity bought. An end bound left
/// blank admits only blank codes; the goods codes compare by their first 10 characters. The names select the work
/// lines whose type, major or detail item contains them.
struct PurchaseStatusWanted {
    db::Span dates; ///< of the contract's work line
    db::Span projects;
    db::Span categories; ///< of the purchase slips
    db::Span goods;
    QString type;
    QString majorItem;
    QString detail;
};
rt::ReportJob contractPurchaseStatus(db::Database& database, const PurchaseStatusWanted& wanted);

/// `rptegio`: per goods of the project's contract materials, and of its purchases, what was bought before `period`
/// and within it, with an average unit price.
rt::ReportJob purchasesAroundPeriod(db::Database& database, const QString& project, const db::Span& period);

} // namespace analysis
