/*
 * Looks staff up in the sales table, where an identity number that is not blank takes precedence
 * over both names.
 */
#include "wages/staff.h"

#include "data/sa/employees.h"
#include "platform/db/criteria.h"

namespace wages {

using sa::sales;

db::Rows findStaff(db::Database& database, const StaffSearch& search) {
    // Blanks alone count as no identity number, and the search then goes by the names.
    if (!search.identity.trimmed().isEmpty()) {
        const auto first = database.first(db::from(sales).where(sales.idno == sales.idno.fitted(search.identity)));
        return first ? db::Rows{*first} : db::Rows();
    }
    return database.rows(db::from(sales)
                             .where(db::containsIfGiven(sales.salesname, search.chineseName) &&
                                    db::containsIfGiven(sales.esalesname, search.englishName))
                             .orderBy({sales.salesname}));
}

} // namespace wages
