// The print screens of purchases, stock and payments.
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "framework/controls/stopkey.h"
#include "framework/families/print.h"
#include "masterdata/lists.h"
#include "purchasing/reports/payments.h"
#include "purchasing/reports/purchases.h"
#include "purchasing/reports/stock.h"
#include "purchasing/screens/registration.h"
#include "runtime/messages.h"
#include "runtime/numbering.h"
#include "runtime/workstation.h"

namespace purchasing {
namespace {

using namespace ui;
using namespace st;

/// A code that may be unknown: it is told, and then finds nothing.
Box& warnedCode(PrintWindow& ask, const QString& caption, const QString& picker, const db::Column& key) {
    // The box's own rule is copied before acceptsUnknown() relaxes it. Taken afterwards, the rule
    // could accept every code and the warning would never come.
    Box& box = ask.code(caption, picker, key);
    const KeyRule refusing = box.keyRule();
    // The handler refers to the box itself, which belongs to the window. It only warns; the
    // unknown code stays in the box and goes into the criteria.
    box.acceptsUnknown().onLeave([&ask, &box, refusing] {
        if (!refusing.accepts(ask, box.text(), false))
            rt::warn("資料不在檔內");
    });
    return box;
}

/// The criteria that both purchase line lists ask.
struct LineConditions {
    // C++ initialises members in the order of their declaration, not of this list, so the order of
    // the fields below decides the order in which the boxes are created.
    explicit LineConditions(PrintWindow& ask, bool byGoods)
        : dates(ask.dates("進貨期間 從", inp.tradedate)), suppliers(ask.codes("廠商代號 從", "seeksup", sup.supno)),
          goods(byGoods ? &ask.codes("貨品代號 從", "seekgood", st::goods.goodno) : nullptr),
          project(warnedCode(ask, "工程代號", "seekcont", eg::cont1.engeno)),
          slipClass(ask.code("單據類別", "seekegtkind", eg::egtkind.tkindno)) {
        ask.beside(ask.shownName("工程名稱", project, eg::cont1.engename));
    }

    // Reads the boxes at the moment of the call, so it belongs in the gathering function and not
    // in the setup. Where no goods range was asked, the criteria carry nothing at all instead of a
    // blank range.
    LineCriteria criteria() const {
        return {.dates = dates.span(),
                .suppliers = suppliers.span(),
                .goods = goods ? std::optional(goods->span()) : std::nullopt,
                .project = project.text(),
                .slipClass = slipClass.text()};
    }

    // These members only refer to boxes that the window keeps. Copying the struct is therefore
    // cheap, and each copy still sees what the user enters later.
    Range& dates;
    Range& suppliers;
    // Null in the list by date, which asks for no goods.
    Range* goods;
    Box& project;
    Box& slipClass;
};

// The options are numbered from 1 in the order of StockUnit, and the callers cast the chosen
// number to it: "中單位" is 2, hence Middle. A change of order here must be made in the enum too. The
// third option, the base unit, is preset.
Options& unitOptions(PrintWindow& ask) {
    return ask.options("單位種類", {"大單位", "中單位", "單 位"}, 3);
}

/// `psupde`: a statement for each supplier of the range that is owed anything, until F4 is pressed.
class SupplierStatementPrint : public PrintWindow {
public:
    // The two boxes come from the member initialisers below, which run before this body; the label
    // is added after them and arrange() comes last.
    explicit SupplierStatementPrint(const Opening& opening) : PrintWindow(opening, "廠商應付對帳明細單") {
        // Uses 31 where the purchase screen passes the supplier's own debtday, because this one
        // month applies to the whole range of suppliers.
        m_month.initially(rt::getdebtm(31, rt::today()));
        add(slabel("(F4中斷查詢)"));
        arrange();
    }

private:
    // Prints one report per supplier, which is why this is a window class: a declared print
    // returns a single job.
    void run(const rt::PrintRequest& request) override {
        const db::Rows suppliers =
            database().rows(db::from(sup).where(db::within(sup.supno, m_suppliers.span())).orderBy({sup.supno}));
        if (suppliers.empty())
            return rt::inform("無此查詢資料");
        StopKey stop;
        for (const db::Row& supplier : suppliers) {
            // The key is tested before a statement is gathered and again before it is printed. If
            // F4 is pressed while the data are read, that statement is dropped; those already sent
            // to print are not taken back.
            if (stop.pressed())
                return;
            const rt::ReportJob job = supplierStatement(database(), supplier, m_month.text(), m_suppliers.span());
            if (stop.pressed())
                return;
            // A supplier without rows is passed over silently, so a run can end with nothing
            // printed and no message.
            if (!job.rows.empty())
                rt::xReport2(request, job);
        }
    }

    Range& m_suppliers = codes("廠商代號 從", "seeksup", sup.supno);
    Box& m_month = text("對帳月份", inp.monthsec);
};

} // namespace

// Each declared print works in two steps. The conditions function creates the boxes and returns a
// second function, and that one reads the boxes and gathers the rows when the report is wanted. A
// value read in the first step would miss what the user enters afterwards.
void registerPrints() {
    declare(Print{
        .name = "pinput",
        .caption = "進貨單列印",
        .conditions = [](PrintWindow& ask) -> Gather {
            ask.givenKey("進貨單號", inp.tradeno);
            // The slip and its lines are lent by the screen that opened this window. They are
            // reread first, so that the print uses the fresh data.
            return [&]() -> rt::ReportJob {
                ask.rereadLent();
                return purchaseSlipPrint(ask.database(), ask.lentRecord(inp), ask.lentRows(ipitem),
                                         ask.property("xpage_line").toInt());
            };
        },
        .modal = true,
    });
    declare(Print{
        .name = "pdayia",
        .caption = "期間進貨資料列印",
        .conditions = [](PrintWindow& ask) -> Gather {
            // This is a local object that ends with the setup function, so the inner function
            // captures it by value. Captured by reference, it would be gone by the time of
            // printing.
            const LineConditions lines(ask, false);
            return [&ask, lines]() -> rt::ReportJob { return purchaseLinesByDate(ask.database(), lines.criteria()); };
        },
        .noRows = "S 查無資料!",
    });
    declare(Print{
        .name = "pdayig",
        .caption = "貨品進貨明細列印",
        .conditions = [](PrintWindow& ask) -> Gather {
            const LineConditions lines(ask, true);
            return [&ask, lines]() -> rt::ReportJob { return purchaseLinesByGoods(ask.database(), lines.criteria()); };
        },
        .noRows = "S 查無資料!",
    });
    declare(Print{
        .name = "pgqty",
        .caption = "貨品庫存報表列印",
        .conditions = [](PrintWindow& ask) -> Gather {
            auto& goods = ask.codes("貨品代號 從", "seekgood", st::goods.goodno);
            auto& kind = ask.choice("貨品類別", masterdata::goodsCategories(ask.database()));
            auto& unit = unitOptions(ask);
            auto& zeroes = ask.options("庫存為零是否列印", {"是", "否"});
            auto& discontinued = ask.options("停產是否列印", {"是", "否"});
            // Capturing by reference works here because the names used are themselves references
            // to the window and its boxes. A plain local value must not be used inside.
            return [&]() -> rt::ReportJob {
                const auto job = goodsStock(ask.database(), {.goods = goods.span(),
                                                             .kind = kind.text(),
                                                             .unit = static_cast<StockUnit>(unit.chosen()),
                                                             .withZeroes = zeroes.chosen() == 1,
                                                             .withDiscontinued = discontinued.chosen() == 1});
                // No job at all means that no item lies in the range and kind, and the exception
                // carries the message for that.
                if (!job)
                    throw NothingToPrint("W無此資料");
                return *job;
            };
        },
    });
    declare(Print{
        .name = "pdgqty",
        .caption = "貨品分倉庫存列印",
        .conditions = [](PrintWindow& ask) -> Gather {
            auto& goods = ask.codes("貨品代號 從", "seekgood", st::goods.goodno);
            auto& warehouses = ask.codes("庫別代號 從", "seekstock", stock.stno);
            auto& kind = ask.choice("貨品類別", masterdata::goodsCategories(ask.database()));
            auto& unit = unitOptions(ask);
            // Only one of the two can be chosen, so a report always leaves out either the items
            // without stock or the discontinued ones. The preset 2 gives withZeroes true and
            // withDiscontinued false.
            auto& dropping = ask.options("列印方式", {"庫存為零不印", "停產不印"}, 2);
            auto& noSubtotals = ask.tick("不印小計");
            auto& weights = ask.tick("列印重量");
            auto& recount = ask.tick("重新計算庫存量");
            auto& until = ask.text("計算止日", inp.tradedate);
            until.initially(QDate::currentDate());
            // The weights layout excludes the choice of subtotals, so this tick is available only
            // while the weights are off.
            noSubtotals.when([&weights] { return !weights.isChecked(); });
            // Ticking the weights also clears the other tick, which would otherwise remain set
            // though unavailable. The refresh brings its state up to date on the screen.
            weights.onChange([&] {
                if (weights.isChecked())
                    noSubtotals.setValue(false);
                ask.refresh();
            });
            return [&]() -> rt::ReportJob {
                // The weights are tested first and win over the other tick.
                const WarehouseLayout layout = weights.isChecked()       ? WarehouseLayout::Weights
                                               : noSubtotals.isChecked() ? WarehouseLayout::NoSubtotals
                                                                         : WarehouseLayout::Plain;
                // The date counts only when the recount is ticked; otherwise countedUntil stays
                // empty and the stock as kept is used, whatever the date box shows.
                const auto job = warehouseStock(
                    ask.database(), {.stock = {.goods = goods.span(),
                                               .kind = kind.text(),
                                               .unit = static_cast<StockUnit>(unit.chosen()),
                                               .withZeroes = dropping.chosen() != 1,
                                               .withDiscontinued = dropping.chosen() != 2},
                                     .warehouses = warehouses.span(),
                                     .layout = layout,
                                     .countedUntil = recount.isChecked() ? std::optional(until.date()) : std::nullopt});
                if (!job)
                    throw NothingToPrint("W無此資料");
                return *job;
            };
        },
    });
    declare(Print{
        .name = "pgio",
        .caption = "貨品進出狀況列印",
        .conditions = [](PrintWindow& ask) -> Gather {
            auto& item = ask.code("貨品代號", "seekgood", st::goods.goodno);
            ask.beside(ask.shownName("貨品名稱", item, st::goods.goodname));
            auto& dates = ask.dates("查詢期間 從", rt::today(), rt::today());
            // Each choice is the code, a space and the name. The list is read once, when the
            // window is set up.
            QStringList warehouses;
            for (const db::Row& row : ask.database().rows(db::from(stock).orderBy({stock.stno})))
                warehouses << row[stock.stno].trimmed() + " " + row[stock.stname].trimmed();
            auto& warehouse = ask.choice("庫        別", warehouses);
            return [&]() -> rt::ReportJob {
                // Here the goods code is required, so a blank one stops the print with its own
                // message before anything is read.
                if (item.text().trimmed().isEmpty())
                    throw NothingToPrint("W貨品代號未輸入!");
                // Cuts the code off at the first space: "A1 Main" gives "A1". This relies on
                // warehouse codes that contain no space.
                const QString chosen = warehouse.text().section(' ', 0, 0);
                return goodsMovements(ask.database(), item.text(), dates.span(), chosen);
            };
        },
        .noRows = "W無此資料",
    });
    registerScreen<SupplierStatementPrint>("psupde");
    const ui::HelpChapter payments("CH19"); // of the payables' write-off, beside which they sit in the menu
    declare(Print{
        .name = "pcashout",
        .caption = "應付沖帳資料列印",
        .conditions = [](PrintWindow& ask) -> Gather {
            auto& number = ask.code("沖帳序號", "seekcashout", cashout.cashino);
            // The opener can pass the payment's number as the first argument, which is then
            // proposed here.
            number.initially(ask.arguments()[0]);
            return [&]() -> rt::ReportJob { return paymentPrint(ask.database(), number.text()); };
        },
        .noRows = "S無資料",
        .modal = true,
    });
    declare(Print{
        .name = "pdaysis",
        .caption = "期間付款明細表",
        .conditions = [](PrintWindow& ask) -> Gather {
            auto& dates = ask.dates("查詢期間 從", cashout.datadate);
            auto& suppliers = ask.codes("廠商代號 從", "seeksup", sup.supno);
            // The chosen number, counted from 1, is cast to PaymentListing, so these captions must
            // stay in the order of that enum.
            auto& listing = ask.options("查詢方式", {"依日小計", "依廠商做小計", "一般", "票據"});
            return [&]() -> rt::ReportJob {
                return paymentList(ask.database(), dates.span(), suppliers.span(),
                                   static_cast<PaymentListing>(listing.chosen()));
            };
        },
    });
}

} // namespace purchasing
