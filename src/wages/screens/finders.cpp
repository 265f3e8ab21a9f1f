// The pickers, queries and browses of staff, work items and wage vouchers.
#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "framework/families/browse.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "runtime/settings.h"
#include "wages/screens/registration.h"

namespace wages {
namespace {

using namespace sa;
using ui::Browse;
using ui::Cell;
using ui::Cells;
using ui::Nothing;
using ui::PickList;

void staffCriteria(ui::QueryWindow& ask) {
    ui::Criterion& code = ask.code("員工代號", "seeksales");
    ui::Criterion& telephone = ask.beginning("電        話", sales.tel);
    ui::Criterion& name = ask.containingExactly("員工名稱", sales.salesname);
    ui::Criterion& address = ask.containingExactly("地        址", sales.saddr);
    code.locks({telephone, name, address});
}

void declareStaffFinders() {
    ui::declare(PickList{
        .name = "seeksales",
        .caption = "員工選擇視窗",
        .rows = sales_sv,
        .cells =
            [] {
                return Cells{{"員工代號", sales.salesno}, {"員 工 名 稱", sales.salesname}};
            },
    });
    ui::declare(PickList{
        .name = "looksales",
        .caption = "員工資料瀏覽視窗",
        .cells =
            [] {
                return Cells{{"員工代號", sales.salesno},
                             {"員工名稱", sales.salesname},
                             {"電      話", sales.tel},
                             {"地址", sales.saddr}};
            },
    });
    // Both answers that find nobody leave the staff master where it is; quitting the list sends it to the first.
    ui::declare(ui::Query{
        .name = "salessfmt",
        .caption = "員工資料查詢",
        .key = sales.salesno,
        .criteria = staffCriteria,
        .list = "looksales",
        .search = ui::Query::Search::AllGiven,
        .order = {sales.salesno},
        .onNoHit = Nothing::NoShow,
    });
    ui::declare(Browse{
        .name = "looksalesbrs",
        .caption = "員工基本資料瀏覽",
        .rows = db::from(sales),
        .cells =
            [] {
                return Cells{{"員工代號", sales.salesno},  {"員工名稱", sales.salesname}, {"電      話", sales.tel},
                             {"手      機", sales.mobtel}, {"到職日期", sales.startdate}, {"聘用方式", sales.emptype},
                             {"離職日期", sales.leftdate}, {"地      址", sales.saddr}};
            },
        .sorts = {{"員工代號", sales.salesno},
                  {"員工名稱", sales.salesname},
                  {"電話", sales.tel},
                  {"手機", sales.mobtel},
                  {"到職日期", sales.startdate},
                  {"離職日期", sales.leftdate},
                  {"地址", sales.saddr}},
        .onQuit = Nothing::Blank,
        .pickingColumns = 2,
    });
    ui::declare(PickList{
        .name = "lookidno",
        .caption = "員工資料瀏覽視窗",
        .cells =
            [] {
                return Cells{{"員工代號", sales.salesno},
                             {"中文姓名", sales.salesname},
                             {"英文姓名", sales.esalesname},
                             {"身份證字號", sales.idno},
                             {"到職日", sales.startdate}};
            },
    });
    // `getidno`, from a staff code cell of the wage voucher: one of the three boxes, which shut one another. An
    // identity number answers the first staff member who has it, exactly. A part of either name, or nothing typed,
    // finds staff by their Chinese name: one is answered at once, several are listed. Finding nobody gives no answer.
    ui::declare(ui::Query{
        .name = "getidno",
        .caption = "員工資料查詢選擇",
        .key = sales.salesno,
        .criteria =
            [](ui::QueryWindow& ask) {
                ask.oneAtATime({
                    ask.equal("身份證號", sales.idno).takesFirstHit(),
                    ask.containingExactly("中文姓名", sales.salesname),
                    ask.containingExactly("英文姓名", sales.esalesname).orderedBy({sales.salesname}),
                });
            },
        .list = "lookidno",
        .order = {sales.salesname},
        .onNoHit = Nothing::NoShow,
        .framed = false,
    });
}

void declareVoucherFinders() {
    ui::declare(PickList{
        .name = "seekwktype",
        .caption = "工作項目選擇視窗",
        .rows = worktype_sv,
        .cells =
            [] {
                return Cells{
                    {"工作項目", worktype.qitemno}, {"工  作  名  稱", worktype.qitemname}, {"單位", worktype.unit}};
            },
    });
    // A voucher of several lines is listed once for each, and every one of its rows answers its number.
    ui::declare(PickList{
        .name = "seekqty",
        .caption = "員工計件資料查詢視窗",
        .rows = qtitem_sv,
        .cells =
            [] {
                return Cells{{"計件單號", qtitem.tradeno},
                             {"日    期", qtitem.tradedate},
                             {"員工代號", qtitem.salesno},
                             ui::lookedUp("員工名稱", sales.salesname, sales.salesno, qtitem.salesno),
                             ui::lookedUp("工作名稱", worktype.qitemname, worktype.qitemno, qtitem.qitemno),
                             Cell("數      量", qtitem.tradeqty).decimals(rt::decimals().quantity),
                             ui::lookedUp("單位", worktype.unit, worktype.qitemno, qtitem.qitemno)};
            },
    });
    ui::declare(ui::Query{
        .name = "qtyfmt",
        .caption = "計件資料查詢",
        .key = qtitem.tradeno,
        .criteria = [](ui::QueryWindow& ask) { ask.code("計件單號", "seekqty"); },
        .noCriterion = "",
    });
    const auto payment = [](const db::Row& voucher) { return voucher[qty.givetype] == 1 ? "合併薪資" : "獨立發放"; };
    ui::declare(Browse{
        .name = "lookqtybrs",
        .caption = "計件資料瀏覽",
        .rows = db::from(qty),
        .cells =
            [payment] {
                return Cells{{"單號", qty.tradeno},
                             Cell("發放方式", ui::Format::text(8), payment).shownIf(false),
                             {"日期", qty.tradedate}};
            },
        .sorts = {{"單號", qty.tradeno}, {"日期", qty.tradedate}},
    });
}

} // namespace

void registerFinders() {
    declareStaffFinders();
    declareVoucherFinders();
}

} // namespace wages
