/*
 * Finds the code for a new customer or goods record in the way a setting selects: from one running
 * counter, from a counter for a group, or as typed. Both ways of drawing compare with the stored
 * codes and write the counter back within one transaction, so an error on the way leaves the
 * counter unmoved. Two constants bind the same logic to the customer and the goods tables.
 */
#include "masterdata/codes.h"

#include "data/st/counters.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "platform/core/big5.h"
#include "platform/db/buffer.h"
#include "runtime/numbering.h"
#include "runtime/workstation.h"

namespace masterdata {
namespace {

constexpr int serialDigits = 5;

// Pads but does not cut: 42 becomes "00042" while 123456 keeps six digits. The callers recognise a
// used-up counter by that extra length.
QString zeroFilled(qint64 serial, int digits) {
    return QString::number(serial).rightJustified(digits, u'0');
}

/// The highest serial of the stored codes that are `prefix` and five digits; 0 without any.
int highestStoredSerial(const db::Text& key, const QString& prefix) {
    // The range is one of text and can also take in codes such as "A1234X", hence the test of the
    // tail. Reading from the highest down, the first code that passes is the answer.
    const db::Condition inRange = db::between(key, prefix + "00000", prefix + "99999");
    db::Pager codes(rt::database(), db::from(key.table()).where(inRange).orderBy({key}).reversed());
    // More rows are fetched when the loop reaches the end of those loaded; it ends when none
    // arrive.
    for (size_t i = 0; i < codes.rows().size() || codes.fetchMore() > 0; ++i) {
        const QString tail = codes.rows()[i][key].mid(prefix.size());
        if (tail.size() == serialDigits && std::ranges::all_of(tail, [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return tail.toInt();
    }
    return 0;
}

// An id of 0 marks a row that was made here and is not stored yet, so it is inserted instead of
// updated.
void writeCounter(db::Transaction& transaction, const db::Row& read, const db::Text& field, const QString& value) {
    const db::Row moved = db::Row(read).set(field, value);
    if (read.id() == 0)
        transaction.insert(moved);
    else
        transaction.update(read, moved);
}

QString takeSerial(const CodeNumbering& numbering) {
    db::Transaction transaction(rt::database());
    const QString next = numbering.peek();
    const QString prefix = next.left(1);
    // If the counter offers "A00012" but "A00015" is stored, the serial is 16 and the code
    // "A00016". After a stored "A99999" it is 100000, which is too long and throws below.
    const int serial = std::max(next.mid(1).toInt(), highestStoredSerial(numbering.key, prefix) + 1);
    const QString digits = zeroFilled(serial, serialDigits);
    if (next.isEmpty() || digits.size() > serialDigits)
        throw Error("流水號已用完,請改用其他編號方式");

    const db::Table& counters = numbering.counter.table();
    writeCounter(transaction, rt::database().first(db::from(counters)).value_or(db::Row(counters)), numbering.counter,
                 prefix + digits);
    transaction.commit();
    return prefix + digits;
}

QString takeInGroup(const CodeNumbering& numbering, const QString& head) {
    const int digits = std::max(numbering.groupDigits.number(), 1);
    // The head must leave room in the key for the serial behind it.
    if (big5::width(head) > numbering.key.width() - digits)
        throw Error(head + "長度超過允許範圍,請修正!");

    db::Database& database = rt::database();
    db::Transaction transaction(database);
    // A group used for the first time starts from zeros, so with three digits its first serial is
    // "001".
    const db::Row unused = db::Row(numbering.groupHead.table())
                               .set(numbering.groupHead, head)
                               .set(numbering.groupSerial, zeroFilled(0, digits));
    const db::Row group = database.find(numbering.groupHead, head).value_or(unused);
    QString serial = group[numbering.groupSerial].trimmed();
    // A group keeps the serial length it began with; when the setting has changed since, the group
    // is refused.
    if (serial.size() != digits)
        throw Error(QString("此群組流水碼應為%1碼,不可變更為%2碼,請重新輸入群組代號!").arg(serial.size()).arg(digits));

    // Moves on at least once: after "007" comes "008", or "009" if the code with "008" is stored.
    // From "999" the result has four digits and throws.
    do {
        serial = zeroFilled(serial.toLongLong() + 1, digits);
        if (serial.size() > digits)
            throw Error(head + "群組流水碼已用完,請重新輸入群組代號!");
    } while (database.find(numbering.key, head + serial));
    writeCounter(transaction, group, numbering.groupSerial, serial);
    transaction.commit();
    return head + serial;
}

} // namespace

const CodeNumbering customerCodes{
    .mode = {'1', 207},
    .prefix = {'1', 208},
    .groupDigits = {'1', 395},
    .key = st::ctm.ctmno,
    .counter = st::baseqno.ctmseqno,
    .groupHead = st::ctmkseq.ckno,
    .groupSerial = st::ctmkseq.seqno,
};

const CodeNumbering goodsCodes{
    .mode = {'1', 205},
    .prefix = {'1', 206},
    .groupDigits = {'1', 396},
    .key = st::goods.goodno,
    .counter = st::baseqno.goodseqno,
    .groupHead = st::goodkseq.ckno,
    .groupSerial = st::goodkseq.seqno,
};

QString CodeNumbering::peek() const {
    return rt::getbotno(counter, prefix.text(), rt::Draw::Peek);
}

// In serial mode the typed text is ignored. In group mode a code without the leading '?' is taken
// as typed.
QString CodeNumbering::take(const QString& typed) const {
    if (isSerial())
        return takeSerial(*this);
    if (mode.is('2') && typed.startsWith(u'?'))
        return takeInGroup(*this, typed.mid(1).trimmed());
    return typed;
}

} // namespace masterdata
