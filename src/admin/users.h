// The rules of user accounts and of their rights, one row of `useritem` for each function of the menu.
#pragma once

#include "data/eg/users.h"
#include "platform/db/buffer.h"
#include "runtime/outcome.h"

#include <array>

namespace admin {

/// In the order of the rights string. The first opens the function.
std::array<const db::Logical*, 10> rightFlags();

/// The functions that rights are given for, as rows of `useritem` that allow everything. No two have the same name.
db::Rows menuitem();
/// Whether every function has its row, under its present name.
bool coversMenu(const db::Rows& rights);
/// One row for each function, with the flags and the identity of the row of `old` that has its name, so that a save
/// writes only what the rebuilding changed.
db::Rows rebuiltRights(const db::Rows& old);

/// After the first flag has changed: off takes the others with it, and on gives them all unless some are given.
void followOpenFlag(db::Row& item);
/// Gives a row its owner and the rights string that the login loads.
void completeRights(db::Row& item, const QString& userCode);

/// Stores the user and the rights as a document with lines is stored: laid onto what is stored now, so that a right
/// that another administrator has changed since the read and this one did not stays, and one that both have changed
/// refuses the save with the entry kept. Each rights row gets its owner and the string that the login loads under the
/// write lock. When it is done, the buffers hold what is stored.
[[nodiscard]] rt::Outcome saveUser(db::Record& header, db::Buffer& rights);

/// Why a new user cannot have this code; empty when they can.
QString whyCodeIsRefused(db::Database& database, const QString& code);
/// What `logid` holds for a typed password; blank for none.
QString credentialOf(const QString& password);
/// For data that comes from elsewhere: a user's password in the clear becomes its digest, and the copy in a rights row
/// is dropped. Rows of other tables stay as they are.
void hashClearPassword(db::Row& row);
/// Whether there is a user with rights rows, without whom the login admits nobody.
bool someoneCanLogIn(db::Database& database);

std::array<const db::Table*, 2> userTables();
/// The users with their rights while the login is on, and otherwise none.
db::Rows accountsInForce(db::Database& database);
/// Puts them back if the data has been replaced by some without users, which would lock everyone out.
void keepLoginPossible(db::Database& database, const db::Rows& earlierAccounts);

} // namespace admin
