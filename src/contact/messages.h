// Telephone and service messages (留言): who is calling, the missed-call message of a call, the message left for a
// member of staff, the open messages of the board and the message written back from it. No widgets.
#pragma once

#include "data/cr/messages.h"
#include "platform/db/database.h"

#include <QColor>

namespace contact {

inline const QString missedCall = "未接來電";
inline const QString customerType = "客戶";
inline const QString supplierType = "廠商";
inline const QString unknownType = "未知來電";

/// Who a number belongs to, as a pop-up shows it.
struct Caller {
    QString type = unknownType; ///< 客戶 or 未知來電
    QString code;
    QString number;
    QString name;
    QString address;
    QString contact;

    bool known() const { return type == customerType; }
};

/// The customer with the lowest code one of whose numbers, without its dashes, holds `number`; none for a blank one.
std::optional<db::Row> customerByNumber(db::Database& data, const QString& number);
Caller callerOf(db::Database& data, const QString& number);

/// Files the missed-call message of a call that has just come in, and gives its number. Gives none, and files nothing,
/// when numbers are typed. Throws Error when no number is left for today; then nothing is filed either.
QString fileMissedCall(db::Database& data, const Caller& caller, const QDateTime& moment);

/// A message that a member of staff is asked to answer.
struct LeftMessage {
    QString number; ///< of the missed-call message that it completes; blank for a new one
    QString type;   ///< 客戶 or 廠商
    QString code;
    QString name;  ///< as shown, perhaps changed by the user
    QString staff; ///< to whom it is passed
    QDate replyBy;
    QString text;
};

/// A message that lacks what the clerk must type, and which of the two it lacks, so that the window can go there.
class MessageLacks : public Error {
public:
    enum class Field { Text, Staff };
    MessageLacks(const QString& message, Field field) : Error(message), field(field) {}
    const Field field;
};

/// Refuses a message that cannot be left, with the message that tells why: numbers typed by hand, or (as MessageLacks)
/// no text or no staff.
void checkMessage(const QString& text, const QString& staff);

/// The leave-a-message window's 留言: completes the missed-call message, or files a new one, with the contact data of
/// the customer or supplier. Gives the number. Throws Error when the message to complete is no longer stored.
QString leaveMessage(db::Database& data, const LeftMessage& message, const QDateTime& moment);

/// What the unknown-caller window knows of a caller.
struct UnknownCall {
    QString number; ///< of the missed-call message; blank for none
    QString callingNumber;
    bool searched = false; ///< the customer search was used, so the fields stand for a customer
    QString code;
    QString name;
    QString address;
    QString staff;
    QDate replyBy;
    QString text;
};
/// The unknown-caller window's 留言. Gives the number. Throws Error as `leaveMessage` does.
QString leaveUnknownCallerMessage(db::Database& data, const UnknownCall& call, const QDateTime& moment);

/// The customer search of the unknown-caller window and the dialler: every typed criterion must hold, and none typed
/// finds nothing. The texts are values, never patterns.
struct CustomerSearch {
    QString code;
    QString name;
    QString phone;
    QString address;

    bool isBlank() const;
    db::Query query() const;
};

/// Adds the calling number to a customer's phone group. Throws Error when the customer is not on file.
void addToPhoneGroup(db::Database& data, const QString& code, const QString& number);
/// Adds a customer with only a code, a name, a telephone and an address. Throws Error when the code is blank or taken.
void addCaller(db::Database& data, const QString& code, const QString& name, const QString& telephone,
               const QString& address);

/// A customer's or a supplier's messages, newest first.
db::Rows historyOf(db::Database& data, const QString& type, const QString& code);

/// The filters of the open-message board. Each that is not blank narrows the list.
struct MessageFilter {
    QString staff;
    QString phone;
    QString name;
    int days = 0; ///< above 0: only the messages of the day that many days before `today`
    QDate today;
};
/// The open messages that pass, oldest first.
db::Query openMessages(const MessageFilter& filter);

/// The colour of a board row as red, green and blue: by urgency, then the missed-call colour.
QColor urgencyColour(int urgency, bool missed);

/// Writes the row that the board listed, and only that one, as the quick edit left it. Throws Error when the message is
/// no longer stored.
void writeOpenMessage(db::Database& data, const db::Row& listed, const db::Row& edited);

/// The contact data of a customer or a supplier, copied into a message.
void fillFromCustomer(db::Database& data, db::Row& message, const QString& code);
void fillFromSupplier(db::Database& data, db::Row& message, const QString& code);

} // namespace contact
