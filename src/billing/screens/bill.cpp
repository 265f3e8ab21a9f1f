// `debt`: the screen on which a progress bill is written.
#include "billing/amounts.h"
#include "billing/bills.h"
#include "billing/loading.h"
#include "billing/screens/loaders.h"
#include "billing/screens/projectentry.h"
#include "billing/screens/registration.h"
#include "billing/settings.h"
#include "data/ck/banks.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/st/customers.h"
#include "framework/controls/aids.h"
#include "framework/families/following_figures.h"
#include "framework/families/query.h"
#include "framework/grid/grid.h"
#include "runtime/messages.h"
#include "worklines/screens/cells.h"

namespace billing {
namespace {

using namespace eg;
using namespace ui;
using ck::account;
using st::ctm;

// Edits one bill, a header row of debt with its lines from debtitem. Buttons and boxes apply rules
// to the header through change() and to the current line through changeLine(); m_figures then
// brings the dependent amounts up to date. Storing and erasing are left to saveBill and eraseBill.
class BillEntry : public ProjectEntry {
public:
    explicit BillEntry(const Opening& opening);

private:
    Item headerFields();
    Cells lineCells();
    Grid& lineGrid();
    Item contractFields();
    Item amountFields();
    Item writeOffFields();

    void takeCustomerName();
    void changeLine(const std::function<void(db::Row&)>& rule) { m_lines.edit(m_lines.currentIndex(), rule); }
    void numberLine();
    void loadInstalment();
    void loadWorkLines();
    void billPercentage();
    void proposeMonth();

    void opened() override;
    void startedEdit() override { proposeMonth(); }
    bool prepareSave() override;
    Outcome store() override { return saveBill(header, m_lines); }
    Outcome erase() override { return eraseBill(header.current()); }
    void showAfterFailure(bool erasing) override;

    // Must stay declared ahead of m_figures, which is given its address; members are initialised
    // in the order of declaration.
    db::Buffer& m_lines = lines(debtitem_v);
    // Finds a work line by the header's project and a line's cpkno, in the order of the two
    // columns named here.
    Related m_workLines{*this, header, {citem.engeno, citem.pkno}};
    Referred m_item{*this, header, debt.payno, paysec.payno};
    Referred m_account{*this, header, debt.accno, account.accno};
    // Set by headerFields while the form is built, and used by loadInstalment to move the focus.
    Box* m_phase = nullptr;
    // The id of the bill shown when the screen opened; proposeMonth compares the current bill with
    // it.
    db::RowId m_openedOn = 0;
    FollowingFigures m_figures{*this, billFigures, header, {&m_lines}};
};

BillEntry::BillEntry(const Opening& opening)
    : ProjectEntry(opening, "工程請款資料管理",
                   {debt_v, debt.debtno, debt.engeno, debt.ctmno, debt.deptno, billNumbers}) {
    // These two names must match the ones under which the query and the browse window are declared
    // with the finders.
    searchWith("debtsfmt");
    browseWith("lookdebtbrs");
    printWith("pdebt");
    form({toolbars("CH07"), headerFields(),
          grown(stdpage({{"請款明細", {grown(lineGrid())}}, {"合約及客戶資料", {contractFields(), stretch()}}})),
          row({group({}, {amountFields()}), writeOffFields(),
               grown(group({}, {textget("摘要說明", debt.rem).phrases().lines(4)}))})});
}

Item BillEntry::headerFields() {
    Box& number = numberBox("請款單號", "seekdebt");
    Box& date = dateBox("請款日期", debt.tradedate);
    Box& project = projectBox([this] { takeCustomerName(); });
    Box& owner = fgetkey("客戶業主", debt.ctmno).picks("seekctm").onLeave([this] { takeCustomerName(); });
    owner.with(queryButton(owner, "outpcsfmt", "查詢客戶資料"));
    m_phase = &getkey("請款期別", debt.secno);
    Button& instalment = button("分期代入&F", [this] { loadInstalment(); }).whileEditing();
    // The combo can be typed into, so the text need not come from the list; the check tests it
    // against the account numbers.
    Combo& bank = combo("帳戶代號", debt.accno, {}).editable().check([this] {
        return KeyRule{.key = &account.accno}.accepts(*this, header[debt.accno], false);
    });
    listing(bank, ck::account_v.query(), account.accno, {account.accname, account.bkaccno});
    return fields({
        {number, date, project, contract.shown("工程名稱", cont1.engename).span(2)},
        {owner, shown("客戶名稱", debt.ctmname).span(2), departmentBox(), getkey("帳款月份", debt.monthsec)},
        {m_phase->with(instalment), getkey("期別名稱", debt.sename).span(2),
         fgetkey("請款項目", debt.payno).picks("seekpaysec", paysec.payno), m_item.shown("項目名稱", paysec.payname)},
        {getkey("發票號碼", debt.recpno), dateBox("發票日期", debt.rcpdate), getkey("請款期限", debt.expdate),
         getkey("付款方式", debt.payment).phrases().span(2)},
        {bank, m_account.shown("銀行名稱", account.accname), m_account.shown("帳戶帳號", account.bkaccno),
         getkey("沖帳註記", debt.payrem).span(2)},
    });
}

Cells BillEntry::lineCells() {
    // Read from the contract's work line, not stored on the bill's line, so the column shows what
    // stands on the work line.
    const auto billedSoFar = [this](const db::Row& line) {
        return m_workLines({header[debt.engeno], line[debtitem.cpkno]})[citem.shipqty];
    };
    // The first cell's handler copies this lambda through [=, this]. The cells are returned and
    // run their handlers later, when a reference to a local would no longer be valid.
    const auto describe = [this](db::Row& line) { describeLine(database(), header[debt.engeno], line); };
    // Entering the first cell numbers the line, and leaving it fills in the description from the
    // work line chosen there. Leaving the quantity billed now prices the line again.
    return {
        Cell("合約序", debtitem.cpkno).onEnter([this] { numberLine(); }).onLeave([=, this] { changeLine(describe); }),
        worklines::typeCell(debtitem.etname),
        worklines::majorItemCell(debtitem.ekname),
        worklines::detailCell(*this, m_lines, debtitem.edname, debtitem.etname),
        worklines::quantityCell("合約數量", debtitem.tradeqty),
        worklines::unitCell(debtitem.unitname),
        worklines::priceCell("合約單價", debtitem.saleprice),
        worklines::amountCell("總價", debtitem.tradeqty, debtitem.saleprice),
        Cell("目前已請數", Format::number(rt::decimals().quantity), billedSoFar).places(10),
        worklines::quantityCell("本次請款數", debtitem.shipqty).onLeave([this] { changeLine(priceLine); }),
        Cell("本次請款額", debtitem.debtamt).decimals(rt::decimals().amount),
    };
}

Grid& BillEntry::lineGrid() {
    return xbrowse(*this, m_lines, lineCells())
        .rowsWanted(4)
        .with(button("代合約&H", [this] { loadWorkLines(); }).whileEditing().noTabStop())
        .with(button("%&B", [this] { billPercentage(); }).tip("計算保留款額").whileEditing().noTabStop());
}

Item BillEntry::contractFields() {
    const int decimals = rt::decimals().amount;
    return fields({
        {contract.shown("工程地址", cont1.address).span(2), contract.shown("簽約日期", cont1.tradedate),
         contract.shown("母工程代號", cont1.mengeno)},
        {contract.shown("聯 絡 人", cont1.contact), contract.shown("電話", cont1.tel1),
         contract.shown("傳真", cont1.fax1), contract.shown("單據類別", cont1.tkindno)},
        {contract.shown("合約小計", cont1.amount).decimals(decimals),
         contract.shown("外加稅金", cont1.tax).decimals(decimals).named("conttax")},
        contractStanding(),
        {customer.shown("聯 絡 人", ctm.attention).named("attention"), customer.shown("客戶電話", ctm.tel1),
         customer.shown("客戶傳真", ctm.fax1), shown("傳票編號", debt.accno)},
    });
}

// The amounts follow what they are worked out from by themselves (m_figures); the tax option and the retention only
// turn what the clerk saw before the change into the figures typed over.
Item BillEntry::amountFields() {
    Options& option = opkey("加值稅別&G", debt.taxmark, {"外加", "零稅", "內含"}).onChange([this] {
        change([this](db::Row& bill) { takeBareTotal(bill, m_figures.before()[debt.price]); });
    });
    // Kept as a reference to the box itself, because the handler asks it for valueBefore() when it
    // runs, after this function has returned.
    Box& retention = amountBox("保留款額", debt.saprice);
    retention.onChange([this, &retention] {
        const db::Row& before = m_figures.before();
        // The amount billed and the retention are both taken as they stood before the change.
        // Mixing an old figure with a new one would count the change in retention wrongly.
        change([&](db::Row& bill) { takeRetention(bill, before[debt.payamt], retention.valueBefore().number()); });
    });
    return fields({
        {option.span(2)},
        {amountBox("應請金額", debt.satamo), retention},
        {amountBox("本次請款", debt.payamt), amountBox("外加稅金", debt.tax),
         amountBox("請款合計", debt.price).locked()},
    });
}

// All three amounts are locked, so the clerk can read them here but not type over them.
Item BillEntry::writeOffFields() {
    return group({}, {fields({{remark(*this, "沖帳狀態"), amountBox("本單已收", debt.moneypay).locked()},
                              {{}, amountBox("本單折讓", debt.discount).locked()},
                              {{}, amountBox("本單未收", debt.unpay1).locked()}})});
}

// The name is written into the bill itself, replacing what stood there. It runs on leaving the
// project box as well as the customer box.
void BillEntry::takeCustomerName() {
    header.set(debt.ctmname, database().lookUp(ctm.ctmname, ctm.ctmno, header[debt.ctmno]));
}

// A pkno of 0 marks a line without a number. The header's imaxno holds the last number given out:
// if it is 3, the new line gets 4 and imaxno becomes 4. Entering the cell again changes nothing,
// since the line then has its number.
void BillEntry::numberLine() {
    if (m_lines[debtitem.pkno] != 0)
        return;
    header.set(debt.imaxno, header[debt.imaxno] + 1);
    m_lines.set(debtitem.pkno, header[debt.imaxno]);
}

void BillEntry::loadInstalment() {
    if (header[debt.engeno].isEmpty())
        return rt::inform("請先輸入工程代號");
    // What was typed into an amount box is taken before the instalment's amounts replace it, not after.
    focus(*m_phase);
    // If nothing is chosen, the bill stays as it was.
    if (const auto instalment = chooseInstalment(*this, header[debt.engeno]))
        change([&](db::Row& bill) { takeInstalment(bill, *instalment); });
}

void BillEntry::loadWorkLines() {
    if (header[debt.engeno].isEmpty())
        return rt::inform("工程代號不可為空白");
    // A lone first line with neither a work line number nor a description counts as no data, so
    // the clerk is not asked about replacing it. Just the first line is looked at.
    const bool hasLines = !m_lines.empty() && (m_lines.at(0)[debtitem.cpkno] != 0 || isDescribed(m_lines.at(0)));
    if (hasLines && !rt::ask("請款明細中已有資料,是否重新代入?"))
        return;
    // Everything up to here leaves the bill alone, so the clerk can back out of the question or of
    // the choice without losing lines.
    const auto chosen = chooseWorkLines(*this, unbilledWorkLines(database(), header[debt.engeno]));
    if (!chosen)
        return;

    db::Rows loaded;
    std::ranges::transform(*chosen, std::back_inserter(loaded), lineForRestOf);
    // The new lines are numbered while still in `loaded`, before they replace the old ones. The
    // rule is given the bill too, so it runs inside change().
    change([&](db::Row& bill) { numberLines(bill, loaded); });
    // Work lines looked up earlier are dropped, so the column of quantities billed so far is read
    // afresh for the new lines.
    m_workLines.forget();
    m_lines.removeAll();
    m_lines.append(std::move(loaded));
    m_lines.setCurrentIndex(0);
}

/// Every amount follows the scaled lines, whatever was typed over it; a bill whose lines then bill nothing keeps its
/// total as a zero-rated amount.
void BillEntry::billPercentage() {
    if (const auto percent = askPercentage(*this)) {
        // Read before the lines are scaled, because the amounts follow the lines and the old total
        // would be gone afterwards.
        const Decimal total = header[debt.price];
        m_lines.editAll([&](db::Row& line) { scaleLine(line, *percent); });
        // Comes before the change below, so that amounts typed earlier no longer hold out against
        // the scaled lines.
        m_figures.forgetTyped();
        change([&](db::Row& bill) { takeBareTotal(bill, total); });
    }
    m_lines.setCurrentIndex(0);
}

/// Only the bill on which the screen opens has its accounting month proposed; on any other it is typed.
void BillEntry::proposeMonth() {
    // A month that is already filled in is kept. For a bill dated 15 March 2024 the proposal is
    // 202403.
    if (header.current().id() == m_openedOn && header[debt.monthsec].isEmpty())
        header.set(debt.monthsec, header[debt.tradedate].toString("yyyyMM"));
}

void BillEntry::opened() {
    Entry::opened();
    // Has to be noted before proposeMonth runs, which would otherwise compare the bill with the
    // initial 0.
    m_openedOn = header.current().id();
    proposeMonth();
}

// Overbilling brings up a message but does not stop the save: the result is true either way.
bool BillEntry::prepareSave() {
    if (const QString warning = overBillingWarning(header.current(), m_lines.rows()); !warning.isEmpty())
        rt::msgbox(warning);
    return true;
}

// After a failed erase the last record is shown, and after a failed save the record as it is
// stored.
void BillEntry::showAfterFailure(bool erasing) {
    erasing ? showLastRecord() : showStoredRecord();
}

} // namespace

void registerBillEntry() {
    registerScreen<BillEntry>("debt");
}

} // namespace billing
