/*
 * Keeps the rights of the users in step with the menu and guards what makes a login possible.
 * menuitem() turns the menu into one row for each function; coversMenu() compares a user's rows
 * with these, and rebuiltRights() carries old flags over to them. saveUser() lets a posting check
 * the rows, drop doubles that two workstations added, and derive the rights string from the flags.
 * The remaining functions refuse codes that the login would confuse, turn passwords into digests,
 * and put earlier accounts back when nobody could log in any more.
 */
#include "admin/users.h"

#include "platform/core/big5.h"
#include "platform/os/secrets.h"
#include "runtime/menu.h"
#include "runtime/posting.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace admin {
namespace {

using eg::useritem;
using eg::usermark;

// The function number is made from the menu position: column 3, row 12 gives "03-12". All flags
// start as on.
db::Row itemOf(const rt::MenuEntry& entry, const QString& name, const QString& menu) {
    db::Row item(useritem);
    item.set(useritem.funno, QString::asprintf("%02d-%02d", entry.column, entry.row))
        .set(useritem.funname, name)
        .set(useritem.rem, menu)
        .set(useritem.menucol, entry.column)
        .set(useritem.menurow, entry.row);
    for (const db::Logical* flag : rightFlags())
        item.set(*flag, true);
    return item;
}

const db::Row* firstWith(const db::Rows& rows, const db::Text& field, const QString& value) {
    const auto found = std::ranges::find_if(rows, [&](const db::Row& row) { return row[field] == value; });
    return found == rows.end() ? nullptr : &*found;
}

void addItems(db::Rows& items, const std::vector<rt::MenuEntry>& entries, const QString& menu) {
    for (const rt::MenuEntry& entry : entries) {
        // Rights follow a function by its name, so a caption that comes again is told apart by its menu.
        const bool repeated = firstWith(items, useritem.funname, entry.caption);
        // An entry in row 0 gets no row of its own, but its sub-menu is still walked.
        if (entry.row != 0)
            items.push_back(itemOf(entry, repeated ? entry.caption + u'(' + menu + u')' : entry.caption, menu));
        // The caption of this entry becomes the menu name of the entries below it.
        addItems(items, entry.subMenu, entry.caption);
    }
}

/// A row that this save adds for a function whose row another save has added since the read, as two administrators
/// who both rebuild the rights for a changed menu each add one: that row, or null.
const db::Row* addedMeanwhile(const db::Rows& rights, const db::Row& item) {
    // An id of 0 marks a row that is not stored yet; a stored row cannot be a double of this kind.
    if (item.id() != 0)
        return nullptr;
    const auto found = std::ranges::find_if(
        rights, [&](const db::Row& other) { return other.id() != 0 && other[useritem.funno] == item[useritem.funno]; });
    return found == rights.end() ? nullptr : &*found;
}

bool sameFlags(const db::Row& a, const db::Row& b) {
    return std::ranges::all_of(rightFlags(), [&](const db::Logical* flag) { return a[*flag] == b[*flag]; });
}

QString asTheLoginReads(const QString& code) {
    // Trimmed after the cut, so that blanks which the cut brings to the end go as well.
    return big5::trimEnd(big5::left(code, eg::loginCodeWidth));
}

} // namespace

// The order is part of the stored data: completeRights() writes one character for each flag in
// this order. ok0 must stay first, because followOpenFlag() takes the first flag as the one that
// opens the function.
std::array<const db::Logical*, 10> rightFlags() {
    return {&useritem.ok0, &useritem.ok1, &useritem.ok2, &useritem.ok3, &useritem.ok4,
            &useritem.ok5, &useritem.ok6, &useritem.ok7, &useritem.ok8, &useritem.ok9};
}

db::Rows menuitem() {
    db::Rows items;
    // The rows of all pads go into one list, so a caption is also told apart from its double under
    // another pad.
    for (const rt::MenuPad& pad : rt::menuPads())
        addItems(items, pad.entries, pad.caption);
    return items;
}

// Looks from the menu to the rights only: a missing function or a changed name counts, a leftover
// row for a function that has gone from the menu does not.
bool coversMenu(const db::Rows& rights) {
    return std::ranges::all_of(menuitem(), [&](const db::Row& item) {
        const db::Row* own = firstWith(rights, useritem.funno, item[useritem.funno]);
        return own && (*own)[useritem.funname] == item[useritem.funname];
    });
}

db::Rows rebuiltRights(const db::Rows& old) {
    db::Rows items = menuitem();
    // Matched by name, not by number, so a function that moves from 03-05 to 03-06 keeps its
    // flags. It also keeps its row id, which ties it to the stored row. Old rows without a match
    // are dropped, and functions without an old row keep all flags on.
    for (db::Row& item : items)
        if (const db::Row* kept = firstWith(old, useritem.funname, item[useritem.funname])) {
            for (const db::Logical* flag : rightFlags())
                item.set(*flag, (*kept)[*flag]);
            item.setId(kept->id());
        }
    return items;
}

// Closing a function turns all its flags off. Opening one turns all of them on, unless another
// flag is on already; then the row is left as it is, so that a finer choice is not overwritten.
void followOpenFlag(db::Row& item) {
    const auto flags = rightFlags();
    const bool opens = item[useritem.ok0];
    if (opens && std::any_of(flags.begin() + 1, flags.end(), [&](const db::Logical* flag) { return item[*flag]; }))
        return;
    for (const db::Logical* flag : flags)
        item.set(*flag, opens);
}

// Derives the fields that nobody types: with only ok0 and ok2 on, the string is "1010000000". The
// password field of the line is emptied, so that no copy is kept beside the user's own.
void completeRights(db::Row& item, const QString& userCode) {
    QString rights;
    for (const db::Logical* flag : rightFlags())
        rights += item[*flag] ? u'1' : u'0';
    item.set(useritem.usright, rights).set(useritem.logno, userCode).set(useritem.logid, {});
}

rt::Outcome saveUser(db::Record& header, db::Buffer& rights) {
    const rt::Posting posting{
        .number = usermark.logno,
        .lineLinks = {useritem.logno},
        .checkSave =
            [](const rt::Document& typed, const rt::Document* stored) {
                // Without a stored record the user is new, and only then is the code checked
                // against the others.
                if (!stored) {
                    const QString refusal = whyCodeIsRefused(rt::database(), typed.header[usermark.logno]);
                    return refusal.isEmpty() ? refusal : u'W' + refusal;
                }
                const db::Rows& rights = typed.linesIn(useritem);
                // Two added rows for one function are harmless when their flags agree, and
                // .complete then drops this one. When they differ the save is refused, since
                // dropping either would lose somebody's choice unnoticed.
                for (const db::Row& item : rights)
                    if (const db::Row* twin = addedMeanwhile(rights, item); twin && !sameFlags(*twin, item))
                        return "W功能 " + item[useritem.funno] + " 的權限已由其他工作站存入,請還原後重新修改";
                return QString();
            },
        // One row for each function, and the string follows the flags as they are stored once both administrators'
        // changes are laid together.
        .complete =
            [](rt::Document& typed, const rt::Document*) {
                db::Rows& rights = typed.linesIn(useritem);
                // A copy, because erase_if moves rows about while its test still has to search the
                // full list.
                const db::Rows laid = rights;
                std::erase_if(rights, [&](const db::Row& item) { return addedMeanwhile(laid, item) != nullptr; });
                // Runs after the doubles are gone, and over the stored rows too, so that each
                // string matches its flags.
                for (db::Row& item : rights)
                    completeRights(item, typed.header[usermark.logno]);
            },
        .numberTaken = "W此編號已存在檔內",
        .saveFailed = [](const std::vector<bool>& written) { return rt::Outcome::failedWrites(written).message; },
    };
    return posting.save(header, {&rights});
}

QString whyCodeIsRefused(db::Database& database, const QString& code) {
    if (code.isEmpty())
        return "使用識別碼不可空白";
    // An identical code is passed over, so a user is not in conflict with their own record; the
    // posting has its own message for a number that is taken. What is refused is a different code
    // that shortens to the same text.
    for (const db::Row& other : database.rows(db::from(usermark)))
        if (other[usermark.logno] != code && asTheLoginReads(other[usermark.logno]) == asTheLoginReads(code))
            return QString("使用識別碼的前%1碼與 %2 相同,登入時無法區分")
                .arg(eg::loginCodeWidth)
                .arg(other[usermark.logno]);
    return {};
}

QString credentialOf(const QString& password) {
    // One that is carried in may be longer than the login reads.
    const QString read = big5::trimEnd(big5::left(password.trimmed(), eg::passwordWidth));
    // A blank password stays an empty string instead of becoming the digest of nothing, because an
    // empty field is how the screen recognises a user without a password.
    return read.isEmpty() ? QString() : os::passwordDigest(read);
}

// Tells the tables apart by address. A value that is already a digest is kept, so running this
// twice over a row does not hash it again.
void hashClearPassword(db::Row& row) {
    if (&row.table() == &useritem)
        row.set(useritem.logid, {});
    else if (&row.table() == &usermark && !os::isPasswordDigest(row[usermark.logid]))
        row.set(usermark.logid, credentialOf(row[usermark.logid]));
}

// The join asks for a user with at least one line of rights; a user without lines does not count.
bool someoneCanLogIn(db::Database& database) {
    return database.exists(db::from(usermark).join(useritem, db::same(useritem.logno, usermark.logno)));
}

std::array<const db::Table*, 2> userTables() {
    return {&usermark, &useritem};
}

// Gives an empty list while password checking is off, which makes keepLoginPossible() do nothing
// later.
db::Rows accountsInForce(db::Database& database) {
    db::Rows rows;
    if (rt::setting::rightsControl.is('1'))
        for (const db::Table* table : userTables())
            std::ranges::move(database.rows(db::from(*table)), std::back_inserter(rows));
    return rows;
}

// Expects the accounts as accountsInForce() read them before the tables were changed. It acts only
// if there were some and nobody can log in now.
void keepLoginPossible(db::Database& database, const db::Rows& earlierAccounts) {
    if (earlierAccounts.empty() || someoneCanLogIn(database))
        return;
    // Both tables are emptied and refilled in one transaction, so that users and their rights
    // change over together.
    db::Transaction transaction(database);
    for (const db::Table* table : userTables())
        transaction.removeAll(*table);
    for (const db::Row& row : earlierAccounts)
        transaction.insert(row);
    transaction.commit();
}

} // namespace admin
