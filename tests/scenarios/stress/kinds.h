// What the clerks and the audit agree on: the three kinds of document, and how one version is told from another.
#pragma once

#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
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
inline const std::array kinds{&contracts, &bills, &receipts};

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
