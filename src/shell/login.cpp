/*
 * Checks a typed code and password against the accounts and sets up the current user. The account
 * is found first, then its password is checked, then its rights rows are read. Each of these can
 * refuse with a message, and only after the last are the cost mark and the rights replaced.
 */
#include "shell/login.h"

#include "data/eg/users.h"
#include "platform/core/big5.h"
#include "platform/os/secrets.h"
#include "runtime/workstation.h"
#include "shell/settings.h"

namespace shell {
namespace {

using eg::useritem;
using eg::usermark;

// Typed and stored texts both pass through this, so trailing padding or excess length does not
// make equal codes differ.
QString significant(const QString& text, int width) {
    return big5::trimEnd(big5::left(text, width));
}

// Expects a code already cut by significant(); the first match wins.
std::optional<db::Row> accountOf(const QString& code) {
    for (const db::Row& account : rt::database().rows(db::from(usermark)))
        if (significant(account[usermark.logno], eg::loginCodeWidth) == code)
            return account;
    return std::nullopt;
}

bool isPasswordOf(const db::Row& account, const QString& password) {
    const QString digest = account[usermark.logid];
    // An account without a digest accepts only an empty password.
    return digest.isEmpty() ? password.isEmpty() : os::passwordMatches(digest, password);
}

void loadRights(const db::Rows& items) {
    // Cells that the new user has no row for must not keep the previous user's rights.
    rt::clearRights();
    for (const db::Row& item : items) {
        const QString cell = item[useritem.funno]; // "03-01"
        // "03-01" sets cell 3, 1; short rights are padded with blanks to the column's full width.
        rt::setRights(cell.left(2).toInt(), cell.mid(3, 2).toInt(),
                      item[useritem.usright].leftJustified(useritem.usright.width()));
    }
}

} // namespace

std::optional<QString> logIn(const QString& typedCode, const QString& typedPassword) {
    rt::User& user = rt::user();
    user.code = significant(typedCode.trimmed(), eg::loginCodeWidth);
    const auto account = accountOf(user.code);
    if (!account)
        return "無此使用識別碼,請重新輸入";
    if (!isPasswordOf(*account, significant(typedPassword.trimmed(), eg::passwordWidth)))
        return "密碼不符;請重新輸入";
    const db::Rows items = rt::database().rows(db::from(useritem).where(useritem.logno == (*account)[usermark.logno]));
    // Refused before loadRights(), which would clear the rights in force.
    if (items.empty())
        return "使用等級未建立,請洽系統管理員";

    if (rt::setting::extensionByUser.is('1'))
        user.extension = (*account)[usermark.telidno].trimmed();
    user.seesCosts = !(*account)[usermark.costmark].isZero();
    loadRights(items);
    return std::nullopt;
}

} // namespace shell
