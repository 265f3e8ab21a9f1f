/*
 * Opens the further windows of the goods screen over a record buffer that the caller owns.
 * Details, user fields, the picture and the specifications are tied to that buffer through a
 * RecordPage, whose run() shows the page. The weight calculation instead uses loose boxes and
 * copies its two results into the buffer when the user confirms. A separate zoom window shows a
 * picture file named in its arguments and touches no record.
 */
#include "masterdata/screens/goodspages.h"

#include "data/st/goods.h"
#include "framework/controls/aids.h"
#include "framework/controls/pictures.h"
#include "masterdata/costs.h"
#include "masterdata/screens/groups.h"
#include "masterdata/screens/masterentry.h"
#include "platform/core/formula.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace masterdata {
namespace {

using st::goods;

const QString zoomCaption = "圖片放大檢視視窗";
// Used by PictureZoom and showGoodsPicture() alike, so both windows show a picture at the same
// minimum size.
constexpr QSize zoomSize{720, 500};
constexpr int heaviestWholeDigits = 9;

/// A picture file, which is its second argument, at a larger size.
class PictureZoom : public ui::FormSet {
public:
    explicit PictureZoom(const ui::Opening& opening) : FormSet(opening, zoomCaption) {
        setModal(true);
        setBare();
        auto& frame = *new ui::PictureFrame(ui::largePictureFit());
        frame.setMinimumSize(zoomSize);
        frame.showFile(arguments()[1].text());
        form({ui::grown(frame), ui::row({ui::stretch(), closeButton()})});
    }
};

} // namespace

void showGoodsDetails(ui::FormSet& screen, db::Buffer& item) {
    RecordPage page(screen, "goodsn", "料件基本資料", item);
    const int price = rt::decimals().price;
    // Runs on entering the date box and fills in today's date when there is no valid one; an
    // existing date is kept.
    const auto dateToday = [&item] {
        if (!item[goods.datadate].isValid())
            item.set(goods.datadate, rt::today());
    };
    page.run(
        {ui::fields({
            {page.getkey("包裝方式", goods.packing).phrases().span(2), page.getkey("包裝數量", goods.pquan)},
            {page.getkey("材積Meas", goods.meas), page.getkey("淨重(NW)", goods.nw), page.getkey("毛重(GW)", goods.gw)},
            {page.getkey("單位材積", goods.measunit).with(page.slabel("CBM")),
             page.getkey("商標", goods.mark1).phrases(), page.getkey("關稅率%", goods.grate).decimals(4)},
            {ui::withCalendarButton(page.getkey("建檔日期", goods.datadate)).onEnter(dateToday),
             page.shown("來源", goods.dts), page.getkey("產品類別", goods.kindno).phrases()},
            {page.getkey("標準售價", goods.listprice).decimals(price), page.getkey("英文單位", goods.unitf),
             page.getkey("平均成本", goods.cost).decimals(price).shownIf(maySeeCosts())},
            {page.textget("英文描述", goods.desc1).phrases().lines(4).span(3)},
            {page.textget("備    註", goods.rem).phrases().lines(4).span(3)},
        })},
        {specificationButton(page, item, goods.desc11)});
}

void showGoodsUserFields(ui::FormSet& screen, db::Buffer& item) {
    RecordPage page(screen, "goodsusr", "料件自定欄位基本資料", item, "goodsurs");
    page.run({page.userFieldBoxes(allGoodsUserFields(), 3)});
}

void showGoodsPicture(ui::FormSet& screen, db::Buffer& item) {
    RecordPage page(screen, "goodspg", zoomCaption, item);
    page.setBare();
    ui::ImageField& picture = ui::getimage(page, goods.photopath, ui::largePictureFit());
    picture.frame.setMinimumSize(zoomSize);
    page.run({ui::grown(picture)});
}

void calculateUnitWeight(ui::FormSet& screen, db::Buffer& item) {
    // The page is opened without item, so its boxes start from copies of the two values. Quitting
    // leaves the record as it was, because keep is the one place that writes to it.
    RecordPage page(screen, "getgw", "單位毛重計算", "getgw");
    auto& expression = page.getkey("計算式:", goods.ugwexpress).places(40).initially(item[goods.ugwexpress]);
    auto& weight = page.shown("＝", goods.unitgw).decimals(goods.unitgw.scale()).initially(item[goods.unitgw]);
    const auto evaluate = [&] {
        // Rounding comes before the digit check, as it can carry into a new digit: with a scale of
        // 4, 999999999.99996 becomes 1000000000.0000, which has ten whole digits and is refused.
        // The weight shown before then stays.
        const Decimal value = formula::evaluate(expression.text().trimmed()).rounded(goods.unitgw.scale());
        if (value.wholeDigits() > heaviestWholeDigits)
            return rt::warn("計算結果太大");
        weight.setValue(value);
    };
    const auto keep = [&] {
        item.set(goods.ugwexpress, expression.text());
        item.set(goods.unitgw, weight.number());
        page.release();
    };
    page.form({ui::group({}, {ui::row({ui::grown(expression), weight})}),
               ui::row({page.button("試算", evaluate).picture("zqcalc2.bmp"), ui::stretch(), page.sureButton(keep),
                        page.quitButton()})});
    // Blocks until the page is closed, which the handlers above rely on: they hold references to
    // local variables of this function.
    page.exec();
}

ui::Button& specificationButton(ui::FormSet& screen, db::Buffer& item, const db::Memo& text) {
    // Runs at a click, long after this function has returned, and holds references. The screen,
    // item and text must therefore live as long as the button.
    const auto edit = [&] {
        RecordPage page(screen, "editdesc", item[goods.goodno].trimmed() + " 料件規格說明", item);
        ui::MemoBox& box = page.textget({}, text);
        box.setMinimumSize(640, 380);
        page.run({ui::grown(box)});
    };
    return screen.button("詳細規格", edit).picture("view-list-text");
}

void declarePictureZoom() {
    ui::registerScreen<PictureZoom>("goodspg2");
}

} // namespace masterdata
