// The print screens of bills, receivables and receipts.
#include "billing/reports/bills.h"
#include "billing/reports/receipts.h"
#include "billing/reports/receivables.h"
#include "billing/screens/registration.h"
#include "data/eg/billing.h"
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "data/st/customers.h"
#include "framework/families/print.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace billing {
namespace {

using namespace eg;
using namespace ui;
using st::ctm;

// Shared by `withRows` and by two of the declarations below, so that these reports word an empty
// result alike.
constexpr auto nothingFound = "S查無資料";

/// The choice of one contract, with its particulars beneath.
class OneContract {
public:
    // Tells whether the customer number is listed above the other particulars.
    enum class Owner { Hidden, Shown };

    OneContract(PrintWindow& ask, Owner owner) : m_ask(ask), m_code(ask.code("工程代號", "seekcont", cont1.engeno)) {
        if (owner == Owner::Shown)
            addParticular("客戶代號", cont1.ctmno);
        addParticular("工程名稱", cont1.engename);
        addParticular("工程地址", cont1.address);
        addParticular("聯  絡  人", cont1.contact);
        addParticular("電　　話", cont1.tel1);
        // The handler keeps a copy of this object, since the object itself is a local of the
        // function that builds the conditions. The copy is taken here, so particulars added after
        // this line would not be filled by it.
        m_code.onLeave([*this] { show(); });
    }

    void offerQuery() const {
        // Copies the object for the same reason as the handler in the constructor. A pick fills
        // the code and shows the particulars at once, and a pick that gives nothing leaves both
        // alone.
        const auto query = [*this] {
            if (const auto code = m_ask.pick("contsfmt")) {
                m_code.setValue(*code);
                show();
            }
        };
        m_code.with(m_ask.button("...", query).needs("contsfmt"));
    }

    /// Stops the report while it is blank.
    QString project() const {
        // Called while the report is being gathered, so the exception leaves the gathering
        // function before any report is asked for. Only a blank code is caught here; whether the
        // contract exists is not checked.
        if (m_code.value().isBlank())
            throw NothingToPrint("S工程代號未輸入");
        return m_code.value().text();
    }

private:
    void addParticular(const QString& caption, const db::Text& field) {
        // Keeps the address of the column, so `field` must be a lasting column such as those of
        // `cont1`, never a temporary.
        m_particulars.emplace_back(&m_ask.text(caption, field).locked(), &field);
    }

    void show() const {
        // A blank code passes without a message here, so that the user can leave the box freely;
        // `project()` refuses it at printing.
        if (m_code.value().isBlank())
            return;
        const std::optional<db::Row> contract = m_ask.database().find(cont1.engeno, m_code.value());
        if (!contract)
            return rt::warn("資料不在檔內");
        for (const auto& [box, field] : m_particulars)
            box->setValue((*contract)[*field]);
    }

    PrintWindow& m_ask;
    Box& m_code;
    std::vector<std::pair<Box*, const db::Text*>> m_particulars;
};

// The range of customers, set up the same way for the receivables, the receipts and the cheques.
Range& customers(PrintWindow& ask) {
    return ask.codes("客戶代號 從", "seekctm", ctm.ctmno).startsBlank().queries("outpcsfmt");
}

// Turns a job without rows into `NothingToPrint` and passes any other job on unchanged. It serves
// the reports where only some of the formats are to be refused when empty.
rt::ReportJob withRows(rt::ReportJob job) {
    if (job.rows.empty())
        throw NothingToPrint(nothingFound);
    return job;
}

// Like the other condition functions it works in two steps: the boxes are made now, and the
// returned function reads them when the report is gathered. It may capture by reference because
// the boxes belong to the window and not to this function.
Gather billConditions(PrintWindow& ask) {
    auto& number = ask.givenKey("請款單號", debt.debtno);
    auto& formats = ask.options("報表格式", {"單張", "印收款明細", "印請款明細"});
    return [&] {
        ask.rereadLent();
        // The choice is cast straight to the enumeration, so the captions above must stay in the
        // order of the values of `BillFormat`. The other casts of `chosen()` in these functions
        // depend on the same match.
        const auto format = static_cast<BillFormat>(formats.chosen());
        const rt::ReportJob job = billPrint(ask.database(), number.text(), format);
        // The single sheet is passed on even without rows; the two lists of details are refused
        // when they are empty.
        return format == BillFormat::Sheet ? job : withRows(job);
    };
}

Gather mergedBillConditions(PrintWindow& ask) {
    const OneContract contract(ask, OneContract::Owner::Hidden);
    auto& date = ask.text("請款日期", debt.tradedate).initially(rt::today());
    auto& first = ask.text("期   別:從", debt.secno);
    auto& last = ask.getkey("至", debt.secno);
    ask.beside(last);
    ask.hint();
    // `contract` is a local object and must be captured by copy, while the boxes are captured by
    // reference.
    return [&, contract] {
        return mergedBills(ask.database(), contract.project(), date.date(), {first.value(), last.value()});
    };
}

Gather scheduleConditions(PrintWindow& ask) {
    const OneContract contract(ask, OneContract::Owner::Shown);
    contract.offerQuery();
    auto& additions = ask.tick("加入追加案").shownIf(false); // a site script may show it
    return [&, contract] { return paymentSchedule(ask.database(), contract.project(), additions.isChecked()); };
}

Gather receivableConditions(PrintWindow& ask) {
    auto& dates = ask.dates("請款期間 從", debt.tradedate);
    auto& projects = ask.codes("工程代號 從", "seekcona", cont1.engeno);
    auto& owners = customers(ask);
    auto& salesperson = ask.code("業務代號", "seekegsales", egsales.salesno);
    ask.hint();
    auto& phase = ask.text("請款期別", debt.secno);
    ask.hint();
    auto& paid = ask.options("收款類別", {"已收", "未收", "全部"}, 3);
    auto& order = ask.options("排序方式", {"請款日", "部門", "客戶+請款日"});
    auto& withTax = ask.tick("列印稅額");
    return [&] {
        // `Selection` takes its spans in the order dates, projects, customers, as
        // `receiptConditions` also fills it.
        return receivables(ask.database(), {.selection = {dates.span(), projects.span(), owners.span()},
                                            .salesperson = salesperson.text(),
                                            .phase = phase.text(),
                                            .paid = static_cast<ReceivablesWanted::Paid>(paid.chosen()),
                                            .order = static_cast<ReceivablesWanted::Order>(order.chosen()),
                                            .withTax = withTax.isChecked()});
    };
}

Gather statisticsConditions(PrintWindow& ask) {
    const QDate first(rt::today().year(), rt::today().month(), 1);
    // Starts as the whole current month. The last day is found by going to the 1st of the next
    // month and one day back, which gives 30 in a month of 30 days and needs no table of lengths.
    auto& dates = ask.dates("請款日期 從", first, first.addMonths(1).addDays(-1));
    auto& projects = ask.codes("工程代號 從", "seekcona", cont1.engeno).startsBlank();
    auto& by = ask.options("統計方式", {"依工程", "依客戶"});
    return [&] {
        return receivableStatistics(ask.database(), dates.span(), projects.span(), static_cast<SummedBy>(by.chosen()));
    };
}

Gather receiptConditions(PrintWindow& ask) {
    auto& dates = ask.dates("收款期間 從", egcashin.datadate);
    auto& projects = ask.codes("工程編號 從", "seekcona", cont1.engeno).queries("contsfmt");
    auto& owners = customers(ask);
    auto& kind = ask.options("報表種類", {"總表", "明細"});
    return [&] {
        const Selection selection{dates.span(), projects.span(), owners.span()};
        // The first choice, 總表, is the summary, and it is checked for rows here because `pdayci`
        // is declared without a text for an empty result. The detail is passed on as it comes.
        return kind.chosen() == 1 ? withRows(receiptSummary(ask.database(), selection))
                                  : receiptDetail(ask.database(), selection);
    };
}

Gather chequeConditions(PrintWindow& ask) {
    // No first date is proposed, and today is proposed as the last.
    auto& dates = ask.dates("查詢期間 從", {}, rt::today());
    auto& owners = customers(ask);
    auto& by = ask.options("資料類別", {"依兌現日期", "依預估兌現日期"});
    return [&] {
        return chequesReceived(ask.database(), dates.span(), owners.span(), static_cast<ChequeDate>(by.chosen()));
    };
}

} // namespace

void registerPrints() {
    // Modal, so that the bill behind it stays the one that it prints.
    declare(Print{.name = "pdebt", .caption = "請款單列印視窗", .conditions = billConditions, .modal = true});
    declare(Print{"pdebta", "多期請款單合併列印", mergedBillConditions});
    declare(Print{"pcont1ip", "工程分期付款明細表", scheduleConditions});
    declare(Print{"pdaydeb", "期間應收帳款明細表", receivableConditions, nothingFound});
    declare(Print{"pdaydebt", "應收帳款統計報表", statisticsConditions, "S無資料"});
    // Lives until the end of the function, so it must stand after the prints that do not belong to
    // this chapter and before the two that do.
    const ui::HelpChapter receipts("CH09"); // they sit in the menu beside the receipts
    declare(Print{"pdayci", "期間收款明細表", receiptConditions});
    declare(Print{"pdayckin", "期間收款票據明細", chequeConditions, nothingFound});
}

} // namespace billing
