// `cont1ip`: the window in which a contract's total is spread over its instalments.
#include "contract/instalments.h"
#include "contract/screens/windows.h"
#include "data/eg/billing.h"
#include "framework/grid/grid.h"
#include "framework/grid/showgrid.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "worklines/screens/header.h"

namespace contract {
namespace {

using eg::paysec;
using ui::Cell;
using worklines::totalBox;

// Edits the contract's own instalment buffer in place, while the header is only read, for the
// totals and the tax. Leaving a billing item or a rate recalculates the current line, and closing
// passes through finish(), which holds the window open until the instalments agree with the
// header.
class ScheduleWindow : public ui::FormSet {
public:
    ScheduleWindow(FormSet& opener, Contract& contract)
        : FormSet(opener.child("cont1ip"), "付款明細視窗", opener.mode()), m_header(use(contract.header)),
          m_schedule(use(contract.instalments)) {
        ui::Grid& grid = ui::xbrowse(*this, m_schedule, cells()).rowsWanted(12);
        // A new line is numbered by the count of lines in the buffer: with three lines there, it
        // gets 3.
        grid.onNewLine([this] { m_schedule.set(citemip.line_no, m_schedule.size()); });
        // The copy brings every field along, so the number of the payment request is cleared
        // afterwards; otherwise two instalments would carry the same one.
        grid.onCopy([this, &grid] {
            grid.copyLine();
            m_schedule.set(citemip.debtno, {});
        });
        ui::Button& close = closeButton();
        // Replaces the button's usual action, so that closing cannot bypass the check of the
        // total.
        close.setAction([this] { finish(); });
        form({heading(), ui::grown(grid.atEnd(close))});
    }

private:
    ui::Item heading() {
        // The tax option is shown for information only. It is locked because the tax choice
        // belongs to the header, which this window does not change.
        ui::Options& taxOption = worklines::taxOptions(*this, documentFields.header).locked();
        taxOption.setCaption("稅別");
        return ui::fields({
            {shown("工程案號", cont1.engeno), taxOption, totalBox(*this, "未稅金額", cont1.amount)},
            {shown("工程名稱", cont1.engename).span(2), totalBox(*this, "稅　　金", cont1.tax)},
            {shown("工程地址", cont1.address).span(2), totalBox(*this, "總　　計", cont1.tamount)},
        });
    }

    // The amount with tax has no column of its own: `amountWithTax` supplies it for display. The
    // request number is read-only and ends the line.
    ui::Cells cells() {
        const int decimals = rt::decimals().amount;
        // Both handlers change the row through edit(), so they work on whichever line is current
        // when the cell is left. The rate also needs the header, from which applyRate() takes what
        // it works with.
        const auto itemLeft = [this] { edit([this](db::Row& row) { fillFromBillingItem(database(), row); }); };
        const auto rateLeft = [this] { edit([this](db::Row& row) { applyRate(row, m_header.current()); }); };
        return {
            Cell("項次", citemip.line_no).places(4),
            Cell("期別代號", citemip.secno).places(8),
            Cell("期別名稱", citemip.sename).places(16),
            Cell("項目代號", citemip.payno).places(8).picks("seekpaysec", paysec.payno).onLeave(itemLeft),
            ui::lookedUp("項目名稱", paysec.payname, paysec.payno, citemip.payno).places(14),
            Cell("比率%", citemip.payrate).places(7).onLeave(rateLeft),
            Cell("未稅金額", citemip.payamt).decimals(decimals).places(12),
            Cell("稅金", citemip.paytax).decimals(decimals).places(10),
            Cell("含稅金額", ui::Format::number(decimals), amountWithTax).places(12),
            Cell("預計請款日", citemip.ppaydate),
            Cell("說明", citemip.rem),
            Cell("請款單號", citemip.debtno).readOnly().endsLine(),
        };
    }

    void edit(const std::function<void(db::Row&)>& change) { m_schedule.edit(m_schedule.currentIndex(), change); }

    // When browsing, the window closes at once. When editing, a total that differs from the
    // header's brings a notice and returns before release(), so the window stays open with the
    // lines as typed. Tidying comes only after the check has passed.
    void finish() {
        if (isEditing()) {
            if (!addsUp(m_schedule.rows(), m_header.current()))
                return rt::inform("分期明細加總總額不等於單據總計，請檢查或調整");
            tidySchedule(m_schedule);
        }
        release();
    }

    const db::Buffer& m_header;
    db::Buffer& m_schedule;
};

} // namespace

// The window is a temporary that lives until exec() returns, so its references into `contract`
// need to hold no longer than this call.
void showInstalments(ui::FormSet& opener, Contract& contract) {
    ScheduleWindow(opener, contract).exec();
}

} // namespace contract
