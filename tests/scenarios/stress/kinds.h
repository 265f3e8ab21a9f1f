// What the clerks and the audit agree on: the three kinds of document, and how one version is told from another.
#pragma once

#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "data/st/purchases.h"
#include "runtime/posting.h"

#include <random>

namespace stress {

using namespace eg;

struct Kind {
    const db::View& header;
    const db::Text& number;
    const db::Column& mark; ///< the remark, in which every save leaves a name of its own
    std::vector<const db::View*> lines;
    db::Columns typed; ///< fields of the header and the lines that a save must store as they were typed

    QString name() const { return header.table.name(); }
};

inline const Kind contracts{
    cont1_v,
    cont1.engeno,
    cont1.rem,
    {&citem_v, &citemi_v, &citemip_v},
    {cont1.engeno, citem.edname, citem.tradeqty, citem.saleprice, citemi.goodname, citemip.secno, citemip.payamt}};
inline const Kind bills{debt_v,
                        debt.debtno,
                        debt.rem,
                        {&debtitem_v},
                        {debt.engeno, debt.secno, debt.payamt, debtitem.cpkno, debtitem.shipqty, debtitem.debtamt}};
inline const Kind receipts{egcashin_v,
                           egcashin.tradeno,
                           egcashin.rem,
                           {&chitem_v, &egcheckin_v},
                           {egcashin.engeno, egcashin.cashpay, egcashin.checkpay, egcashin.dispay, chitem.debtno,
                            chitem.tpay, chitem.tdis, egcheckin.checkno, egcheckin.amount}};
inline const Kind purchases{
    st::inp_v,
    st::inp.tradeno,
    st::inp.remark,
    {&st::ipitem_v},
    {st::inp.supno, st::inp.stno, st::ipitem.goodno, st::ipitem.tradeqty, st::ipitem.saleprice}};
inline const Kind payments{st::cashout_v,
                           st::cashout.cashino,
                           st::cashout.remark,
                           {&st::cashotra_v},
                           {st::cashout.supno, st::cashout.cashpay, st::cashout.checkpay, st::cashout.checkno,
                            st::cashotra.tradeno, st::cashotra.tpay, st::cashotra.tdis}};
inline const std::array kinds{&contracts, &bills, &receipts, &purchases, &payments};

/// The suppliers S0…, goods G0… and warehouses W0… that purchases and payments name; a site opens with them all.
constexpr int suppliers = 3;
constexpr int goodsItems = 6;
constexpr int warehouses = 2;

/// The first letter of a number that a clerk has typed. Unlike a drawn one, it may be used again after a delete.
constexpr QChar typedNumber = u'T';

/// A digest of the typed fields, whatever the order of the lines.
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
