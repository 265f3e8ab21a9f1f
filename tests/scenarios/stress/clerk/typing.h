// A document as a clerk's screen holds it, and the random changes that the clerk types into it.
#pragma once

#include "../kinds.h"
#include "trading/writeoffs.h"
#include "worklines/document.h"

#include <deque>

namespace stress {

/// Its header's amounts move by what is typed into its lines, so that the two agree in every whole version.
class OpenDocument {
public:
    /// A new document or one of the latest, which the other clerks are likely to have open too, with some changes.
    /// A sale `paidInCash` is paid at the counter once it is saved. The mark goes into the remark, or where the kind
    /// has one and the clerk `marksApart`, into its other mark.
    OpenDocument(const Kind& kind, const QString& mark, Dice& dice, bool paidInCash = false, bool marksApart = false);

    rt::Outcome save();
    rt::Outcome erase() const;
    db::RowId identity() const { return m_header.current().id(); }
    QString number() const { return m_header[kind.number]; }
    /// Of a sale: what it comes to.
    Decimal total() const { return m_header[st::outp.tamount]; }
    QString fingerprint() const;
    /// What this clerk has changed since the document was read, a word for each field, for the diary: see `Change`.
    QStringList changes() const;
    /// Of each numbered table, a word "=<table> <line>..." that gives its lines in this clerk's order, which is the
    /// order of their numbers, within each group: a stored line by its identity ("#12"), a line added by its place
    /// among those that the save adds ("+1", as in `changes`), and a star after a line that the clerk placed.
    QStringList orders() const;
    /// "@" and the names that the saves had left in the header as it was read (see `marksOf`), or "@!" and those of
    /// the reading of a save again after a refusal; empty for a new one.
    QString asRead() const;
    /// The save was refused for a clash, and the screen now shows this clerk's changes laid onto what was stored then,
    /// which is the reading: the clerk saves again as it stands, under `again`, a mark of its own, once it has typed
    /// the header's amounts again over the lines that it sees (`Kind::addedUp`). False where the document is no longer
    /// stored, so that there is nothing to save again.
    bool saveAgain(const QString& again);

    const Kind& kind;
    QString mark;
    const bool paidInCash;

private:
    void open();
    void typeQuotation();
    void typeContract();
    /// Inserts, moves and changes the materials of work lines, as the quotation and contract screens do.
    template <class Line, class SubLine>
    void typeWorkLines(worklines::Document& edited, const Line& line, const SubLine& subLine, const QString& work,
                       int quantity);
    void typeBill();
    void typeReceipt();
    void typeSlip(const trading::SlipFields& slip, const QStringList& partners, const QStringList& items,
                  const std::function<void(db::Row&, const db::Rows&)>& addUp);
    void typeWriteOff(const trading::WriteOffKind& writeOff, const QStringList& partners, const QString& chequePrefix);
    void add(const db::Number& field, Decimal amount) { m_header.set(field, m_header[field] + amount); }
    /// Every other time, takes a line away and gives it; else gives a blank one.
    db::Row dropLine(db::Buffer& lines);
    /// Types the header's amounts that follow the lines as the screen shows them.
    void addUpHeader();
    /// Works out the kind's declared figures as its screen follows what they are worked out from, keeping those that
    /// the clerk types (`Kind::figures`).
    void followFigures();
    /// Now and then moves a line of a stored document, as the clerk does who types its number: below another, or to
    /// either end.
    void moveLine(db::Buffer& lines, const db::Number& number);
    /// Numbers the lines 1, 2, 3 by place, as the insert tool does: a renumbering, which places nothing.
    static void renumber(db::Buffer& lines, const db::Number& number);
    std::optional<db::Row> anyOf(const db::Rows& rows);
    QString anyCode(const QStringList& codes);
    QString anyProject();
    Decimal anyAmount();
    /// Of the lines that the save adds to a table, by their places in its buffer: the nth that it adds, in the order
    /// in which it writes them: as they stand in a new document, else in the order of their numbers (`shownNumbers`)
    /// within each group, the groups in the order in which they first come in the buffer, which is the order in which
    /// it lays them onto the stored ones.
    std::map<int, int> addedLines(size_t table) const;
    /// Of each line, the number by which it stands where the screen shows it: its own, or for a line added without
    /// one, as an instalment of the schedule, that of the line above it in its group.
    static std::vector<Decimal> shownNumbers(const db::Buffer& lines);

    /// The header as this entry's reading holds it: as read, or after a refusal as stored then. Nothing for a new
    /// document.
    std::optional<db::Row> reading() const;

    Dice& m_dice;
    db::Record m_header;
    std::deque<db::Buffer> m_lines; // in the order of `kind.lines`
    const db::Column& m_markField;
    bool m_again = false; // saved again after a refusal
};

} // namespace stress
