// Finding a staff member by identity number or by name, as the wage voucher does from a staff code cell.
#pragma once

#include "platform/db/database.h"

namespace wages {

/// At most one of them is given; none finds every staff member.
struct StaffSearch {
    QString identity;    ///< the identity number, exactly as stored
    QString chineseName; ///< a part of the name
    QString englishName; ///< a part of the English name
};

/// By an identity number, the first staff member who has it. Otherwise those whose names contain the texts, by
/// name. Both tests are case-sensitive.
db::Rows findStaff(db::Database& database, const StaffSearch& search);

} // namespace wages
