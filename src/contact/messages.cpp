/*
 * Finds out who is calling and stores, completes and lists the messages about calls. A call is
 * first matched to a customer by callerOf and may be filed by fileMissedCall; the number that
 * gives can later be handed to leaveMessage or leaveUnknownCallerMessage, which complete that row
 * instead of filing another. New rows pass through insert and changed ones through rewrite, each
 * in a transaction of its own. The customer functions further down search the customer table and
 * extend it from a call.
 */
#include "contact/messages.h"

#include "contact/numbers.h"
#include "data/st/customers.h"
#include "data/st/suppliers.h"
#include "platform/core/big5.h"
#include "platform/db/query.h"

namespace contact {
namespace {

using cr::svevent;
using st::ctm;
using st::sup;

constexpr int codeWidth = 10;

// Takes its argument by value, so the stored number that is compared stays unchanged.
QString withoutDashes(QString number) {
    return number.remove(u'-');
}

QString padded(const QString& code) {
    return big5::padRight(code, codeWidth);
}

// Gives the same row back, so that callers can go on chaining set calls. Date and time come from
// one moment and cannot disagree around midnight.
db::Row& stamp(db::Row& message, const QDateTime& moment) {
    return message.set(svevent.tradedate, moment.date()).set(svevent.tradetime, shortTime(moment));
}

// Draws the next serial number for the day of the moment. Callers run checkMessage first, so a
// message refused for lack of text or staff uses up no number.
QString takeNumber(const QDateTime& moment) {
    if (messageNumbers.isTyped())
        throw Error("留言單號要設定為流水號");
    return messageNumbers.take(moment.date());
}

/// A message stored under the number, for a window that completes it.
db::Row storedMessage(db::Database& data, const QString& number) {
    if (auto row = data.first(db::from(svevent).where(svevent.tradeno == number).orderBy({svevent.tradeno})))
        return *row;
    throw Error("留言單號 " + number.trimmed() + " 已不在檔內,留言未存檔");
}

void insert(db::Database& data, const db::Row& message) {
    db::Transaction transaction(data);
    transaction.insert(message);
    transaction.commit();
}

// Takes the row as it was read and as it was edited. The reread runs inside the transaction and
// ahead of the update, so a message deleted in the meantime is reported and nothing is written for
// it.
void rewrite(db::Database& data, const db::Row& read, const db::Row& edited) {
    db::Transaction transaction(data);
    if (!data.reread(read))
        throw Error("留言單號 " + read[svevent.tradeno].trimmed() + " 已不在檔內,未存檔");
    transaction.update(read, edited);
    transaction.commit();
}

} // namespace

std::optional<db::Row> customerByNumber(db::Database& data, const QString& number) {
    const QString wanted = number.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // The match ignores dashes in the stored numbers, which no index gives; so every customer is looked at once.
    for (const db::Row& customer : data.rows(db::from(ctm).orderBy({ctm.ctmno}))) {
        // A stored 02-2345-6789 is compared as 0223456789, so 23456789 finds it. The commas of
        // tellist stay in, which keeps a run of digits from matching across two neighbouring
        // numbers.
        for (const QString& stored :
             {customer[ctm.tel1], customer[ctm.tel2], customer[ctm.tellist], customer[ctm.mobtel]})
            if (withoutDashes(stored).contains(wanted))
                return customer;
    }
    return std::nullopt;
}

Caller callerOf(db::Database& data, const QString& number) {
    const auto customer = customerByNumber(data, number);
    // The type keeps its default, unknownType, and known() is false. The number is kept as it was
    // reported.
    if (!customer)
        return {.number = number};
    return {.type = customerType,
            .code = (*customer)[ctm.ctmno],
            .number = number,
            .name = (*customer)[ctm.ctmname],
            .address = (*customer)[ctm.addressc],
            .contact = (*customer)[ctm.attention]};
}

void fillFromCustomer(db::Database& data, db::Row& message, const QString& code) {
    // A code that is not on file falls back to a blank customer row, so the contact fields of the
    // message are overwritten with blanks rather than left as they were.
    const db::Row customer = data.find(ctm.ctmno, padded(code).trimmed()).value_or(db::Row(ctm));
    message.set(svevent.address, customer[ctm.addressc])
        .set(svevent.tel, customer[ctm.tel1])
        .set(svevent.fax, customer[ctm.fax1])
        .set(svevent.attention, customer[ctm.attention])
        .set(svevent.email, customer[ctm.email]);
}

void fillFromSupplier(db::Database& data, db::Row& message, const QString& code) {
    // As with customers, a supplier that is not found blanks the contact fields.
    const db::Row supplier = data.find(sup.supno, code.trimmed()).value_or(db::Row(sup));
    message.set(svevent.address, supplier[sup.addressc])
        .set(svevent.tel, supplier[sup.tel1])
        .set(svevent.fax, supplier[sup.fax1])
        .set(svevent.attention, supplier[sup.attention])
        .set(svevent.email, supplier[sup.email]);
}

QString fileMissedCall(db::Database& data, const Caller& caller, const QDateTime& moment) {
    // A typed numbering has no next number to draw, and no clerk is at hand to type one. The empty
    // result lets the caller go on without a message, where takeNumber would throw.
    if (messageNumbers.isTyped())
        return {};
    const QString number = messageNumbers.take(moment.date());
    db::Row message(svevent);
    stamp(message, moment)
        .set(svevent.tradeno, number)
        .set(svevent.askmemo, missedCall)
        .set(svevent.tel, caller.number);
    // The caller already carries the code, name and address; fax, attention and e-mail are looked
    // up. The telephone stays the number that called, not the one on the customer's record. An
    // unknown caller leaves just the number, the text and the time.
    if (caller.known()) {
        const db::Row customer = data.find(ctm.ctmno, caller.code).value_or(db::Row(ctm));
        message.set(svevent.ctmno, caller.code)
            .set(svevent.ctmname, caller.name)
            .set(svevent.address, caller.address)
            .set(svevent.fax, customer[ctm.fax1])
            .set(svevent.attention, customer[ctm.attention])
            .set(svevent.email, customer[ctm.email]);
    }
    insert(data, message);
    return number;
}

// The checks run in a fixed order and the first failure is thrown: with both text and staff blank,
// the window is sent to the text. It touches no database, so a window can call it before it does
// anything else.
void checkMessage(const QString& text, const QString& staff) {
    if (messageNumbers.isTyped())
        throw Error("留言單號要設定為流水號");
    if (text.trimmed().isEmpty())
        throw MessageLacks("未輸入留言內容", MessageLacks::Field::Text);
    if (staff.trimmed().isEmpty())
        throw MessageLacks("未輸入轉交業務", MessageLacks::Field::Staff);
}

QString leaveMessage(db::Database& data, const LeftMessage& left, const QDateTime& moment) {
    checkMessage(left.text, left.staff);
    // Any type other than supplierType is handled as a customer.
    const bool ofSupplier = left.type == supplierType;
    // Shared by both paths below, so that a completed and a new message get the same fields. The
    // name is the one from the window, while address, telephone, fax, attention and e-mail come
    // from the customer or supplier record.
    const auto fill = [&](db::Row& message) {
        message.set(svevent.salesno, left.staff)
            .set(svevent.svokdate, left.replyBy)
            .set(svevent.askmemo, left.text)
            .set(svevent.ctmname, left.name);
        if (ofSupplier) {
            message.set(svevent.supno, left.code);
            fillFromSupplier(data, message, left.code);
        } else {
            message.set(svevent.ctmno, left.code);
            fillFromCustomer(data, message, left.code);
        }
    };
    if (!left.number.trimmed().isEmpty()) {
        const db::Row read = storedMessage(data, left.number);
        // The edit is made on a copy, because rewrite needs the row as it was read beside the
        // edited one.
        db::Row message = read;
        fill(message); // the date and time stay those of the call
        rewrite(data, read, message);
        return read[svevent.tradeno];
    }
    const QString number = takeNumber(moment);
    db::Row message(svevent);
    // Just a new message is stamped here; the completing path above has returned already.
    stamp(message, moment).set(svevent.tradeno, number);
    fill(message);
    insert(data, message);
    return number;
}

QString leaveUnknownCallerMessage(db::Database& data, const UnknownCall& call, const QDateTime& moment) {
    checkMessage(call.text, call.staff);
    // Stamps as well, so completing a missed call here renews its date and time, whereas
    // leaveMessage keeps those of the call.
    const auto fill = [&](db::Row& message) {
        stamp(message, moment)
            .set(svevent.salesno, call.staff)
            .set(svevent.svokdate, call.replyBy)
            .set(svevent.askmemo, call.text)
            .set(svevent.ctmname, call.name);
    };
    if (!call.number.trimmed().isEmpty()) {
        const db::Row read = storedMessage(data, call.number);
        db::Row message = read;
        fill(message);
        // The address from the window and the calling number replace what the missed-call message
        // held.
        message.set(svevent.address, call.address).set(svevent.tel, call.callingNumber);
        rewrite(data, read, message);
        return read[svevent.tradeno];
    }
    const QString number = takeNumber(moment);
    db::Row message(svevent);
    message.set(svevent.tradeno, number);
    fill(message);
    // After a search the fields stand for a customer, so the code is stored and the contact data
    // come from that customer's record. Otherwise the typed address and the calling number are all
    // that is known.
    if (call.searched) {
        message.set(svevent.ctmno, call.code);
        fillFromCustomer(data, message, call.code);
    } else {
        message.set(svevent.address, call.address).set(svevent.tel, call.callingNumber);
    }
    insert(data, message);
    return number;
}

bool CustomerSearch::isBlank() const {
    return code.trimmed().isEmpty() && name.trimmed().isEmpty() && phone.trimmed().isEmpty() &&
           address.trimmed().isEmpty();
}

db::Query CustomerSearch::query() const {
    db::Query query = db::from(ctm).orderBy({ctm.ctmno});
    // Without this, a search with nothing typed would carry no condition and list every customer.
    if (isBlank())
        return query.where(db::Condition::never());
    if (!code.trimmed().isEmpty())
        query = query.where(ctm.ctmno == code.trimmed());
    if (const QString text = name.trimmed(); !text.isEmpty())
        query = query.where(db::contains(ctm.ctmname, text));
    // The three telephone fields are alternatives to each other, while the criteria as a whole
    // narrow one another: a name and a phone must both fit the same customer.
    if (const QString text = phone.trimmed(); !text.isEmpty())
        query = query.where(db::contains(ctm.tel1, text) || db::contains(ctm.tel2, text) ||
                            db::contains(ctm.tellist, text));
    if (const QString text = address.trimmed(); !text.isEmpty())
        query = query.where(db::contains(ctm.addressc, text));
    return query;
}

// Reads and updates in one transaction, so the list that is extended is the one just read.
void addToPhoneGroup(db::Database& data, const QString& code, const QString& number) {
    db::Transaction transaction(data);
    const auto customer = data.find(ctm.ctmno, code.trimmed());
    if (!customer)
        throw Error("找不到任何客戶可以加入電話群組");
    // Every entry ends in a comma, which is what lets the next one simply be appended: 0911, and
    // then 0922 give 0911,0922, with the last comma kept.
    transaction.update(
        *customer, db::Row(*customer).set(ctm.tellist, (*customer)[ctm.tellist].trimmed() + number.trimmed() + ","));
    transaction.commit();
}

void addCaller(db::Database& data, const QString& code, const QString& name, const QString& telephone,
               const QString& address) {
    if (code.trimmed().isEmpty())
        throw Error("未輸入客戶代號,無法新增客戶");
    db::Transaction transaction(data);
    // Looked up by the trimmed code, the same form that is inserted, and in the same transaction
    // as the insert.
    if (data.find(ctm.ctmno, code.trimmed()))
        throw Error("此客戶已存在,請改點加入電話群組");
    transaction.insert(db::Row(ctm)
                           .set(ctm.ctmno, code.trimmed())
                           .set(ctm.ctmname, name)
                           .set(ctm.tel1, telephone)
                           .set(ctm.addressc, address));
    transaction.commit();
}

db::Rows historyOf(db::Database& data, const QString& type, const QString& code) {
    // Supplier messages are found by supno; any other type, the unknown one included, is searched
    // by ctmno.
    const db::Text& field = type == supplierType ? svevent.supno : svevent.ctmno;
    return data.rows(db::from(svevent)
                         .where(field == code.trimmed())
                         .orderBy({db::descending(svevent.tradedate), db::descending(svevent.tradetime)}));
}

// Starts from the query of svevent_tv and adds one condition for each filter in use, so with all
// of them blank that query is returned as it is.
db::Query openMessages(const MessageFilter& filter) {
    db::Query query = cr::svevent_tv.query();
    if (const QString staff = filter.staff.trimmed(); !staff.isEmpty())
        query = query.where(svevent.salesno == staff);
    if (const QString phone = filter.phone.trimmed(); !phone.isEmpty())
        query = query.where(db::contains(svevent.tel, phone));
    if (const QString name = filter.name.trimmed(); !name.isEmpty())
        query = query.where(db::contains(svevent.ctmname, name));
    // One single day, not a span: with 3 days and a today of 10 March, just the messages of 7
    // March pass. Zero or less leaves the date open.
    if (filter.days > 0)
        query = query.where(svevent.tradedate == filter.today.addDays(-filter.days));
    return query;
}

QColor urgencyColour(int urgency, bool missed) {
    // Indexed by urgency itself, so entry 0 is a filler that the range check below never reaches.
    // Entries 1 to 3 are white, 4 to 8 have colours of their own, and 9 is red.
    static const QColor byUrgency[] = {Qt::white,       Qt::white,       Qt::white,       Qt::white,
                                       {255, 148, 40},  {255, 184, 113}, {104, 255, 180}, {255, 255, 151},
                                       {255, 155, 205}, {255, 0, 0}};
    // An urgency from 1 to 9 outranks the missed-call colour: a missed call of urgency 2 is white,
    // one of urgency 0 gets the missed-call colour. The check also keeps the index inside the
    // table.
    if (urgency >= 1 && urgency <= 9)
        return byUrgency[urgency];
    return missed ? QColor(186, 254, 239) : QColor(Qt::white);
}

void writeOpenMessage(db::Database& data, const db::Row& listed, const db::Row& edited) {
    if (listed.id() == 0) // the blank row of an empty board
        throw Error("此列沒有留言,未存檔");
    // The listed row serves as the row that was read, so it must be passed as the board got it,
    // with the edits in the other one.
    rewrite(data, listed, edited);
}

} // namespace contact
