// `cashin`: the screen on which a receipt is recorded and set against open bills.
#include "billing/amounts.h"
#include "billing/receipts.h"
#include "billing/screens/projectentry.h"
#include "billing/screens/registration.h"
#include "billing/settings.h"
#include "billing/writeoff.h"
#include "data/ck/banks.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "data/st/customers.h"
#include "framework/families/following_figures.h"
#include "framework/grid/grid.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace billing {
namespace {

using namespace eg;
using namespace ui;
using ck::account;
using ck::tbank;
using st::ctm;

// The header, the bill lines and the cheques are three buffers that are edited apart but saved by
// one call. The bill lines hold only the bill's number and the amounts set against it; what else
// the grid shows of a bill is looked up through `m_bills`.
class ReceiptEntry : public ProjectEntry {
public:
    explicit ReceiptEntry(const Opening& opening);

private:
    Item headerFields();
    Cells billCells();
    Cells chequeCells();

    void loadOpenBills();
    void writeOffAutomatically();
    void searchBank();
    void showRemarks();

    void startedNew() override;
    Outcome store() override { return saveReceipt(header, m_lines, m_cheques); }
    Outcome erase() override { return eraseReceipt(header.current()); }
    void saveRefused(const Outcome& outcome) override;
    // The flag makes no difference: after a failure the stored record is shown again in either
    // case.
    void showAfterFailure(bool) override { showStoredRecord(); }

    db::Buffer& m_lines = lines(chitem_v);
    db::Buffer& m_cheques = lines(egcheckin_v);
    // Finds the bill of a line by its number. It is told to forget before bills are loaded or
    // written off, so that the grid does not go on showing earlier figures.
    Related m_bills{*this, header, {debt.debtno}};
    Related m_accounts{*this, header, {account.accno}};
    Box* m_project = nullptr;
    Button* m_writeOff = nullptr;
    Box* m_cash = nullptr;
    FollowingFigures m_figures{*this, receiptFigures, header, {}};
};

ReceiptEntry::ReceiptEntry(const Opening& opening)
    : ProjectEntry(opening, "收款沖帳處理系統",
                   {egcashin_v, egcashin.tradeno, egcashin.engeno, egcashin.ctmno, egcashin.deptno, receiptNumbers}) {
    searchWith("egcashinsfmt");
    toolbar.prnbtn.hide();
    // Must run before the window is used, as it sets `m_project` and `m_cash`, to which
    // `loadOpenBills` moves the focus.
    const Item heading = headerFields();
    Grid& bills = xbrowse(*this, m_lines, billCells()).rowsWanted(4);
    Grid& cheques = xbrowse(*this, m_cheques, chequeCells()).rowsWanted(4);
    form({toolbars("CH09"), heading, grown(stdpage({{"請款明細", {grown(bills)}}, {"票據明細", {grown(cheques)}}}))});
}

Item ReceiptEntry::headerFields() {
    Box& number = numberBox("收款單號", "seekcash");
    Box& date = dateBox("收款日期", egcashin.datadate);
    // No further action is passed, so leaving the box only takes over the department and the
    // customer.
    m_project = &projectBox();
    m_writeOff = &button("自動沖帳&W", [this] { writeOffAutomatically(); });
    m_cash = &amountBox("本次收現", egcashin.cashpay);
    return fields({
        {number, date},
        {*m_project, contract.shown("工程名稱", cont1.engename).span(2), contract.shown("聯 絡 人", cont1.contact)},
        {contract.shown("工程地址", cont1.address).span(2), contract.shown("電話", cont1.tel1),
         contract.shown("傳真", cont1.fax1)},
        {fgetkey("客戶業主", egcashin.ctmno).picks("seekctm", ctm.ctmno),
         customer.shown("客戶名稱", ctm.ctmname).span(2), departmentBox()},
        contractStanding(),
        {*m_cash, amountBox("期    票", egcashin.checkpay), amountBox("折    讓", egcashin.dispay),
         amountBox("沖抵帳款", egcashin.saleprice).locked()},
        {getkey("收款摘要", egcashin.rem).with(button(".....", [this] { showRemarks(); }).named("remarks")).span(2),
         row({button("帶入資料&B", [this] { loadOpenBills(); }), *m_writeOff, stretch()})},
    });
}

Cells ReceiptEntry::billCells() {
    // Makes a column that is read from the bill and not from the line, so it is never stored with
    // the receipt. The column is captured by reference and must be a lasting one, as those of
    // `debt` are.
    const auto ofBill = [this](const QString& heading, const db::Column& field) {
        // Numbers take the mask of amounts, while dates and texts keep the format of their own
        // column.
        const Format format = field.type() == db::Type::Number ? amountFormat() : Format::of(field);
        return Cell(heading, format,
                    [this, &field](const db::Row& line) { return m_bills({line[chitem.debtno]}).value(field); });
    };
    const auto phase = [this](const db::Row& line) {
        const db::Row& bill = m_bills({line[chitem.debtno]});
        // Number and name are trimmed and joined without a space, so "01 " and "Deposit" show as
        // "01Deposit".
        return Value(bill[debt.secno].trimmed() + bill[debt.sename].trimmed());
    };
    const int decimals = rt::decimals().amount;
    return {Cell("請款單號", chitem.debtno).picks("seekdebt", debt.debtno),
            ofBill("請款日期", debt.tradedate),
            ofBill("請款金額", debt.price),
            ofBill("目前未收", debt.unpay1),
            Cell("折讓金額", chitem.tdis).decimals(decimals),
            Cell("實收金額", chitem.tpay).decimals(decimals),
            Cell("本次沖帳", amountFormat(), lineTotal),
            Cell("請款期別", Format::of(debt.sename), phase),
            ofBill("發票號碼", debt.recpno)};
}

Cells ReceiptEntry::chequeCells() {
    const auto bankName = [this](const db::Row& cheque) {
        return m_accounts({cheque[egcheckin.accno]})[account.accname];
    };
    // Works on the current cheque when the cell with the days is left. The estimated date itself
    // is read-only, so the clerk changes it through the days.
    const auto estimate = [this] { m_cheques.edit(m_cheques.currentIndex(), estimateCashDate); };
    return {{"票據號碼", egcheckin.checkno},
            Cell("票面金額", egcheckin.amount).decimals(rt::decimals().amount),
            {"兌現日期", egcheckin.cashdate},
            Cell("付   款  銀  行", egcheckin.paybank).onRightClick([this] { searchBank(); }),
            Cell("外地", egcheckin.outplace).tick(),
            Cell("託收銀行", egcheckin.accno)
                .listing(ck::account_v.query(), account.accno, {account.accname, account.bkaccno}),
            Cell("銀行名稱", Format::of(account.accname), bankName),
            Cell("預估兌現天數", egcheckin.cashday).onLeave(estimate),
            Cell("預估兌現日", egcheckin.pcashdate).readOnly()};
}

void ReceiptEntry::loadOpenBills() {
    const QString project = header[egcashin.engeno];
    const QString owner = header[egcashin.ctmno];
    // Bills are loaded only into a new receipt, and only when a project or a customer narrows them
    // down. Otherwise the button does nothing and gives no message.
    if (mode() != Mode::Add || (project.isEmpty() && owner.isEmpty()))
        return;
    // With a customer but no project the clerk must confirm, as the message says that the amounts
    // received in the project costs will not be right. A refusal leads back to the project box
    // with the lines untouched.
    if (project.isEmpty() && !rt::ask("未輸入工程代號,工程成本計算之實收金額將不正確,確定代入")) {
        focus(*m_project);
        return;
    }
    db::Rows open = linesForOpenBills(database(), project, owner);
    m_bills.forget();
    // The loaded bills replace the lines already there, so pressing the button twice does not list
    // a bill twice.
    m_lines.removeAll();
    m_lines.append(std::move(open));
    m_lines.setCurrentIndex(0);
    focus(*m_cash); // what the clerk types next, before the write-off
}

void ReceiptEntry::writeOffAutomatically() {
    // A receipt being changed is turned away with a warning, before any line is touched.
    if (mode() == Mode::Edit)
        return rt::warn("修改狀態無法使用自動沖帳!");
    // Only a new receipt has its lines filled. In the remaining modes the button goes straight to
    // the check for a surplus.
    if (mode() == Mode::Add) {
        m_bills.forget();
        writeOff(database(), header.current(), m_lines);
    }
    // Checked after the write-off, so that it counts the amounts just set against the bills. The
    // message only informs and changes nothing.
    if (surplus(header.current(), m_lines.rows()) > 0)
        rt::inform("沖抵帳款溢收");
}

void ReceiptEntry::searchBank() {
    if (!isEditing())
        return;
    // A pick that gives nothing becomes an empty code, and the paying bank of the current cheque
    // is then cleared.
    const QString code = pick("tbanksfmt").value_or(QString());
    // The cheque keeps the name of the bank, not the code that was picked, hence the look-up.
    m_cheques.set(egcheckin.paybank, code.isEmpty() ? code : database().lookUp(tbank.bankname, tbank.bankno, code));
}

void ReceiptEntry::showRemarks() {
    FormSet window(child("cashrem"), "現金備註資料", mode());
    // The window works on the receipt's own header, so its boxes write there directly and nothing
    // has to be copied back when it closes.
    window.use(header);
    const auto close = [&] { window.release(); };
    const Item remarks = fields({{window.opkey("收款方式", egcashin.cashtype, {"現金", "匯款", "其它"})},
                                 {window.getkey("其他說明", egcashin.cashm).phrases().places(44)}});
    Button& sure = window.sureButton(close);
    Button& quit = window.quitButton();
    // Commits first, so that the text in the box still being typed in reaches the header before
    // the window closes. Quitting therefore keeps the remarks just as the other button does.
    quit.setAction([&] { window.commit(), close(); }); // what is typed here is kept or dropped with the receipt
    window.form({group({}, {remarks}), row({stretch(), sure, quit})});
    window.exec();
}

void ReceiptEntry::startedNew() {
    // Set before the base class runs, because that ends by placing the focus, which may land on
    // the date. The date box fills in today only when it is blank, so it leaves this value alone.
    header.set(egcashin.datadate, rt::today());
    ProjectEntry::startedNew();
}

void ReceiptEntry::saveRefused(const Outcome& outcome) {
    // The refusal is recognised by its message. Only a number already taken sends the clerk back
    // to the start; other refusals leave the focus where it is.
    if (outcome.message == rt::numberTakenMessage)
        focusStart();
}

} // namespace

void registerReceiptEntry() {
    registerScreen<ReceiptEntry>("cashin");
}

} // namespace billing
