// The rows of the printed lists of customers, goods and suppliers. A blank criterion takes everything.
#pragma once

#include "data/st/customers.h"
#include "platform/db/criteria.h"
#include "platform/db/database.h"

namespace masterdata {

/// A customer as the lists print it.
struct CustomerLine : db::Table {
    CustomerLine() : Table("customer_line", {&st::ctm}) {}
    db::Text salesname{this, "salesname", 10}; ///< of its engineering salesperson
    db::Text idno1{this, "idno1", 10};         ///< the business number behind an apostrophe, as spreadsheets like it
};
inline const CustomerLine customerLine;

/// In the order of the options on the screen. With an address order, that address is printed as the company's.
enum class CustomerOrder { Code = 1, CompanyAddress, InvoiceAddress, DeliveryAddress, Region };

struct CustomerSelection {
    db::Span codes;
    QString address; ///< a part of the company address
    QString category;
    QString salesperson;
    QString regions; ///< separated by commas
    db::Condition userFields;

    db::Condition condition() const;
};

db::Rows customerList(db::Database& database, const CustomerSelection& selection, CustomerOrder order);
/// Without the costs for a user who may not see them, so that no layout or export can show them.
db::Rows goodsList(db::Database& database, const db::Span& codes, const QString& category, const QString& place);
db::Rows supplierList(db::Database& database, const db::Span& codes, const QString& address);

/// The names of the categories in the order of their lists.
QStringList customerCategories(db::Database& database);
QStringList goodsCategories(db::Database& database);

} // namespace masterdata
