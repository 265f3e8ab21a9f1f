/*
 * Keeps slips, the cheque register and the partner's used credit in step with stored write-offs,
 * and prepares and prints those write-offs. linesForUnpaidSlips offers lines and allocate spreads
 * the payment over them; WriteOffPosting then checks and trims them and hands its three effects to
 * the posting, which runs them with a direction, to apply a write-off or to take it back.
 * Throughout, a line's tpay includes its discount tdis, so the money paid is the difference. Slips
 * saved after a write-off that names them catch up through keepSettlement.
 */
#include "trading/writeoffs.h"

#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace trading {
namespace {

using rt::Direction;
using rt::Document;

constexpr auto notSaved = "S存檔不成功,請重存!";
/// The state of a register row that a write-off has made.
constexpr int chequeRecorded = 1;

// The sums must be in the row before markSettlement runs, as it works from what the row holds.
// Negative amounts take a write-off back and can reopen a closed slip.
void settle(db::Row& slip, const SlipFields& fields, Decimal paid, Decimal discount) {
    slip.add(fields.moneypay, paid).add(fields.discount, discount);
    markSettlement(slip, fields);
}

} // namespace

void markSettlement(db::Row& slip, const SlipFields& fields) {
    slip.set(fields.unpay, balance(slip, fields));
    // Closed means exactly equal: 1000 plus 50 tax is closed by 1000 paid and 50 discount, but
    // 1100 paid with no discount leaves it "N".
    const bool settled = slip[fields.amount] + slip[fields.tax] == slip[fields.moneypay] + slip[fields.discount];
    slip.set(fields.clsmark, settled ? "Y" : "N");
}

void keepSettlement(db::Row& slip, const SlipFields& fields, const WriteOffLine& lines, const rt::Document* stored) {
    // The stored values replace whatever the typed slip carries, so saving an edited slip can't
    // overwrite what write-offs have posted to it.
    if (stored) {
        const std::initializer_list<const db::Column*> kept{&fields.moneypay, &fields.discount, &fields.tpay,
                                                            &fields.tdis,     &fields.unpay,    &fields.clsmark};
        for (const db::Column* field : kept)
            slip.setValue(*field, stored->header.value(*field));
        return;
    }
    // Write-off lines may name a number before its slip is stored; settleSlips found no row to
    // update then, so the sums are made up here.
    const db::Rows naming = rt::database().rows(db::from(lines.table).where(lines.tradeno == slip[fields.tradeno]));
    const Decimal allowed = db::sum(naming, lines.tdis);
    // Lines of 300 with 20 discount and 200 with none give 480 paid and 20 discount.
    slip.set(fields.moneypay, db::sum(naming, lines.tpay) - allowed).set(fields.discount, allowed);
    slip.set(fields.tpay, 0).set(fields.tdis, 0);
    // A slip that no line names gets an unpaid rest of 0 and a blank mark, not its balance and
    // "N". linesForUnpaidSlips therefore has to test the balance and not these fields.
    if (naming.empty())
        slip.set(fields.unpay, 0).set(fields.clsmark, "");
    else
        markSettlement(slip, fields);
}

Decimal totalOf(const db::Row& header, const WriteOffKind& kind) {
    const WriteOffHeader& h = kind.header;
    return header[h.cashpay] + header[h.checkpay] + header[h.dispay] + header[h.prepay] + header[h.backpay];
}

Decimal linesTotal(const db::Rows& lines, const WriteOffKind& kind, int amountDecimals) {
    Decimal sum;
    // Rounding line by line matters: without decimals, two lines of 0.4 give 0, not 1.
    for (const db::Row& line : lines)
        sum += line[kind.line.tpay].rounded(amountDecimals);
    return sum;
}

db::Rows linesForUnpaidSlips(db::Database& database, const WriteOffKind& kind, const QString& partner,
                             const QString& month, const QString& project, const QString& currency) {
    const SlipFields& slip = kind.slip;
    db::Condition which = slip.partner == partner;
    // The month is compared as text, so UpTo relies on months whose text order is their order in
    // time.
    if (!month.trimmed().isEmpty())
        which &= kind.month == MonthMatch::Equal ? slip.monthsec == month : slip.monthsec <= month;
    if (!currency.isEmpty())
        which &= slip.curtype == currency;
    if (!project.trimmed().isEmpty())
        which &= slip.engeno == project;

    db::Rows lines;
    for (const db::Row& found :
         database.rows(db::from(slip.header).where(which).orderBy({slip.partner, slip.tradeno}))) {
        // A new line carries just the slip's number; its amounts stay unset until allocate or the
        // user fills them.
        if (!balance(found, slip).isZero())
            lines.push_back(db::Row(kind.line.table).set(kind.line.tradeno, found[slip.tradeno]));
    }
    return lines;
}

// The total must already include the discount, as totalOf makes it. With discount 50, total 500
// and balances of 30, 200 and 400, the lines get 30 (all discount), 200 (20 of it discount) and
// 270, which add up to 500.
void allocate(db::Database& database, const WriteOffKind& kind, const db::Row& header, db::Rows& lines) {
    Decimal discount = header[kind.header.dispay];
    Decimal total = header[kind.header.totpay];
    for (db::Row& line : lines) {
        const std::optional<db::Row> slip = database.find(kind.slip.tradeno, line[kind.line.tradeno]);
        // A line whose slip isn't stored owes 0, so it normally gets zero amounts and is dropped
        // when the write-off is saved.
        const Decimal owed = slip ? balance(*slip, kind.slip) : Decimal();
        Decimal allowed;
        Decimal paid;
        // A negative balance also comes this way: -100 is set as the line's discount, and both the
        // discount and the total left for later lines grow by 100.
        if (discount >= owed) {
            allowed = owed;
            discount -= owed;
            total -= owed;
        } else {
            allowed = discount;
            discount = 0;
            if (total >= owed) {
                paid = owed - allowed;
                total -= owed;
            } else {
                // The total still contains the discount just given to this line, so it's taken off
                // to leave the money.
                paid = total - allowed;
                total = 0;
            }
        }
        line.set(kind.line.tdis, allowed).set(kind.line.tpay, allowed + paid);
        if (total <= 0)
            break;
    }
}

// The posting keeps the address of m_figures, and its callbacks hold this object, so a
// WriteOffPosting must stay where it was built; that's why it can't be copied. The kind is held by
// reference and must outlive it.
WriteOffPosting::WriteOffPosting(const WriteOffKind& kind)
    : m_kind(kind), m_figures{{kind.header.totpay, "沖帳總計",
                               [&kind](const db::Row& header) { return totalOf(header, kind); }}},
      m_posting{
          .number = kind.header.cashino,
          .lineLinks = {kind.line.cashino},
          .numbering = &kind.numbering,
          .checkSave =
              [this](const Document& typed, const Document*) {
                  const QString partner = typed.header[m_kind.header.partner].trimmed();
                  for (const db::Row& line : typed.linesIn(m_kind.line.table)) {
                      const auto slip = rt::database().find(m_kind.slip.tradeno, line[m_kind.line.tradeno]);
                      // A line whose slip isn't stored passes; only a slip found under another
                      // partner stops the save.
                      if (slip && (*slip)[m_kind.slip.partner].trimmed() != partner)
                          return m_kind.mismatch;
                  }
                  return QString();
              },
          .complete =
              [this](Document& typed, const Document*) {
                  // Since tpay includes the discount, a zero there means that the line settles
                  // nothing.
                  std::erase_if(typed.linesIn(m_kind.line.table), [this](const db::Row& line) {
                      return line[m_kind.line.tradeno].trimmed().isEmpty() || line[m_kind.line.tpay].isZero();
                  });
              },
          .effects = {[this](db::Transaction& t, const Document& d, Direction r) { settleSlips(t, d, r); },
                      [this](db::Transaction& t, const Document& d, Direction r) { registerCheque(t, d, r); },
                      [this](db::Transaction& t, const Document& d, Direction r) { useCredit(t, d, r); }},
          .noNumber = "S 沖帳單號無法為空白,故不可存檔",
          .saveFailed = [](const std::vector<bool>&) { return notSaved; },
          .eraseFailed = notSaved,
          .figures = &m_figures,
      } {}

rt::Outcome WriteOffPosting::save(db::Record& header, db::Buffer& lines) const {
    return m_posting.save(header, {&lines});
}

rt::Outcome WriteOffPosting::erase(const db::Row& header) const {
    return m_posting.erase(header);
}

void WriteOffPosting::settleSlips(db::Transaction& transaction, const Document& writeOff, Direction direction) const {
    for (const db::Row& line : writeOff.linesIn(m_kind.line.table)) {
        const Decimal allowed = line[m_kind.line.tdis];
        const Decimal paid = line[m_kind.line.tpay] - allowed;
        // A line of 300 with 20 discount adds 280 paid and 20 discount when applied, and the same
        // amounts come off when it's taken back. A number without a stored slip changes nothing.
        transaction.updateAll(m_kind.slip.header, m_kind.slip.tradeno == line[m_kind.line.tradeno], [&](db::Row& slip) {
            settle(slip, m_kind.slip, rt::signedBy(direction, paid), rt::signedBy(direction, allowed));
        });
    }
}

/// The register finds a cheque by its number alone, so a write-off takes over the row of any other that named it.
void WriteOffPosting::enter(db::Transaction& transaction, const db::Row& writeOff) const {
    const WriteOffHeader& h = m_kind.header;
    const ChequeRegister& r = m_kind.cheques;
    const std::optional<db::Row> known =
        transaction.database().first(db::from(r.table).where(r.checkno == writeOff[h.checkno]));
    db::Row entry = known.value_or(db::Row(r.table));
    entry.set(r.amount, writeOff[h.checkpay])
        .set(r.cashdate, writeOff[h.cashdate])
        .set(r.partner, writeOff[h.partner])
        .set(r.cashino, writeOff[h.cashino])
        .set(r.paybank, writeOff[h.paybank])
        .set(r.outplace, writeOff[h.outplace]);
    // A row taken over keeps its own state, entry date and payee; those are set on new rows only,
    // so saving a write-off again doesn't put a cheque back to chequeRecorded.
    if (known) {
        transaction.update(*known, entry);
        return;
    }
    entry.set(r.checkno, writeOff[h.checkno]).set(r.outchk, chequeRecorded).set(r.datadate, writeOff[h.datadate]);
    if (m_kind.payee)
        entry.set(*m_kind.payee,
                  transaction.database().lookUp(m_kind.partnerName, m_kind.partnerKey, writeOff[h.partner]));
    transaction.insert(entry);
}

void WriteOffPosting::registerCheque(db::Transaction& transaction, const Document& writeOff,
                                     Direction direction) const {
    const WriteOffHeader& h = m_kind.header;
    const ChequeRegister& r = m_kind.cheques;
    const QString cheque = writeOff.header[h.checkno];
    if (cheque.trimmed().isEmpty())
        return;
    if (direction == Direction::Apply)
        return enter(transaction, writeOff.header);

    // The header is written before the effects: what is stored now is the write-off that takes this one's place.
    const std::optional<db::Row> now = transaction.database().reread(writeOff.header);
    // The number is unchanged, so the row stays for the Apply that follows to update. Removing it
    // here would lose the state it has reached.
    if (now && (*now)[h.checkno] == cheque)
        return;
    const QString number = writeOff.header[h.cashino];
    // The row goes only if this write-off owns it. If A and B name one cheque and B was saved
    // last, erasing A removes nothing and stops here, while erasing B removes the row and enters
    // it again from A.
    if (transaction.removeAll(r.table, r.checkno == cheque && r.cashino == number) == 0)
        return;
    const db::Query others = db::from(h.table).where(h.checkno == cheque && h.cashino != number);
    if (const std::optional<db::Row> other = transaction.database().first(others.reversed()))
        enter(transaction, *other);
}

void WriteOffPosting::useCredit(db::Transaction& transaction, const Document& writeOff, Direction direction) const {
    // Kinds without a credit column, such as payables, have nothing to post here.
    if (!m_kind.usedCredit)
        return;
    // The whole total counts, discount included, as all of it settles what the partner owes.
    const Decimal total = writeOff.header[m_kind.header.totpay];
    transaction.updateAll(
        m_kind.usedCredit->table(), m_kind.partnerKey == writeOff.header[m_kind.header.partner],
        [&](db::Row& partner) { partner.add(*m_kind.usedCredit, -rt::signedBy(direction, total).rounded()); });
}

const WriteOffCells writeOffCells;

rt::ReportJob writeOffPrint(const WriteOffKind& kind, const QString& layout, const QString& slipWord,
                            const db::Row& header, const PrintedPartner& partner,
                            const std::vector<PrintedLine>& lines) {
    const std::array fields{&writeOffCells.field01, &writeOffCells.field02, &writeOffCells.field03,
                            &writeOffCells.field04, &writeOffCells.field05, &writeOffCells.field06,
                            &writeOffCells.field07, &writeOffCells.field08};
    // Cells that aren't given stay blank; more than eight would make at() throw.
    const auto textRow = [&](const QStringList& cells) {
        db::Row row(writeOffCells);
        for (int i = 0; i < cells.size(); ++i)
            row.set(*fields.at(i), cells[i]);
        return row;
    };
    const int decimals = rt::decimals().amount;
    const auto amountCell = [decimals](Decimal amount) {
        // Rounded to the amount decimals and then to a whole number, which can differ from
        // rounding once: if halves go up, 2.45 at one decimal becomes 2.5 and then 3.
        return amount.rounded(decimals).rounded().toString(0).rightJustified(10);
    };
    const SlipFields& slips = kind.slip;
    const WriteOffHeader& h = kind.header;
    rt::ReportJob printed{.layout = layout, .shape = &writeOffCells};
    std::array<Decimal, 4> totals{};
    const auto lineCount = static_cast<int>(lines.size());
    printed.variables = {{"cCashino", header[h.cashino]},
                         {"dDatadate", header[h.datadate]},
                         {partner.codeVariable, header[h.partner]},
                         {partner.nameVariable, partner.name},
                         {"cCurtype", header[h.curtype]},
                         {"nExrate", header[h.exrate]},
                         {"cMonthsec", header[h.monthsec]},
                         {"nCashpay", header[h.cashpay]},
                         {"nCheckpay", header[h.checkpay]},
                         {"nDispay", header[h.dispay]},
                         {"nPrepay", header[h.prepay]},
                         {"nBackpay", header[h.backpay]},
                         {"nTotpay", header[h.totpay]},
                         {"lcRectot1", lineCount}};
    // The names follow the order of cells 2 to 5 in a line's row. This runs on both ways out, so
    // the layout gets its totals, as zeros, even without lines.
    const auto giveTotals = [&] {
        const std::array names{"lnTamount", "lnUppay", "lnTdis", "lnTpay"};
        for (int i = 0; i < 4; ++i)
            printed.variables[names.at(i)] = totals.at(i);
    };
    if (lines.empty()) {
        giveTotals();
        return printed;
    }
    printed.rows.push_back(textRow({slipWord + "資料", {}, {}, {}, {}, {}, {}, "01"}));
    printed.rows.push_back(textRow(
        {slipWord + "單號", slipWord + "日期", slipWord + "金額", "未收款金額", "本筆折讓金額", "沖帳總額(含折讓)"}));
    for (const PrintedLine& line : lines) {
        QStringList cells{line.tradeno};
        if (line.slip) {
            cells << rt::showDate((*line.slip)[slips.tradedate]) << amountCell((*line.slip)[slips.tamount])
                  << amountCell(balance(*line.slip, slips));
        } else {
            // Three blanks hold the places of date, amount and unpaid rest; without them the
            // discount and amount would shift left and the loop below would read past the end.
            cells << QString() << QString() << QString();
        }
        cells << amountCell(line.discount) << amountCell(line.paid);
        // Adds the printed text, not the exact figures: two lines of 10.4 show 10 each and total
        // 20, not 21.
        for (int i = 0; i < 4; ++i)
            totals.at(i) += Decimal::leading(cells[i + 2].trimmed());
        printed.rows.push_back(textRow(cells));
    }
    // The blank second cell stands under the dates, so the sums fall under their own columns.
    QStringList sums{"合計", {}};
    for (const Decimal& total : totals)
        sums << amountCell(total);
    printed.rows.push_back(textRow(sums));
    giveTotals();
    return printed;
}

} // namespace trading
