// `input`: the screen on which the goods received from a supplier are recorded.
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "framework/controls/aids.h"
#include "framework/controls/documentnumber.h"
#include "framework/families/entry.h"
#include "framework/families/following_figures.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "framework/form/related.h"
#include "framework/grid/grid.h"
#include "purchasing/contract.h"
#include "purchasing/purchases.h"
#include "purchasing/screens/registration.h"
#include "purchasing/settings.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "trading/goods.h"
#include "trading/screens/cells.h"
#include "trading/screens/goods.h"

namespace purchasing {
namespace {

using namespace st;
using namespace ui;

/// `contadd`: the materials that are still to be bought, to tick.
std::optional<db::Rows> chooseMaterials(FormSet& opener, db::Rows materials) {
    using eg::citemi;
    // The ticks are made in a buffer of this window's own, so giving up leaves no trace in the
    // opener's data.
    db::Buffer list(citemi, std::move(materials));
    const int decimals = rt::decimals().quantity;
    Cells cells{Cell("料件編號", citemi.goodno),
                Cell("未進數量", materialOutstanding).decimals(decimals),
                Cell("料件名稱", citemi.goodname),
                Cell("規格", citemi.spec),
                Cell("合約數量", citemi.tradeqty).decimals(decimals),
                Cell("單位", citemi.unit),
                Cell("已進數量", materialBought).decimals(decimals)};
    // The tick column is inserted only after this loop. Added before it, the column would become
    // read-only too and nothing could be ticked.
    for (Cell& cell : cells)
        cell.readOnly();
    cells.insert(cells.begin(), Cell("選擇", materialTick).tick());

    FormSet window(opener.child("contadd"), "合約工料明細整批代入", Mode::Edit);
    Grid& grid = xbrowse(window, list, std::move(cells)).fixedLines();
    Button& all = window.button("全選明細&A", [&] { list.editAll([](db::Row& row) { row.set(materialTick, 1); }); });
    // Even an empty answer counts as an answer, so exec() returns a value here, while the quit
    // button releases the window without one.
    Button& sure = window.button("確定選入&O", [&] { window.answer({}); });
    Button& quit = window.button("放棄作業&Q", [&] { window.release(); });
    window.form({grown(grid), row({all, stretch(), sure, quit})});
    // Nothing means that the user gave up; an empty set of rows means that the choice was
    // confirmed with no tick.
    if (!window.exec())
        return std::nullopt;
    list.removeIf([](const db::Row& row) { return row[materialTick].isZero(); });
    return list.rows();
}

// Holds the slip in two buffers, the header and m_lines, and nearly every action reads or changes
// these. Buttons and cells fill them, m_figures keeps the sums in step, and store() passes both to
// savePurchase.
class PurchaseEntry : public Entry {
public:
    explicit PurchaseEntry(const Opening& opening);

private:
    Item headerFields();
    Item moneyFields();
    Grid& lineGrid();

    void takeSupplier();
    void fillPacking();
    void proposePrice();
    void loadContract();
    void copyFromSlip();
    void editRemark();
    void searchGoodsForLine();
    void pickEarlierPrice();
    void addInBulk();

    void startedNew() override;
    bool prepareSave() override;
    Outcome store() override { return savePurchase(header, m_lines); }
    Outcome erase() override { return erasePurchase(header.current()); }
    bool goesOn(bool added) override { return added && rt::ask("存檔完成,是否繼續"); }
    bool mayDelete() override { return rt::ask("確定刪除本筆資料"); }
    // After a failed deletion the last record is shown, and after a failed save the stored one.
    void showAfterFailure(bool erasing) override { erasing ? showLastRecord() : showStoredRecord(); }

    // Must be declared before m_goods and m_figures, which take it in their initialisers; members
    // are initialised in this order.
    db::Buffer& m_lines = lines(ipitem_v);
    Referred m_supplier{*this, header, inp.supno, sup.supno};
    Related m_goods{*this, m_lines, {goods.goodno}};
    // These pointers are null until headerFields() and lineGrid() have run in the constructor. The
    // boxes belong to the form, not to this class.
    Box* m_number = nullptr;
    Box* m_date = nullptr;
    Box* m_month = nullptr;
    Grid* m_grid = nullptr;
    // Kept as a member but emptied by addInBulk before and after use, so no ticks carry over to
    // the next time.
    db::Buffer m_bulk{trading::bulkGoods};
    // Created in headerFields(), because it needs the number and date boxes.
    std::unique_ptr<DocumentNumber> m_numbering;
    FollowingFigures m_figures{*this, purchaseFigures, header, {&m_lines}};
};

PurchaseEntry::PurchaseEntry(const Opening& opening) : Entry(opening, "廠商進貨資料管理系統", inp_v, inp.tradeno) {
    // Only the listed fields of an item are read. A cell or function that uses another goods field
    // through m_goods needs that field added here.
    m_goods.readsAhead(ipitem.goodno)
        .readsOnly({goods.goodname, goods.unit, goods.punit1, goods.punit2, goods.pquan1, goods.pquan2});
    setPlacement(Placement::Maximised);
    // The question is asked by mayDelete(), so the general one is turned off.
    deleteWithoutAsking();
    searchWith("inpsfmt");
    browseWith("lookinpbrs");
    printWith("pinput");
    const Item heading = headerFields();
    form({toolbars("CH17"), heading, grown(lineGrid()), moneyFields()});
    // F5 in the 項次 cell jumps to the statement month; elsewhere it keeps going to the number.
    onKey(Qt::Key_F5, [this] {
        // Column 0 is the line number, the first cell in lineGrid(). If another cell is put before
        // it, this test must change too.
        if (activeControl() == m_grid && m_grid->currentColumn() == 0)
            focus(*m_month);
        else
            focus(*m_number);
    });
}

Item PurchaseEntry::headerFields() {
    m_number = &fgetkey("進貨單號", inp.tradeno).recordKey("seekinp");
    m_date = &withCalendarButton(getkey("進貨日期", inp.tradedate));
    // Takes both boxes by reference, so they have to exist by now.
    m_numbering = std::make_unique<DocumentNumber>(purchaseNumbers, *m_number, *m_date, "進貨日期未輸入");
    Box& supplier = fgetkey("廠商代號", inp.supno).picks("seeksup", sup.supno).onLeave([this] { takeSupplier(); });
    supplier.with(queryButton(supplier, "supssfmt", "廠商資料查詢視窗"));
    m_month = &getkey("帳款月份", inp.monthsec);
    Box& project = fgetkey("工程代號", inp.engeno).picks("seekcona", eg::cont1.engeno);
    project.with(queryButton(project, "contsfmt"));
    Combo& warehouse = combo("進貨庫別", inp.stno, {}).editable();
    listing(warehouse, db::from(stock), stock.stno, {stock.stname});
    return fields({
        {*m_number, *m_date, getkey("發票號碼", inp.recpno), warehouse},
        {supplier, m_supplier.shown("廠商名稱", sup.supname).span(2), m_supplier.shown("聯  絡 人", sup.attention)},
        {m_supplier.shown("電        話", sup.tel1), m_supplier.shown("/", sup.tel2),
         m_supplier.shown("行動電話", sup.mobtel), *m_month},
        {withAddressButton(getkey("交貨地址", inp.addresss).phrases()).span(2),
         getkey("送貨方式", inp.sendtype).phrases(),
         fgetkey("單據類別", inp.tkindno).picks("seekegtkind", eg::egtkind.tkindno)},
        {getkey("付款方式", inp.payment).phrases().span(2), project, getkey("備        註", inp.remark).phrases()},
    });
}

// The subtotal, the tax and the total follow the lines and the tax option by themselves (m_figures).
Item PurchaseEntry::moneyFields() {
    const int decimals = rt::decimals().amount;
    // Works on copies of the slip and its lines and then writes back the lines, the tax and the
    // tax option. No other header field of the copy is kept, and the subtotal and total follow
    // through m_figures.
    Button& convert = button("...", [this] {
        if (!isEditing())
            return;
        db::Row slip = header.current();
        db::Rows lines = m_lines.rows();
        trading::takeTaxOutOfPrices(slip, lines, purchaseSlip, rt::decimals());
        m_lines.replace(std::move(lines));
        header.edit(0, [&](db::Row& row) { row.set(inp.tax, slip[inp.tax]).set(inp.taxmark, slip[inp.taxmark]); });
    });
    // The setting is read once here, when the button is made, whereas the tax box below asks for
    // it through a function.
    convert.tip("含稅單價轉未稅").setVisible(taxTyped());
    Box& tax = getkey("加  值  稅", inp.tax).decimals(decimals);
    tax.when([] { return taxTyped(); });
    return row({opkey("&N", inp.taxmark, {"外加", "內含", "免稅"}),
                getkey("進貨小計", inp.amount).decimals(decimals).locked(), tax.with(convert),
                getkey("總計金額", inp.tamount).decimals(decimals).locked(),
                button("代合約&H", [this] { loadContract(); }).whileEditing(),
                button("複製&W", [this] { copyFromSlip(); }).whileEditing(), stretch()});
}

Grid& PurchaseEntry::lineGrid() {
    const rt::Decimals d = rt::decimals();
    // The goods name is looked up and not stored in the line, and the remark follows after two
    // spaces: "Bolt" with the remark "red" shows as "Bolt  red".
    const auto nameAndRemark = [this](const db::Row& line) {
        return Value(m_goods({line[ipitem.goodno]})[goods.goodname].trimmed() + "  " + line[ipitem.rem].trimmed());
    };
    const auto unit = [this](const db::Row& line) { return Value(m_goods({line[ipitem.goodno]})[goods.unit]); };
    // The line total is calculated for display from the line and has no field of its own in this
    // cell.
    const auto amount = [d](const db::Row& line) { return Value(trading::lineAmount(line, purchaseSlip, d.amount)); };
    // Both settings count as on unless they are '0', the reverse of contractCheck and currencyOn,
    // which are on only when '1'.
    const trading::GoodsEntry entry{.byBarcode = !barcodeFirst.is('0'), .madeOnline = !goodsMadeOnline.is('0')};
    // The order of the cells carries the work: leaving the goods code fills the packing, and
    // passing through the unit proposes a price, so it is there before the user reaches the price
    // cell.
    m_grid = &xbrowse(
        *this, m_lines,
        {trading::lineNumberCell(m_lines, ipitem.line_no),
         trading::goodsCell(*this, m_lines, ipitem.goodno, entry)
             .onLeave([this] { fillPacking(); })
             .onRightClick([this] { searchGoodsForLine(); }),
         Cell("貨品名稱", Format::text(40), nameAndRemark).onRightClick([this] { editRemark(); }),
         Cell("單位", Format::text(4), unit).onEnter([this] { proposePrice(); }).onLeave([this] { proposePrice(); }),
         Cell("進貨數量", ipitem.tradeqty).decimals(d.quantity),
         Cell("單價", ipitem.saleprice).decimals(d.price).onDoubleClick([this] { pickEarlierPrice(); }),
         Cell("總價", Format::number(d.amount), amount).endsLine()});
    Button& bulk = button("整批&B", [this] { addInBulk(); }).tip("整批代入資料做代入").whileEditing();
    return m_grid->with(bulk).rowsWanted(10);
}

// Runs when the supplier box is left and also from copyFromSlip. The payment terms are replaced
// each time, but the address and the statement month are filled only where blank, so entered
// values survive a change of supplier.
void PurchaseEntry::takeSupplier() {
    const std::optional<db::Row> supplier = m_supplier.reread();
    // An unknown supplier changes nothing in the slip; the screen is only redrawn.
    if (!supplier)
        return refresh();
    header.edit(0, [&](db::Row& slip) {
        slip.set(inp.payment, paymentTerms(*supplier));
        if (slip[inp.addresss].trimmed().isEmpty())
            slip.set(inp.addresss, rt::saved().address);
        // Only the first four characters are tested, so a month without its year part counts as
        // missing.
        if (slip[inp.monthsec].left(4).trimmed().isEmpty()) {
            // The month is worked out from the slip's date and the supplier's debtday; without a
            // valid date, today stands in.
            const QDate date = slip[inp.tradedate].isValid() ? slip[inp.tradedate] : rt::today();
            slip.set(inp.monthsec, rt::getdebtm((*supplier)[sup.debtday].toInt(), date));
        }
    });
    refresh();
}

/// The units and packs of a line come from its item once, and are not refreshed when the item changes.
void PurchaseEntry::fillPacking() {
    // Writes to the current line, so there must be one; searchGoodsForLine tests for that before
    // calling.
    const db::Row& item = m_goods({m_lines[ipitem.goodno]});
    m_lines.edit(m_lines.currentIndex(), [&](db::Row& line) { trading::takePacking(line, ipitem, item); });
}

// Called on entering and on leaving the unit cell, which does no harm twice: a price other than
// zero is never replaced, and a line without goods gets none. If no default is found, the price
// stays zero.
void PurchaseEntry::proposePrice() {
    if (!m_lines[ipitem.saleprice].isZero() || m_lines[ipitem.goodno].trimmed().isEmpty())
        return;
    if (const auto price = defaultPriceOf(database(), m_lines.current(), header[inp.supno]))
        m_lines.set(ipitem.saleprice, *price);
}

void PurchaseEntry::loadContract() {
    const QString project = header[inp.engeno];
    if (project.trimmed().isEmpty())
        return rt::inform("工程代號無法為空白");
    // A slip can hold a first line that is still blank; that counts as having no lines, and no
    // question is asked.
    const bool hasLines = !m_lines.empty() && !m_lines.at(0)[ipitem.goodno].trimmed().isEmpty();
    // Answering no does not cancel: the chosen materials are then added after the existing lines.
    const bool replace = hasLines && rt::ask("檔內已有資料,是否刪除重新代入?");
    const std::optional<db::Rows> chosen = chooseMaterials(*this, unpurchasedMaterials(database(), project));
    if (!chosen || chosen->empty())
        return rt::inform("無資料代入");
    // The old lines go only now, after something was really chosen, so giving up in the window
    // loses nothing.
    if (replace)
        m_lines.removeAll();
    db::Rows lines = m_lines.rows();
    for (const db::Row& material : *chosen)
        lines.push_back(lineForMaterial(database(), material, header[inp.supno]));
    // Numbers the whole list anew, since old and added lines now stand together.
    trading::renumberLines(lines, purchaseSlip);
    m_lines.replace(std::move(lines));
    m_lines.setCurrentIndex(0);
}

void PurchaseEntry::copyFromSlip() {
    if (header[inp.tradeno].trimmed().isEmpty())
        return rt::inform("進貨單號無法為空白");
    FormSet window(child("copyinp"), "進貨資料拷貝視窗", Mode::Edit);
    Box& number = window.getkey("進貨單號", Format::text(inp.tradeno.width())).picks("seekinp", inp.tradeno);
    // Pads the number with blanks to ten characters, so "A123" gets six. An empty box gives ten
    // blanks, which the trimmed test below catches along with quitting.
    window.form({number, row({stretch(), window.sureButton([&] { window.answer(number.text().leftJustified(10)); }),
                              window.quitButton()})});
    const QString source = window.exec().value_or(QString());
    if (source.trimmed().isEmpty())
        return;
    const std::optional<db::Row> stored = database().find(inp.tradeno, source);
    if (!stored)
        return;
    // Nothing has been changed up to here, so refusing leaves the slip as it was.
    const bool hasLines = !m_lines.empty() && !m_lines.at(0)[ipitem.goodno].trimmed().isEmpty();
    if (hasLines && !rt::ask("目前進貨明細中有資料,是否刪除"))
        return;
    m_grid->runTool([&] {
        m_lines.replace(linesToCopy(database(), source));
        m_lines.setCurrentIndex(0);
    });
    // The order matters: takeSupplier reads the supplier just set and fills in its payment terms
    // and other defaults, and copyHeader comes last so that what it takes from the source slip
    // stands over them.
    header.set(inp.supno, (*stored)[inp.supno]);
    takeSupplier();
    header.edit(0, [&](db::Row& slip) { copyHeader(slip, *stored); });
    refresh();
}

/// `inprem`: the line's remark, which shows behind the goods name; typed only while the slip is being edited.
void PurchaseEntry::editRemark() {
    if (m_lines.empty())
        return;
    FormSet window(child("inprem"), "備註", mode());
    // The window edits the line buffer itself, so the remark is in the line at once and needs no
    // copying back. Passing on mode() makes the window read-only while the slip is only viewed.
    window.use(m_lines);
    Button& leave = window.closeButton();
    leave.setCaption("離開");
    window.form({window.getkey("備註", ipitem.rem).phrases(), row({stretch(), leave})});
    window.exec();
    refresh();
}

void PurchaseEntry::searchGoodsForLine() {
    if (!isEditing() || m_lines.empty())
        return;
    const trading::GoodsSearchWords words{
        .makerCode = "原廠貨號", .barcode = "條碼編號", .kind = "料件類別", .name = "料件名稱"};
    const QString found = trading::searchGoods(*this, "getgoods1", words);
    if (found.trimmed().isEmpty())
        return;
    // The code is set in the buffer and not typed in the cell, so the packing that the cell fills
    // on leaving is filled by hand here.
    m_lines.set(ipitem.goodno, found);
    fillPacking();
    refresh();
}

void PurchaseEntry::pickEarlierPrice() {
    if (!isEditing() || m_lines.empty())
        return;
    // Offers the earlier prices of this item from this slip's supplier.
    const db::Rows earlier = database().rows(priceHistory(m_lines[ipitem.goodno], header[inp.supno]));
    const std::optional<QString> picked = pickFrom(*this, "lookiprice", earlier);
    const std::optional<Decimal> price = picked ? Decimal::parse(*picked) : std::nullopt;
    // A picked price goes in only where the line has none yet. With 12 in the line, picking 10
    // changes nothing; the price must first be set to zero.
    if (price && !price->isZero() && m_lines[ipitem.saleprice].isZero())
        m_lines.set(ipitem.saleprice, *price);
}

void PurchaseEntry::addInBulk() {
    m_bulk.removeAll();
    trading::pickGoodsInBulk(*this, m_bulk, {.name = "ipgoodadd", .quantityWord = "本次進貨數"});
    if (m_bulk.empty())
        return rt::inform("無資料代入");
    // The ticked rows are copied out before the buffer is emptied, and the lines are built from
    // that copy.
    const db::Rows ticked = trading::tickedGoods(m_bulk.rows());
    m_bulk.removeAll();
    m_grid->runTool([&] {
        // The additions are made in a copy of the lines and put back in one step.
        db::Rows lines = m_lines.rows();
        addBulkLines(database(), lines, ticked, header[inp.supno]);
        m_lines.replace(std::move(lines));
        m_lines.setCurrentIndex(0);
    });
}

// Sets the number first and then the values a new slip starts with: tax included, rate 1, the
// standard tax rate, and NTD unless currencies are switched on, when the home currency is used.
void PurchaseEntry::startedNew() {
    m_numbering->startNew();
    header.edit(0, [](db::Row& slip) {
        slip.set(inp.taxmark, static_cast<int>(trading::TaxOption::Included))
            .set(inp.curtype, currencyOn.is('1') ? homeCurrency() : QString("NTD"))
            .set(inp.exrate, 1)
            .set(inp.taxrate, trading::standardTaxRate);
    });
}

bool PurchaseEntry::prepareSave() {
    // Only a new slip needs the date test, since its number is assigned with the date.
    if (mode() == Mode::Add && !m_numbering->hasDate())
        return false;
    // Buying more than the contract allows brings up a message but does not stop the save. The
    // check runs on a tidied copy, so the lines on the screen stay untouched.
    if (contractCheck.is('1')) {
        db::Rows lines = m_lines.rows();
        trading::tidyLines(lines, purchaseSlip);
        if (const QString over = overPurchased(header.current(), lines); !over.isEmpty())
            rt::msgbox(over);
    }
    return true;
}

} // namespace

void registerPurchaseEntry() {
    registerScreen<PurchaseEntry>("input");
}

} // namespace purchasing
