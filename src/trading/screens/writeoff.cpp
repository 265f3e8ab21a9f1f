/*
 * Runs the write-off screen for payments and receipts alike, with fields, captions and posting all
 * taken from one declaration. The header record and the line buffer hold the whole state:
 * loadUnpaid fills the lines from the header's partner, month and project, allocateAutomatically
 * hands both to `allocate`, and prepareSave compares their totals before `store` posts them. The
 * slip columns of the grid are not stored in the lines but looked up through `m_slips`, which is
 * told to forget its rows before the lines are replaced. editCheque works on the same header
 * record in a window of its own.
 */
#include "trading/screens/writeoff.h"

#include "data/eg/contract.h"
#include "framework/controls/aids.h"
#include "framework/families/following_figures.h"
#include "framework/families/query.h"
#include "framework/form/related.h"
#include "framework/grid/grid.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace trading {
namespace {

using namespace ui;

class WriteOffEntry : public Entry {
public:
    WriteOffEntry(const Opening& opening, const WriteOffScreen& declaration);

private:
    const WriteOffHeader& named() const { return m_kind.header; }
    Item headerFields();
    Grid& lineGrid();
    void loadUnpaid();
    void allocateAutomatically();

    void startedNew() override;
    bool prepareSave() override;
    Outcome store() override { return m_screen.posting.save(header, m_lines); }
    Outcome erase() override { return m_screen.posting.erase(header.current()); }
    bool mayDelete() override { return rt::ask("確定刪除本筆資料"); }
    // The question is put only after a new write-off; after a change `added` is false and the
    // entry ends without asking.
    bool goesOn(bool added) override { return added && rt::ask("存檔完成,是否繼續"); }
    void showAfterFailure(bool erasing) override { erasing ? showLastRecord() : showStoredRecord(); }

    // A reference, as are `m_kind` and the field names reached through it: the declaration must
    // live as long as the screen.
    const WriteOffScreen& m_screen;
    const WriteOffKind& m_kind;
    // Declared before `m_slips`, which is built on it; members are initialised in the order of
    // declaration.
    db::Buffer& m_lines;
    Related m_slips;
    Referred m_partner;
    Referred m_project;
    FollowingFigures m_figures;
    // Set by headerFields and used by startedNew, so the form has to be built before a new record
    // starts.
    Box* m_first = nullptr;
};

WriteOffEntry::WriteOffEntry(const Opening& opening, const WriteOffScreen& declaration)
    : Entry(opening, declaration.caption, declaration.headerView, declaration.kind.header.cashino),
      m_screen(declaration), m_kind(declaration.kind), m_lines(lines(declaration.lineView)),
      m_slips(*this, m_lines, {declaration.kind.slip.tradeno}),
      m_partner(*this, header, declaration.kind.header.partner, declaration.kind.partnerKey),
      m_project(*this, header, declaration.kind.header.engeno, eg::cont1.engeno),
      m_figures(*this, declaration.posting.figures(), header, {}) {
    setPlacement(Placement::Maximised);
    deleteWithoutAsking();
    searchWith(declaration.search);
    browseWith(declaration.browse);
    printWith(declaration.print);
    // Made in a statement of its own, so the header's boxes are created before the toolbars and
    // the grid.
    const Item heading = headerFields();
    form({toolbars(declaration.helpTopic), heading, grown(lineGrid())});
}

Item WriteOffEntry::headerFields() {
    const WriteOffHeader& h = named();
    const int decimals = rt::decimals().amount;
    Box& number = fgetkey("沖帳序號", h.cashino).recordKey(m_screen.numberPicker);
    // The number can be typed only where the kind's numbering says so; elsewhere the one that
    // startedNew puts in stands.
    number.when([this] { return m_kind.numbering.isTyped(); });
    m_first = &number;
    Box& date = withCalendarButton(getkey("沖帳日期", h.datadate)).onEnter([this] {
        // Only a missing date is filled, so entering the box again keeps the date that the clerk
        // typed.
        if (!header[named().datadate].isValid())
            header.set(named().datadate, rt::today());
    });
    Box& partner = fgetkey(m_screen.partner + "代號", h.partner).picks(m_screen.partnerPicker, m_kind.partnerKey);
    partner.with(queryButton(partner, m_screen.partnerQuery, m_screen.partnerQueryTip)).onLeave([this] { refresh(); });
    Box& project = fgetkey("工程代號", h.engeno).picks("seekcona").onLeave([this] { refresh(); });
    project.with(queryButton(project, "contsfmt", "查詢工程資料"));
    const auto amount = [&](const QString& caption, const db::Number& field) -> Box& {
        return getkey(caption, field).decimals(decimals);
    };
    Button& load = button(m_screen.load, [this] { loadUnpaid(); }).tip("按左鍵,可自動抓取未沖帳資料").whileEditing();
    Button& spread = button("自動沖帳&A", [this] { allocateAutomatically(); }).tip("按左鍵,自動沖帳").whileEditing();
    Button& cheque = button("票據明細&H", [this] {
        editCheque(*this, header, m_screen);
        // The dialog changes the header outside this form's boxes, so they are shown anew once it
        // closes.
        refresh();
    });
    cheque.tip(m_screen.chequeCaption);
    Button& received = button("本次收款&G", [] {}); // a picture button of the form that does nothing
    return fields({
        {number, date, getkey("帳款月份", h.monthsec)},
        {partner, m_partner.shown(m_screen.partner + "名稱", m_kind.partnerName).span(2)},
        {project, m_project.shown("工程名稱", eg::cont1.engename).span(2)},
        {amount(m_screen.cash, h.cashpay), amount("期票金額", h.checkpay), amount("折讓金額", h.dispay)},
        {amount(m_screen.prepaid, h.prepay), amount("退貨金額", h.backpay),
         getkey("沖帳總計", h.totpay).decimals(decimals).locked()},
        {textget("備        註", h.remark).lines(2).span(2), row({load, spread, cheque, received, stretch()})},
    });
}

Grid& WriteOffEntry::lineGrid() {
    const WriteOffLine& l = m_kind.line;
    const SlipFields& slip = m_kind.slip;
    const int decimals = rt::decimals().amount;
    // Finds the slip by the number in the line. The columns below keep copies of this function,
    // because they run long after lineGrid has returned; `slip` is part of the declaration and
    // outlives them.
    const auto ofSlip = [this](const db::Row& line) -> const db::Row& { return m_slips({line[m_kind.line.tradeno]}); };
    const Format money = Format::number(decimals);
    return xbrowse(*this, m_lines,
                   {Cell(m_screen.slip + "單號", l.tradeno).picks(m_screen.slipPicker, slip.tradeno),
                    Cell(m_screen.slip + "日期", Format::date(),
                         [ofSlip, &slip](const db::Row& line) { return Value(ofSlip(line)[slip.tradedate]); }),
                    Cell(m_screen.slip + "金額", money,
                         [ofSlip, &slip](const db::Row& line) { return Value(ofSlip(line)[slip.tamount]); }),
                    Cell(m_screen.unpaid, money,
                         [ofSlip, &slip](const db::Row& line) { return Value(balance(ofSlip(line), slip)); }),
                    Cell("本筆折讓金額", l.tdis).decimals(decimals),
                    Cell("沖帳總額(含折讓)", l.tpay).decimals(decimals).endsLine()})
        .rowsWanted(8);
}

// Replaces the lines with the unpaid slips that match the header as it stands, so partner, month
// and project should be filled in first.
void WriteOffEntry::loadUnpaid() {
    if (!isEditing())
        return;
    // The first line alone decides whether there is something to lose: if its slip number is
    // blank, the lines are replaced without a question.
    if (!m_lines.empty() && !m_lines.at(0)[m_kind.line.tradeno].trimmed().isEmpty() &&
        !rt::ask("此沖帳單已有資料,是否刪除重新抓入"))
        return;
    const WriteOffHeader& h = named();
    const QString currency = m_screen.currencyOn() ? m_screen.homeCurrency() : QString();
    // Read before the old lines are removed, so that they are still there if the query throws.
    db::Rows open =
        linesForUnpaidSlips(database(), m_kind, header[h.partner], header[h.monthsec], header[h.engeno], currency);
    // Slips looked up earlier may have changed since; forgetting them makes the grid read their
    // amounts again for the new lines.
    m_slips.forget();
    m_lines.removeAll();
    m_lines.append(std::move(open));
    m_lines.setCurrentIndex(0);
}

void WriteOffEntry::allocateAutomatically() {
    // The button is open in every editing mode, but only a new write-off is allocated; on a stored
    // one the click does nothing.
    if (mode() != Mode::Add)
        return;
    m_slips.forget();
    // `allocate` works on a copy of the rows, which then replaces the buffer's content in one go.
    db::Rows lines = m_lines.rows();
    allocate(database(), m_kind, header.current(), lines);
    m_lines.load(std::move(lines));
    m_lines.setCurrentIndex(0);
}

void WriteOffEntry::startedNew() {
    const WriteOffHeader& h = named();
    header.edit(0, [&](db::Row& writeOff) {
        // A rate of 1 goes with the home currency, as it leaves amounts unchanged when they are
        // multiplied by it.
        writeOff.set(h.cashino, m_kind.numbering.peek()).set(h.curtype, m_screen.homeCurrency()).set(h.exrate, 1);
    });
    focus(*m_first);
}

bool WriteOffEntry::prepareSave() {
    const Decimal lines = linesTotal(m_lines.rows(), m_kind, rt::decimals().amount);
    // Equal totals save without a question. With lines of 950 against a total of 1000 the clerk is
    // asked, and a refusal stops the save.
    return lines == header[named().totpay] || rt::ask("沖帳總計不等於實際沖帳總額,是否繼續存檔");
}

} // namespace

std::unique_ptr<ui::FormSet> writeOffScreen(const ui::Opening& opening, const WriteOffScreen& declaration) {
    return std::make_unique<WriteOffEntry>(opening, declaration);
}

// The handlers capture locals by reference, which holds because `exec` returns only after the
// window is done with. There is no way to cancel: Escape presses OK, and each change is already in
// the header.
void editCheque(ui::FormSet& opener, db::Record& header, const WriteOffScreen& declaration) {
    const WriteOffHeader& h = declaration.kind.header;
    FormSet window(opener.child(declaration.chequeWindow), declaration.chequeCaption, opener.mode());
    window.use(header);
    // The dialog also opens on a record that is merely shown; the pay date must not be filled in
    // then, as that would change the record.
    const bool editing = opener.mode() == Mode::Add || opener.mode() == Mode::Edit;
    if (editing && !header[h.paydate].isValid())
        header.set(h.paydate, rt::today());
    const auto estimate = [&] {
        const QDate due = header[h.cashdate];
        // A due date on the 10th and 3 days give the 13th; without a valid due date the estimate
        // is cleared.
        header.set(h.pcashdate, due.isValid() ? due.addDays(header[h.cashday].toInt()) : QDate());
    };
    Box& due = withCalendarButton(window.getkey("兌現日期", h.cashdate)).onEnter([&] {
        if (!header[h.cashdate].isValid())
            header.set(h.cashdate, rt::today());
    });
    const Item items = fields({
        {window.getkey("票據號碼", h.checkno)},
        {due},
        {window.getkey("票面金額", h.checkpay).decimals(rt::decimals().amount)},
        {window.getkey("付款銀行", h.paybank)},
        {withCalendarButton(window.getkey(declaration.chequeDate, h.paydate))},
        {window.chkbox("外        地", h.outplace)},
        {window.getkey("預計兌現天數", h.cashday).onLeave(estimate)},
        {window.shown("預估兌現日期", h.pcashdate)},
    });
    Button& sure = window.sureButton([&] { window.release(); });
    sure.setCaption(rt::tr("確定&Y", "OK&Y"));
    window.onKey(Qt::Key_Escape, [&sure] { sure.press(); }); // its one button, as a small window's Escape
    window.form({group({}, {items}), row({stretch(), sure})});
    window.exec();
}

} // namespace trading
