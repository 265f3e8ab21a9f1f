// `output`: the screen on which the goods sold to a customer are recorded, and cash taken for them at the counter.
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/sales.h"
#include "framework/controls/aids.h"
#include "framework/controls/documentnumber.h"
#include "framework/families/entry.h"
#include "framework/families/following_figures.h"
#include "framework/families/query.h"
#include "framework/form/related.h"
#include "framework/grid/grid.h"
#include "masterdata/costs.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "sales/receipts.h"
#include "sales/sales.h"
#include "sales/screens/dialogs.h"
#include "sales/screens/registration.h"
#include "sales/settings.h"
#include "trading/goods.h"
#include "trading/screens/cells.h"
#include "trading/screens/goods.h"

namespace sales {
namespace {

using namespace st;
using namespace ui;

/// The focus keys of the screen: Alt and a letter that no button takes.
int alt(Qt::Key key) {
    // Gives the key as the single number that focusOnKey takes, modifier and letter combined.
    return QKeyCombination(Qt::AltModifier, key).toCombined();
}

// Records a sale in two buffers, header and m_lines, which the boxes and the grid edit and
// m_figures watches to keep the totals in step. Leaving the customer or the goods cell fills in
// what follows from it. A save passes through prepareSave, store and goesOn, a deletion through
// mayDelete and erase; each path writes an opening row to the log and a closing one with its
// result. Cash is collected outside editing, on a sale already stored.
class SaleEntry : public Entry {
public:
    explicit SaleEntry(const Opening& opening);

private:
    Item headerFields();
    Item moneyFields();
    Grid& lineGrid();

    void takeCustomer();
    void takeGoods();
    void fillFromGoods();
    void costByRule();
    void addInBulk();
    void rateAll();
    void addDiscountLine();
    void collect();
    // Worked out anew at each call, because the customer in the header can change while lines are
    // being entered.
    int level() { return dealerLevel(database(), header[outp.ctmno]); }
    // The goods record of the current line, found through its code; it changes as the cursor moves
    // to another line.
    const db::Row& item() { return m_goods({m_lines[opitem.goodno]}); }
    // The text logged with a save: prefix "S" and mode "1" give "S#1".
    QString numbering() const { return saleNumbers.prefixSetting.text() + "#" + saleNumbers.modeSetting.text(); }

    void opened() override;
    void startedNew() override;
    void startedEdit() override { log(recordKey().toString(), "editbtn"); }
    bool prepareSave() override;
    Outcome store() override;
    Outcome erase() override;
    bool mayDelete() override;
    bool goesOn(bool added) override;
    // After a failed save the stored record is shown again, so that the screen does not keep
    // values that were not written. After a failed deletion the last record is shown.
    void showAfterFailure(bool erasing) override { erasing ? showLastRecord() : showStoredRecord(); }

    // Has to stay above m_goods and m_figures, which take it in their initialisers: members are
    // initialised in the order of declaration.
    db::Buffer& m_lines = lines(opitem_v);
    Referred m_customer{*this, header, outp.ctmno, ctm.ctmno};
    Referred m_salesperson{*this, header, outp.salesno, eg::egsales.salesno};
    Related m_goods{*this, m_lines, {goods.goodno}};
    // Read once for each window; the cost box and the cost columns of the grid depend on it.
    const bool m_costs = masterdata::maySeeCosts();
    Box* m_address = nullptr;
    Box* m_mobile = nullptr;
    Box* m_unpaid = nullptr;
    Box* m_number = nullptr;
    Box* m_date = nullptr;
    Box* m_month = nullptr;
    Button* m_customerQuery = nullptr;
    // Made in headerFields and not here, because it needs the boxes of the number and the date.
    std::unique_ptr<DocumentNumber> m_numbering;
    QString m_logged; ///< the number of the save or delete under way, for its closing row
    FollowingFigures m_figures{*this, saleFigures, header, {&m_lines}};
};

SaleEntry::SaleEntry(const Opening& opening) : Entry(opening, "客戶銷貨資料管理系統", outp_v, outp.tradeno) {
    // The site's script sets it to show the customer's unpaid total in place of the mobile number.
    setProperty("pshowunpay", false);
    setPlacement(Placement::Maximised);
    // mayDelete puts the question itself, between its log rows. Without this line the user would
    // be asked twice.
    deleteWithoutAsking();
    searchWith("outpsfmt");
    browseWith("lookoutpbrs");
    printWith("poutput");
    const Item heading = headerFields();
    Grid& grid = lineGrid();
    const Item money = moneyFields();
    form({toolbars("CH13"), heading, grown(grid), money});
    focusOnKey(alt(Qt::Key_G), grid);
    // F5 in the 項次 cell jumps to the statement month; elsewhere it keeps going to the number.
    onKey(Qt::Key_F5, [this, &grid] {
        if (activeControl() == &grid && grid.currentColumn() == 0)
            focus(*m_month);
        else
            focus(*m_number);
    });
}

// Builds the boxes above the grid and fills the pointers that other methods use later: m_number
// and m_month for F5, m_mobile and m_unpaid for opened(), m_address for takeCustomer().
Item SaleEntry::headerFields() {
    Box& number = fgetkey("銷貨單號", outp.tradeno).recordKey("seekoutp");
    m_number = &number;
    m_date = &withCalendarButton(getkey("銷貨日期", outp.tradedate));
    // Comes after the two boxes it works on. startedNew() and prepareSave() rely on it.
    m_numbering = std::make_unique<DocumentNumber>(saleNumbers, number, *m_date, "銷貨日期未輸入");
    Box& customer = fgetkey("客戶代號", outp.ctmno).picks("seekctm").check([this] {
        const QString code = header[outp.ctmno];
        // A blank code passes, so that the user can leave the box without choosing a customer;
        // only a code that is not in ctm is refused.
        if (code.trimmed().isEmpty() || database().find(ctm.ctmno, code))
            return true;
        rt::inform("資料不存在,請重新輸入");
        return false;
    });
    // The customer's defaults are filled in on leaving the box, from the code that is then in the
    // header.
    customer.onLeave([this] { takeCustomer(); });
    focusOnKey(alt(Qt::Key_T), customer);
    focusOnKey(alt(Qt::Key_H), *m_date);
    m_customerQuery = &queryButton(customer, "outpcsfmt", "客戶資料查詢視窗");
    customer.with(*m_customerQuery);
    m_address = &withAddressButton(getkey("送貨地址", outp.addresss).phrases());
    // The text #1, #2 or #3 is replaced by the matching address of the customer, whose row is read
    // again for it. Other text is kept as typed.
    m_address->onLeave([this] {
        const QString typed = header[outp.addresss];
        if (typed.startsWith('#'))
            header.set(outp.addresss, deliveryAddress(typed, m_customer.reread()));
    });
    Combo& salesperson = combo("業務人員", outp.salesno, {}).editable();
    listing(salesperson, db::from(eg::egsales), eg::egsales.salesno, {eg::egsales.salesname});
    Combo& warehouse = combo("出貨庫別", outp.stno, {}).editable();
    listing(warehouse, db::from(stock), stock.stno, {stock.stname});
    Box& project = fgetkey("工程代號", outp.engeno).picks("seekcona", eg::cont1.engeno);
    project.with(queryButton(project, "contsfmt"));
    m_month = &getkey("帳款月份", outp.monthsec);
    focusOnKey(alt(Qt::Key_V), *m_month);
    m_mobile = &m_customer.shown("手機", ctm.mobtel);
    // The amount comes from the database for the customer now in the header. This box and the
    // mobile number share one place in the row, and opened() shows one of them.
    m_unpaid = &shown("未收", Format::number(rt::decimals().amount),
                      [this] { return Value(unpaidOf(database(), header[outp.ctmno])); });
    return fields({
        {number, *m_date, getkey("發票號碼", outp.recpno), warehouse},
        {customer, m_customer.shown("客戶名稱", ctm.ctmname).span(2), m_customer.shown("聯絡人", ctm.attention)},
        {m_customer.shown("電        話", ctm.tel1), m_customer.shown("/", ctm.tel2), row({*m_mobile, *m_unpaid}),
         m_customer.shown("統一編號", ctm.idno)},
        {m_address->span(2), getkey("送貨方式", outp.sendtype).phrases(), getkey("送貨人員", outp.sender).phrases()},
        {salesperson, m_salesperson.shown("業務名稱", eg::egsales.salesname), project,
         fgetkey("單據類別", outp.tkindno).picks("seekegtkind", eg::egtkind.tkindno)},
        {getkey("付款方式", outp.payment).phrases().span(2), *m_month, getkey("備        註", outp.remark).phrases()},
    });
}

// The subtotal, the tax, the total and the cost total follow the lines, the tax option and the rate by themselves
// (m_figures).
Item SaleEntry::moneyFields() {
    const int decimals = rt::decimals().amount;
    // Leaving the rate prices the lines that have no price yet. The rows are changed in a copy and
    // put back in one step, as the other methods that change many lines do.
    Box& rate = getkey("折        數", outp.discrate).decimals(2).onLeave([this] {
        db::Rows lines = m_lines.rows();
        priceUnpricedAt(database(), lines, header[outp.discrate], level());
        m_lines.replace(std::move(lines));
    });
    Label& sign = slabel("％");
    sign.setVisible(rateSign.is('4'));
    Box& tax = getkey("加  值  稅", outp.tax).decimals(decimals);
    // The tax can be entered only while taxTyped() says so.
    tax.when([] { return taxTyped(); });
    focusOnKey(alt(Qt::Key_W), tax);
    // The button can be pressed in browse mode too, so the handler itself keeps a sale that is not
    // being edited from being changed.
    Button& taxRate = button("...", [this] {
        if (!isEditing())
            return;
        askTaxRate(*this, header);
    });
    taxRate.tip("將單價含稅轉未稅").setVisible(taxEntry.is('!'));
    // The box is made even for users who may not see costs, and then hidden, so the row has the
    // same parts for everyone.
    Box& cost = getkey("成本總計", outp.costamt).decimals(decimals).locked();
    cost.setVisible(m_costs);
    return row({rate, sign, opkey("&N", outp.taxmark, {"外加", "內含", "免稅"}),
                getkey("金額小計", outp.amount).decimals(decimals).locked(), tax.with(taxRate),
                getkey("銷貨總計", outp.tamount).decimals(decimals).locked(), cost, stretch()});
}

// Some cells edit a field of opitem, others are worked out from the line and its item. The
// handlers change the current line through m_lines and test isEditing() where a click could
// otherwise alter a sale that is only being viewed.
Grid& SaleEntry::lineGrid() {
    const rt::Decimals d = rt::decimals();
    // The name comes from the item and the remark from the line, joined by two blanks: "Pen" and
    // "blue" show as "Pen  blue".
    const auto nameAndRemark = [this](const db::Row& line) {
        return Value(m_goods({line[opitem.goodno]})[goods.goodname].trimmed() + "  " + line[opitem.rem].trimmed());
    };
    const auto unit = [this](const db::Row& line) { return Value(m_goods({line[opitem.goodno]})[goods.unit]); };
    const auto amount = [d](const db::Row& line) { return Value(trading::lineAmount(line, saleSlip, d.amount)); };
    // Quantity times unit cost, rounded once at the end: 3 × 1.333 is 3.999, shown as 4.00 with
    // two places.
    const auto costs = [d](const db::Row& line) {
        return Value((line[opitem.tradeqty] * line[opitem.cost]).rounded(d.amount));
    };
    // Decides which cell ends a line. Both conditions are needed: the cost cell is hidden from
    // users who may not see costs, so for them the line has to end at the total. The choice is
    // made before the cells are copied into the grid.
    const bool fromCost = m_costs && enterFromCost.is('1');
    // The two settings lean opposite ways: the barcode entry is on unless its setting is 0, while
    // making goods online is off unless its setting is 1.
    const trading::GoodsEntry entry{.byBarcode = !trading::barcodeFirst.is('0'), .madeOnline = goodsMadeOnline.is('1')};
    Cell total("總     價", Format::number(d.amount), amount);
    Cell cost = Cell("單位成本", opitem.cost).decimals(d.price).shownIf(m_costs);
    // Works out the cost from a base and a rate. The base is the item's standard cost when
    // costRule is 0 and its average cost otherwise, or zero when the code is unknown. The rate
    // goes into the same field of the line that the price window uses.
    cost.onRightClick([this] {
        if (!isEditing())
            return;
        const QString code = m_lines[opitem.goodno];
        const std::optional<db::Row> found = database().find(goods.goodno, code);
        const Decimal base = found ? (*found)[costRule.is('0') ? goods.scost : goods.cost] : Decimal();
        if (const auto chosen = askRated(*this, "成        本", "單位成本", base, 0)) {
            m_lines.set(opitem.cost, chosen->value);
            m_lines.set(opitem.discrate, chosen->rate);
        }
    });
    (fromCost ? cost : total).endsLine();
    Grid& grid = xbrowse(
        *this, m_lines,
        {trading::lineNumberCell(m_lines, opitem.line_no),
         trading::goodsCell(*this, m_lines, opitem.goodno, entry)
             .onRightClick([this] {
                 if (!isEditing())
                     return;
                 const trading::GoodsSearchWords words{
                     .makerCode = "原廠代號", .barcode = "條碼編號", .kind = "貨品類別", .name = "貨品名稱"};
                 // A search that was left without a choice comes back blank, and the code in the
                 // line then stays as it was.
                 if (const QString found = trading::searchGoods(*this, "getgoods", words); !found.trimmed().isEmpty())
                     m_lines.set(opitem.goodno, found);
             })
             .onLeave([this] { takeGoods(); }),
         Cell("貨品名稱", Format::text(40), nameAndRemark).onRightClick([this] {
             if (isEditing())
                 editLineRemark(*this, m_lines);
         }),
         Cell("單位", Format::text(4), unit),
         Cell("銷貨數量", opitem.tradeqty)
             .decimals(d.quantity)
             .onLeave([this] {
                 // The cost is set anew on leaving the quantity, replacing a cost that was entered
                 // before.
                 costByRule();
                 // The cheap tests come first, so the item is looked up only for a new sale, with
                 // the note switched on and a code in the line. The note does not stop the entry.
                 if (mode() == Mode::Add && !noSafetyNote.is('1') && !m_lines[opitem.goodno].trimmed().isEmpty() &&
                     belowSafety(item(), m_lines[opitem.tradeqty]))
                     rt::inform("注意!銷貨後,庫存量將小於安全庫存");
             })
             .onRightClick([this] {
                 if (isEditing())
                     askQuantity(*this, m_lines);
             }),
         Cell("單     價", opitem.saleprice)
             .decimals(d.price)
             .onLeave([this] {
                 // Only a note: the price is kept. It is compared with the cost in the line, which
                 // leaving the quantity has set. With a cost of 5, a price of 4 brings the note
                 // and a price of 5 does not.
                 if (!noBelowCostNote.is('1') && m_lines[opitem.saleprice] < m_lines[opitem.cost])
                     rt::inform("銷貨價低於標準成本");
             })
             .onDoubleClick([this] {
                 if (!isEditing())
                     return;
                 const auto price = pickEarlierPrice(*this, m_lines[opitem.goodno], header[outp.ctmno]);
                 // The picked price is taken only into a line without one, so looking up earlier
                 // prices never overwrites a price already there.
                 if (price && m_lines[opitem.saleprice].isZero())
                     m_lines.set(opitem.saleprice, *price);
             })
             .onRightClick([this] {
                 if (!isEditing())
                     return;
                 // Starts from the reference price and the rate kept in the line, not from the
                 // present sale price, so that opening the window again does not apply the rate
                 // twice.
                 const auto chosen =
                     askRated(*this, "售        價", "單位售價", m_lines[opitem.saleprice2], m_lines[opitem.discrate]);
                 if (chosen) {
                     m_lines.set(opitem.saleprice, chosen->value);
                     m_lines.set(opitem.discrate, chosen->rate);
                 }
             }),
         total, cost, Cell("成本總計", Format::number(d.amount), costs).shownIf(m_costs)});
    // Beside the tools of the lines rather than behind the totals, so that the screen fits a display of 1280 across.
    Button& cash = button("收現金&F", [this] { collect(); }).picture("zqmoney.bmp");
    cash.tip("結帳或按快速鍵Alt+F");
    // 總計折 is limited to editing by whileEditing(); the other two tools test isEditing() in their
    // own methods.
    grid.with(button("整批", [this] { addInBulk(); }).tip("整批代入資料做代入"))
        .with(button("％", [this] { rateAll(); }).tip("整批單價折數"))
        .with(button("總計折", [this] { addDiscountLine(); })
                  .whileEditing()
                  .tip("產生折扣減項,貨號Z(請於貨品基本資料建立)"))
        .atEnd(cash)
        .rowsWanted(10);
    return grid;
}

// Carries the customer's defaults into the header. Salesperson, address and month are filled only
// where blank, so what was typed survives; the payment terms are replaced each time. Without a
// matching customer the screen is only refreshed.
void SaleEntry::takeCustomer() {
    const std::optional<db::Row> customer = m_customer.reread();
    if (!customer)
        return refresh();
    header.edit(0, [&](db::Row& slip) {
        if (slip[outp.salesno].trimmed().isEmpty())
            slip.set(outp.salesno, (*customer)[ctm.salesno]);
        slip.set(outp.payment, paymentTerms(*customer));
        // Cut to the width of the sale's own address column, which the customer's address might
        // exceed.
        if (slip[outp.addresss].trimmed().isEmpty())
            slip.set(outp.addresss, (*customer)[ctm.addresss].left(outp.addresss.width()));
        if (slip[outp.monthsec].trimmed().isEmpty()) {
            // The month depends on the customer's closing day and the date of the sale; today
            // stands in while the date is missing.
            const QDate date = slip[outp.tradedate].isValid() ? slip[outp.tradedate] : rt::today();
            slip.set(outp.monthsec, rt::getdebtm((*customer)[ctm.debtday].toInt(), date));
        }
    });
    // Shows the first 15 characters of the three addresses, so that the user can tell what #1, #2
    // and #3 will bring.
    m_address->setToolTip("#1" + (*customer)[ctm.addresss].left(15) + " #2" + (*customer)[ctm.addresss2].left(15) +
                          " #3" + (*customer)[ctm.addresss3].left(15));
    refresh();
}

void SaleEntry::takeGoods() {
    if (m_lines[opitem.goodno].trimmed().isEmpty())
        return;
    // Zero counts as not yet priced. A price that was typed or worked out is therefore kept when
    // the cell is left again.
    if (m_lines[opitem.saleprice].isZero())
        m_lines.set(opitem.saleprice, defaultPrice(database(), m_lines[opitem.goodno], header[outp.ctmno]));
    fillFromGoods();
}

/// The reference price, units and packs of a line come from its item once.
void SaleEntry::fillFromGoods() {
    // The item and the dealer level are fetched before the edit begins, so that the function given
    // to edit only sets fields.
    const db::Row& goodsItem = item();
    const int customerLevel = level();
    m_lines.edit(m_lines.currentIndex(), [&](db::Row& line) {
        if (line[opitem.saleprice2].isZero())
            line.set(opitem.saleprice2, referencePrice(goodsItem, customerLevel));
        trading::takePacking(line, opitem, goodsItem);
    });
}

void SaleEntry::costByRule() {
    // Depends on the item alone and not on the quantity, although leaving the quantity is what
    // calls it.
    m_lines.set(opitem.cost, ruleCost(item()));
}

// The user fills a temporary list in the window, and the ticked goods are then added to a copy of
// the sale's lines, which replaces the old lines in one step.
void SaleEntry::addInBulk() {
    if (!isEditing())
        return;
    db::Buffer list(trading::bulkGoods);
    // Copied, and captured by value below, so the search for earlier sales keeps this customer
    // while the window is open.
    const QString customer = header[outp.ctmno];
    trading::pickGoodsInBulk(
        *this, list,
        {.name = "opgoodadd",
         .quantityWord = "本次出貨數",
         .earlierWord = "銷貨資料檔",
         .earlierDatesWord = "銷貨日期從",
         .earlierLines = [customer](db::Database& database, const db::Span& codes, const db::Span& dates) {
             return earlierSoldGoods(database, customer, codes, dates);
         }});
    // An empty list ends here with a message, before the lines are touched.
    if (list.empty())
        return rt::inform("無資料代入");
    const db::Rows ticked = trading::tickedGoods(list.rows());
    db::Rows lines = m_lines.rows();
    addBulkLines(database(), lines, ticked, customer);
    m_lines.replace(std::move(lines));
    // The rows were replaced as a whole, so the cursor is put on a definite line, the first.
    m_lines.setCurrentIndex(0);
}

// The rate starts at 100 percent. Cancelling gives no value and leaves the lines alone.
void SaleEntry::rateAll() {
    if (!isEditing())
        return;
    if (const auto rate = askRate(*this, "getdiscrate", 100)) {
        db::Rows lines = m_lines.rows();
        ratePrices(lines, *rate);
        m_lines.replace(std::move(lines));
    }
}

// Adds a line for the discount and leaves the prices of the others as they are. It relies on its
// button being active only during editing, as it makes no such test itself. The rate starts at 0,
// and when discountLine gives nothing, no line is added.
void SaleEntry::addDiscountLine() {
    const auto rate = askRate(*this, "getdiscount", 0);
    if (!rate)
        return;
    if (auto line = discountLine(m_lines.rows(), header[outp.amount], *rate))
        m_lines.append(std::move(*line));
}

// The tests run from cheap to costly: the mode, the kind of numbering, then the balance from a
// freshly read header. The cash is booked by collectCash, not through the edit buffers, which is
// why the sale must not be under edit.
void SaleEntry::collect() {
    if (mode() != Mode::Browse)
        return rt::inform("此功能在查詢狀態下才可以使用");
    if (receiptNumbers.mode() != rt::DocumentNumbering::Mode::Serial)
        return rt::inform("此功能收款單單號需選擇自動流水號");
    // Read again first, since a payment may have been recorded from another workstation after the
    // sale came onto the screen.
    rereadHeader();
    const Decimal unpaid = trading::balance(header.current(), saleSlip);
    // A sale that was never stored ends here as well, with the same message as one with nothing
    // left to pay.
    if (!header.isStored() || unpaid <= 0)
        return rt::inform("此筆應收帳款已沖完!!");
    const std::optional<Decimal> handed = askCash(*this, header[outp.tamount], unpaid);
    if (!handed)
        return;
    Collected collected;
    const Outcome outcome = collectCash(header[outp.tradeno], *handed, &collected);
    // Read again whether or not the booking went through, so the screen shows what the database
    // now holds.
    rereadHeader();
    refresh();
    // Failure is tested first, because collected means something only after success. If 1050 was
    // owed and 1000 handed over, 50 remains and the first of the two closing messages appears.
    rt::msgbox(!outcome ? outcome.message : collected.unpaid > 0 ? "s此筆應收帳未沖完!" : "s此筆收帳沖完!");
}

void SaleEntry::opened() {
    Entry::opened();
    // Read here and not in the constructor, which sets the default, so that a value set in between
    // takes effect. One of the two boxes is shown, not both.
    const bool showsUnpaid = property("pshowunpay").toBool();
    m_mobile->setVisible(!showsUnpaid);
    m_unpaid->setVisible(showsUnpaid);
}

void SaleEntry::startedNew() {
    // Comes first, so that the log row below carries whatever number the new sale has been given.
    m_numbering->startNew();
    log(header[outp.tradeno], "newbtn");
    // A new sale starts in the home currency, for which the exchange rate is 1.
    header.edit(0, [](db::Row& slip) {
        slip.set(outp.taxrate, trading::standardTaxRate).set(outp.curtype, trading::homeCurrency()).set(outp.exrate, 1);
    });
}

// Runs before the save; false stops it. The log row is written first, so an attempt that is
// refused here is on record too.
bool SaleEntry::prepareSave() {
    m_logged = header[outp.tradeno];
    log(m_logged, "savebtn", "START", numbering());
    db::Rows lines = m_lines.rows();
    // The lines are tidied before the stock check, so that the check sees them as they will be
    // stored.
    trading::tidyLines(lines, saleSlip);
    m_lines.replace(std::move(lines));
    // Only a new sale needs this test, as its number is made with the help of the date.
    if (mode() == Mode::Add && !m_numbering->hasDate())
        return false;
    if (!stockChecked.is('1'))
        return true;
    // For a sale saved before, its stored state goes to the check along with the new one. A new
    // sale has none and passes a null pointer.
    const std::optional<rt::Document> stored = salePosting().stored(header.current());
    const QStringList shortages =
        stockShortages(database(), header.current(), m_lines.rows(), stored ? &*stored : nullptr);
    // Each shortage gets a message of its own, and a single one is enough to stop the save.
    for (const QString& shortage : shortages)
        rt::msgbox(shortage);
    return shortages.isEmpty();
}

Outcome SaleEntry::store() {
    const Outcome outcome = saveSale(header, m_lines);
    // Taken again because the number can be settled during the save; the closing log row then
    // names the sale as stored.
    m_logged = header[outp.tradeno];
    // Only a real failure is logged as REVERT here. The row for success is written by goesOn().
    if (outcome.kind == Outcome::Failed)
        log(m_logged, "savebtn", "REVERT", numbering());
    return outcome;
}

bool SaleEntry::goesOn(bool added) {
    // The question is put only after a new sale; after a change the answer is false without
    // asking. The log row follows in both cases.
    const bool next = added && rt::ask("存檔完成,是否繼續");
    log(m_logged, "savebtn", "COMMIT", numbering());
    return next;
}

// START is logged before the question, so a refusal leaves a pair of rows, START and ABORT. The
// number is kept in m_logged for erase(), which logs after the record may be gone.
bool SaleEntry::mayDelete() {
    m_logged = header[outp.tradeno];
    log(m_logged, "deletebtn", "START");
    if (rt::ask("確定刪除本筆資料"))
        return true;
    log(m_logged, "deletebtn", "ABORT");
    return false;
}

Outcome SaleEntry::erase() {
    // Works from the header as it stands. The outcome decides the closing log row and is handed
    // back unchanged.
    const Outcome outcome = eraseSale(header.current());
    log(m_logged, "deletebtn", outcome ? "COMMIT" : "REVERT");
    return outcome;
}

} // namespace

// The name is the one by which the screen is opened, so it has to stay in step with its callers.
void registerSaleEntry() {
    registerScreen<SaleEntry>("output");
}

} // namespace sales
