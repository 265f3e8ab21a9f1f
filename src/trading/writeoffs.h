// Write-offs (沖帳): a payment to a supplier or a receipt from a customer, set against that partner's slips. Payables
// and receivables are one kind of document, told apart by a WriteOffKind.
//
// A slip's paid amount (`moneypay`), discount, unpaid rest (`unpay`) and closed mark (`clsmark`) follow from the stored
// write-off lines that name it; nothing else writes them. Every cheque number of a stored write-off has one row in the
// register of its kind, which the write-off saved last owns.
#pragma once

#include "runtime/numbering.h"
#include "runtime/posting.h"
#include "runtime/reports/runner.h"
#include "trading/slips.h"

#include <array>
#include <optional>
#include <vector>

namespace trading {

struct WriteOffHeader {
    template <std::derived_from<db::Table> Header>
    WriteOffHeader(const Header& h, const db::Text& partner)
        : table(h), cashino(h.cashino), datadate(h.datadate), partner(partner), monthsec(h.monthsec), engeno(h.engeno),
          curtype(h.curtype), exrate(h.exrate), cashpay(h.cashpay), checkpay(h.checkpay), dispay(h.dispay),
          prepay(h.prepay), backpay(h.backpay), totpay(h.totpay), checkno(h.checkno), cashdate(h.cashdate),
          paybank(h.paybank), paydate(h.paydate), outplace(h.outplace), cashday(h.cashday), pcashdate(h.pcashdate),
          remark(h.remark) {}

    const db::Table& table;
    const db::Text& cashino;
    const db::Date& datadate;
    const db::Text &partner, &monthsec, &engeno, &curtype;
    const db::Number &exrate, &cashpay, &checkpay, &dispay, &prepay, &backpay, &totpay;
    const db::Text& checkno;
    const db::Date& cashdate;
    const db::Text& paybank;
    const db::Date& paydate;
    const db::Logical& outplace;
    const db::Number& cashday;
    const db::Date& pcashdate;
    const db::Memo& remark;
};

struct WriteOffLine {
    template <std::derived_from<db::Table> Line>
    WriteOffLine(const Line& l) : table(l), cashino(l.cashino), tradeno(l.tradeno), tdis(l.tdis), tpay(l.tpay) {}

    const db::Table& table;
    const db::Text &cashino, &tradeno;
    const db::Number &tdis, &tpay; ///< the discount, and what the line settles with it
};

/// The register of the cheques of one kind: issued (`checkout`) or received (`checkin`).
struct ChequeRegister {
    template <std::derived_from<db::Table> Register>
    ChequeRegister(const Register& r, const db::Text& partner)
        : table(r), checkno(r.checkno), cashino(r.cashino), partner(partner), amount(r.amount), outchk(r.outchk),
          cashdate(r.cashdate), datadate(r.datadate), paybank(r.paybank), outplace(r.outplace) {}

    const db::Table& table;
    const db::Text &checkno, &cashino, &partner;
    const db::Number &amount, &outchk;
    const db::Date &cashdate, &datadate;
    const db::Text& paybank;
    const db::Logical& outplace;
};

/// Which slips of a statement month a load offers.
enum class MonthMatch {
    Equal, ///< of that month only
    UpTo,  ///< of that month and before
};

struct WriteOffKind {
    WriteOffHeader header;
    WriteOffLine line;
    const SlipFields& slip;
    ChequeRegister cheques;
    const db::Text& partnerKey;  ///< sup.supno, ctm.ctmno
    const db::Text& partnerName; ///< sup.supname, ctm.ctmname
    const rt::DocumentNumbering& numbering;
    MonthMatch month;
    QString mismatch;                       ///< said of a line whose slip belongs to another partner
    const db::Text* payee = nullptr;        ///< the register's payee name, written on a new row
    const db::Number* usedCredit = nullptr; ///< the partner's credit in use, which a write-off lowers
};

/// What a slip's save keeps of its write-off fields: a stored slip what it holds, a new one what the stored write-off
/// lines that already name it add up to. No save of a slip writes them otherwise.
void keepSettlement(db::Row& slip, const SlipFields& fields, const WriteOffLine& lines, const rt::Document* stored);
/// Sets the slip's balance and closed mark from what it holds as paid and discounted.
void markSettlement(db::Row& slip, const SlipFields& fields);

/// The five ways of paying, which make up the total (沖帳總計).
Decimal totalOf(const db::Row& header, const WriteOffKind& kind);
/// The lines' written-off amounts, each rounded to the amount decimals.
Decimal linesTotal(const db::Rows& lines, const WriteOffKind& kind, int amountDecimals);

/// A line for each of the partner's slips that has a balance, negative ones included, in number order: of the month
/// when one is given (or up to it), of the project when one is given, and in the home currency where slips carry one.
db::Rows linesForUnpaidSlips(db::Database& database, const WriteOffKind& kind, const QString& partner,
                             const QString& month, const QString& project, const QString& currency = {});

/// Spreads the header's discount, and then the rest of its total, over the lines in order, each up to its slip's
/// stored balance; it stops at the line where the total runs out, and leaves the lines after it as they are.
void allocate(db::Database& database, const WriteOffKind& kind, const db::Row& header, db::Rows& lines);

/// The posting of a write-off: the slips it names, the cheque register and, on receivables, the credit in use.
/// Its one worked-out figure is the total (沖帳總計), of the five ways of paying; nobody types it, and the cash and
/// the discount that each line sets against its slip are typed, not added up.
class WriteOffPosting {
public:
    explicit WriteOffPosting(const WriteOffKind& kind);
    WriteOffPosting(const WriteOffPosting&) = delete;
    WriteOffPosting& operator=(const WriteOffPosting&) = delete;

    [[nodiscard]] rt::Outcome save(db::Record& header, db::Buffer& lines) const;
    [[nodiscard]] rt::Outcome erase(const db::Row& header) const;
    const rt::Posting& posting() const { return m_posting; }
    const rt::Figures& figures() const { return m_figures; }

private:
    void settleSlips(db::Transaction& transaction, const rt::Document& writeOff, rt::Direction direction) const;
    void registerCheque(db::Transaction& transaction, const rt::Document& writeOff, rt::Direction direction) const;
    void enter(db::Transaction& transaction, const db::Row& writeOff) const;
    void useCredit(db::Transaction& transaction, const rt::Document& writeOff, rt::Direction direction) const;

    const WriteOffKind& m_kind;
    rt::Figures m_figures;
    rt::Posting m_posting;
};

/// The table that a write-off's print lists its lines through: eight text columns.
struct WriteOffCells : db::Table {
    WriteOffCells() : Table("writeoffcells") {}
    db::Text field01{this, "field01", 20};
    db::Text field02{this, "field02", 20};
    db::Text field03{this, "field03", 20};
    db::Text field04{this, "field04", 20};
    db::Text field05{this, "field05", 20};
    db::Text field06{this, "field06", 20};
    db::Text field07{this, "field07", 20};
    db::Text field08{this, "field08", 20};
};
extern const WriteOffCells writeOffCells;

/// A write-off line as its print lists it: the number of the slip it names, the slip where it is still stored, and the
/// discount and the amount set against it.
struct PrintedLine {
    QString tradeno;
    std::optional<db::Row> slip;
    Decimal discount;
    Decimal paid;
};
/// How a write-off's layout names the partner: its code, "csupno" or "cCtmno", and its name, "csupname" or
/// "cCtmname".
struct PrintedPartner {
    QString codeVariable;
    QString nameVariable;
    QString name;
};
/// A write-off's print. Its rows: a section row ("進貨資料" or "銷貨資料" after `slipWord`), a caption row, a row a
/// line with the slip's number, date, amount and unpaid rest (blank where the slip is gone), the discount and the
/// amount set off, as whole amounts, and a row of their totals; no rows when there is no line. Its variables: the
/// header's figures, the partner, the count of lines and their totals, which add the amounts as they are shown.
rt::ReportJob writeOffPrint(const WriteOffKind& kind, const QString& layout, const QString& slipWord,
                            const db::Row& header, const PrintedPartner& partner,
                            const std::vector<PrintedLine>& lines);

} // namespace trading
