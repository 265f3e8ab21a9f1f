/*
 * Turns documents and changes into plain text that can be compared or written to a diary, and
 * builds the rows that a firm starts with. The digest and the record of a removed line both pass
 * over the fields that the kind counts as worked out, so a change to that list alters both. A
 * change travels as one word, packed in the header and unpacked here.
 */
#include "kinds.h"

#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/suppliers.h"

#include <QCryptographicHash>

namespace stress {

QString fingerprint(const Kind& kind, const rt::Document& document) {
    db::Rows rows{document.header};
    for (const auto& [table, lines] : document.lines)
        rows.insert(rows.end(), lines.begin(), lines.end());
    QStringList texts;
    for (const db::Row& row : rows) {
        QString& text = texts.emplace_back(row.table().name());
        for (const db::Column& field : row.table().columns())
            if (!kind.isWorkedOut(field))
                text += u' ' + field.name() + u'=' + row.value(field).toString();
    }
    // Sorting makes the order of the lines irrelevant, yet two equal lines still count as two.
    texts.sort();
    return QCryptographicHash::hash(texts.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex();
}

std::map<QString, QString> Change::heldAsRead() const {
    std::map<QString, QString> fields;
    for (const QString& held : before.split(fieldSeparator, Qt::SkipEmptyParts))
        fields[held.section(u'=', 0, 0)] = held.section(u'=', 1);
    return fields;
}

QString marksOf(const Kind& kind, const db::Row& header) {
    const QString mark = header.value(kind.mark).toString();
    return kind.otherMark ? mark + u'|' + header.value(*kind.otherMark).toString() : mark;
}

Change Change::of(const QString& word) {
    const QStringList parts = word.split(separator);
    // Empty parts keep their places, and a missing one reads as empty.
    return {parts.value(0), parts.value(1), parts.value(2), parts.value(3)};
}

Change Change::takenAway(const Kind& kind, const db::Row& line) {
    QStringList held;
    for (const db::Column& field : line.table().columns())
        if (!kind.isWorkedOut(field))
            held << field.name() + u'=' + line.value(field).toString();
    return {line.table().name() + u'#' + QString::number(line.id()), {}, held.join(fieldSeparator), {}};
}

db::Rows tradingFirm() {
    using namespace st;
    db::Rows rows;
    for (const char* supplier : {"S1", "S2"})
        rows.push_back(db::Row(sup).set(sup.supno, supplier).set(sup.supname, QString("供應商 ") + supplier));
    for (const char* customer : {"C1", "C2"})
        rows.push_back(db::Row(ctm).set(ctm.ctmno, customer).set(ctm.ctmname, QString("客戶 ") + customer));
    for (const char* warehouse : {"W1", "W2"})
        rows.push_back(db::Row(stock).set(stock.stno, warehouse).set(stock.stname, QString("倉庫 ") + warehouse));
    for (const QString& item : soldGoods + QStringList{boughtOnly}) {
        rows.push_back(db::Row(goods).set(goods.goodno, item).set(goods.goodname, "材料 " + item));
        // The 10 in stock must match the 10 that warehouse W1 holds below; the other goods start
        // without any.
        if (item == "C")
            rows.back().set(goods.quantity, 10).set(goods.cost, 90);
    }
    rows.push_back(db::Row(dgoods).set(dgoods.stno, "W1").set(dgoods.goodno, "C").set(dgoods.quantity, 10));
    return rows;
}

} // namespace stress
