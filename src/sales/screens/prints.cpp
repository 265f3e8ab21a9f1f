// The print screens of sales, statements and receipts.
#include "data/st/customers.h"
#include "data/st/sales.h"
#include "framework/controls/choices.h"
#include "framework/families/print.h"
#include "runtime/messages.h"
#include "runtime/numbering.h"
#include "runtime/workstation.h"
#include "sales/reports/receivables.h"
#include "sales/reports/slips.h"
#include "sales/screens/registration.h"

namespace sales {
namespace {

using namespace st;
using namespace ui;

// One place for the customer range, so that the lists, the statistics and the statements ask for
// it with the same caption and picker.
Range& customers(PrintWindow& ask) {
    return ask.codes("客戶代號 從", "seekctm", ctm.ctmno);
}

// Adds the boxes and returns the function that gathers the data when the user prints. That
// function runs after this one has returned. It may capture by reference because the names stand
// for controls living in the window; a plain local value captured this way would be gone by then.
Gather slipConditions(PrintWindow& ask) {
    ask.givenKey("銷貨單號", outp.tradeno);
    auto& withoutPrices = ask.tick("不印單價");
    ask.hint("(金額欄印0元)");
    auto& own = ask.tick("自訂格式");
    auto& name = ask.add(ask.getkey("報表名稱", Format::text(40)));
    // The box holds a layout name from the start but stays hidden until 自訂格式 is ticked.
    name.setValue("udf_outp");
    name.setVisible(false);
    own.onChange([&own, &name] { name.setVisible(own.isChecked()); });
    return [&] {
        // The name counts only while the tick is set. Otherwise nullopt is passed, whatever the
        // hidden box holds.
        const SlipPrint print{.withoutPrices = withoutPrices.isChecked(),
                              .ownLayout = own.isChecked() ? std::optional(name.text()) : std::nullopt};
        // The layout is settled before records are read again. The message depends on the tick,
        // since only a typed name can be at fault for holding a path.
        if (!slipLayoutName(print))
            throw NothingToPrint(own.isChecked() ? "S報表名稱只能是檔名,不可含路徑" : "S銷貨單格式未設定");
        // Has to come before lentRecord and lentRows, so that the slip is printed from the records
        // as read again and not from the state in which the window was opened.
        ask.rereadLent();
        return slipPrint(ask.database(), ask.lentRecord(outp), ask.lentRows(opitem), print);
    };
}

Gather receiptConditions(PrintWindow& ask) {
    // The number starts as that of the receipt on the screen behind, and another one can be
    // picked.
    auto& number = ask.code("沖帳序號", "seekcashin", cashin.cashino);
    number.setValue(ask.lentRecord(cashin)[cashin.cashino]);
    return [&] { return receiptPrint(ask.database(), number.text()); };
}

Gather receiptListConditions(PrintWindow& ask) {
    auto& dates = ask.dates("查詢期間 從", cashin.datadate);
    auto& codes = customers(ask);
    auto& listing = ask.options("查詢方式", {"一般", "票據"});
    return [&] {
        // chosen() counts from 1, so the values of ReceiptListing have to follow the order of the
        // two options above. Inserting an option in front would shift them.
        return receiptList(ask.database(), dates.span(), codes.span(), static_cast<ReceiptListing>(listing.chosen()));
    };
}

Gather salesDetailConditions(PrintWindow& ask) {
    auto& dates = ask.dates("銷貨期間 從", outp.tradedate);
    auto& codes = customers(ask);
    auto& order = ask.options("排序方式", {"依日期", "依客戶"});
    auto& lowest = ask.add(ask.getkey("銷貨金額 從", Format::number(rt::decimals().amount)));
    auto& highest = ask.getkey("至", Format::number(rt::decimals().amount));
    ask.beside(highest);
    ask.hint("(0 區間表全部)");
    // Both ends start at 0, which by the hint means no limit on the amount.
    lowest.setValue(Decimal());
    highest.setValue(Decimal());
    return [&] {
        // chosen() counts from 1, so 2 is the second option, 依客戶.
        return customerSalesDetail(ask.database(), dates.span(), codes.span(), lowest.number(), highest.number(),
                                   order.chosen() == 2);
    };
}

Gather statisticsConditions(PrintWindow& ask) {
    // 31 is passed where the sale screen passes the customer's closing day, as this window is not
    // tied to one customer. Both ends of the range start at the same month.
    const QString month = rt::getdebtm(31, rt::today());
    auto& first = ask.text("對帳月份 從", outp.monthsec).initially(month);
    auto& last = ask.getkey("至", outp.monthsec).initially(month);
    ask.beside(last);
    auto& codes = customers(ask);
    auto& kind = ask.text("付款種類", ctm.paytrem).phrases();
    return [&] {
        return receivableStatistics(ask.database(), {first.value(), last.value()}, codes.span(), kind.text());
    };
}

/// `pctmde`: one statement for each customer with sales in the range, until F4 is pressed between two of them.
class StatementPrint : public PrintWindow {
public:
    // The three boxes are made by the member initialisers at the end of the class, which run
    // before this body. The hint and the label are therefore added after them, and arrange() comes
    // last.
    explicit StatementPrint(const Opening& opening) : PrintWindow(opening, "客戶對帳單明細查詢列印") {
        hint();
        add(slabel("(F4中斷查詢)"));
        arrange();
    }

private:
    // Sends one report job for each customer, so a run over many customers can be stopped between
    // two of them. The candidates are read once, before the loop.
    void run(const rt::PrintRequest& request) override {
        const QStringList candidates = customersWithSales(database(), m_customers.span());
        if (candidates.isEmpty())
            return rt::inform("無此查詢資料");
        const QString filter = m_closingDay.text().trimmed();
        const bool withoutCarried = property("pnoshowpdebt").toBool();
        StopKey stop;
        int printed = 0;
        for (const QString& code : candidates) {
            // Stops the whole run; statements already sent to the printer stay sent.
            if (stop.pressed())
                return;
            const int closingDay = database().lookUp(ctm.debtday, ctm.ctmno, code).toInt();
            // The closing days are compared as numbers, so "05" matches a customer with day 5. A
            // blank box takes customers of whatever closing day.
            if (!filter.isEmpty() && closingDay != Decimal::leading(filter).toInt())
                continue;
            std::optional<rt::ReportJob> job = customerStatement(database(), code, m_month.text(), withoutCarried);
            // A customer without a statement is passed over. A key press while the statement was
            // being worked out drops this one too.
            if (!job || stop.pressed())
                continue;
            // Counts statements sent, not customers tried: if the second of three customers has
            // none, the third gets number 2.
            job->variables["nTotdebtno"] = ++printed;
            job->variables["lxBeginno"] = m_customers.span().first.text().leftJustified(10);
            job->variables["lxEndno"] = m_customers.span().last.text().leftJustified(10);
            job->variables["cDebtday"] = m_closingDay.text();
            // Only an export needs this change to the job, and it has to be made before the job is
            // handed to xReport2.
            if (request.output == rt::Output::Export)
                totalsOnLastRows(*job);
            rt::xReport2(request, *job);
        }
    }

    // These initialisers add the boxes to the window in the order of declaration, so moving a
    // member moves its box.
    Box& m_month = text("對帳月份", outp.monthsec).initially(rt::getdebtm(31, rt::today()));
    Range& m_customers = customers(*this);
    Box& m_closingDay = add(getkey("結  帳  日", Format::text(2)));
};

} // namespace

void registerPrints() {
    // Modal, so that the sale or the receipt behind it stays the one that it prints.
    declare(Print{.name = "poutput", .caption = "銷貨單列印選擇", .conditions = slipConditions, .modal = true});
    declare(Print{"pdayoc", "客戶銷貨明細列印", salesDetailConditions});
    declare(Print{"ptctmde1", "應收帳款統計表", statisticsConditions});
    registerScreen<StatementPrint>("pctmde");
    // The chapter works through the lifetime of this object: it covers the screens declared from
    // here to the end of the function. The receipt prints therefore have to stay below it and the
    // others above.
    const ui::HelpChapter receipts("CH15"); // of the receivables' write-off, beside which they sit in the menu
    declare(Print{.name = "pcashin",
                  .caption = "應收沖帳資料列印",
                  .conditions = receiptConditions,
                  .noRows = "S無資料",
                  .modal = true});
    declare(Print{"pdaycist", "期間收款明細表", receiptListConditions});
}

} // namespace sales
