/*
 * Small windows that ask one thing while a sale is entered. Apart from pickEarlierPrice, which
 * leaves its window to pickFrom, each function builds a child window of the opener, lays out its
 * boxes, runs it with exec and goes on when it has closed. Those that return a value keep it in a
 * local that only the confirming button sets, so an empty result means the user backed out.
 * askTaxRate and editLineRemark instead bind their boxes to the caller's buffer and return
 * nothing. askQuantity writes to the current line itself, after confirmation.
 */
#include "sales/screens/dialogs.h"

#include "data/st/customers.h"
#include "data/st/sales.h"
#include "framework/families/picklist.h"
#include "framework/grid/grid.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "sales/receipts.h"
#include "sales/sales.h"
#include "sales/settings.h"

namespace sales {

using namespace st;
using namespace ui;

namespace {

constexpr int percent = 100;

// Only the sure button gets an action from the caller. Leaving with the quit button therefore
// keeps the caller's result as it was.
Item buttons(FormSet& window, const std::function<void()>& sure) {
    return row({stretch(), window.sureButton(sure), window.quitButton()});
}

} // namespace

// The rate is a percentage to pay, so 90 means ten percent off. It is not checked for range here,
// and a confirmed 0 is returned as 0, which differs from nothing.
std::optional<Decimal> askRate(FormSet& opener, const QString& name, Decimal start) {
    FormSet window(opener.child(name), "請輸入折數", Mode::Edit);
    Box& rate = window.getkey("折數", Format::number(2, 5));
    rate.setValue(start);
    // The button's action captures this local by reference. That works because exec returns before
    // the function ends.
    std::optional<Decimal> chosen;
    window.form({row({rate, window.slabel("％")}), buttons(window, [&] {
                     chosen = rate.number();
                     window.answer({});
                 })});
    window.exec();
    return chosen;
}

// Returns the worked price with the rate; the base price, which the user may change in the window,
// is not handed back.
std::optional<PriceAndRate> askRated(FormSet& opener, const QString& base, const QString& result, Decimal start,
                                     Decimal rate) {
    const int decimals = rt::decimals().price;
    FormSet window(opener.child("stdforms"), "輸入折數", Mode::Edit);
    Box& from = window.getkey(base, Format::number(decimals));
    Box& by = window.getkey("折        數", Format::number(4, 5));
    Box& worked = window.getkey(result, Format::number(decimals)).locked();
    from.setValue(start);
    by.setValue(rate);
    // Shared by the trial and sure buttons, so both round alike: 200 at 85 gives 170.
    const auto work = [&] { return (from.number() * by.number() / percent).rounded(decimals); };
    std::optional<PriceAndRate> chosen;
    Button& trial = window.button("試算&T", [&] { worked.setValue(work()); }).picture("zqtry.bmp");
    window.form(
        {fields({{from}, {row({by, window.slabel("％")})}, {worked}}), row({stretch(), trial}), buttons(window, [&] {
             // Works the price out again instead of reading the result box, which still shows an
             // older figure, or none, if the user changed a value without a trial.
             chosen = PriceAndRate{work(), by.number()};
             window.answer({});
         })});
    window.exec();
    return chosen;
}

// Works out a quantity from two pack sizes and loose units: 2 × 12 + 3 × 6 + 5 = 47. Returns true
// only if the line was changed. When the opener is not being edited, the window opens for browsing
// and nothing is written.
bool askQuantity(FormSet& opener, db::Buffer& lines) {
    const int decimals = rt::decimals().quantity;
    FormSet window(opener.child("getoqty"), "出貨數量計算", opener.isEditing() ? Mode::Edit : Mode::Browse);
    // The return type is spelled out because a lambda would otherwise return the box by value, and
    // the code below needs the window's own box.
    const auto count = [&](const db::Number& field) -> Box& {
        Box& box = window.getkey({}, Format::number(decimals));
        box.setValue(lines[field]);
        return box;
    };
    const auto factor = [&](const db::Number& field) -> Box& {
        Box& box = window.getkey({}, Format::number(4, 5));
        box.setValue(lines[field]);
        return box;
    };
    const auto unit = [&](const db::Text& field) -> Box& {
        Box& box = window.getkey({}, Format::text(4)).locked();
        box.setValue(lines[field]);
        return box;
    };
    Box& big = count(opitem.pqty1);
    Box& bigFactor = factor(opitem.pquan1);
    Box& middle = count(opitem.pqty2);
    Box& middleFactor = factor(opitem.pquan2);
    Box& base = count(opitem.pqty4);
    Box& total = window.getkey("出貨數量", Format::number(decimals)).locked();
    // Shows the quantity that the line holds now, which need not match the parts until a trial is
    // run.
    total.setValue(lines[opitem.tradeqty]);
    const auto work = [&] {
        return (big.number() * bigFactor.number() + middle.number() * middleFactor.number() + base.number())
            .rounded(decimals);
    };
    bool confirmed = false;
    Button& trial = window.button("試算&T", [&] { total.setValue(work()); }).picture("zqtry.bmp");
    window.form({row({big, unit(opitem.punit1), window.slabel("ｘ"), bigFactor, window.slabel("＋")}),
                 row({middle, unit(opitem.punit2), window.slabel("ｘ"), middleFactor, window.slabel("＋")}),
                 row({base, unit(opitem.unit), stretch()}), row({total, stretch(), trial}), buttons(window, [&] {
                     confirmed = true;
                     window.answer({});
                 })});
    window.exec();
    // The editing test is needed besides the flag, as the sure button is present in browse mode
    // too.
    if (!confirmed || !opener.isEditing())
        return false;
    // Quantity, counts and factors go in with one edit, so the line never holds a total that
    // belongs to other parts. The boxes can still be read after exec because the window lives
    // until the function returns.
    lines.edit(lines.currentIndex(), [&](db::Row& line) {
        line.set(opitem.tradeqty, work())
            .set(opitem.pqty1, big.number())
            .set(opitem.pqty2, middle.number())
            .set(opitem.pqty4, base.number())
            .set(opitem.pquan1, bigFactor.number())
            .set(opitem.pquan2, middleFactor.number());
    });
    return true;
}

// The box works on the header buffer's own tax rate, so the sure button has nothing to copy.
void askTaxRate(FormSet& opener, db::Buffer& header) {
    FormSet window(opener.child("getotax"), "請輸入稅率", Mode::Edit);
    window.use(header);
    Box& rate = window.getkey("稅率", outp.taxrate).decimals(2);
    window.form({row({rate, window.slabel("％")}), buttons(window, [&] { window.answer({}); })});
    window.exec();
}

// Takes over the opener's mode, so a slip that is only being viewed does not open its remark for
// editing.
void editLineRemark(FormSet& opener, db::Buffer& lines) {
    FormSet window(opener.child("outrem"), "備註", opener.mode());
    window.use(lines);
    const int decimals = rt::decimals().price;
    Box& remark = window.getkey({}, opitem.rem).phrases();
    Box& customer = window.getkey("貨品客戶佣金率%", opitem.cmrate).decimals(decimals);
    Box& salesperson = window.getkey("貨品業務佣金率%", opitem.sdrate).decimals(decimals);
    // The commission boxes are created in any case and only hidden unless the setting is '1', so
    // the layout below needs no second form.
    customer.setVisible(commissionShown.is('1'));
    salesperson.setVisible(commissionShown.is('1'));
    window.form({remark, row({customer, salesperson}),
                 row({stretch(), window.button("離開", [&] { window.answer({}); }).key(Qt::Key_F3)})});
    window.exec();
}

// Offers the same sales that lastPrice searches, newest first, but lets the user choose. The left
// join brings in the customer's columns without dropping lines whose customer is gone.
std::optional<Decimal> pickEarlierPrice(FormSet& opener, const QString& goodno, const QString& customer) {
    const db::Query earlier = db::from(opitem)
                                  .leftJoin(ctm, db::same(ctm.ctmno, opitem.ctmno))
                                  .where(opitem.goodno == goodno && opitem.ctmno == customer)
                                  .orderBy({opitem.tradedate})
                                  .reversed();
    const std::optional<QString> price = pickFrom(opener, "lookprice", earlier);
    // A blank choice counts as no choice; converting it would hand the caller a price nobody
    // picked.
    if (!price || price->trimmed().isEmpty())
        return std::nullopt;
    return Decimal::leading(*price);
}

// Returns the cash as typed, with the change still in it. With 1000 unpaid and 1200 handed over,
// the window shows 200 change and the result is 1200. Cancelling gives nothing, which the caller
// can tell from a confirmed 0.
std::optional<Decimal> askCash(FormSet& opener, Decimal total, Decimal unpaid) {
    const int decimals = rt::decimals().amount;
    FormSet window(opener.child("getmoney"), "結帳收款視窗", Mode::Edit);
    Box& owed = window.getkey("應收", Format::number(decimals)).locked();
    Box& open = window.getkey("未收", Format::number(decimals)).locked();
    Box& cash = window.getkey("收現", Format::number(decimals));
    Box& change = window.getkey("找零金額", Format::number(decimals)).locked();
    owed.setValue(total);
    open.setValue(unpaid);
    cash.setValue(Decimal());
    change.setValue(Decimal());
    cash.check([&] {
        // The comma expression shows the warning and then yields false, which refuses the input
        // and leaves the change box as it was.
        if (cash.number() < 0)
            return rt::warn(minusCash), false;
        // Cash below the unpaid amount shows 0 change, not a negative figure.
        change.setValue(std::max(cash.number() - unpaid, Decimal()));
        return true;
    });
    std::optional<Decimal> handed;
    Button& sure = window.button("確定&Y", [&] {
        handed = cash.number();
        window.answer({});
    });
    sure.key(Qt::Key_F3);
    Button& quit = window.button("取消&N", [&] { window.release(); }).abandonsInput();
    window.form({fields({{owed}, {open}, {cash}, {change}}), row({stretch(), sure, quit})});
    window.exec();
    return handed;
}

} // namespace sales
