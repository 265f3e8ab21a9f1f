// The query windows for customers, suppliers and bank accounts, and the result lists that other queries use too.
#include "data/ck/banks.h"
#include "data/eg/contract.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/suppliers.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "framework/grid/table.h"
#include "masterdata/screens/groups.h"
#include "runtime/messages.h"

#include <QHeaderView>

namespace masterdata {
namespace {

using ck::account;
using eg::cont1;
using st::ctm;
using st::goods;
using st::sup;
using ui::Cells;
using ui::PickList;

void customerCriteria(ui::QueryWindow& ask) {
    // The address criterion covers four columns, the company address and the three delivery
    // addresses, so a customer can be found by a place that is only delivered to.
    ask.oneAtATime({
        ask.code("客戶代號", "seekctm"),
        ask.equal("統一編號", ctm.idno).takesFirstHit(),
        ask.beginning("電    話", ctm.tel1),
        ask.containing("客戶名稱", ctm.ctmname),
        ask.containing("公司地址", ctm.addressc).orIn({ctm.addresss, ctm.addresss2, ctm.addresss3}),
    });
    ask.sure.setCaption("確  定");
    ask.quit.setCaption("取   消");
}

void supplierCriteria(ui::QueryWindow& ask) {
    // The same kinds of criterion as for customers, but the address is sought in one column only.
    ask.oneAtATime({
        ask.code("廠商代號", "seeksup"),
        ask.equal("統一編號", sup.idno).takesFirstHit(),
        ask.beginning("電        話", sup.tel1),
        ask.containing("廠商名稱", sup.supname),
        ask.containing("公司地址", sup.addressc),
    });
}

/// Without a code the opener stays on its account, so that only an empty table has none to show.
void accountCriteria(ui::QueryWindow& ask) {
    const ui::Criterion& code = ask.code("帳戶代號", "seekaccount");
    // This window decides its answer itself. A code that exists is answered. An unknown one brings
    // the warning and then no answer. A blank one brings no answer either, but the warning appears
    // only if the table is empty.
    ask.sure.setAction([&] {
        // With a blank code the condition does not restrict anything, so the test becomes whether
        // there is any account at all.
        const bool found = ask.database().exists(db::from(account).where(db::equalIfGiven(account.accno, code.text())));
        if (!found)
            rt::warn("資料不在檔內");
        // `found` is also true for a blank code in a table with rows, so the text has to be tested
        // as well before it is answered.
        if (found && !code.text().isEmpty())
            ask.answer(code.text());
        else
            ask.answerNothing(ui::Nothing::NoShow);
    });
}

/// The salesperson's list of customers stands its rows wider apart.
void spaceRows(ui::PickListWindow& list) {
    QHeaderView& rows = *list.grid.view().verticalHeader();
    // Multiplying first keeps the half: a height of 20 becomes 30 and one of 25 becomes 37,
    // whereas 3 / 2 on its own would be 1 in whole numbers.
    rows.setDefaultSectionSize(rows.defaultSectionSize() * 3 / 2);
}

// None of these lists names rows of its own; they are declared with columns only, and whatever
// opens them has to supply the rows.
void declareResultLists() {
    // Two names share one declaration, so a change to the columns reaches both. They differ only
    // in the row spacing, which "lookcsales" gets through `setUp`. The other arm is an empty
    // function, written out with its type so that the two arms of the choice agree.
    for (const QString name : {"lookctm", "lookcsales"}) {
        ui::declare(PickList{
            .name = name,
            .caption = "客戶資料瀏覽視窗",
            .cells =
                [] {
                    return Cells{{"客戶代號", ctm.ctmno},          {"客  戶  名  稱", ctm.ctmname},
                                 {"電      話", ctm.tel1},         {"統一編號", ctm.idno},
                                 {"公  司  地  址", ctm.addressc}, {"送 貨 地 址 1", ctm.addresss},
                                 {"送 貨 地 址 2", ctm.addresss2}, {"送 貨 地 址 3", ctm.addresss3}};
                },
            .pickingColumns = ui::everyColumn,
            .onQuit = ui::Nothing::Blank,
            .setUp = name == "lookcsales" ? spaceRows : std::function<void(ui::PickListWindow&)>(),
            .formSet = "stdforms",
        });
    }
    ui::declare(PickList{
        .name = "looksup",
        .caption = "廠商資料瀏覽視窗",
        .cells =
            [] {
                return Cells{{"廠商代號", sup.supno},
                             {"廠  商  名  稱", sup.supname},
                             {"電      話", sup.tel1},
                             {"統一編號", sup.idno},
                             {"公  司  地  址", sup.addressc}};
            },
    });
    ui::declare(PickList{
        .name = "lookgood",
        .caption = "料件資料瀏覽視窗",
        .cells =
            [] {
                return Cells{{"料件代號", goods.goodno}, {"料件名稱", goods.goodname}, {"規     格", goods.spec},
                             {"主供應商", goods.supno},  {"原廠貨號", goods.sgoodno},  {"條碼編號", goods.gbarcode}};
            },
        .pickingColumns = ui::everyColumn,
        .onQuit = ui::Nothing::Blank,
        .formSet = "stdforms",
    });
    ui::declare(PickList{
        .name = "lookcont1",
        .caption = "工程合約資料瀏覽視窗",
        .cells =
            [] {
                return Cells{{"工程代號", cont1.engeno},   {"簽約日期", cont1.tradedate}, {"估價單號", cont1.quotno},
                             {"工程名稱", cont1.engename}, {"工程地址", cont1.address},   {"聯絡人", cont1.contact},
                             {"電話", cont1.tel1},         {"傳真", cont1.fax1}};
            },
        .onQuit = ui::Nothing::Blank,
        .formSet = "stdforms",
    });
}

} // namespace

void declareQueries() {
    // `list` refers by name to a list declared in declareResultLists(), so the two strings must
    // stay the same. The supplier query is tied to "looksup" in the same way.
    ui::declare(ui::Query{
        .name = "outpcsfmt",
        .caption = "客戶主檔查詢視窗",
        .key = ctm.ctmno,
        .criteria = customerCriteria,
        .list = "lookctm",
        .noCriterion = "",
        .alwaysLists = true,
        .onQuit = ui::Nothing::Blank,
        .formSet = "stdforms",
    });
    // Finding nothing and quitting are kept apart here: the first gives `NoShow`, the second
    // `Blank`.
    ui::declare(ui::Query{
        .name = "supssfmt",
        .caption = "廠商資料查詢",
        .key = sup.supno,
        .criteria = supplierCriteria,
        .list = "looksup",
        .onNoHit = ui::Nothing::NoShow,
        .onQuit = ui::Nothing::Blank,
    });
    // No result list is named, because accountCriteria() puts its own action on the OK button and
    // answers with the typed code.
    ui::declare(ui::Query{
        .name = "accousfmt",
        .caption = "帳戶主檔查詢視窗",
        .key = account.accno,
        .criteria = accountCriteria,
        .formSet = "stdforms",
    });
    declareResultLists();
}

} // namespace masterdata
