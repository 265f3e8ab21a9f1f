// The print screens of the customer, goods and supplier lists.
#include "data/eg/codes.h"
#include "data/st/goods.h"
#include "data/st/suppliers.h"
#include "framework/families/print.h"
#include "masterdata/costs.h"
#include "masterdata/lists.h"
#include "masterdata/screens/groups.h"
#include "masterdata/userfields.h"

namespace masterdata {
namespace {

using st::ctm;
using st::goods;
using st::sup;
using ui::Gather;
using ui::PrintWindow;

/// Offers each salesperson by code and name, and gives the code of the one chosen.
std::function<QString()> askSalesperson(PrintWindow& ask) {
    // Both lists start with an empty entry and then grow together, so one index serves both, and
    // the first row of the box stands for no salesperson.
    QStringList codes{QString()};
    QStringList items{QString()};
    for (const db::Row& person : ask.database().rows(eg::egsales_sv.query())) {
        codes << person[eg::egsales.salesno];
        items << codes.last() + u' ' + person[eg::egsales.salesname];
    }
    const auto& list = ask.add(ask.combo("業務代號", items).initially(QString()));
    // The chosen rows count from 1: the first person is row 2 of the box, 2 - 1 gives index 1, and
    // `codes` holds that person's code there. An index outside the list gives an empty string, as
    // QStringList::value does. `codes` is copied because the local list is gone when the function
    // is called.
    return [&list, codes] { return codes.value(list.chosen() - 1); };
}

std::function<db::Condition()> askUserFields(PrintWindow& ask) {
    std::map<const db::Column*, const ui::Box*> boxes;
    for (const UserField& own : customerUserFields()) {
        if (own.shown)
            boxes[&own.field] = &ask.text(own.caption(), own.field);
    }
    // The boxes are empty at this point, so a function is given back that reads them when the
    // report is gathered. The map is copied into it. Its order follows the addresses of the
    // columns, which does not matter to conditions that are all joined with "and".
    return [boxes] {
        db::Condition all;
        for (const auto& [field, box] : boxes)
            all &= db::equalIfGiven(*field, box->text());
        return all;
    };
}

/// The list by region has an order of its own, and no other.
void tieOrderToLayout(ui::Options& layout, ui::Options& order) {
    layout.onChange([&] {
        // The place of 區域別 among the layouts in customerConditions, counted from 1. If the layouts
        // are rearranged there, this number has to follow.
        constexpr int regionLayout = 3;
        constexpr int regionOrder = static_cast<int>(CustomerOrder::Region);
        const bool byRegion = layout.chosen() == regionLayout;
        // The order is set before the other options are switched off, so the choice never rests on
        // a disabled one. When another layout is chosen, they are switched on again but the order
        // stays at region until the user changes it.
        if (byRegion)
            order.setValue(regionOrder);
        // Runs over every option below `regionOrder`, which relies on the region standing last
        // among the orders.
        for (int other = 1; other < regionOrder; ++other)
            order.option(other).setEnabled(!byRegion);
    });
}

// Works in two steps: the boxes are laid out now, and the function given back reads them when the
// report is wanted. The prints for goods and suppliers below follow the same pattern.
Gather customerConditions(PrintWindow& ask) {
    auto& codes = ask.codes("客戶代號 從", "seekctm", ctm.ctmno);
    auto& address = ask.text("地        址", ctm.addressc);
    ask.hint();
    auto& category = ask.choice("類        別", customerCategories(ask.database()));
    ask.hint();
    const auto salesperson = askSalesperson(ask);
    auto& regions = ask.add(ask.getkey("區  域  別", ui::Format::text(200)).places(28));
    ask.hint("(以','分隔,如:A01,A02)");
    auto& layout = ask.options("列印方式", {"一 般", "地 址", "區域別"});
    auto& order = ask.options("排序方式", {"代號", "公司地址", "發票地址", "送貨1", "區域別"});
    tieOrderToLayout(layout, order);
    const auto userFields = askUserFields(ask);

    // The boxes are captured by reference, but `salesperson` and `userFields` are local function
    // objects and must be copied, or they would dangle once customerConditions returns.
    return [&, salesperson, userFields]() -> rt::ReportJob {
        const CustomerSelection wanted{.codes = codes.span(),
                                       .address = address.text().trimmed(),
                                       .category = category.text().trimmed(),
                                       .salesperson = salesperson(),
                                       .regions = regions.text().trimmed(),
                                       .userFields = userFields()};
        // The report names pair by position with the captions of `layout`. The number of the order
        // is cast straight to CustomerOrder, so the enumerators must keep the numbers of the
        // options. Regions typed as "A01,A02" reach the report as "A01,A02,", while an empty entry
        // stays empty without a comma. A blank category is printed as 全部.
        return {.layout = byOption(layout, {"rpctm", "rpctm1", "rpctm2"}),
                .rows = customerList(ask.database(), wanted, CustomerOrder(order.chosen())),
                .variables = {{"cBctmno", codes.first()},
                              {"cEctmno", codes.last()},
                              {"cAddrno", wanted.address},
                              {"cPlaceno", wanted.regions.isEmpty() ? QString() : wanted.regions + u','},
                              {"lcCkname", wanted.category.isEmpty() ? "全部" : wanted.category},
                              {"lcSalesno", wanted.salesperson}}};
    };
}

// One kind of goods report: what the user chooses, the heading that is printed as `cPtype`, and
// the name of the report layout.
struct GoodsReport {
    const char* caption;
    const char* title;
    const char* layout;
    bool showsCosts = false; ///< these come last, so that the others keep their numbers without them
};
// The option number less one is the index here: 規格表 is option 2 and stands at index 1. A new
// report without costs therefore belongs before the first one that shows them.
constexpr std::array goodsReports{
    GoodsReport{"一般表格", "貨品基本資料表", "rpgoods"},
    GoodsReport{"規格表", "貨品規格表", "rpgood1"},
    GoodsReport{"包裝表", "貨品包裝表", "rpgood2"},
    GoodsReport{"圖片表", "貨品圖片表", "rpgood3"},
    GoodsReport{"單價表", "貨品單價表", "rpgood4"},
    GoodsReport{"成本表", "貨品成本表", "rpgood5", true},
    GoodsReport{"圖片表(含成本)", "貨品成本圖片表", "rpgood6", true},
};

Gather goodsConditions(PrintWindow& ask) {
    auto& codes = ask.codes("料件代號 從", "seekgood", goods.goodno);
    auto& category = ask.choice("料件類別", goodsCategories(ask.database()));
    ask.hint();
    auto& place = ask.text("存放位置", goods.stocks);
    ask.hint();
    QStringList offered;
    // A user who may not see costs is offered five captions instead of seven. Options 1 to 5 still
    // mean indexes 0 to 4, because only the end of the list is missing.
    for (const GoodsReport& report : goodsReports) {
        if (!report.showsCosts || maySeeCosts())
            offered << report.caption;
    }
    auto& type = ask.options("報表類型", offered).columns(4);

    return [&]() -> rt::ReportJob {
        const GoodsReport& report = goodsReports.at(type.chosen() - 1);
        return {.layout = report.layout,
                .rows = goodsList(ask.database(), codes.span(), category.text(), place.text()),
                .variables = {{"cBgoodno", codes.first()},
                              {"cEgoodno", codes.last()},
                              {"cKindno", goods.kindno.fitted(category.text())},
                              {"cStocks", place.text()},
                              {"cPtype", report.title}}};
    };
}

Gather supplierConditions(PrintWindow& ask) {
    auto& codes = ask.codes("廠商代號 從", "seeksup", sup.supno);
    auto& address = ask.text("地        址", sup.addressc);
    auto& layout = ask.options("列印方式", {"一 般", "地 址", "E-mail"});

    // Capturing by reference is enough here, as the captured names are themselves references to
    // boxes made through `ask`, not local objects.
    return [&]() -> rt::ReportJob {
        return {
            .layout = byOption(layout, {"rpsup", "rpsup1", "rpsup2"}),
            .rows = supplierList(ask.database(), codes.span(), address.text()),
            .variables = {{"cBsupno", codes.first()}, {"cEsupno", codes.last()}, {"cAddrno", address.text().trimmed()}},
            .shape = &sup};
    };
}

} // namespace

void declareListPrints() {
    ui::declare(ui::Print{
        .name = "pctm",
        .caption = "客戶基本資料列印",
        .conditions = customerConditions,
        .noRows = "S無資料",
        .modal = true,
    });
    ui::declare(ui::Print{
        .name = "pgoods",
        .caption = "料件基本資料列印",
        .conditions = goodsConditions,
        .noRows = "W無此資料",
        .modal = true,
    });
    ui::declare(
        ui::Print{.name = "psup", .caption = "廠商基本資料列印", .conditions = supplierConditions, .modal = true});
}

} // namespace masterdata
