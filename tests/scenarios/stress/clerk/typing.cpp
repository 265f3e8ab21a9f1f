/*
 * Plays a clerk's typing in one document: the constructor opens a stored entry or starts a new
 * one, then edits its header and lines by dice. Later save() or erase() passes the result to the
 * module for that kind, while changes(), orders(), asRead() and fingerprint() put it into words.
 * These compare the buffers' edited rows with the rows as read, so they describe the document as
 * it stands when they are called. After a clash, saveAgain() marks the document anew and adds up
 * its header again. The choices come from one Dice, so an added or removed draw shifts those after
 * it.
 */
#include "typing.h"

#include "billing/bills.h"
#include "billing/loading.h"
#include "billing/receipts.h"
#include "contract/saving.h"
#include "platform/db/moment.h"
#include "purchasing/payments.h"
#include "purchasing/purchases.h"
#include "quotation/quotation.h"
#include "runtime/workstation.h"
#include "sales/receipts.h"
#include "sales/sales.h"

namespace stress {
namespace {

// Small ranges make clerks meet: anyProject() ends in 0, 1 or 2, and a number typed for the other
// kinds ends in 0 to 39.
constexpr int projects = 3;
constexpr int typedNumbers = 40;
constexpr int chequeNumbers = 20;
/// Of every work line, so that no edit of a contract puts it below what is billed.
constexpr int contractQuantity = 20;

// Only three rows, so that clerks who work at the same time often open the same entry.
db::Rows latest(const Kind& kind) {
    return rt::database().rows(db::from(kind.header.table).reversed().limit(3));
}

} // namespace

// The order counts: open() decides whether the document is stored and fills the lines, the typing
// depends on both, and followFigures() comes last because it works from the typed lines.
OpenDocument::OpenDocument(const Kind& kind, const QString& mark, Dice& dice, bool paidInCash, bool marksApart)
    : kind(kind), mark(mark), paidInCash(paidInCash), m_dice(dice), m_header(rt::database(), kind.header),
      m_markField(marksApart && kind.otherMark ? *kind.otherMark : kind.mark) {
    // One buffer for each view, in the order of `kind.lines`. The typing and saving methods rely
    // on that order when they take m_lines[0], [1] or [2].
    for (const db::View* view : kind.lines)
        m_lines.emplace_back(rt::database(), *view);
    open();
    m_header.setValue(0, m_markField, mark);
    if (&kind == &quotations)
        typeQuotation();
    else if (&kind == &purchases)
        typeSlip(purchasing::purchaseSlip, {"S1", "S2"}, soldGoods + QStringList{boughtOnly},
                 purchasing::addUpPurchase);
    else if (&kind == &payments)
        typeWriteOff(purchasing::payments(), {"S1", "S2"}, "C");
    else if (&kind == &sales)
        typeSlip(::sales::saleSlip, {"C1", "C2"}, soldGoods, ::sales::addUpSale);
    else if (&kind == &collections)
        typeWriteOff(::sales::receipts(), {"C1", "C2"}, "D");
    else
        &kind == &contracts ? typeContract() : &kind == &bills ? typeBill() : typeReceipt();
    followFigures();
}

void OpenDocument::open() {
    // Quotations and contracts have few numbers, which every clerk types, so that two of them edit one at once.
    const bool isContract = &kind == &contracts || &kind == &quotations;
    const QString typed = isContract ? anyProject() : typedNumber + QString::number(m_dice.below(typedNumbers));
    const db::OneMoment moment(rt::database());
    // No stored entry is picked for a contract or quotation, nor for one in five of the others. A
    // contract's number is still looked up below, whereas the typed number of another kind goes
    // straight to startNew(), even if an entry has it already.
    const auto other = isContract || m_dice.oneIn(5) ? std::nullopt : anyOf(latest(kind));
    const QString number = other ? (*other)[kind.number] : typed;
    // A project without a contract yet, or a picked entry that seek() does not find, ends up as a
    // new document under the same number.
    if ((isContract || other) && m_header.seek(kind.number == number)) {
        for (db::Buffer& lines : m_lines)
            lines.requery({number});
    } else {
        m_header.startNew();
        m_header.set(kind.number, number);
    }
}

void OpenDocument::typeQuotation() {
    db::Buffer& lines = m_lines[0];
    worklines::Document edited(quotation::documentFields, m_header, lines, m_lines[1]);
    const bool isNew = !m_header.isStored();
    m_header.set(quot.tradedate, rt::today());
    if (isNew || m_dice.oneIn(2))
        m_header.set(quot.engename, QString("工程 %1").arg(m_dice.below(100'000)));
    if (isNew || m_dice.oneIn(3))
        m_header.set(quot.taxmark, 1 + m_dice.below(2));
    lines.setCurrentIndex(m_dice.below(4));
    if (m_dice.oneIn(2))
        edited.deleteLine();
    // The deletion above may have taken the only line, so both edits first ask whether one is
    // left.
    if (!lines.empty() && m_dice.oneIn(2))
        lines.set(qitem.saleprice, m_dice.below(1000));
    if (!lines.empty() && m_dice.oneIn(2))
        lines.set(m_dice.below(lines.size()), qitem.tradeqty, 1 + m_dice.below(9));
    // Filling up to three lines also gives typeWorkLines() its precondition: it draws a place
    // below lines.size(), which must not be 0.
    while (lines.size() < 3) {
        const QString name = QString("粉刷 %1").arg(m_dice.below(100'000));
        lines.append(db::Row(qitem).set(qitem.edname, name).set(qitem.tradeqty, 1 + m_dice.below(9)));
        edited.enterLine();
        edited.replaceSubLinesOfLine({db::Row(qitemi).set(qitemi.goodname, name).set(qitemi.tradeqty, 1)});
    }
    typeWorkLines(edited, qitem, qitemi, "粉刷", 1 + m_dice.below(9));
    // What the screen does before it saves.
    edited.updateTotals();
    quotation::finishLines(edited);
}

void OpenDocument::typeContract() {
    db::Buffer& lines = m_lines[0];
    db::Buffer& instalments = m_lines[2];
    contract::Contract edited(m_header, lines, m_lines[1], instalments);
    const bool isNew = !m_header.isStored();
    m_header.set(cont1.tradedate, rt::today());
    if (isNew || m_dice.oneIn(2))
        m_header.set(cont1.engename, QString("工程 %1").arg(m_dice.below(100'000)));
    lines.setCurrentIndex(m_dice.below(4));
    if (m_dice.oneIn(2))
        edited.deleteLine();
    if (isNew || m_dice.oneIn(2))
        lines.set(citem.saleprice, m_dice.below(1000));
    while (lines.size() < 3) {
        const QString name = QString("配管 %1").arg(m_dice.below(100'000));
        lines.append(db::Row(citem).set(citem.edname, name).set(citem.tradeqty, contractQuantity));
        edited.enterLine();
        edited.replaceSubLinesOfLine({db::Row(citemi).set(citemi.goodname, name).set(citemi.tradeqty, 1)});
    }
    // Inserted lines get the same fixed quantity as those appended above; unlike in a quotation,
    // the quantity of a contract's line is never drawn.
    typeWorkLines(edited, citem, citemi, "配管", contractQuantity);

    dropLine(instalments);
    // Whenever fewer than three are left one is added, so the list cannot be empty when a place in
    // it is drawn below. The number drawn there is 0 to 3, and two instalments may get the same
    // one.
    if (instalments.size() < 3)
        instalments.append(db::Row(citemip).set(citemip.payamt, anyAmount()));
    instalments.set(m_dice.below(instalments.size()), citemip.secno, QString::number(m_dice.below(4)));
}

// A template because quotations and contracts keep their lines in different tables whose fields
// have the same names. It expects at least one line, and it inserts before it moves, so that a new
// line can be the one moved.
template <class Line, class SubLine>
void OpenDocument::typeWorkLines(worklines::Document& edited, const Line& line, const SubLine& subLine,
                                 const QString& work, int quantity) {
    db::Buffer& lines = edited.lines;
    // A few lines in a row below one, by the insert tool, each with a material of its name.
    if (m_dice.oneIn(2)) {
        lines.setCurrentIndex(m_dice.below(lines.size()));
        for (int more = 1 + m_dice.below(3); more > 0; --more) {
            // The inserted line becomes the current one, which set() without a place and
            // replaceSubLinesOfLine() then work on.
            edited.insertLine();
            const QString name = QString("%1 %2").arg(work).arg(m_dice.below(100'000));
            lines.set(line.edname, name);
            lines.set(line.tradeqty, quantity);
            edited.replaceSubLinesOfLine({db::Row(subLine).set(subLine.goodname, name).set(subLine.tradeqty, 1)});
        }
    }
    moveLine(lines, line.sortno);
    // The materials of one of the first lines, which another clerk is likely to be editing too, as the material
    // window keeps them: one more, another quantity of one, one taken away, and now and then one moved by typing its
    // number.
    if (m_dice.oneIn(3))
        return;
    lines.setCurrentIndex(m_dice.below(std::min(lines.size(), 2)));
    // A material belongs to the line whose pkno it shares; the same key finds the materials again
    // after they are replaced.
    const Value key = lines.current().value(line.pkno);
    db::Rows materials;
    for (const db::Row& row : edited.subLines)
        if (row.value(subLine.pkno) == key)
            materials.push_back(row);
    // 0 adds a material, as does a line without any. 1 takes one away by a quantity of 0, but only
    // if another remains; a sole material gets a new quantity instead. 2 and 3 type a quantity
    // from 2 to 6, and 3 goes on to the move below.
    const int which = m_dice.below(4);
    if (materials.empty() || which == 0)
        materials.push_back(db::Row(subLine).set(subLine.goodname, lines[line.edname]).set(subLine.tradeqty, 1));
    else if (which == 1 && materials.size() > 1)
        materials[m_dice.below(std::ssize(materials))].set(subLine.tradeqty, 0);
    else
        materials[m_dice.below(std::ssize(materials))].set(subLine.tradeqty, 2 + m_dice.below(5));
    edited.replaceSubLinesOfLine(materials);
    if (which == 3 && m_header.isStored()) {
        // Looked up only now, since replacing the materials can change their places in the buffer.
        std::vector<int> under; // the places of the line's materials in the buffer
        for (int place = 0; place < edited.subLines.size(); ++place)
            if (edited.subLines.at(place).value(subLine.pkno) == key)
                under.push_back(place);
        if (under.size() > 1) {
            const int moved = under[m_dice.below(std::ssize(under))];
            const int below = m_dice.below(std::ssize(under) + 1);
            // With materials numbered 1, 2 and 3, `below` 0 types 0.5, 1 types 1.5 and 3, past the
            // last, types 4. The row keeps its place in the buffer; only its number says where it
            // belongs.
            const Decimal typed = below == 0 ? Decimal::fromUnits(5, 1)
                                             : edited.subLines.at(under[below - 1])[subLine.line_no] +
                                                   Decimal::fromUnits(below == std::ssize(under) ? 10 : 5, 1);
            edited.subLines.set(moved, subLine.line_no, typed);
            // orders() shows a stored row marked like this with a star, which tells a line moved
            // on purpose from one that merely has another number.
            edited.subLines.markPlaced(moved);
        }
    }
}

void OpenDocument::moveLine(db::Buffer& lines, const db::Number& number) {
    // Of a stored document, whose lines another may be moving too.
    if (!m_header.isStored() || lines.size() < 2 || m_dice.oneIn(8))
        return;
    const int moved = m_dice.below(lines.size());
    const int below = m_dice.below(lines.size() + 1); // past the last, or 0 for the top
    // For lines numbered 1, 2 and 3 this gives 0.5 at the top, 2.5 below the second and 4 past the
    // last. Past the last it takes the greatest number rather than the last row's, because earlier
    // moves change numbers and not places. A line may also land where it was: the second, put
    // below the first, becomes 1.5.
    const Decimal typed = below == 0 ? Decimal::fromUnits(5, 1)
                          : below == lines.size()
                              ? std::ranges::max(lines, {}, [&](const db::Row& row) { return row[number]; })[number] + 1
                              : lines.at(below - 1)[number] + Decimal::fromUnits(5, 1);
    lines.set(moved, number, typed);
    lines.markPlaced(moved);
}

void OpenDocument::renumber(db::Buffer& lines, const db::Number& number) {
    for (int place = 0; place < lines.size(); ++place)
        lines.set(place, number, place + 1);
}

void OpenDocument::typeBill() {
    db::Buffer& lines = m_lines[0];
    if (!m_header.isStored() || m_dice.oneIn(8))
        m_header.set(debt.engeno, anyProject());
    if (!m_header.isStored() || m_dice.oneIn(2))
        m_header.set(debt.payment, QString("月結 %1 天").arg(m_dice.below(90)));
    // Read back from the header, as a stored bill mostly keeps its project. The instalment and the
    // work lines below must be those of the project the bill now has.
    const QString project = m_header[debt.engeno];
    if (const auto instalment = anyOf(billing::instalmentsOf(rt::database(), project)))
        m_header.set(debt.secno, (*instalment)[citemip.secno]);
    if (!m_header.isStored() || m_dice.oneIn(8))
        m_header.set(debt.taxmark, m_dice.below(4));

    dropLine(lines);
    for (int more = m_dice.below(3); more > 0; --more) {
        const auto work = anyOf(billing::unbilledWorkLines(rt::database(), project));
        // Without unbilled work the line is blank but for its amount, with a quantity of 0. With
        // work, the drawn quantity of 0 to 3 replaces the one lineForRestOf() may have set.
        db::Row line = work ? billing::lineForRestOf(*work) : db::Row(debtitem);
        line.set(debtitem.shipqty, work ? m_dice.below(4) : 0).set(debtitem.debtamt, anyAmount());
        lines.append(line);
    }
}

// Keeps the header's sums in step by adding and subtracting the lines that change, instead of
// summing all lines. A change to a line or cheque here therefore needs its matching add().
void OpenDocument::typeReceipt() {
    db::Buffer& lines = m_lines[0];
    db::Buffer& cheques = m_lines[1];
    if (!m_header.isStored() || m_dice.oneIn(8))
        m_header.set(egcashin.engeno, anyProject());

    if (!m_header.isStored() || m_dice.oneIn(2))
        m_header.set(egcashin.cashm, QString("說明 %1").arg(m_dice.below(100'000)));
    // If nothing is dropped the row is blank and 0 is subtracted. A dropped line with tpay 100 and
    // tdis 5 takes 100 off cashpay and 5 off dispay.
    const db::Row dropped = dropLine(lines);
    add(egcashin.cashpay, -dropped[chitem.tpay]);
    add(egcashin.dispay, -dropped[chitem.tdis]);
    if (const auto bill = anyOf(latest(bills))) {
        db::Row line = db::Row(chitem).set(chitem.debtno, (*bill)[debt.debtno]);
        // set() changes `line` itself, so the sums below add the very amounts that were appended.
        lines.append(line.set(chitem.tpay, anyAmount()).set(chitem.tdis, m_dice.below(9)));
        add(egcashin.cashpay, line[chitem.tpay]);
        add(egcashin.dispay, line[chitem.tdis]);
    }

    add(egcashin.checkpay, -dropLine(cheques)[egcheckin.amount]);
    if (m_dice.oneIn(2)) {
        const QString number = QString("K%1").arg(m_dice.below(chequeNumbers));
        cheques.append(db::Row(egcheckin).set(egcheckin.checkno, number).set(egcheckin.amount, anyAmount()));
        // The appended cheque is now the current row, which the buffer's [] reads.
        add(egcashin.checkpay, cheques[egcheckin.amount]);
    }
}

void OpenDocument::typeSlip(const trading::SlipFields& slip, const QStringList& partners, const QStringList& items,
                            const std::function<void(db::Row&, const db::Rows&)>& addUp) {
    db::Buffer& lines = m_lines[0];
    if (!m_header.isStored()) {
        m_header.set(slip.tradedate, rt::today());
        m_header.set(slip.taxrate, 5);
        m_header.set(slip.exrate, 1);
    }
    if (!m_header.isStored() || m_dice.oneIn(8)) {
        m_header.set(slip.partner, anyCode(partners));
        m_header.set(slip.stno, anyCode({"W1", "W2"}));
        m_header.set(slip.taxmark, 1 + m_dice.below(3));
    }
    // Purchases and sales each have a recpno in their own table; the slip's header table tells
    // which of the two to set.
    if (!m_header.isStored() || m_dice.oneIn(2))
        m_header.set(slip.header.has(inp.recpno) ? inp.recpno : outp.recpno,
                     QString("AB%1").arg(m_dice.below(100'000'000)));
    dropLine(lines);
    if (!lines.empty() && m_dice.oneIn(2))
        lines.set(m_dice.below(lines.size()), slip.tradeqty, 1 + m_dice.below(9));
    // At the end, or in a row below a line with the insert tool, which numbers them all again.
    const bool inserts = !lines.empty() && m_dice.oneIn(2);
    // When inserting, the place is 1 to the number of lines, so always below some line. Counting
    // it up in the loop keeps the new lines in the order in which they are typed.
    int place = inserts ? 1 + m_dice.below(lines.size()) : lines.size();
    // A slip never stays without lines: if 0 is drawn for an empty one, the second condition still
    // lets one line in, and the loop then ends with `more` at -1.
    for (int more = m_dice.below(3); more > 0 || lines.empty(); --more) {
        lines.insert(place++, db::Row(slip.line)
                                  .set(slip.line_no, lines.size() + 1)
                                  .set(slip.goodno, anyCode(items))
                                  .set(slip.tradeqty, 1 + m_dice.below(9))
                                  .set(slip.saleprice, 1 + m_dice.below(500)));
    }
    // Must come before moveLine(), whose number between two others would be overwritten here.
    if (inserts)
        renumber(lines, slip.line_no);
    moveLine(lines, slip.line_no);
    // What the screen does as the lines change.
    db::Row header = m_header.current();
    // addUp works on a copy of the header row, so its results reach the document only through the
    // loop below, which writes back every column.
    addUp(header, lines.rows());
    for (const db::Column& field : header.table().columns())
        m_header.setValue(0, field, header.value(field));
}

void OpenDocument::typeWriteOff(const trading::WriteOffKind& writeOff, const QStringList& partners,
                                const QString& chequePrefix) {
    const trading::WriteOffHeader& h = writeOff.header;
    db::Buffer& lines = m_lines[0];
    if (!m_header.isStored()) {
        m_header.set(h.datadate, rt::today());
        m_header.set(h.exrate, 1);
        m_header.set(h.partner, anyCode(partners));
    }
    // A line settles its tpay, of which tdis is allowed as a discount and the rest is paid.
    const auto addLine = [&](const db::Row& line, int sign) {
        // With tpay 100 and tdis 10 a new line adds 90 to cashpay and 10 to dispay; a sign of -1
        // takes the same amounts off again for a dropped line.
        add(h.cashpay, (line[writeOff.line.tpay] - line[writeOff.line.tdis]) * sign);
        add(h.dispay, line[writeOff.line.tdis] * sign);
    };
    addLine(dropLine(lines), -1);
    const trading::SlipFields& slip = writeOff.slip;
    // The partner must be set by now, as a line may only refer to a slip of the same partner.
    const db::Query theirs = db::from(slip.header).where(slip.partner == m_header[h.partner]).reversed().limit(4);
    if (const auto slipRow = anyOf(rt::database().rows(theirs))) {
        const Decimal settled = anyAmount();
        // One line in four has no discount. Otherwise the divisor is 2 to 9, so that 90.00 allows
        // between 10.00 and 45.00 and the discount never exceeds what is settled.
        const Decimal allowed = m_dice.oneIn(4) ? Decimal() : (settled / (2 + m_dice.below(8))).rounded(2);
        db::Row line = db::Row(writeOff.line.table)
                           .set(writeOff.line.tradeno, (*slipRow)[slip.tradeno])
                           .set(writeOff.line.tpay, settled)
                           .set(writeOff.line.tdis, allowed);
        lines.append(line);
        addLine(line, 1);
    }
    // A third of the documents get a cheque, two ninths lose theirs and four ninths keep what they
    // have. Number, amount and date are set or cleared together.
    if (m_dice.oneIn(3)) {
        m_header.set(h.checkno, chequePrefix + QString::number(m_dice.below(chequeNumbers)));
        m_header.set(h.checkpay, anyAmount());
        m_header.set(h.cashdate, rt::today().addDays(30));
    } else if (m_dice.oneIn(3)) {
        m_header.set(h.checkno, {});
        m_header.set(h.checkpay, 0);
        m_header.set(h.cashdate, {});
    }
}

// Kinds are told apart by address, so `kind` must refer to the shared objects and not to a copy.
// What matches none of them is saved as a contract, so a new kind needs its own branch here, in
// erase() and in the constructor.
rt::Outcome OpenDocument::save() {
    if (&kind == &bills)
        return billing::saveBill(m_header, m_lines[0]);
    if (&kind == &receipts)
        return billing::saveReceipt(m_header, m_lines[0], m_lines[1]);
    if (&kind == &quotations)
        return quotation::save(m_header, m_lines[0], m_lines[1]);
    if (&kind == &purchases)
        return purchasing::savePurchase(m_header, m_lines[0]);
    if (&kind == &payments)
        return purchasing::savePayment(m_header, m_lines[0]);
    if (&kind == &sales)
        return ::sales::saveSale(m_header, m_lines[0]);
    if (&kind == &collections)
        return ::sales::saveReceipt(m_header, m_lines[0]);
    contract::Contract edited(m_header, m_lines[0], m_lines[1], m_lines[2]);
    return contract::save(edited);
}

rt::Outcome OpenDocument::erase() const {
    // A quotation is erased by a posting built on the spot, which names the number and the fields
    // that link both line tables to it. The other kinds have a function each, all of one
    // signature, so that one can be picked below.
    if (&kind == &quotations)
        return rt::Posting{.number = quot.quotno, .lineLinks = {qitem.quotno, qitemi.quotno}}.erase(m_header.current());
    const auto rule = &kind == &bills         ? billing::eraseBill
                      : &kind == &receipts    ? billing::eraseReceipt
                      : &kind == &purchases   ? purchasing::erasePurchase
                      : &kind == &payments    ? purchasing::erasePayment
                      : &kind == &sales       ? ::sales::eraseSale
                      : &kind == &collections ? ::sales::eraseReceipt
                                              : contract::erase;
    return rule(m_header.current());
}

// Rows are named by their state: an empty name for the header, `table#7` for the stored line with
// identity 7 and `table+1` for the first added line. Values are compared as text, and fields that
// the kind works out are left out, as nobody typed them.
QStringList OpenDocument::changes() const {
    QStringList words;
    // Of a row as read, or of a new one each field that is not blank.
    const auto compare = [&](const QString& row, const std::optional<db::Row>& read, const db::Row& edited) {
        for (const db::Column& field : edited.table().columns()) {
            const QString asRead = read ? read->value(field).toString() : QString();
            const QString after = edited.value(field).toString();
            if (!kind.isWorkedOut(field) && (read ? asRead != after : !edited.value(field).isBlank()))
                words << Change{row, field.name(), asRead, after}.word();
        }
    };
    compare({}, reading(), m_header.current());
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const QString table = m_lines[i].table().name();
        std::map<db::RowId, const db::Row*> read;
        for (const db::Row& line : m_lines[i].original())
            if (line.id() != 0)
                read[line.id()] = &line;
        const std::map<int, int> added = addedLines(i);
        for (int place = 0; place < m_lines[i].size(); ++place) {
            const db::Row& line = m_lines[i].at(place);
            if (line.id() == 0) {
                compare(table + u'+' + QString::number(added.at(place)), std::nullopt, line);
            } else if (const auto known = read.extract(line.id())) {
                compare(table + u'#' + QString::number(line.id()), *known.mapped(), line);
            }
        }
        // A line taken away, with what it held as read.
        for (const auto& [identity, line] : read)
            words << Change::takenAway(kind, *line).word();
    }
    return words;
}

std::optional<db::Row> OpenDocument::reading() const {
    if (!m_header.isStored())
        return std::nullopt;
    // Only a stored header has a row as read, hence the check before front().
    return m_header.original().front();
}

// Gives each line the number it counts as: its own, or for 0 that of the line above it in the same
// group. Numbers 1, 0, 2 become 1, 1, 2, and a 0 at the top of a group stays 0. A view without
// line numbers gives zeros throughout.
std::vector<Decimal> OpenDocument::shownNumbers(const db::Buffer& lines) {
    const db::View* view = lines.view();
    std::vector<Decimal> numbers;
    std::map<QString, Decimal> above; // the number of the line above, by group
    for (int i = 0; i < lines.size(); ++i) {
        const db::Row& line = lines.at(i);
        const QString group = view && view->lineGroup ? line.value(*view->lineGroup).toString() : QString();
        const Decimal number = view && view->lineNumber ? line.value(*view->lineNumber).number() : Decimal();
        above[group] = number.isZero() ? above[group] : number; // also a line brought back, as the save takes it
        numbers.push_back(above[group]);
    }
    return numbers;
}

// Maps the place of each added line to its count from 1. In a stored document the count follows
// group, shown number and then place: new lines numbered 3 and 2 at places 1 and 2 become +2 and
// +1. In a new document rank and number are held at 0, so the places alone decide. changes() and
// orders() both use it, so that +1 means the same line in each.
std::map<int, int> OpenDocument::addedLines(size_t table) const {
    const db::Buffer& lines = m_lines[table];
    const db::View* view = lines.view();
    const db::Column* number = view ? view->lineNumber : nullptr;
    const db::Column* group = view ? view->lineGroup : nullptr;
    std::vector<QString> groups; // in the order in which they first come in the buffer, as the save lays them
    const auto rank = [&](const db::Row& row) {
        const QString key = group ? row.value(*group).toString() : QString();
        const auto known = std::ranges::find(groups, key);
        return known - groups.begin() + (known == groups.end() ? (groups.push_back(key), 0) : 0);
    };
    // Ranks the stored lines too before any added line is looked at, since a group's rank depends
    // on its first line of either sort.
    for (const db::Row& row : lines)
        rank(row);
    const std::vector<Decimal> numbers = shownNumbers(lines);
    std::vector<std::tuple<qsizetype, Decimal, int>> places;
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).id() == 0)
            places.emplace_back(m_header.isStored() ? rank(lines.at(i)) : 0,
                                m_header.isStored() && number ? numbers[i] : Decimal(), i);
    std::ranges::sort(places);
    std::map<int, int> added;
    // The right side is evaluated before added[place] creates its entry, so the first line gets 1
    // and not 2.
    for (const auto& [groupRank, lineNumber, place] : places)
        added[place] = static_cast<int>(added.size()) + 1;
    return added;
}

QString OpenDocument::asRead() const {
    const std::optional<db::Row> read = reading();
    // The marks come from the row as read, not from the edited one, which already carries this
    // document's own mark. After saveAgain() the prefix changes from @ to @!.
    return read ? (m_again ? "@!" : "@") + marksOf(kind, *read) : QString();
}

bool OpenDocument::saveAgain(const QString& again) {
    // A new document has no stored entry to be laid onto, so there is nothing to save again.
    if (!m_header.isStored())
        return false;
    m_again = true;
    mark = again;
    m_header.setValue(0, m_markField, again);
    // The lines may now include another clerk's changes, which the sums kept while typing do not
    // cover.
    addUpHeader();
    return true;
}

// Sums the lines from scratch where typing kept running sums. Payment lines of 100 with 10 allowed
// and 50 with none give a cashpay of 140 and a dispay of 10. The checkpay of payments and
// collections is left alone, being typed in the header and not in lines.
void OpenDocument::addUpHeader() {
    const auto sum = [&](size_t table, const std::function<Decimal(const db::Row&)>& part) {
        Decimal total;
        for (const db::Row& line : m_lines[table])
            total += part(line);
        return total;
    };
    if (&kind == &receipts) {
        m_header.set(egcashin.cashpay, sum(0, [](const db::Row& line) { return line[chitem.tpay]; }));
        m_header.set(egcashin.dispay, sum(0, [](const db::Row& line) { return line[chitem.tdis]; }));
        m_header.set(egcashin.checkpay, sum(1, [](const db::Row& line) { return line[egcheckin.amount]; }));
    } else if (&kind == &payments || &kind == &collections) {
        const trading::WriteOffKind& writeOff = &kind == &payments ? purchasing::payments() : ::sales::receipts();
        const trading::WriteOffHeader& h = writeOff.header;
        const db::Number& tpay = writeOff.line.tpay;
        const db::Number& tdis = writeOff.line.tdis;
        m_header.set(h.cashpay, sum(0, [&](const db::Row& line) { return line[tpay] - line[tdis]; }));
        m_header.set(h.dispay, sum(0, [&](const db::Row& line) { return line[tdis]; }));
    }
    followFigures();
}

void OpenDocument::followFigures() {
    if (!kind.figures)
        return;
    db::Row header = m_header.current();
    // Holds pointers to the buffers' rows and no copies, so the buffers must not change before
    // workOut() is done.
    rt::Lines lines;
    for (const db::Buffer& buffer : m_lines)
        lines.emplace(&buffer.table(), &buffer.rows());
    // One entry for each figure, in the order of `kind.figures`: empty where the kind works the
    // figure out, otherwise the header's value, to be kept as typed.
    rt::Figures::Kept typed;
    for (const rt::Figure& figure : *kind.figures)
        typed.push_back(kind.isWorkedOut(*figure.field) ? std::nullopt : std::optional(header[*figure.field]));
    kind.figures->workOut(header, lines, typed);
    for (const rt::Figure& figure : *kind.figures)
        m_header.set(*figure.field, header[*figure.field]);
}

QStringList OpenDocument::orders() const {
    QStringList words;
    for (size_t table = 0; table < m_lines.size(); ++table) {
        const db::Buffer& lines = m_lines[table];
        const db::View* view = lines.view();
        if (!view || !view->lineNumber)
            continue;
        const std::map<int, int> added = addedLines(table);
        struct Line {
            QString group;
            Decimal number;
            QString key;
        };
        std::vector<Line> order;
        const std::vector<Decimal> numbers = shownNumbers(lines);
        for (int i = 0; i < lines.size(); ++i) {
            const db::Row& line = lines.at(i);
            const QString key = line.id() == 0 ? u'+' + QString::number(added.at(i))
                                               : u'#' + QString::number(line.id()) + (lines.isPlaced(i) ? "*" : "");
            const QString group = view->lineGroup ? line.value(*view->lineGroup).toString() : QString();
            order.push_back({group, numbers[i], key});
        }
        // Stable, so lines with equal numbers stay in buffer order, as with a 0 that took the
        // number above it. Groups go by their text here, whereas addedLines() ranks them by first
        // appearance.
        std::ranges::stable_sort(order, {}, [](const Line& line) { return std::tie(line.group, line.number); });
        QStringList keys{u'=' + lines.table().name()};
        for (const Line& line : order)
            keys << line.key;
        words << keys.join(u' ');
    }
    return words;
}

QString OpenDocument::fingerprint() const {
    rt::Document typed{m_header.current()};
    for (const db::Buffer& lines : m_lines)
        typed.lines[&lines.table()] = lines.rows();
    // Qualified because the member of the same name hides the free function.
    return stress::fingerprint(kind, typed);
}

// Half of the time, and for an empty buffer, nothing is removed and a blank row comes back, so
// callers can subtract its amounts without asking.
db::Row OpenDocument::dropLine(db::Buffer& lines) {
    if (lines.empty() || m_dice.oneIn(2))
        return db::Row(lines.table());
    const int place = m_dice.below(lines.size());
    // Copied before the removal, as callers still need its amounts.
    db::Row line = lines.at(place);
    lines.remove(place);
    return line;
}

QString OpenDocument::anyCode(const QStringList& codes) {
    return codes[m_dice.below(codes.size())];
}

// Empty for no rows, and then no die is drawn. anyCode() has no such check and needs a list with
// at least one code.
std::optional<db::Row> OpenDocument::anyOf(const db::Rows& rows) {
    return rows.empty() ? std::nullopt : std::optional(rows[m_dice.below(std::ssize(rows))]);
}

QString OpenDocument::anyProject() {
    return typedNumber + QString::number(m_dice.below(projects));
}

Decimal OpenDocument::anyAmount() {
    // From 0.01 to 10,000.00: 1 to 1,000,000 units with two decimals, so never zero.
    return Decimal::fromUnits(1 + m_dice.below(1'000'000), 2);
}

} // namespace stress
