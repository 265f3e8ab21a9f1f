// The windows that find a purchase, a payment or a warehouse.
#include "data/sa/employees.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "framework/families/browse.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "framework/grid/showgrid.h"
#include "purchasing/screens/registration.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace purchasing {
namespace {

using namespace st;
using namespace ui;

// The number of decimals is read on every call. The lists below hold functions for their cells, so
// it is read when a list asks for them and not at registration.
Cell amountCell(const QString& header, const db::Number& field) {
    return Cell(header, field).decimals(rt::decimals().amount);
}

// Looks the name up by the supplier code, so the rows shown need not carry the columns of sup. The
// browse lists read sup.supname directly instead and therefore depend on their join.
Cell supplierName(const db::Text& supplier, const QString& header = "廠商名稱") {
    return lookedUp(header, sup.supname, sup.supno, supplier);
}

// Returns the criterion itself, so that the caller can go on chaining, as purchaseCriteria does
// with narrows().
Criterion& supplierCriterion(QueryWindow& ask, const db::Text& supplier) {
    return ask.equal("廠商代號", supplier).picks("seeksup", sup.supno).queries("supssfmt", "廠商資料查詢視窗");
}

// Purchases

Cells purchaseCells() {
    // Serves both seekinp, which has rows of its own, and lookinp, which declares none.
    return {{"進貨單號", inp.tradeno}, {"進貨日期", inp.tradedate},         {"廠商代號", inp.supno},
            supplierName(inp.supno),   amountCell("進貨金額", inp.tamount), {"發票號碼", inp.recpno}};
}

// Works only on rows joined with sup, since the supplier's name is read from the row.
Cells purchaseBrowseCells() {
    // The tax option becomes a word: 1 gives "三聯", 2 gives "二聯", and everything else, 0 included,
    // gives "零稅".
    const auto taxKind = [](const db::Row& slip) {
        const int option = slip[inp.taxmark].toInt();
        return Value(option == 1 ? "三聯" : option == 2 ? "二聯" : "零稅");
    };
    return {{"進貨單號", inp.tradeno},
            {"進貨日期", inp.tradedate},
            {"廠商代號", inp.supno},
            {"廠商名稱", sup.supname},
            {"帳款月份", inp.monthsec},
            {"發票號碼", inp.recpno},
            {"出貨庫別", inp.stno},
            {"加值稅", Format::text(4), taxKind},
            {"幣別", inp.curtype},
            {"匯率", inp.exrate},
            amountCell("金額小計", inp.amount),
            amountCell("營業稅", inp.tax),
            amountCell("進貨總計", inp.tamount),
            {"業務代號", inp.salesno},
            lookedUp("業務人員", sa::sales.salesname, sa::sales.salesno, inp.salesno)};
}

// The slip number is tied to the date range and the supplier: it locks them and shows the found
// record's values in them. All three criteria must exist before they can be linked, hence the
// linking at the end.
void purchaseCriteria(QueryWindow& ask) {
    auto& number = ask.code("進貨單號", "seekinp");
    // Both ends start at today, so a search with nothing changed covers today's purchases only.
    auto& dates = ask.period("查詢進貨日期範圍", inp.tradedate, rt::today(), rt::today());
    auto& supplier = supplierCriterion(ask, inp.supno).narrows();
    dates.narrows();
    number.locks({dates, supplier}).locksOnLeaving().warnsOnly().showsRecordIn({dates, supplier});
}

// The names declared here are what the other screens refer to: the purchase screen uses seekinp
// for its number, inpsfmt for searching and lookinpbrs for browsing. Renaming one means changing
// those places too.
void registerPurchaseFinders() {
    declare(PickList{.name = "seekinp", .caption = "廠商進貨單查詢視窗", .rows = inp_sv, .cells = purchaseCells});
    declare(PickList{.name = "lookinp", .caption = "進貨單據瀏覽", .cells = purchaseCells, .onQuit = Nothing::Blank});
    // The left join keeps a purchase whose supplier has no row in sup; its name is then blank. The
    // results go to lookinp.
    declare(Query{
        .name = "inpsfmt",
        .caption = "廠商進貨查詢處理",
        .key = inp.tradeno,
        .rows = db::from(inp).leftJoin(sup, db::same(sup.supno, inp.supno)),
        .criteria = purchaseCriteria,
        .list = "lookinp",
        .search = Query::Search::AllGiven,
        .order = {inp.tradedate},
        .alwaysLists = true,
    });
    // The join is needed twice here, for the name column and for sorting by supplier name.
    declare(Browse{
        .name = "lookinpbrs",
        .caption = "廠商進貨資料瀏覽",
        .rows = db::from(inp).leftJoin(sup, db::same(sup.supno, inp.supno)),
        .cells = purchaseBrowseCells,
        .sorts = {{"進貨單號", inp.tradeno},
                  {"進貨日期", inp.tradedate},
                  {"廠商代號", inp.supno},
                  {"廠商名稱", sup.supname},
                  {"帳款月份", inp.monthsec},
                  {"發票號碼", inp.recpno}},
        .onQuit = Nothing::Blank,
        .pickingColumns = 2,
    });
}

// Payments

Cells paymentCells(const QString& number, const QString& total) {
    // The captions of the number and the total are parameters because the two payment lists word
    // them differently while showing the same fields.
    return {{number, cashout.cashino},
            {"沖帳日期", cashout.datadate},
            {"廠商代號", cashout.supno},
            supplierName(cashout.supno, "廠  商  名  稱"),
            amountCell(total, cashout.totpay)};
}

// Like purchaseBrowseCells, this takes the supplier's name from the joined row and not by lookup.
Cells paymentBrowseCells() {
    return {{"沖帳單號", cashout.cashino},
            {"沖帳日期", cashout.datadate},
            {"廠商代號", cashout.supno},
            {"廠商名稱", sup.supname},
            {"帳款月份", cashout.monthsec},
            {"幣別", cashout.curtype},
            {"匯率", cashout.exrate},
            amountCell("本次收現", cashout.cashpay),
            amountCell("期票", cashout.checkpay),
            amountCell("折讓", cashout.dispay),
            amountCell("預收", cashout.prepay),
            amountCell("退貨", cashout.backpay),
            amountCell("沖帳總計", cashout.totpay),
            {"支票號碼", cashout.checkno},
            {"收票日期", cashout.paydate},
            {"兌現日期", cashout.cashdate},
            {"付款銀行", cashout.paybank},
            {"預估兌現天數", cashout.cashday},
            {"預估兌現日", cashout.pcashdate},
            Cell("外地", cashout.outplace).tick()};
}

// Follows purchaseCriteria, except that the supplier box has no query button and the number box is
// not set to warn only.
void paymentCriteria(QueryWindow& ask) {
    auto& number = ask.code("沖帳單號", "seekcashout");
    auto& dates = ask.period("查詢沖帳日期範圍", cashout.datadate, rt::today(), rt::today());
    auto& supplier = ask.equal("廠商代號", cashout.supno).picks("seeksup", sup.supno).narrows();
    dates.narrows();
    number.locks({dates, supplier}).locksOnLeaving().showsRecordIn({dates, supplier});
}

void registerPaymentFinders() {
    declare(PickList{.name = "seekcashout", .caption = "付款沖帳查詢", .rows = cashout_sv, .cells = [] {
                         return paymentCells("沖款單號", "沖抵帳款額");
                     }});
    // Declares no rows of its own; cashoutsfmt names it as the list for its results.
    declare(PickList{.name = "lookcashout",
                     .caption = "付款沖帳瀏覽視窗",
                     .cells = [] { return paymentCells("付款單號", "沖帳金額"); },
                     .onQuit = Nothing::Blank});
    // The join here is an inner one, so the search covers payments whose supplier exists in sup.
    // The browse list below uses a left join and also shows the others.
    declare(Query{
        .name = "cashoutsfmt",
        .caption = "付款沖帳查詢處理",
        .key = cashout.cashino,
        .rows = db::from(cashout).join(sup, db::same(sup.supno, cashout.supno)),
        .criteria = paymentCriteria,
        .list = "lookcashout",
        .search = Query::Search::AllGiven,
        .order = {cashout.datadate},
        .alwaysLists = true,
    });
    declare(Browse{
        .name = "lookcashobrs",
        .caption = "應付沖帳資料瀏覽",
        .rows = db::from(cashout).leftJoin(sup, db::same(sup.supno, cashout.supno)),
        .cells = paymentBrowseCells,
        .sorts = {{"沖帳單號", cashout.cashino},
                  {"沖帳日期", cashout.datadate},
                  {"廠商代號", cashout.supno},
                  {"廠商名稱", sup.supname},
                  {"帳款月份", cashout.monthsec},
                  {"支票號碼", cashout.checkno}},
        .onQuit = Nothing::Blank,
        .pickingColumns = 2,
        .keepingOrder = {"傳票編號", "傳票日期", "登入日期", "主要摘要"},
    });
}

} // namespace

void registerFinders() {
    registerPurchaseFinders();
    // The caller supplies the rows through pickFrom, as the purchase screen does with its price
    // history. The answer is the price as text, which that screen parses back into a decimal, so a
    // change to the answer must keep it parseable.
    declare(PickList{.name = "lookiprice",
                     .caption = "最近進貨進價",
                     .cells =
                         [] {
                             // The supplier's name is read straight from the row, so the rows
                             // handed in must carry the columns of sup beside those of ipitem.
                             return Cells{{"進貨日期", ipitem.tradedate},
                                          {"進貨單號", ipitem.tradeno},
                                          {"廠商代號", ipitem.supno},
                                          {"廠商名稱", sup.supname},
                                          Cell("進    價", ipitem.saleprice).decimals(rt::decimals().price)};
                         },
                     .onQuit = Nothing::Blank,
                     .answer = [](const db::Row& line) { return line[ipitem.saleprice].toString(); }});
    registerPaymentFinders();
    // Used by the stock print to choose its range of warehouses.
    declare(PickList{.name = "seekstock", .caption = "庫別選擇視窗", .rows = stock_sv, .cells = [] {
                         return Cells{{"庫別代號", stock.stno}, {"庫別名稱", stock.stname}};
                     }});
}

} // namespace purchasing
