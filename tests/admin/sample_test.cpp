// The sample firm, checked by the rules that its figures must follow.
#include "billing/amounts.h"
#include "billing/bills.h"
#include "billing/receipts.h"
#include "billing/settings.h"
#include "contact/numbers.h"
#include "contract/contract.h"
#include "contract/instalments.h"
#include "contract/saving.h"
#include "data/ck/cheques.h"
#include "data/cr/messages.h"
#include "data/cr/todos.h"
#include "data/eg/billing.h"
#include "data/eg/codes.h"
#include "data/eg/project.h"
#include "data/eg/receipts.h"
#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/sales.h"
#include "data/st/suppliers.h"
#include "masterdata/codes.h"
#include "platform/os/files.h"
#include "purchasing/payments.h"
#include "purchasing/purchases.h"
#include "purchasing/reports/purchases.h"
#include "purchasing/settings.h"
#include "quotation/quotation.h"
#include "sales/receipts.h"
#include "sales/reports/slips.h"
#include "sales/sales.h"
#include "support/books/books.h"
#include "support/print/print.h"
#include "upkeep.h"
#include "wages/vouchers.h"
#include "worklines/materials.h"

namespace {

using namespace eg;
using testing::AllOf;
using testing::HasSubstr;

// Every test here starts from the sample, loaded through the same update that a user runs. Reading
// the messages in the constructor also empties them, so a test that later expects none really sees
// its own.
struct Sample : UpkeepTest {
    Sample() {
        maintain("結構更新", "SMP\\");
        EXPECT_EQ(office.messages(), Said{"資料結構更新完成"});
    }

    db::Rows all(const db::Table& table, const db::Condition& which = {}) {
        return office.stored(db::from(table).where(which));
    }

    // Works out the totals of each header afresh from its lines and compares the whole row, so a
    // wrong total fails whichever field it is in. The tables come from the two key fields: number
    // belongs to the header and link to its lines. A header without lines fails too, since its
    // totals would have nothing to rest on.
    void expectTotals(const worklines::Fields& fields, const db::Text& number, const db::Text& link) {
        for (const db::Row& header : all(number.table())) {
            const db::Rows lines = all(link.table(), link == header[number]);
            EXPECT_FALSE(lines.empty());
            EXPECT_TRUE(worklines::withTotals(header, lines, fields) == header) << header[number].toStdString();
        }
    }
};

TEST_F(Sample, NothingIsCutOrDroppedOnTheWayIn) {
    const auto text = db::DataSet::inFolder(rt::shippedPath("SMP"));
    for (const db::Table* table : text->tables()) {
        const db::Table& stored = *office.data().storedTable(table->name());
        // The shipped text is read again beside the database and each value is converted as the
        // stored column would, then asked whether it fits. A failed ASSERT leaves just this
        // callback, so the rest of the reading goes on.
        text->read(*table, [&](const db::Rows& rows) {
            for (const db::Column& field : table->columns()) {
                const db::Column* kept = stored.findColumn(field.name());
                ASSERT_TRUE(kept) << field.name().toStdString();
                for (const db::Row& row : rows)
                    EXPECT_TRUE(kept->holds(kept->converted(row.value(field)))) << field.name().toStdString();
            }
        });
    }
    // The fixture's own customer is not among these twelve: loading the sample replaces the rows
    // rather than adding to them.
    EXPECT_EQ(customers().size(), 12);
}

// The sample carries the record of its files that a folder written by the program has (scripts/record-sample
// writes it), so that a copy of it that lost rows on its way is refused, as a backup would be.
TEST_F(Sample, ACopyOfItThatIsCutShortIsRefusedByItsRecord) {
    const QDir shipped(rt::shippedPath("SMP"));
    QStringList recorded;
    // The name is the part of a line before its first tab. The lists are compared in order, so the
    // record must name exactly the .tsv files of the folder and be sorted by name.
    for (const QString& line : QString::fromUtf8(os::readFile(shipped.filePath("checksums.txt"))).split(u'\n'))
        if (!line.startsWith(u'#') && !line.isEmpty())
            recorded << line.section(u'\t', 0, 0);
    EXPECT_EQ(recorded, shipped.entryList({"*.tsv"}, QDir::Files, QDir::Name));

    for (const QString& name : shipped.entryList(QDir::Files))
        office.write("SMP/" + name, os::readFile(shipped.filePath(name)));
    const QByteArray items = office.read("SMP/qitem.tsv");
    // The cut falls just after the first line end past the middle of the file. What is left
    // consists of whole lines that read without error, so the loss can be told from the record
    // alone.
    office.write("SMP/qitem.tsv", items.left(items.indexOf('\n', items.size() / 2) + 1));
    // One customer is added to the twelve of the sample. Had the refused update replaced the data,
    // OWN would be gone and the count would be 12 instead of 13.
    office.store(db::Row(st::ctm).set(st::ctm.ctmno, "OWN"));
    EXPECT_EQ(maintain("結構更新", "SMP\\"), std::nullopt);
    EXPECT_THAT(office.messages().join(u'|').toStdString(),
                AllOf(HasSubstr(QDir::toNativeSeparators(office.path("SMP/qitem.tsv")).toStdString()),
                      HasSubstr("checksums.txt")));
    EXPECT_EQ(customers().size(), 13);
}

TEST_F(Sample, PrintsAsAFirmThatSaysWhoSendsAndToWhom) {
    // The restart makes the checks below read what was saved, not what the load left in memory.
    office.restart();
    EXPECT_EQ(rt::saved().title, "禾信水電裝修工程有限公司");
    EXPECT_EQ(rt::saved().address, "403 台中市西區民生路218號3樓");
    // A city or county, a district or township, a street and a number.
    const QRegularExpression full("^..[市縣].{1,3}[區鎮鄉市].+[路街].*號");
    for (const db::Row& supplier : all(st::sup))
        for (const db::Text* address : {&st::sup.addressc, &st::sup.addresss})
            EXPECT_TRUE(full.match(supplier[*address]).hasMatch()) << supplier[*address].toStdString();
    for (const db::Row& customer : all(st::ctm))
        for (const db::Text* address : {&st::ctm.addressc, &st::ctm.addresss})
            EXPECT_TRUE(full.match(customer[*address]).hasMatch()) << customer[*address].toStdString();

    const db::Row sale = office.stored(st::outp.tradeno, "S00001");
    // The printed lines are joined so that the firm's head, the customer's name and the address
    // can be looked for anywhere on the slip. The supplier's statement below is checked in the
    // same way.
    const QString slip =
        test::printedLines(sales::slipPrint(office.data(), sale, all(st::opitem, st::opitem.tradeno == "S00001"), {}))
            .join(u'\n');
    EXPECT_THAT(slip.toStdString(), AllOf(HasSubstr("禾信水電裝修工程有限公司"), HasSubstr("青禾建設股份有限公司"),
                                          HasSubstr("台中市西屯區青禾路168號12樓")));
    const db::Row supplier = office.stored(st::sup.supno, "F00001");
    const QString statement =
        test::printedLines(purchasing::supplierStatement(office.data(), supplier, "011510", {"F00001", "F00001"}))
            .join(u'\n');
    EXPECT_THAT(statement.toStdString(), AllOf(HasSubstr("禾信水電裝修工程有限公司"), HasSubstr("昱泉水電材料有限公司"),
                                               HasSubstr("台中市南屯區工業區二十三路15號")));
}

TEST_F(Sample, AFirmThatHasNamedItselfKeepsItsOwnHeadOverTheSample) {
    // The constructor has already put the sample's head in place. Another name and address are
    // saved over it, and a second load must leave both alone, also after a restart.
    rt::saved().title = "本公司";
    rt::saved().address = "台北市中正區本公司路1號";
    rt::saveSettings();
    maintain("結構更新", "SMP\\");
    EXPECT_EQ(office.messages(), Said{"資料結構更新完成"});
    office.restart();
    EXPECT_EQ(rt::saved().title, "本公司");
    EXPECT_EQ(rt::saved().address, "台北市中正區本公司路1號");
}

TEST_F(Sample, ItsFiguresAgree) {
    expectTotals(quotation::documentFields, quot.quotno, qitem.quotno);
    expectTotals(contract::documentFields, cont1.engeno, citem.engeno);
    // Materials without a formula have a typed quantity, so they are left out. The quantity column
    // goes into the calculation as well, and the result must equal what is stored exactly.
    for (const db::Row& material : all(qitemi, qitemi.calfun != "")) {
        const worklines::Measures measures{material[qitemi.pquan1], material[qitemi.pquan2], material[qitemi.pquan3]};
        EXPECT_EQ(worklines::formulaQuantity(material[qitemi.calfun], measures, qitemi.tradeqty),
                  material[qitemi.tradeqty]);
    }
    for (const db::Row& header : all(cont1)) {
        const QString project = header[cont1.engeno];
        // The instalments have to make up the contract, and the project must carry the same total.
        // Bills are held to an upper limit instead, since a contract need not be billed in full
        // yet.
        EXPECT_TRUE(contract::addsUp(all(citemip, citemip.engeno == project), header));
        EXPECT_EQ(office.stored(enge.engeno, project)[enge.amount], header[cont1.tamount]);
        EXPECT_LE(db::sum(all(debt, debt.engeno == project), debt.price), header[cont1.tamount]);
    }
    // A bill with lines has every amount worked out from them; one without has what is due and its tax typed.
    for (const db::Row& bill : all(debt)) {
        // The document is built in memory from the stored bill and its lines, and workOut changes
        // that copy alone. Comparing the complete header afterwards catches any amount that the
        // rules would make different.
        rt::Document recomputed{bill, {{&debtitem, all(debtitem, debtitem.debtno == bill[debt.debtno])}}};
        const bool hasLines = !recomputed.linesIn(debtitem).empty();
        billing::billFigures.workOut(recomputed,
                                     hasLines ? rt::Figures::Kept() : billing::billFigures.typedOverIn(recomputed));
        EXPECT_TRUE(recomputed.header == bill) << bill[debt.debtno].toStdString();
    }
    for (const db::Row& receipt : all(egcashin)) {
        const QString number = receipt[egcashin.tradeno];
        // The lines of a receipt share out all the money that it brought in, and its cheques add
        // up to the part paid by cheque. A receipt without cheques passes when that part is 0, as
        // an empty sum is.
        EXPECT_EQ(db::sum(all(chitem, chitem.tradeno == number), chitem.tpay), billing::moneyOf(receipt));
        EXPECT_EQ(db::sum(all(egcheckin, egcheckin.cashino == number), egcheckin.amount), receipt[egcashin.checkpay]);
    }
    EXPECT_EQ(test::discrepancies(office.data()), Said{});
}

/// A kind of document of the sample, and the save that its screen calls.
struct DocumentKind {
    const db::View& header;
    const db::Text& number;
    std::vector<const db::View*> lines; ///< each read by the document's number
    // Takes the buffers in the order of lines, so l[0] belongs to lines[0]; adding or moving a
    // view means changing the indexes in the lambda too. Adding to a deque does not move the
    // buffers already in it.
    std::function<rt::Outcome(db::Record&, std::deque<db::Buffer>&)> save;
};

/// The header and every line of a document as stored, each field named: "outp S00001 costamt 7023".
QStringList storedFields(db::Database& database, const DocumentKind& kind, const QString& number) {
    QStringList fields;
    const auto add = [&](const db::Row& row, const QString& where) {
        for (const db::Column& field : row.table().columns())
            fields << where + u' ' + field.name() + u' ' + row.value(field).toString();
    };
    // The result of find is used without a check, so the document has to exist.
    add(*database.find(kind.number, number), kind.header.table.name() + u' ' + number);
    for (const db::View* view : kind.lines) {
        // Counting starts again at 1 for each view, and the place is part of the text. Two lines
        // that swapped places would therefore show up as changes, even with the same values.
        int place = 0;
        for (const db::Row& line : database.rows(view->query({number})))
            add(line, view->table.name() + u' ' + number + u'/' + QString::number(++place));
    }
    return fields;
}

// Saved again as it stands, through the rules that the screens save by, no document of the sample changes: each of its
// figures is what its lines and the rules make of them.
TEST_F(Sample, EachOfItsDocumentsSavedAsItStandsStaysAsItIs) {
    using namespace st;
    // Each entry pairs the views of a document with the save for that kind. A contract is the one
    // that first wraps its header and three buffers in an object, because its save works on the
    // contract as a whole.
    const DocumentKind kinds[] = {
        {quot_v,
         quot.quotno,
         {&qitem_v, &qitemi_v},
         [](db::Record& h, std::deque<db::Buffer>& l) { return quotation::save(h, l[0], l[1]); }},
        {cont1_v,
         cont1.engeno,
         {&citem_v, &citemi_v, &citemip_v},
         [](db::Record& h, std::deque<db::Buffer>& l) {
             contract::Contract edited(h, l[0], l[1], l[2]);
             return contract::save(edited);
         }},
        {debt_v,
         debt.debtno,
         {&debtitem_v},
         [](db::Record& h, std::deque<db::Buffer>& l) { return billing::saveBill(h, l[0]); }},
        {egcashin_v,
         egcashin.tradeno,
         {&chitem_v, &egcheckin_v},
         [](db::Record& h, std::deque<db::Buffer>& l) { return billing::saveReceipt(h, l[0], l[1]); }},
        {inp_v,
         inp.tradeno,
         {&ipitem_v},
         [](db::Record& h, std::deque<db::Buffer>& l) { return purchasing::savePurchase(h, l[0]); }},
        {cashout_v,
         cashout.cashino,
         {&cashotra_v},
         [](db::Record& h, std::deque<db::Buffer>& l) { return purchasing::savePayment(h, l[0]); }},
        {outp_v,
         outp.tradeno,
         {&opitem_v},
         [](db::Record& h, std::deque<db::Buffer>& l) { return sales::saveSale(h, l[0]); }},
        {cashin_v,
         cashin.cashino,
         {&cashtra_v},
         [](db::Record& h, std::deque<db::Buffer>& l) { return sales::saveReceipt(h, l[0]); }},
        {sa::qty_v,
         sa::qty.tradeno,
         {&sa::qtitem_v},
         [](db::Record& h, std::deque<db::Buffer>& l) { return wages::saveVoucher(h, l[0]); }},
    };
    for (const DocumentKind& kind : kinds) {
        const QStringList numbers = valuesOf(office.data(), kind.number);
        EXPECT_FALSE(numbers.isEmpty()) << kind.header.table.name().toStdString();
        for (const QString& number : numbers) {
            // Taken from the database before the record is opened, so that it can be compared with
            // what the save really wrote. Earlier documents have been saved by then, and whatever
            // they altered here would count as the starting point; the checks after the loop look
            // at the books as a whole.
            const QStringList before = storedFields(office.data(), kind, number);
            db::Record header(office.data(), kind.header);
            ASSERT_TRUE(header.seek(kind.number == number)) << number.toStdString();
            std::deque<db::Buffer> buffers;
            // One buffer for each view, in the same order, filled with the lines of this document.
            // The save expects them all, even those that have no rows.
            for (const db::View* view : kind.lines)
                buffers.emplace_back(office.data(), *view).requery({number});
            const rt::Outcome saved = kind.save(header, buffers);
            EXPECT_TRUE(saved) << number.toStdString() << " " << saved.message.toStdString();
            QStringList changed = storedFields(office.data(), kind, number);
            // Taking away every field that reads as before leaves those that are new or have
            // another value. If costamt went from 7023 to 7024, "outp S00001 costamt 7024" would
            // remain and name the fault.
            for (const QString& kept : before)
                changed.removeOne(kept);
            EXPECT_EQ(changed, QStringList()) << number.toStdString();
        }
    }
    EXPECT_EQ(test::discrepancies(office.data()), Said{});
    EXPECT_EQ(test::tradingDiscrepancies(office.data(), {}), Said{});
    // No save may put up a question or a warning, since the documents are meant to pass the rules
    // as they stand.
    EXPECT_EQ(office.messages(), Said{});
}

// Its goods hold what its purchases brought in, at what they cost, and its payments settle the slips that they name.
TEST_F(Sample, ItsPurchasesPaymentsAndStockAgree) {
    using namespace st;
    EXPECT_EQ(test::tradingDiscrepancies(office.data(), {}), Said{});
    EXPECT_EQ(all(inp).size(), 3u);
    for (const db::Row& slip : all(inp)) {
        // The sums are worked out on a copy that starts from the stored slip, so fields that the
        // calculation does not touch are equal from the outset.
        db::Row recomputed = slip;
        purchasing::addUpPurchase(recomputed, all(ipitem, ipitem.tradeno == slip[inp.tradeno]));
        EXPECT_TRUE(recomputed == slip) << slip[inp.tradeno].toStdString();
        EXPECT_TRUE(office.data().exists(db::from(cont1).where(cont1.engeno == slip[inp.engeno])));
        // Both sides are true or false, and they must agree: a slip is marked Y exactly when
        // payment and discount together reach its total. A slip settled but unmarked fails just as
        // one marked too early does.
        EXPECT_EQ(slip[inp.clsmark] == "Y", slip[inp.moneypay] + slip[inp.discount] == slip[inp.tamount]);
    }
    for (const db::Row& line : all(ipitem)) {
        // Bought at the cost that the goods already had, so that the average stays what it was.
        const db::Row item = office.stored(goods.goodno, line[ipitem.goodno]);
        // With 10 pieces at 50 in stock, 5 more at 50 leave the average at 50, while any other
        // price would move it.
        EXPECT_EQ(line[ipitem.saleprice], item[goods.cost]) << line[ipitem.goodno].toStdString();
        // Every line has to agree with the one date on its item, so no item of the sample may be
        // bought on two different dates.
        EXPECT_EQ(item[goods.lastin], office.stored(inp.tradeno, line[ipitem.tradeno])[inp.tradedate]);
        // The screen gives a line its item's unit, and the slip prints the line's own.
        EXPECT_EQ(line[ipitem.unit], item[goods.unit]) << line[ipitem.goodno].toStdString();
    }
    for (const db::Row& line : all(opitem))
        EXPECT_EQ(line[opitem.unit], office.stored(goods.goodno, line[opitem.goodno])[goods.unit]);
    EXPECT_EQ(all(cashout).size(), 2u);
    for (const db::Row& payment : all(cashout)) {
        const db::Rows lines = all(cashotra, cashotra.cashino == payment[cashout.cashino]);
        // The total of a payment is made up of five parts. The lines must then account for all of
        // it, and for the discount by itself, so that each slip is settled by the right amounts.
        EXPECT_EQ(payment[cashout.totpay], payment[cashout.cashpay] + payment[cashout.checkpay] +
                                               payment[cashout.dispay] + payment[cashout.prepay] +
                                               payment[cashout.backpay]);
        EXPECT_EQ(db::sum(lines, cashotra.tpay), payment[cashout.totpay]);
        EXPECT_EQ(db::sum(lines, cashotra.tdis), payment[cashout.dispay]);
    }
    EXPECT_EQ(all(ck::checkout).size(), 1u);
}

// Its wage vouchers, messages and to-do items name the staff, work items and projects that it has.
TEST_F(Sample, ItsWagesMessagesAndToDoItemsNameWhatItHas) {
    // An empty value passes because these references may be left out; any other value must be the
    // key of a stored row. The table to search follows from the key field.
    const auto known = [&](const db::Text& key, const QString& value) {
        return value.isEmpty() || office.data().exists(db::from(key.table()).where(key == value));
    };
    EXPECT_EQ(all(sa::qty).size(), 4u);
    for (const db::Row& line : all(sa::qtitem)) {
        const QString number = line[sa::qtitem.tradeno];
        // A line carries the date of its voucher as well, and the two have to be the same.
        EXPECT_EQ(line[sa::qtitem.tradedate], office.stored(sa::qty.tradeno, number)[sa::qty.tradedate])
            << number.toStdString();
        EXPECT_TRUE(known(sa::sales.salesno, line[sa::qtitem.salesno]) &&
                    known(sa::worktype.qitemno, line[sa::qtitem.qitemno]) &&
                    known(cont1.engeno, line[sa::qtitem.engeno]))
            << number.toStdString();
        EXPECT_LT(line[sa::qtitem.tax], line[sa::qtitem.tradeqty] * line[sa::qtitem.saleprice]);
    }
    const db::Rows messages = all(cr::svevent), todos = all(cr::wkmsg);
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(todos.size(), 2u);
    // These views leave out what is closed, so of three messages two are listed, and of two to-do
    // items one. The sample thus has both an open and a closed row of each kind.
    EXPECT_EQ(office.stored(cr::svevent_tv.query()).size(), 2u) << "one is closed";
    EXPECT_EQ(office.stored(cr::wkmsg_tv.query()).size(), 1u) << "one is closed";
    for (const db::Row& message : messages)
        EXPECT_TRUE(known(sa::sales.salesno, message[cr::svevent.salesno]) &&
                    known(sa::sales.salesno, message[cr::svevent.tsalesno]) &&
                    known(st::ctm.ctmno, message[cr::svevent.ctmno]) &&
                    known(st::sup.supno, message[cr::svevent.supno]))
            << message[cr::svevent.tradeno].toStdString();
    for (const db::Row& todo : todos)
        EXPECT_TRUE(known(sa::sales.salesno, todo[cr::wkmsg.salesno]) &&
                    known(sa::sales.salesno, todo[cr::wkmsg.tsalesno]) &&
                    known(sa::sales.salesno, todo[cr::wkmsg.chsalesno]))
            << todo[cr::wkmsg.tradeno].toStdString();
}

TEST_F(Sample, ItsCountersContinueItsNumbers) {
    // Each counter stands beside the field that it numbers. A counter left behind its documents
    // would give out a number that is already taken, while one too far ahead would leave a gap.
    const std::pair<const db::Text&, QString> counters[] = {
        {quot.quotno, quotation::numbering.peek()},
        {cont1.engeno, contract::numbering.peek()},
        {debt.debtno, billing::billNumbers.peek()},
        {egcashin.tradeno, billing::receiptNumbers.peek()},
        {st::ctm.ctmno, masterdata::customerCodes.peek()},
        {masterdata::goodsCodes.key, masterdata::goodsCodes.peek()},
        {st::inp.tradeno, purchasing::purchaseNumbers.peek()},
        {st::cashout.cashino, purchasing::paymentNumbers.peek()},
        {sa::qty.tradeno, wages::voucherNumbers.peek()},
        {cr::svevent.tradeno, contact::messageNumbers.peek()},
        {cr::wkmsg.tradeno, contact::todoNumbers.peek()},
    };
    for (const auto& [field, next] : counters) {
        const QString last = valuesOf(office.data(), field).back();
        // The first character is kept and the rest is raised by one and padded to five digits:
        // S00009 gives S00010. This relies on the last value in the list being the highest.
        EXPECT_EQ(next, last.front() + QString::number(last.mid(1).toInt() + 1).rightJustified(5, u'0'));
    }
}

// Its details are numbered within their type, as their window numbers them, so that an insert in one type leaves the
// numbers of every other as they are.
TEST_F(Sample, ItsDetailsAreNumberedWithinTheirType) {
    // Reads the table anew at each call, so the same function serves for before and after the
    // insert. Types are trimmed before they become keys, so that trailing blanks do not split one
    // type in two.
    const auto numbers = [&] {
        std::map<QString, QStringList> byType;
        for (const db::Row& row : office.stored(db::from(engdeti).orderBy({engdeti.etname, engdeti.no})))
            byType[row[engdeti.etname].trimmed()] << row[engdeti.no].toString();
        return byType;
    };
    const std::map<QString, QStringList> stored = numbers();
    EXPECT_GT(stored.size(), 2U);
    for (const auto& [type, numbered] : stored) {
        // The expected numbers run from 1 to the number of rows without gap or repeat: a type with
        // three rows must read 1, 2, 3.
        QStringList places;
        for (qsizetype place = 1; place <= numbered.size(); ++place)
            places << QString::number(place);
        EXPECT_EQ(numbered, places) << type.toStdString();
    }

    auto screen = office.open("engdeti");
    // This is the first row of the type, so the inserted line has others after it that may need a
    // new number. indexOf gives -1 if the type is missing, which the check below stops before the
    // row is clicked.
    const qsizetype row = screen.column("工 程 種 類").indexOf("泥作工程");
    ASSERT_GE(row, 0);
    screen.press("修改").clickCell(static_cast<int>(row), "項次").press("插入一行");
    screen.key(Qt::Key_Tab).key(Qt::Key_Tab).type("地坪整平\n").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
    std::map<QString, QStringList> after = stored;
    // One number is added at the end of this type: 1, 2, 3 becomes 1, 2, 3, 4. Every other type is
    // expected just as it was stored, so a renumbering that ran on into the next type would fail.
    after["泥作工程"] << QString::number(stored.at("泥作工程").size() + 1);
    EXPECT_EQ(numbers(), after);
}

} // namespace
