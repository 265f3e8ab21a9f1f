// The windows that find a quotation: the query, its result list and the browse window.
#include "data/st/customers.h"
#include "framework/families/browse.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "quotation/quotation.h"
#include "quotation/screens/windows.h"
#include "runtime/workstation.h"
#include "worklines/screens/header.h"

namespace quotation {
namespace {

using st::ctm;
using ui::Cell;
using ui::Cells;

void askForQuotation(ui::QueryWindow& ask) {
    auto& number = ask.code("估價單號", "seekquot");
    // Both ends of the period start as today, so a search over older quotations by date needs a
    // wider period first.
    auto& dates = ask.period("查詢估價日期範圍", quot.tradedate, rt::today(), rt::today());
    auto& project = ask.containing("工程名稱", quot.engename);
    auto& address = ask.containing("工程地址", quot.address);
    auto& contact = ask.containing("聯  絡  人", quot.contact).orderedBy({quot.address});
    auto& telephone = ask.beginning("電　　話", quot.tel1);
    auto& fax = ask.beginning("傳　　真", quot.fax1);
    ask.equal("客戶業主", quot.ctmno).picks("seekctm", ctm.ctmno).queries("outpcsfmt", "查詢客戶資料");

    dates.range().xbeginno.setCaption("查詢估價日期範圍 從:");
    dates.range().xendno.setCaption("至:");
    ask.oneAtATime({number, project, address, contact, telephone, fax});
    // The number locks the period, which is not in the group above. The record that belongs to the
    // number is then shown in the period and in the text fields, but not in the customer's box.
    number.locks({dates}).locksOnLeaving().warnsOnly();
    number.showsRecordIn({dates, project, address, contact, telephone, fax});
}

// The result list and the browse window both start with these cells, so a change here shows in
// both. The cells take their values from quot alone; the owner's name needs a join that only the
// browse window makes.
Cells headerCells() {
    return {{"估價單號", quot.quotno},
            {"估價日期", quot.tradedate},
            {"工程名稱", quot.engename},
            Cell("工程地址", quot.address).places(26),
            Cell("聯絡人", quot.contact).places(8),
            {"電話", quot.tel1},
            {"傳真", quot.fax1}};
}

Cells browseCells() {
    Cells cells = headerCells();
    // emplace_back gives back the new cell, so the width applies to the owner's name only.
    cells.emplace_back("業主名稱", ctm.ctmname).places(22);
    return worklines::withRemarkAndTotals(cells, documentFields.header);
}

} // namespace

void registerFinders() {
    // The query reaches its result list by name: list has to equal the name of the PickList
    // declared next.
    ui::declare(ui::Query{.name = "quotsfmt",
                          .caption = "估價單資料查詢",
                          .key = quot.quotno,
                          .criteria = askForQuotation,
                          .list = "lookquot",
                          .order = {quot.fax1}});
    ui::declare(ui::PickList{
        .name = "lookquot", .caption = "估價單資料瀏覽視窗", .cells = headerCells, .onQuit = ui::Nothing::Blank});
    // The left join keeps a quotation whose customer number has no record in ctm; an inner join
    // would drop it from the window. The owner's cell and the last sort order both depend on this
    // join.
    ui::declare(ui::Browse{.name = "lookquotbrs",
                           .caption = "估價單資料瀏覽",
                           .rows = db::from(quot).leftJoin(ctm, db::same(ctm.ctmno, quot.ctmno)),
                           .cells = browseCells,
                           .sorts = {{"估價單號", quot.quotno},
                                     {"估價日期", quot.tradedate},
                                     {"工程名稱", quot.engename},
                                     {"工程地址", quot.address},
                                     {"聯絡人", quot.contact},
                                     {"電話", quot.tel1},
                                     {"傳真", quot.fax1},
                                     {"業主名稱", ctm.ctmname}},
                           .remembers = ui::Remembers::Record});
}

} // namespace quotation
