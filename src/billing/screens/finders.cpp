// The windows that find a bill, a receipt, a billing item or a bank.
#include "billing/screens/registration.h"
#include "data/ck/banks.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "data/st/customers.h"
#include "framework/families/browse.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace billing {
namespace {

using namespace eg;
using namespace ui;
using ck::tbank;
using st::ctm;

// The number of decimals is read from the settings when the cells are built, not fixed in the
// code.
Cell amountCell(const QString& header, const db::Number& field) {
    return Cell(header, field).decimals(rt::decimals().amount);
}

// For rows that carry just the project's number: the name is looked up in the contracts by that
// number. Lists that already join cont1 can use its column directly.
Cell projectName(const db::Text& project, const QString& header = "工程名稱") {
    return lookedUp(header, cont1.engename, cont1.engeno, project);
}

// Bills and receipts each pass their own project column, while the value picked is the contract's
// engeno. The criterion is returned so that the caller can go on to rank it or lock it.
Criterion& projectCriterion(QueryWindow& ask, const db::Text& project) {
    return ask.equal("工程代號", project).picks("seekcont", cont1.engeno).queries("contsfmt");
}

// The caption is a parameter because the bill query and the receipt query word it differently.
Criterion& customerCriterion(QueryWindow& ask, const QString& caption, const db::Text& customer) {
    return ask.equal(caption, customer).picks("seekctm", ctm.ctmno).queries("outpcsfmt", "查詢客戶資料");
}

// Bills

Cells billPickerCells() {
    // Shows number and name of the phase in one column. Both are trimmed first, so padding leaves
    // no gap: "01  " and "訂金" become "01訂金".
    const auto phase = [](const db::Row& bill) {
        return Value(bill[debt.secno].trimmed() + bill[debt.sename].trimmed());
    };
    // The looked-up cell is not shown itself, hence its empty header; it is used for valueIn().
    // Holding it in the capture builds it once instead of for each row.
    const auto item = [name = lookedUp({}, paysec.payname, paysec.payno, debt.payno)](const db::Row& bill) {
        return Value(bill[debt.payno].trimmed() + name.valueIn(bill).text());
    };
    return {{"請款單號", debt.debtno},
            {"請款日期", debt.tradedate},
            {"工程代號", debt.engeno},
            projectName(debt.engeno, "工  程  名  稱"),
            {"請款期別", Format::text(24), phase},
            {"請款項目", Format::text(20), item},
            amountCell("本次請款總計", debt.price)};
}

// The customer's name is looked up here by number, whereas the browse window shows the name
// written on the bill.
Cells billListCells() {
    return {{"請款單號", debt.debtno}, {"請款日期", debt.tradedate},
            {"工程代號", debt.engeno}, projectName(debt.engeno),
            {"客戶業主", debt.ctmno},  lookedUp("業主名稱", ctm.ctmname, ctm.ctmno, debt.ctmno),
            {"請款期別", debt.secno},  amountCell("請款合計", debt.price),
            {"發票號碼", debt.recpno}};
}

// Reads cont1's columns directly, so these cells need rows from a query that joins the contract,
// as `lookdebtbrs` does.
Cells billBrowseCells() {
    return {{"請款單號", debt.debtno},    {"請款日期", debt.tradedate},  {"工程代號", debt.engeno},
            {"工程名稱", cont1.engename}, {"客戶業主", debt.ctmno},      {"客戶名稱", debt.ctmname},
            {"工程地址", cont1.address},  {"聯絡人", cont1.contact},     {"電話", cont1.tel1},
            {"傳真", cont1.fax1},         {"簽約日期", cont1.tradedate}, {"單據種類", cont1.tkindno},
            {"發票號碼", debt.recpno},    {"發票日期", debt.rcpdate}};
}

// The criteria to be ranked are kept as references; the bill number and the period are added
// without one, as they take no part in the ranking.
void billCriteria(QueryWindow& ask) {
    ask.code("請款單號", "seekdebt");
    auto& project = projectCriterion(ask, debt.engeno);
    auto& customer = customerCriterion(ask, "客戶業主", debt.ctmno);
    auto& invoice = ask.containing("發票號碼", debt.recpno);
    auto& phase = ask.containing("請款期別", debt.secno);
    auto& summary = ask.containing("查詢摘要", debt.rem);
    ask.period("查詢請款日期範圍", debt.tradedate, {}, rt::today());
    // The reverse of the order in which the criteria were created above: the summary leads and the
    // project comes last. A criterion added to the window needs its place here as well if it is to
    // be ranked.
    ask.precedence({summary, phase, invoice, customer, project});
}

void registerBillFinders() {
    // Brings its own rows from debt_sv, and is the picker that the bill number boxes name.
    declare(PickList{.name = "seekdebt",
                     .caption = "請款單選擇視窗",
                     .rows = debt_sv,
                     .cells = billPickerCells,
                     .formSet = "stdforms"});
    // Declares no rows of its own: it is the list named by the query `debtsfmt` below, and the two
    // names have to agree.
    declare(PickList{
        .name = "lookdebt", .caption = "請窾單查詢瀏覽視窗", .cells = billListCells, .onQuit = Nothing::Blank});
    declare(Query{
        .name = "debtsfmt",
        .caption = "請款單查詢視窗",
        .key = debt.debtno,
        .criteria = billCriteria,
        .list = "lookdebt",
        .search = Query::Search::FirstGivenFixed,
        .onNoHit = Nothing::NoShow,
    });
    // The left join keeps bills whose project has no contract, with the contract's columns empty.
    // It also lets the window sort by the contract's name, contact and telephone numbers.
    declare(Browse{
        .name = "lookdebtbrs",
        .caption = "合約成交資料瀏覽",
        .rows = db::from(debt).leftJoin(cont1, db::same(cont1.engeno, debt.engeno)),
        .cells = billBrowseCells,
        .sorts = {{"請款單號", debt.debtno},
                  {"請款日期", debt.tradedate},
                  {"工程代號", debt.engeno},
                  {"工程名稱", cont1.engename},
                  {"客戶業主", debt.ctmno},
                  {"客戶名稱", debt.ctmname},
                  {"聯絡人", cont1.contact},
                  {"電話", cont1.tel1},
                  {"傳真", cont1.fax1}},
        .remembers = Remembers::Click,
        .formSet = "stdforms",
        .pickingColumns = 12,
        .offersNoSort = true,
    });
}

// Receipts

Cells receiptPickerCells() {
    return {{"收款單號", egcashin.tradeno},
            {"收款日期", egcashin.datadate},
            {"工程代號", egcashin.engeno},
            projectName(egcashin.engeno)};
}

// Starts from the picker's columns and adds three, so a column changed in receiptPickerCells
// changes in both windows.
Cells receiptListCells() {
    Cells cells = receiptPickerCells();
    cells.insert(cells.end(), {{"客戶代號", egcashin.ctmno},
                               lookedUp("客戶名稱", ctm.ctmname, ctm.ctmno, egcashin.ctmno),
                               amountCell("沖抵金額", egcashin.saleprice)});
    return cells;
}

/// A transfer is a receipt that came by remittance. It runs from the first to the last of the bills that it pays.
db::Query transfersFrom(const db::Arguments& given) {
    constexpr int remittance = 2; // `cashtype`
    // The arguments given to the picker apply first, and the payment type then narrows the result
    // to remittances.
    return egcashin_sv.query(given).where(egcashin.cashtype == remittance);
}

Cells transferCells() {
    // Makes a column that shows the date of the first bill in the given order. Ascending gives the
    // earliest and descending the latest: for bills of 5, 12 and 20 March the two columns show 5
    // and 20 March. The order is captured by copy, since the cell is used after this function has
    // returned.
    const auto billDate = [](const QString& header, const db::Order& order) {
        return Cell(header, Format::date(), [order](const db::Row& receipt) {
            // This query runs for each receipt whose cell is worked out. The inner join leaves out
            // lines whose bill is not found, so they cannot supply an empty date.
            const db::Query bills = db::from(chitem)
                                        .join(debt, db::same(debt.debtno, chitem.debtno))
                                        .where(chitem.tradeno == receipt[egcashin.tradeno]);
            const std::optional<db::Row> bill = rt::database().first(bills.orderBy(order));
            // A transfer without any bill gives a null date.
            return Value(bill ? (*bill)[debt.tradedate] : QDate());
        });
    };
    return {{"轉帳單號", egcashin.tradeno},       {"轉帳日期", egcashin.datadate},
            {"工程代號", egcashin.engeno},        projectName(egcashin.engeno),
            billDate("起始日", {debt.tradedate}), billDate("終止日", {db::descending(debt.tradedate)})};
}

void receiptCriteria(QueryWindow& ask) {
    auto& number = ask.code("收款單號", "seekcash");
    auto& project = projectCriterion(ask, egcashin.engeno);
    auto& customer = customerCriterion(ask, "客戶代號", egcashin.ctmno);
    auto& dates = ask.period("查詢收款日期範圍", egcashin.datadate, {}, rt::today());
    // The number, project and customer get the same settings, and each is given the full list,
    // itself and the dates included. Turning upper case off leaves codes as they were typed.
    for (Criterion& code : Criteria{number, project, customer})
        code.locks({number, project, customer, dates}).box().upperCase(false);
    number.showsRecordIn({project, customer, dates}).box().onLeave([&] {
        // An empty number is passed over before the database is asked. An unknown one brings up a
        // warning, and the handler does nothing further.
        if (!number.text().isEmpty() && !ask.database().find(egcashin.tradeno, number.text()))
            rt::warn("資料不在檔內");
    });
}

void registerReceiptFinders() {
    declare(PickList{.name = "seekcash",
                     .caption = "收款沖帳資料選擇視窗",
                     .rows = egcashin_sv,
                     .cells = receiptPickerCells,
                     .formSet = "seekegcashin"});
    // Reads the same receipts as `seekcash`, but through transfersFrom, so receipts paid in other
    // ways do not appear.
    declare(PickList{
        .name = "seekcashi", .caption = "應收沖帳轉帳資料查詢視窗", .rows = transfersFrom, .cells = transferCells});
    // Like `lookdebt`, it has no rows of its own and is the list of the query that follows.
    declare(PickList{.name = "lookegcashin",
                     .caption = "收款沖帳資料瀏覽視窗",
                     .cells = receiptListCells,
                     .onQuit = Nothing::Blank,
                     .formSet = "stdforms"});
    declare(Query{
        .name = "egcashinsfmt",
        .caption = "收款沖帳資料查詢",
        .key = egcashin.tradeno,
        .criteria = receiptCriteria,
        .list = "lookegcashin",
        .search = Query::Search::FirstGivenFixed,
    });
}

// Banks

Cells bankCells() {
    // Shared by both bank windows, so their columns stay alike.
    return {Cell("銀行編號", tbank.bankno).places(10),
            {"銀  行  名  稱", tbank.bankname},
            {"電      話", tbank.tel},
            {"傳      真", tbank.fax},
            {"銀  行  地  址", tbank.addresss}};
}

void registerBankFinders() {
    const QString listCaption = "全省銀行資料瀏覽視窗";
    // The picker brings its own rows; `looktbank` has none and serves as the list of `tbanksfmt`.
    declare(PickList{.name = "seektbank", .caption = listCaption, .rows = ck::tbank_sv, .cells = bankCells});
    declare(PickList{.name = "looktbank", .caption = listCaption, .cells = bankCells, .onQuit = Nothing::Blank});
    declare(Query{
        .name = "tbanksfmt",
        .caption = "全省銀行資料查詢視窗",
        .key = tbank.bankno,
        .criteria =
            [](QueryWindow& ask) {
                ask.code("銀行編號", "seektbank");
                ask.containingExactly("銀行名稱", tbank.bankname);
            },
        .list = "looktbank",
        .noCriterion = QString(),
    });
}

} // namespace

void registerFinders() {
    registerBillFinders();
    registerReceiptFinders();
    registerBankFinders();
    // The billing item box of the bill entry picks from this window by its name and takes over
    // payno.
    declare(PickList{
        .name = "seekpaysec",
        .caption = "請款項目查詢視窗",
        .rows = paysec_sv,
        .cells =
            [] {
                return Cells{{"項目代號", paysec.payno}, {"項目名稱", paysec.payname}, {"比率", paysec.payrate}};
            },
        .formSet = "stdforms",
    });
}

} // namespace billing
