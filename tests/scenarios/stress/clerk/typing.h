// A document as a clerk's screen holds it, and the random changes that the clerk types into it.
#pragma once

#include "../kinds.h"
#include "trading/writeoffs.h"

#include <deque>

namespace stress {

/// Its header's amounts move by what is typed into its lines, so that the two agree in every whole version.
class OpenDocument {
public:
    /// A new document or one of the latest, which the other clerks are likely to have open too, with some changes.
    /// A sale `paidInCash` is paid at the counter once it is saved.
    OpenDocument(const Kind& kind, const QString& mark, Dice& dice, bool paidInCash = false);

    rt::Outcome save();
    rt::Outcome erase() const;
    db::RowId identity() const { return m_header.current().id(); }
    QString number() const { return m_header[kind.number]; }
    /// Of a sale: what it comes to.
    Decimal total() const { return m_header[st::outp.tamount]; }
    QString fingerprint() const;
    /// What this clerk has changed since the document was read, a word for each field, for the diary: see `Change`.
    QStringList changes() const;

    const Kind& kind;
    const QString mark;
    const bool paidInCash;

private:
    void open();
    void typeQuotation();
    void typeContract();
    void typeBill();
    void typeReceipt();
    void typeSlip(const trading::SlipFields& slip, const QStringList& partners, const QStringList& items,
                  const std::function<void(db::Row&, const db::Rows&)>& addUp);
    void typeWriteOff(const trading::WriteOffKind& writeOff, const QStringList& partners, const QString& chequePrefix);
    void add(const db::Number& field, Decimal amount) { m_header.set(field, m_header[field] + amount); }
    /// Every other time, takes a line away and gives it; else gives a blank one.
    db::Row dropLine(db::Buffer& lines);
    std::optional<db::Row> anyOf(const db::Rows& rows);
    QString anyCode(const QStringList& codes);
    QString anyProject();
    Decimal anyAmount();

    Dice& m_dice;
    db::Record m_header;
    std::deque<db::Buffer> m_lines;      // in the order of `kind.lines`
    std::optional<db::Row> m_readHeader; // as read, of a stored document
    std::vector<db::Rows> m_readLines;
};

} // namespace stress
