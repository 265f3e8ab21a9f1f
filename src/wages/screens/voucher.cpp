// `qty`: the wage voucher, on which day wages and piece work are paid line by line.
#include "data/eg/project.h"
#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "framework/controls/aids.h"
#include "framework/families/entry.h"
#include "framework/form/related.h"
#include "framework/grid/grid.h"
#include "runtime/workstation.h"
#include "wages/amounts.h"
#include "wages/screens/registration.h"
#include "wages/vouchers.h"

namespace wages {
namespace {

using namespace ui;
using eg::enge;
using sa::qtitem;
using sa::qty;
using sa::sales;
using sa::worktype;

// The constructor passes the answer for this right to pqty as 1 or 0, and 0 hides the adjustment
// button there.
constexpr int adjustRight = 7;

// Edits one voucher: the boxes work on the header, the grid on the buffer of lines, and saving
// hands both to saveVoucher together. Names, income and net pay in the grid are computed from the
// line on display, so they follow a changed code, quantity or price. The helper windows answer
// with text, and their answers reach the lines only while the voucher is being edited.
class VoucherEntry : public Entry {
public:
    explicit VoucherEntry(const Opening& opening) : Entry(opening, "日薪計件資料管理", sa::qty_v, qty.tradeno) {
        searchWith("qtyfmt");
        browseWith("lookqtybrs");
        // The report does not depend on the voucher shown, and its adjustment follows this screen's right.
        toolbar.prnbtn.needs("pqty").setAction([this] { open("pqty", {allows(adjustRight) ? 1 : 0}); });
        form({toolbars("CH14"), row({fields({{m_number, withCalendarButton(m_date)}}), stretch()}),
              grown(m_grid.rowsWanted(10).with(button("帶入資料&B", [this] { bulkLoad(); })
                                                   .tip("按此鍵可帶入相同加工項目員工計件資料")
                                                   .whileEditing()
                                                   .needs("getallqty")))});
    }

private:
    Cells lineCells() {
        const rt::Decimals places = rt::decimals();
        const auto named = [](Related& rows, const db::Column& code, const db::Column& name) {
            // The function keeps references to the lookup and the columns, so these must live as
            // long as the grid's cells. Here they are members of this window and of the table
            // objects.
            return [&rows, &code, &name](const db::Row& line) { return rows({line.value(code)}).value(name); };
        };
        const auto amount = [](Decimal (*figure)(const db::Row&)) {
            return [figure](const db::Row& line) { return Value(figure(line)); };
        };
        return {
            Cell("員工代號", qtitem.salesno)
                .picks("seeksales", sales.salesno)
                .onRightClick([this] { searchStaff(); })
                .tip("按滑鼠二下可瀏覽資料; 按滑鼠右鍵可輸入身份證號或姓名帶入員工資料"),
            Cell("員工名稱", Format::text(10), named(m_staff, qtitem.salesno, sales.salesname)),
            Cell("工程代號", qtitem.engeno).picks("seekenge", enge.engeno),
            Cell("工程名稱", Format::text(50), named(m_projects, qtitem.engeno, enge.engename)).places(16),
            Cell("數      量", qtitem.tradeqty).decimals(places.quantity).places(9),
            Cell("單     價", qtitem.saleprice).decimals(places.price).places(10),
            Cell("所得額", Format::number(places.amount), amount(income)).places(11),
            Cell("稅額", qtitem.tax)
                .decimals(places.amount)
                .places(10)
                .tip("按滑鼠右鍵可計算稅額")
                .onRightClick([this] { taxOneLine(); })
                .onHeaderRightClick([this] { taxAllLines(); }),
            Cell("淨額", Format::number(places.amount), amount(netPay)).places(11),
            Cell("所得格式", qtitem.fmt).shownIf(false),
            Cell("加工代號", qtitem.qitemno).picks("seekwktype", worktype.qitemno),
            Cell("項目名稱", Format::text(10), named(m_workItems, qtitem.qitemno, worktype.qitemname)),
            Cell("說明", qtitem.remark).places(20),
        };
    }

    // The tax dialogs take this as their last argument and compare it with Mode::Add and
    // Mode::Edit; with any other value they only show.
    int modeNumber() const { return static_cast<int>(mode()); }

    void taxAllLines() {
        // The dialog opens while browsing too, so the mode is checked after it closes and not
        // before.
        const auto rate = pick("gettaxh", {defaultTaxRate(), modeNumber()});
        if (!rate || !isEditing())
            return;
        const Decimal percent = Decimal::leading(*rate);
        // One rate goes to every line, but taxOfLine works out the tax for each line separately. A
        // tax typed by hand earlier is overwritten.
        m_lines.editAll([&](db::Row& line) { line.set(qtitem.tax, taxOfLine(line, percent)); });
        m_grid.goTo(std::max(m_lines.currentIndex(), 0), qtitem.tax);
    }

    void taxOneLine() {
        // Without lines there is no current one to read the income and rate from.
        if (m_lines.empty())
            return;
        const db::Row& line = m_lines.current();
        // The dialog reads its arguments by position: income at 0, rate at 1, mode at 2. It
        // answers the tax itself, not the rate, so the answer goes straight into the line.
        const auto tax = pick("gettax", {income(line), rateOfLine(line), modeNumber()});
        if (tax && isEditing())
            m_lines.set(qtitem.tax, Decimal::leading(*tax));
    }

    void searchStaff() {
        if (!isEditing())
            return;
        // Quitting the window or getting a blank answer leaves the line's staff code as it was.
        if (const auto code = pick("getidno"); code && !code->trimmed().isEmpty())
            m_lines.set(qtitem.salesno, *code);
    }

    void bulkLoad() {
        if (!isEditing())
            return;
        // Quitting the dialog is passed on as an empty text, and the load goes ahead only if
        // readBulkAnswer returns a result.
        const auto load = readBulkAnswer(pick("getallqty").value_or(QString()));
        if (!load)
            return;
        // The loaded lines are added after those already in the voucher, and bulkLines is given
        // the voucher's date, so the date should be right before loading.
        m_lines.append(bulkLines(database(), *load, header[qty.tradedate]));
        if (!m_lines.empty())
            m_grid.goTo(0, qtitem.salesno);
    }

    void startedNew() override {
        header.set(qty.tradedate, rt::today());
        // The number box is open for typing only when isTyped() holds; otherwise the number has to
        // be filled in here.
        if (!voucherNumbers.isTyped())
            header.set(qty.tradeno, voucherNumbers.peek());
    }

    Outcome store() override { return saveVoucher(header, m_lines); }
    Outcome erase() override { return eraseVoucher(header.current()); }

    // Members are built in the order declared, and this order matters: the three lookups need
    // m_lines, and lineCells(), called for m_grid at the end, needs the lookups.
    db::Buffer& m_lines = lines(sa::qtitem_v);
    Related m_staff{*this, m_lines, {sales.salesno}};
    Related m_projects{*this, m_lines, {enge.engeno}};
    Related m_workItems{*this, m_lines, {worktype.qitemno}};
    // Typed in while adding, unless numbers are serial; a number that a stored voucher or line carries is refused,
    // also one taken from the picker.
    Box& m_number =
        fgetkey("單        號", qty.tradeno)
            .picks(KeyRule{.window = "seekqty",
                           .isRecordKey = true,
                           .exists = [this](const QString& number) { return voucherNumberUsed(database(), number); }})
            .when([] { return voucherNumbers.isTyped(); });
    // Only an empty date is filled with today's, so entering the box does not change a date
    // already there.
    Box& m_date = getkey("日        期", qty.tradedate).onEnter([this] {
        if (header[qty.tradedate].isNull())
            header.set(qty.tradedate, rt::today());
    });
    Grid& m_grid = xbrowse(*this, m_lines, lineCells());
};

} // namespace

void registerVoucherEntry() {
    registerScreen<VoucherEntry>("qty");
}

} // namespace wages
