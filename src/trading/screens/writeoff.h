// The screen of a write-off and its cheque dialog, for payments and receipts alike.
//
//     ui::registerScreen("cashout", [](const ui::Opening& o) { return trading::writeOffScreen(o, paymentScreen); });
#pragma once

#include "framework/families/entry.h"
#include "trading/writeoffs.h"

namespace trading {

/// What tells the screens of payments and receipts apart.
struct WriteOffScreen {
    const WriteOffKind& kind;
    const WriteOffPosting& posting;
    const db::View& headerView;
    const db::View& lineView; ///< its argument is the write-off's number
    QString caption;          ///< "進貨應付沖帳管理系統"
    QString helpTopic;        ///< "CH19"
    QString partner;          ///< "廠商"
    QString partnerPicker, partnerQuery, partnerQueryTip;
    QString slip;       ///< "進貨"
    QString slipPicker; ///< "seekinp"
    QString unpaid;     ///< "目前未付額"
    QString load;       ///< "代入帳款&L"
    QString numberPicker, search, browse, print;
    QString cash;    ///< "本次付現"
    QString prepaid; ///< "預付金額"
    QString chequeWindow, chequeCaption;
    QString chequeDate; ///< "付票日期"
    std::function<QString()> homeCurrency;
    std::function<bool()> currencyOn;
};

std::unique_ptr<ui::FormSet> writeOffScreen(const ui::Opening& opening, const WriteOffScreen& declaration);

/// The cheque dialog over the write-off's own header: what it changes is saved or dropped with the write-off, and the
/// total follows its face amount as it follows the boxes of the screen.
void editCheque(ui::FormSet& opener, db::Record& header, const WriteOffScreen& declaration);

} // namespace trading
