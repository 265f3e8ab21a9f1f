// The windows that find a sale or a receipt.
#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "data/st/sales.h"
#include "framework/families/browse.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "framework/grid/showgrid.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "sales/sales.h"
#include "sales/screens/registration.h"

namespace sales {
namespace {

using namespace st;
using namespace ui;

// The number of places is read from rt::decimals() each time a cell is built, so it is not a fixed
// property of the field.
Cell amountCell(const QString& header, const db::Number& field) {
    return Cell(header, field).decimals(rt::decimals().amount);
}

// Finds the name by looking the customer's number up in ctm, for lists whose rows carry no ctm
// columns. The two browse windows join ctm themselves and read ctm.ctmname directly.
Cell customerName(const db::Text& customer, const QString& header = "客戶名稱") {
    return lookedUp(header, ctm.ctmname, ctm.ctmno, customer);
}

// Sales

Cells saleCells() {
    // The amount and the tax are added first and the sum is rounded once: 1000.40 + 50.02 gives
    // 1050.42, shown as 1050. Rounding the two parts separately could differ by one.
    const auto whole = [](const db::Row& sale) { return Value((sale[outp.amount] + sale[outp.tax]).rounded()); };
    return {{"銷貨單號", outp.tradeno},
            {"銷貨日期", outp.tradedate},
            {"客戶代號", outp.ctmno},
            customerName(outp.ctmno),
            {"銷貨金額", Format::number(0, 10), whole},
            {"發票號碼", outp.recpno}};
}

// Unlike the picker above, this list shows the stored total, outp.tamount, with the places of the
// amount setting.
Cells saleListCells() {
    return {{"銷貨單號", outp.tradeno},
            {"銷貨日期", outp.tradedate},
            {"客戶代號", outp.ctmno},
            customerName(outp.ctmno),
            amountCell("銷貨金額", outp.tamount),
            {"發票號碼", outp.recpno},
            {"送貨地址", outp.addresss},
            {"備註", outp.remark}};
}

Cells saleBrowseCells() {
    // Only 1 and 2 are tested. Each other value of taxmark, 3 or 0 for example, reads 零稅.
    const auto taxKind = [](const db::Row& slip) {
        const int option = slip[outp.taxmark].toInt();
        return Value(option == 1 ? "三聯" : option == 2 ? "二聯" : "零稅");
    };
    // The customer's and the salesperson's names are plain columns here, so these cells need rows
    // that are joined with ctm and eg::egsales, as lookoutpbrs provides.
    return {{"銷貨單號", outp.tradeno},
            {"銷貨日期", outp.tradedate},
            {"客戶代號", outp.ctmno},
            {"客戶名稱", ctm.ctmname},
            {"帳款月份", outp.monthsec},
            {"發票號碼", outp.recpno},
            {"出貨庫別", outp.stno},
            {"加值稅", Format::text(4), taxKind},
            {"幣別", outp.curtype},
            {"匯率", outp.exrate},
            amountCell("金額小計", outp.amount),
            {"營業稅", outp.tax},
            amountCell("銷貨總計", outp.tamount),
            {"業務代號", outp.salesno},
            {"業務人員", eg::egsales.salesname}};
}

// The boxes are made first, in the order in which they are added to the window, and tied together
// at the end. The references stay usable in the handlers because they point at controls that
// belong to the window, not at locals of this function.
void saleCriteria(QueryWindow& ask) {
    auto& number = ask.code("銷貨單號", "seekoutp");
    // Both ends of the period start at today, so an earlier sale needs a wider period or its
    // number.
    auto& dates = ask.period("查詢銷貨日期範圍", outp.tradedate, rt::today(), rt::today());
    auto& customer = ask.equal("客戶代號", outp.ctmno)
                         .picks("seekctm", ctm.ctmno)
                         .queries("outpcsfmt", "客戶資料查詢視窗")
                         .narrows();
    auto& address = ask.containingExactly("送貨地址", outp.addresss).narrows();
    ask.containingExactly("備        註", outp.remark).narrows();
    ask.equal("發票號碼", outp.recpno).narrows();
    // The first choice sorts in the same order as the query's own .order below; change the two
    // together.
    ask.orders("排序方式", {{"日期+單號", {outp.tradedate, outp.tradeno}},
                            {"日期+客戶+單號", {outp.tradedate, outp.ctmno, outp.tradeno}}});
    dates.narrows();
    // "#1" to "#3" stand for the delivery addresses of the customer in the box.
    Box& addressBox = address.box();
    // The handler runs when the user leaves the address box. Text without a leading # stays as
    // typed, so part of an address can be searched for. With #2 the box takes what deliveryAddress
    // makes of it for the customer typed above, so the customer has to be entered first.
    addressBox.onLeave([&ask, &addressBox, &customer] {
        const QString typed = addressBox.text();
        if (typed.startsWith('#')) {
            // The code is filled up with blanks to the width of the key column before the lookup.
            // With a width of 10, "A01" gets seven blanks. A longer text is passed on uncut.
            const QString code = customer.text().leftJustified(ctm.ctmno.width());
            // When the customer is not found, find gives an empty optional, and deliveryAddress
            // gets that in place of a row.
            addressBox.setValue(sales::deliveryAddress(typed, ask.database().find(ctm.ctmno, code)));
        }
    });
    // One number settles which sale is meant, so the period and the customer are locked beside it,
    // and the same two boxes show the values of the record.
    number.locks({dates, customer}).locksOnLeaving().warnsOnly().showsRecordIn({dates, customer});
}

// The windows refer to one another by name: saleCriteria opens seekoutp, and outpsfmt shows its
// hits in lookoutp. The names are plain strings that the compiler does not compare, so a renamed
// window has to be renamed wherever it is used, the entry screens included.
void registerSaleFinders() {
    declare(PickList{.name = "seekoutp", .caption = "客戶銷貨單查詢視窗", .rows = outp_sv, .cells = saleCells});
    // This list is declared without rows of its own; outpsfmt names it as its .list.
    declare(PickList{.name = "lookoutp", .caption = "銷貨單據瀏覽", .cells = saleListCells, .onQuit = Nothing::Blank});
    // The left join keeps a sale in the result even when its customer has no row in ctm. An inner
    // join would drop it.
    declare(Query{
        .name = "outpsfmt",
        .caption = "客戶銷貨查詢處理",
        .key = outp.tradeno,
        .rows = db::from(outp).leftJoin(ctm, db::same(ctm.ctmno, outp.ctmno)),
        .criteria = saleCriteria,
        .list = "lookoutp",
        .search = Query::Search::AllGiven,
        .order = {outp.tradedate, outp.tradeno},
        .alwaysLists = true,
        .noHit = "W查無此銷貨資料",
        .onNoHit = Nothing::NoShow,
    });
    // Both joins are left joins, so a sale with a blank or unknown customer or salesperson is
    // still listed, with those names empty. The join with ctm is also what makes sorting by
    // customer name possible.
    declare(Browse{
        .name = "lookoutpbrs",
        .caption = "客戶銷貨資料瀏覽",
        .rows = db::from(outp)
                    .leftJoin(ctm, db::same(ctm.ctmno, outp.ctmno))
                    .leftJoin(eg::egsales, db::same(eg::egsales.salesno, outp.salesno)),
        .cells = saleBrowseCells,
        .sorts = {{"銷貨單號", outp.tradeno},
                  {"銷貨日期", outp.tradedate},
                  {"客戶代號", outp.ctmno},
                  {"客戶名稱", ctm.ctmname},
                  {"帳款月份", outp.monthsec},
                  {"發票號碼", outp.recpno}},
        .onQuit = Nothing::Blank,
        .pickingColumns = 2,
    });
}

// Receipts

Cells receiptCells(const QString& number, const QString& total) {
    // The two receipt lists below share these cells and differ only in the headings of the number
    // and of the total, which is why those come in as arguments.
    return {{number, cashin.cashino},
            {"沖帳日期", cashin.datadate},
            {"客戶代號", cashin.ctmno},
            customerName(cashin.ctmno, "客  戶  名  稱"),
            amountCell(total, cashin.totpay)};
}

// The name is read from ctm, so these cells need the joined rows of lookcashibrs. receiptCells
// looks the name up instead and does without the join.
Cells receiptBrowseCells() {
    return {{"沖帳單號", cashin.cashino},
            {"沖帳日期", cashin.datadate},
            {"客戶代號", cashin.ctmno},
            {"客戶名稱", ctm.ctmname},
            {"帳款月份", cashin.monthsec},
            {"幣別", cashin.curtype},
            {"匯率", cashin.exrate},
            amountCell("本次收現", cashin.cashpay),
            amountCell("期票", cashin.checkpay),
            amountCell("折讓", cashin.dispay),
            amountCell("預收", cashin.prepay),
            amountCell("退貨", cashin.backpay),
            amountCell("沖帳總計", cashin.totpay),
            {"支票號碼", cashin.checkno},
            {"收票日期", cashin.paydate},
            {"兌現日期", cashin.cashdate},
            {"付款銀行", cashin.paybank},
            {"預估兌現天數", cashin.cashday},
            {"預估兌現日", cashin.pcashdate},
            Cell("外地", cashin.outplace).tick()};
}

// Built like saleCriteria: a receipt number locks the period and the customer, and both boxes then
// show the record's values.
void receiptCriteria(QueryWindow& ask) {
    auto& number = ask.code("沖帳單號", "seekcashin");
    auto& dates = ask.period("查詢沖帳日期範圍", cashin.datadate, rt::today(), rt::today());
    auto& customer = ask.equal("客戶代號", cashin.ctmno)
                         .picks("seekctm", ctm.ctmno)
                         .queries("outpcsfmt", "客戶資料查詢視窗")
                         .narrows();
    dates.narrows();
    number.locks({dates, customer}).locksOnLeaving().showsRecordIn({dates, customer});
}

void registerReceiptFinders() {
    // The lambda is needed because receiptCells takes the headings as arguments, while .cells
    // wants a function without any.
    declare(PickList{.name = "seekcashin", .caption = "收款沖帳查詢", .rows = cashin_sv, .cells = [] {
                         return receiptCells("沖款單號", "沖抵帳款額");
                     }});
    declare(PickList{.name = "lookcashin",
                     .caption = "收款沖帳瀏覽視窗",
                     .cells = [] { return receiptCells("收款單號", "沖帳金額"); },
                     .onQuit = Nothing::Blank});
    // This is an inner join: only receipts whose customer has a row in ctm are found here. The
    // browse window below uses a left join and lists the others as well.
    declare(Query{
        .name = "stcashinsfmt",
        .caption = "收款沖帳查詢處理",
        .key = cashin.cashino,
        .rows = db::from(cashin).join(ctm, db::same(ctm.ctmno, cashin.ctmno)),
        .criteria = receiptCriteria,
        .list = "lookcashin",
        .search = Query::Search::AllGiven,
        .order = {cashin.datadate},
        .alwaysLists = true,
    });
    // The sorts may name ctm.ctmname only because the rows are joined with ctm.
    declare(Browse{
        .name = "lookcashibrs",
        .caption = "應收沖帳資料瀏覽",
        .rows = db::from(cashin).leftJoin(ctm, db::same(ctm.ctmno, cashin.ctmno)),
        .cells = receiptBrowseCells,
        .sorts = {{"沖帳單號", cashin.cashino},
                  {"沖帳日期", cashin.datadate},
                  {"客戶代號", cashin.ctmno},
                  {"客戶名稱", ctm.ctmname},
                  {"帳款月份", cashin.monthsec},
                  {"支票號碼", cashin.checkno}},
        .onQuit = Nothing::Blank,
        .pickingColumns = 2,
    });
}

} // namespace

void registerFinders() {
    registerSaleFinders();
    registerReceiptFinders();
}

} // namespace sales
