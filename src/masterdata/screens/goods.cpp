// The goods screen with its query window, its stock list and the prompt for a new code.
#include "data/st/goods.h"
#include "data/eg/codes.h"
#include "data/st/suppliers.h"
#include "framework/controls/aids.h"
#include "framework/controls/pictures.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "masterdata/codes.h"
#include "masterdata/costs.h"
#include "masterdata/records.h"
#include "masterdata/screens/goodspages.h"
#include "masterdata/screens/groups.h"
#include "masterdata/screens/masterentry.h"
#include "runtime/messages.h"

namespace masterdata {
namespace {

using eg::gkind_eg;
using st::dgoods;
using st::goods;
using st::sup;
using ui::row;

constexpr rt::Setting dealerPrices{'2', 176};
// The first of five names of two characters each, one after another: dealerPriceBoxes() reads them
// at 177, 179, 181, 183 and 185.
constexpr rt::Setting firstDealerPriceName{'2', 177, 2};

// Const, unlike the view of the customer screen, as nothing here changes its order.
const db::View goodsByCode{.name = "goods", .table = goods, .order = {goods.goodno}, .keys = {goods.goodno}};

// Feeds both the category combo and the query window, so that the two offer the same kinds in the
// same order.
db::Query kinds() {
    return db::from(gkind_eg).orderBy({gkind_eg.kindno});
}

// The main form, its further pages and the weight calculation work on one buffer, header, so their
// changes meet in a single goods record. Searching, browsing and printing are left to windows that
// the constructor names.
class GoodsScreen : public MasterEntry {
public:
    explicit GoodsScreen(const ui::Opening& opening)
        : MasterEntry(opening, {.caption = "料件資料管理系統",
                                .view = goodsByCode,
                                .key = goods.goodno,
                                .keyCaption = "料件代號",
                                .picker = "seekgood",
                                .numbering = &goodsCodes,
                                .copyPrompt = "goodref",
                                .copyCaption = "料件資料複製視窗",
                                .copyWithoutCode = "請先輸入料件代號",
                                .copied = copiedGoodsFields()}) {
        searchWith("goodsfmt");
        browseWith("lookgoodbrs");
        printWith("pgoods");

        const ui::Item main = ui::fields(lines());
        ui::ImageField& picture = ui::getimage(*this, goods.photopath);
        picture.onDoubleClick([this] { showGoodsPicture(*this, header); });
        form({toolbars("CH03"), row({ui::grown(main), ui::column({picture, dealerPriceBoxes(), ui::stretch()})}),
              spareBoxes(), buttons()});
    }

private:
    ui::Box& price(const QString& caption, const db::Number& field) {
        return getkey(caption, field).decimals(rt::decimals().price).places(14);
    }
    // Everything built through here disappears for a user who may not see costs. That includes
    // limitprice, the lowest selling price, as well as the two cost columns.
    ui::Box& cost(const QString& caption, const db::Number& field) {
        return price(caption, field).shownIf(maySeeCosts());
    }

    std::vector<ui::Items> lines() {
        const int quantity = rt::decimals().quantity;
        const auto tellOfBarcode = [this] { tellOfTwin(goods.gbarcode, "有相同之條碼編號,貨品代號為 "); };
        // calculateUnitWeight() writes into header once the user confirms and does not ask for the
        // mode itself. The test here therefore keeps a record that is merely being viewed from
        // being changed.
        const auto calculate = [this] {
            if (isEditing())
                calculateUnitWeight(*this, header);
        };
        ui::Button& stock = button("&G", [this] { showStock(); }).picture("zqbrowse.bmp").tip("查詢各個分倉庫存");
        return {
            {code},
            {getkey("料件名稱", goods.goodname).phrases().span(2)},
            {getkey("料件規格", goods.spec).phrases().span(2)},
            {ui::listing(combo("類別", goods.kindno, {}), kinds(), gkind_eg.kindno), getkey("計量單位", goods.unit),
             row({getkey("單位重量", goods.gw).places(9), getkey({}, goods.gwunit).tip("重量單位,如KG")})},
            {getkey("大  單  位", goods.punit1), getkey("換  算  值", goods.pquan1).decimals(4)},
            {getkey("中  單  位", goods.punit2), getkey("換  算  值", goods.pquan2).decimals(4)},
            {price("標準售價", goods.listprice), getkey("折　　數", goods.discrate).with(slabel("％"))},
            {getkey("安全庫存", goods.safeqty).decimals(quantity).places(14),
             shown("目前庫存", goods.quantity).decimals(quantity).places(14).with(stock),
             getkey("存放位置", goods.stocks)},
            {cost("平均成本", goods.cost), cost("標準成本", goods.scost), cost("最低成交價", goods.limitprice)},
            {getkey("條碼編號", goods.gbarcode).phrases().onLeave(tellOfBarcode),
             getkey("原廠貨號", goods.sgoodno).phrases().span(2)},
            {getkey("廠　　牌", goods.model).phrases(), getkey("型　　別", goods.size1).phrases(),
             getkey("包裝方式", goods.packing).phrases()},
            {fgetkey("原料代號", goods.mgoodno).picks("seekgood", goods.goodno),
             getkey("單位毛重", goods.unitgw).decimals(4).places(14).with(button("算&W", calculate)),
             chkbox("停產", goods.stopmark)},
            {textget("料件描述", goods.desc2).phrases().lines(4).span(3)},
        };
    }

    ui::Item dealerPriceBoxes() {
        std::vector<ui::Items> boxes;
        // A copy, because its position moves on with each box while the constant must stay at the
        // first name.
        rt::Setting name = firstDealerPriceName;
        for (const db::Number* field :
             {&goods.listprice1, &goods.listprice2, &goods.listprice3, &goods.listprice4, &goods.listprice5}) {
            // size() is read before the box is added, so the captions are numbered 1 to 5.
            // trimmed() drops the blanks that pad a short name.
            boxes.push_back({price(QString("%1 %2").arg(boxes.size() + 1).arg(name.trimmed()), *field)});
            name.position += name.length;
        }
        const ui::Item frame = ui::group("盤商價", {ui::fields(boxes)});
        // Hidden rather than left out: the five boxes are made either way and stay tied to their
        // columns.
        if (!dealerPrices.is('1'))
            frame.widget->hide();
        return frame;
    }

    /// Hidden until a site's script shows them.
    ui::Item spareBoxes() {
        // Made first, because the query button and the supplier name below are both built on this
        // box.
        ui::Box& supplier = fgetkey("主供應商", goods.supno).picks("seeksup", sup.supno);
        ui::Button& query = ui::queryButton(supplier, "supssfmt");
        query.setCaption("...");
        const ui::Items boxes{supplier.with(query),
                              shownName("廠商名稱", supplier, sup.supname),
                              getkey("最近入庫", goods.lastin),
                              getkey("最近出庫", goods.lastout),
                              shown("來源", goods.dts),
                              shown("目前庫存", goods.quantity)};
        // The boxes are hidden only after they are built, so they already have their columns and
        // their place in the form when they are shown.
        for (const ui::Item& box : boxes)
            box.widget->hide();
        return row(boxes);
    }

    ui::Item buttons() {
        // The specification opened here is desc12; the details page has a button of its own for
        // desc11.
        return row(
            {copyButton(),
             button("MORE", [this] { showGoodsDetails(*this, header); }).picture("view-more-horizontal-symbolic"),
             userPageButton(allGoodsUserFields(), [this] { showGoodsUserFields(*this, header); }),
             specificationButton(*this, header, goods.desc12), ui::stretch()});
    }

    void showStock() {
        const db::Query stock = db::from(dgoods).where(dgoods.goodno == recordKey()).orderBy({dgoods.stno});
        // Tested first, so that an item without branch stock gives a message instead of an empty
        // list. The same query then supplies the rows for looksqty, whose declaration brings just
        // the columns.
        if (database().exists(stock))
            ui::pickFrom(*this, "looksqty", stock);
        else
            rt::inform("無分倉庫存");
    }
};

void criteria(ui::QueryWindow& ask) {
    QStringList kindNames;
    // The kinds are read while the window is being built, since oneOf() below takes a finished
    // list of names.
    for (const db::Row& kind : ask.database().rows(kinds()))
        kindNames << kind[gkind_eg.kindno];
    // The code locks the other criteria. Those do not lock one another and are combined, as
    // declareGoods() sets the search to AllGiven.
    ui::Criterion& code = ask.code("料件代號", "seekgood");
    code.locks({
        ask.containing("料件名稱", goods.goodname),
        ask.containing("規        格", goods.spec),
        ask.equal("主供應商", goods.supno).picks("seeksup", sup.supno),
        ask.equal("原廠貨號", goods.sgoodno),
        ask.equal("條碼編號", goods.gbarcode),
        ask.oneOf("料件類別", goods.kindno, kindNames),
    });

    constexpr int boxesPerColumn = 8;
    int shown = 0;
    // The query offers goodsUserFields(), whereas the user field page and its button work with
    // allGoodsUserFields().
    for (const UserField& own : goodsUserFields()) {
        if (!own.shown)
            continue;
        // The count covers shown fields alone, as hidden ones are skipped above. It is 0 at the
        // first, which opens a column, and 8 at the ninth, which opens another: ten shown fields
        // make columns of eight and two. With none shown, no column is added.
        if (shown++ % boxesPerColumn == 0)
            ask.nextColumn();
        ui::Criterion& criterion = ask.beginning(own.caption(), own.field);
        criterion.box().phrases();
        code.locks({criterion});
    }
}

// A function instead of a class, because CodePrompt is a general window that has to be told its
// caption, its mode and how to make its key box.
std::unique_ptr<ui::FormSet> newCodePrompt(const ui::Opening& opening) {
    return std::make_unique<CodePrompt>(
        opening, "貨品基本資料新增輸入", ui::Mode::Add,
        [](ui::FormSet& prompt) -> ui::Box& { return prompt.fgetkey("貨品代號", goods.goodno).recordKey("seekgood"); });
}

} // namespace

void declareGoods() {
    ui::registerScreen<GoodsScreen>("goods");
    ui::registerScreen("goodadd", newCodePrompt);
    // The name is the one that GoodsScreen gives to searchWith(); a change has to be made in both
    // places. The same holds for looksqty below and the pickFrom() call in showStock().
    ui::declare(ui::Query{
        .name = "goodsfmt",
        .caption = "料件資料查詢選擇",
        .key = goods.goodno,
        .criteria = criteria,
        .list = "lookgood",
        .search = ui::Query::Search::AllGiven,
        .noCriterion = "S未輸入任何條件",
        .noHit = "W查無此資料",
        .onQuit = ui::Nothing::Blank,
        .formSet = "stdforms",
    });
    ui::declare(ui::PickList{
        .name = "looksqty",
        .caption = "分倉庫存查詢",
        .cells =
            [] {
                return ui::Cells{{"庫別代號", dgoods.stno}, {"分倉庫存", dgoods.quantity}};
            },
    });
}

} // namespace masterdata
