// `sales`: the staff master, one employee at a time in the order in which they were added.
#include "data/sa/employees.h"
#include "framework/controls/aids.h"
#include "framework/controls/pictures.h"
#include "framework/families/entry.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "wages/screens/registration.h"

namespace wages {
namespace {

using sa::sales;
using namespace ui;

const db::View staffInStoredOrder{.name = "sales", .table = sales, .keys = {sales.salesno}};

class StaffEntry : public Entry {
public:
    explicit StaffEntry(const Opening& opening)
        : Entry(opening, "員工資料建立系統", staffInStoredOrder, sales.salesno) {
        // The query and the browse answer a blank when the user quit their list, and the first employee shows.
        toolbar.seabtn.needs("salessfmt").setAction([this] {
            if (const auto code = pick("salessfmt"))
                showRecord(*code);
        });
        browseWith("looksalesbrs");
        toolbar.prnbtn.hide(); // the roster is printed from the menu
        form({toolbars("CH14"), row({fields({
                                         {m_code, getkey("員工名稱", sales.salesname)},
                                         {getkey("英文名稱", sales.esalesname).span(2)},
                                         {getkey("身分證號", sales.idno), chkbox("不顯示", sales.noshow)},
                                         {getkey("電        話", sales.tel), getkey("手        機", sales.mobtel)},
                                         {withAddressButton(getkey("地        址", sales.saddr)).span(2)},
                                         {withCalendarButton(getkey("到職日期", sales.startdate)),
                                          withCalendarButton(getkey("離職日期", sales.leftdate))},
                                         {getkey("聘用方式", sales.emptype).span(2)},
                                         {textget("職務說明", sales.rem).lines(4).span(2)},
                                     }),
                                     grown(getimage(*this, sales.photopath, Qt::KeepAspectRatio))})});
    }

private:
    void startedNew() override { header.set(sales.startdate, rt::today()); }

    bool prepareSave() override {
        if (!recordKey().toString().trimmed().isEmpty())
            return true;
        rt::inform("員工代號不可為空白,故不可存檔");
        focus(m_code);
        return false;
    }

    Box& m_code = fgetkey("員工代號", sales.salesno).recordKey("seeksales");
};

} // namespace

void registerStaffEntry() {
    registerScreen<StaffEntry>("sales");
}

} // namespace wages
