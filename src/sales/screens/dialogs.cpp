#include "sales/screens/dialogs.h"

#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/sales.h"
#include "framework/families/picklist.h"
#include "framework/grid/grid.h"
#include "runtime/workstation.h"
#include "sales/sales.h"
#include "sales/settings.h"

namespace sales {

using namespace st;
using namespace ui;

namespace {

constexpr int percent = 100;

/// One row per goods code of the customer's stored sales within the span, in code order; an item that is gone gives
/// a row with its code alone.
db::Rows earlierSales(db::Database& database, const QString& from, const QString& to, QDate since, QDate until,
                      const QString& customer) {
    const db::Query lines = db::from(opitem)
                                .where(opitem.goodno >= from && opitem.goodno <= to && opitem.tradedate >= since &&
                                       opitem.tradedate <= until && opitem.ctmno == customer)
                                .orderBy({opitem.goodno});
    db::Rows rows;
    QString previous;
    for (const db::Row& line : database.rows(lines)) {
        const QString code = line[opitem.goodno];
        if (!rows.empty() && code == previous)
            continue;
        previous = code;
        rows.push_back(database.find(goods.goodno, code).value_or(db::Row(goods).set(goods.goodno, code)));
    }
    return rows;
}

Item buttons(FormSet& window, const std::function<void()>& sure) {
    return row({stretch(), window.sureButton(sure), window.quitButton()});
}

} // namespace

std::optional<Decimal> askRate(FormSet& opener, const QString& name, Decimal start) {
    FormSet window(opener.child(name), "請輸入折數", Mode::Edit);
    Box& rate = window.getkey("折數", Format::number(2, 5));
    rate.setValue(start);
    std::optional<Decimal> chosen;
    window.form({row({rate, window.slabel("％")}), buttons(window, [&] {
                     chosen = rate.number();
                     window.answer({});
                 })});
    window.exec();
    return chosen;
}

std::optional<PriceAndRate> askRated(FormSet& opener, const QString& base, const QString& result, Decimal start,
                                     Decimal rate) {
    const int decimals = rt::decimals().price;
    FormSet window(opener.child("stdforms"), "輸入折數", Mode::Edit);
    Box& from = window.getkey(base, Format::number(decimals));
    Box& by = window.getkey("折        數", Format::number(4, 5));
    Box& worked = window.getkey(result, Format::number(decimals)).locked();
    from.setValue(start);
    by.setValue(rate);
    const auto work = [&] { return (from.number() * by.number() / percent).rounded(decimals); };
    std::optional<PriceAndRate> chosen;
    Button& trial = window.button("試算&T", [&] { worked.setValue(work()); }).picture("zqtry.bmp");
    window.form(
        {fields({{from}, {row({by, window.slabel("％")})}, {worked}}), row({stretch(), trial}), buttons(window, [&] {
             chosen = PriceAndRate{work(), by.number()};
             window.answer({});
         })});
    window.exec();
    return chosen;
}

bool askQuantity(FormSet& opener, db::Buffer& lines) {
    const int decimals = rt::decimals().quantity;
    FormSet window(opener.child("getoqty"), "出貨數量計算", opener.isEditing() ? Mode::Edit : Mode::Browse);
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
    if (!confirmed || !opener.isEditing())
        return false;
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

void askTaxRate(FormSet& opener, db::Buffer& header) {
    FormSet window(opener.child("getotax"), "請輸入稅率", Mode::Edit);
    window.use(header);
    Box& rate = window.getkey("稅率", outp.taxrate).decimals(2);
    window.form({row({rate, window.slabel("％")}), buttons(window, [&] { window.answer({}); })});
    window.exec();
}

void editLineRemark(FormSet& opener, db::Buffer& lines) {
    FormSet window(opener.child("outrem"), "備註", opener.mode());
    window.use(lines);
    const int decimals = rt::decimals().price;
    Box& remark = window.getkey({}, opitem.rem).phrases();
    Box& customer = window.getkey("貨品客戶佣金率%", opitem.cmrate).decimals(decimals);
    Box& salesperson = window.getkey("貨品業務佣金率%", opitem.sdrate).decimals(decimals);
    customer.setVisible(commissionShown.is('1'));
    salesperson.setVisible(commissionShown.is('1'));
    window.form({remark, row({customer, salesperson}),
                 row({stretch(), window.button("離開", [&] { window.answer({}); }).key(Qt::Key_F3)})});
    window.exec();
}

std::optional<Decimal> pickEarlierPrice(FormSet& opener, const QString& goodno, const QString& customer) {
    const db::Query earlier = db::from(opitem)
                                  .leftJoin(ctm, db::same(ctm.ctmno, opitem.ctmno))
                                  .where(opitem.goodno == goodno && opitem.ctmno == customer)
                                  .orderBy({opitem.tradedate})
                                  .reversed();
    const std::optional<QString> price = pickFrom(opener, "lookprice", earlier);
    if (!price || price->trimmed().isEmpty())
        return std::nullopt;
    return Decimal::leading(*price);
}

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
    cash.onLeave([&] { change.setValue(std::max(cash.number() - unpaid, Decimal())); });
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

std::optional<QString> findGoods(FormSet& opener) {
    FormSet window(opener.child("stdforms"), "貨品資料查詢選擇", Mode::Edit);
    Box& maker = window.getkey("原廠代號", Format::text(30));
    Box& barcode = window.getkey("條碼編號", Format::text(25));
    QStringList kinds{QString()};
    for (const db::Row& row : opener.database().rows(db::from(eg::gkind_eg).orderBy({eg::gkind_eg.kindno})))
        kinds << row[eg::gkind_eg.kindno];
    Combo& kind = window.combo("貨品類別", kinds);
    Box& name = window.getkey("貨品名稱", Format::text(50));
    std::optional<QString> found;
    const auto search = [&] {
        db::Database& database = window.database();
        std::optional<db::Query> many;
        if (!maker.text().trimmed().isEmpty()) {
            if (const auto item = database.first(db::from(goods).where(goods.sgoodno == maker.text())))
                found = (*item)[goods.goodno];
        } else if (!barcode.text().trimmed().isEmpty()) {
            if (const auto item = database.first(db::from(goods).where(goods.gbarcode == barcode.text())))
                found = (*item)[goods.goodno];
        } else if (!kind.text().trimmed().isEmpty()) {
            many = db::from(goods).where(goods.kindno == kind.text().left(goods.kindno.width()));
        } else if (!name.text().trimmed().isEmpty()) {
            many = db::from(goods).where(db::like(goods.goodname, "%" + name.text().trimmed() + "%"));
            many = many->orderBy({goods.goodname});
        }
        if (many) {
            const db::Rows hits = database.rows(*many);
            if (hits.size() == 1)
                found = hits.front()[goods.goodno];
            else if (hits.size() > 1)
                found = pickFrom(window, "lookgetg", hits);
        }
        window.answer({});
    };
    window.form({fields({{maker}, {barcode}, {kind}, {name}}), buttons(window, search)});
    window.exec();
    if (found && found->trimmed().isEmpty())
        return std::nullopt;
    return found;
}

db::Rows pickGoodsInBulk(FormSet& opener, const QString& customer) {
    db::Database& database = opener.database();
    const rt::Decimals d = rt::decimals();
    FormSet window(opener.child("stdforms"), "貨品基本檔整批代入", Mode::Edit);
    Box& from = window.getkey("貨品代號從", Format::text(20)).picks("seekgood", goods.goodno);
    Box& to = window.getkey("至", Format::text(20)).picks("seekgood", goods.goodno);
    const auto first = database.first(db::from(goods).orderBy({goods.goodno}));
    const auto last = database.first(db::from(goods).orderBy({goods.goodno}).reversed());
    from.setValue(first ? (*first)[goods.goodno] : QString());
    to.setValue(last ? (*last)[goods.goodno] : QString());
    to.onRightClick([&] { to.setValue(from.text()); });
    Box& name = window.getkey("貨品名稱", Format::text(40));
    Options& source = window.opkey("資料選擇方式", {"貨品基本檔", "銷貨資料檔"});
    Box& since = window.getkey("銷貨日期從", Format::date());
    Box& until = window.getkey("至 ", Format::date());
    since.setValue(QDate::currentDate());
    until.setValue(QDate::currentDate());

    db::Buffer list(goods);
    Grid& grid = xbrowse(window, list,
                         {Cell("選擇", bulkTick).tick(), Cell("貨品代號", goods.goodno).readOnly(),
                          Cell("貨品名稱", goods.goodname).readOnly(),
                          Cell("目前庫存", goods.quantity).decimals(d.quantity).readOnly(),
                          Cell("本次出貨數", bulkQuantity).decimals(d.quantity), Cell("單位", goods.unit).readOnly(),
                          Cell("標準售價", goods.listprice).decimals(d.price).readOnly()})
                     .fixedLines()
                     .rowsWanted(12);
    const auto load = [&] {
        db::Rows found = source.chosen() == 2
                             ? earlierSales(database, from.text(), to.text(), since.date(), until.date(), customer)
                             : database.rows(db::from(goods)
                                                 .where(goods.goodno >= from.text() && goods.goodno <= to.text())
                                                 .orderBy({goods.goodno}));
        const QString part = name.text().trimmed();
        db::Rows rows = list.rows();
        for (db::Row& item : found) {
            if (!part.isEmpty() && !item[goods.goodname].trimmed().contains(part))
                continue;
            rows.push_back(item.set(bulkTick, 0).set(bulkQuantity, 0));
        }
        grid.runTool([&] { list.load(std::move(rows)); });
    };
    bool kept = false;
    window.form({fields({{from, to}, {name.span(2)}, {source, row({since, until})}}),
                 row({window.button("資料代入&L", load), stretch()}), grown(grid), buttons(window, [&] {
                     kept = true;
                     window.answer({});
                 })});
    window.exec();
    if (!kept)
        return {};
    return list.rows();
}

} // namespace sales
