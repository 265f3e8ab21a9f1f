// The rows of the purchase prints: the slip itself, the purchase lines of a period, the movements of one item and the
// supplier's statement.
#pragma once

#include "data/st/purchases.h"
#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace purchasing {

/// A line of a printed slip or statement, with its weighed quantity split into catties and taels.
struct WeighedLine : db::Table {
    WeighedLine() : Table("inpprint", {&st::ipitem}) {}
    db::Number Integer{this, "Integer", 14, 4};
    db::Number Decimal{this, "Decimal", 14, 4};
};
extern const WeighedLine weighedLine;

/// The layout of the slip by the settings: A4, A5, the 300 form, or the weighed goods one whatever the others say.
QString purchaseSlipLayout();
/// The slip as it is shown, its lines padded to whole pages of `pageLines` (10 when 0).
rt::ReportJob purchaseSlipPrint(db::Database& database, const db::Row& header, const db::Rows& lines, int pageLines);

struct LineCriteria {
    db::Span dates, suppliers;
    std::optional<db::Span> goods; ///< by item, where given
    QString project, slipClass;
};
/// `rpdayia`: by date and slip, each slip's tax on its last line only, with the names of supplier and goods.
rt::ReportJob purchaseLinesByDate(db::Database& database, const LineCriteria& criteria);
/// `rpdayig`: by item, date and supplier, every line with its slip's whole tax.
rt::ReportJob purchaseLinesByGoods(db::Database& database, const LineCriteria& criteria);

/// `rpgio`: the item's purchases and sales of the period, signed, after a row of what earlier slips left (上期庫存);
/// only the warehouse's, without that row, where one is given.
rt::ReportJob goodsMovements(db::Database& database, const QString& goodno, const db::Span& dates,
                             const QString& warehouse);

/// `rpsupde` of one supplier for a statement month: what earlier months left unpaid as one row (上期未付), then the
/// lines of the month's slips that are not settled. No rows when there is neither.
rt::ReportJob supplierStatement(db::Database& database, const db::Row& supplier, const QString& month,
                                const db::Span& suppliers);

} // namespace purchasing
