// What the clerks and the audit agree on: the three kinds of document, and how one version is told from another.
#pragma once

#include "billing/amounts.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/quotation.h"
#include "data/eg/receipts.h"
#include "data/st/purchases.h"
#include "data/st/sales.h"
#include "runtime/posting.h"

#include <random>

namespace stress {

using namespace eg;
using st::cashin;
using st::cashotra;
using st::cashout;
using st::cashtra;
using st::inp;
using st::ipitem;
using st::opitem;
using st::outp;

struct Kind {
    const db::View& header;
    const db::Text& number;
    const db::Column& mark; ///< the remark, in which every save leaves a name of its own
    std::vector<const db::View*> lines;
    /// The fields of the header and the lines that a save does not store as the screen gave them: what it works out
    /// itself, such as a drawn number, a line key or a total, and what other documents keep, such as what has been
    /// billed of a work line. The audit checks them by their sums; every other field must be stored as typed.
    db::Columns workedOut;
    /// Where there is one, a second field in which some clerks leave their names in place of the remark, so that two
    /// clerks' saves of one reading do not clash in the name that each leaves, and the later is laid onto the other.
    const db::Column* otherMark = nullptr;
    /// The header's amounts that the clerk types as the sums of the lines that the screen shows, and so types again
    /// over the lines of a rebased entry before saving it again.
    db::Columns addedUp = {};
    /// The kind's worked-out figures, where it declares them. The clerk's screen follows them as it changes the
    /// document, and the audit holds each stored document to what they work out from what is stored. A figure whose
    /// field is `workedOut` is one that no clerk types over; one that is not is typed by the clerk, noted in the
    /// diary and held by the replay to what was typed, and must be typable.
    const rt::Figures* figures = nullptr;

    QString name() const { return header.table.name(); }
    bool isWorkedOut(const db::Column& field) const {
        return std::ranges::any_of(workedOut, [&](const db::Column& out) { return &out == &field; });
    }
};

inline const Kind quotations{quot_v,
                             quot.quotno,
                             quot.rem,
                             {&qitem_v, &qitemi_v},
                             {quot.imaxno, quot.amount, quot.tax, quot.tamount, qitem.quotno, qitem.sortno, qitem.pkno,
                              qitem.iqty, qitemi.quotno, qitemi.pkno, qitemi.line_no},
                             &quot.address};
inline const Kind contracts{cont1_v,
                            cont1.engeno,
                            cont1.rem,
                            {&citem_v, &citemi_v, &citemip_v},
                            {cont1.amount,     cont1.tamount,  cont1.imaxno,    cont1.moneypay,    cont1.discount,
                             citem.engeno,     citem.pkno,     citem.sortno,    citem.iqty,        citem.tradedate,
                             citem.shipqty,    citem.debtamt,  citemi.engeno,   citemi.pkno,       citemi.line_no,
                             citemi.tradedate, citemip.engeno, citemip.line_no, citemip.tradedate, citemip.debtno},
                            &cont1.attention};
inline const Kind bills{debt_v,
                        debt.debtno,
                        debt.rem,
                        {&debtitem_v},
                        {debt.debtno, debt.satamo, debt.saprice, debt.payamt, debt.tax, debt.price, debt.unpay1,
                         debt.moneypay, debt.discount, debt.imaxno, debtitem.debtno, debtitem.engeno, debtitem.pkno},
                        &debt.payrem,
                        {},
                        &billing::billFigures};
inline const Kind receipts{
    egcashin_v,
    egcashin.tradeno,
    egcashin.rem,
    {&chitem_v, &egcheckin_v},
    {egcashin.tradeno, egcashin.saleprice, chitem.tradeno, egcheckin.cashino, egcheckin.rem, egcheckin.outchk},
    nullptr,
    {egcashin.cashpay, egcashin.dispay, egcashin.checkpay}};
inline const Kind purchases{st::inp_v,
                            inp.tradeno,
                            inp.remark,
                            {&st::ipitem_v},
                            {inp.tradeno, inp.amount, inp.tax, inp.tamount, inp.tax2, inp.moneypay, inp.discount,
                             inp.clsmark, inp.unpay, ipitem.tradeno, ipitem.line_no, ipitem.supno, ipitem.tradedate,
                             ipitem.exrate, ipitem.taxrate, ipitem.taxamt},
                            &inp.addresss};
inline const Kind payments{st::cashout_v,
                           cashout.cashino,
                           cashout.remark,
                           {&st::cashotra_v},
                           {cashout.cashino, cashout.totpay, cashotra.cashino},
                           nullptr,
                           {cashout.cashpay, cashout.dispay}};
inline const Kind sales{st::outp_v,
                        outp.tradeno,
                        outp.remark,
                        {&st::opitem_v},
                        {outp.tradeno, outp.amount, outp.tax, outp.tamount, outp.tax2, outp.moneypay, outp.discount,
                         outp.clsmark, outp.unpay, opitem.tradeno, opitem.line_no, opitem.ctmno, opitem.tradedate,
                         opitem.exrate, opitem.taxrate, opitem.taxamt}};
inline const Kind collections{st::cashin_v,
                              cashin.cashino,
                              cashin.remark,
                              {&st::cashtra_v},
                              {cashin.cashino, cashin.totpay, cashtra.cashino},
                              nullptr,
                              {cashin.cashpay, cashin.dispay}};
inline const std::array kinds{&quotations, &contracts, &bills, &receipts, &purchases, &payments, &sales, &collections};

/// What the firm has on file before the first clerk starts: suppliers, warehouses, and goods, some of them in stock.
db::Rows tradingFirm();
/// The goods that clerks sell; they buy these and `boughtOnly`.
inline const QStringList soldGoods{"A", "B", "C"};
/// An item that no sale moves, so that its average cost is what its stored purchases are worth over their quantity.
inline const QString boughtOnly = "D";
/// Of the unit prices and the average cost, as the clerks have them set.
constexpr int priceDecimals = 4;

/// The first letter of a number that a clerk has typed. Unlike a drawn one, it may be used again after a delete.
constexpr QChar typedNumber = u'T';

/// One field that a clerk changed in a save, as the diary notes it. A row is the header (empty), a stored line by its
/// identity ("qitem#12"), or the nth line that the save adds to its table ("qitem+1"). A change without a field takes
/// the line away, and its `before` holds every field of the line as read, "name=value" with `fieldSeparator` between.
struct Change {
    QString row, field, before, after;

    QString word() const { return QStringList{row, field, before, after}.join(separator); }
    static Change of(const QString& word);
    /// A stored line taken away, with every field but those worked out as read.
    static Change takenAway(const Kind& kind, const db::Row& line);
    /// Of a line taken away, what it held as read, by field.
    std::map<QString, QString> heldAsRead() const;
    static constexpr QChar separator = u'\x1f';
    static constexpr QChar fieldSeparator = u'\x1e';
};

/// The names that the saves have left in a header: its remark, and its other mark where it has one, with a bar between.
QString marksOf(const Kind& kind, const db::Row& header);

/// A digest of every field but those worked out, whatever the order of the lines.
QString fingerprint(const Kind& kind, const rt::Document& document);

class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}
    int below(qint64 count) { return static_cast<int>(m_engine() % count); }
    bool oneIn(int count) { return below(count) == 0; }

private:
    std::mt19937 m_engine;
};

} // namespace stress
