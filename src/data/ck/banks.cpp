/*
 * Defines the one shared object of each bank table and the views over it. A view refers to the
 * columns of its table object, so the table is defined first. The `_v` views name the keys that
 * identify a row, while the `_sv` views start at a given code and name none.
 */
#include "data/ck/banks.h"

#include "data/early.h"

namespace ck {

MADE_EARLY const Account account;
MADE_EARLY const db::View account_v{
    .name = "account_v",
    .table = account,
    .order = {account.accno},
    .keys = {account.accno},
};
// Only these five columns are read, so the balance, for one, has to come from `account_v`.
MADE_EARLY const db::View account_sv{
    .name = "account_sv",
    .table = account,
    .columns = {account.accno, account.accname, account.bkaccno, account.accuser, account.bankno},
    .filter = db::startingAt(account.accno),
    .order = {account.accno},
};

MADE_EARLY const Tbank tbank;
MADE_EARLY const db::View tbank_sv{
    .name = "tbank_sv",
    .table = tbank,
    .filter = db::startingAt(tbank.bankno),
    .order = {tbank.bankno},
};

MADE_EARLY const Bankio bankio;
MADE_EARLY const db::View bankio_v{
    .name = "bankio_v",
    .table = bankio,
    .order = {bankio.tradeno},
    .keys = {bankio.tradeno},
};
MADE_EARLY const db::View bankio_sv{
    .name = "bankio_sv",
    .table = bankio,
    .columns = {bankio.tradeno, bankio.accno, bankio.bkaccno, bankio.baabbr, bankio.tradedate},
    .filter = db::startingAt(bankio.tradeno),
    .order = {bankio.tradeno},
};

MADE_EARLY const Bkioitem bkioitem;
// A transaction has several lines, so the line number completes the key.
MADE_EARLY const db::View bkioitem_v{
    .name = "bkioitem_v",
    .table = bkioitem,
    .filter = db::belongingTo(bkioitem.tradeno),
    .order = {bkioitem.tradeno, bkioitem.line_no},
    .keys = {bkioitem.tradeno, bkioitem.line_no},
};

} // namespace ck
