// The sample firm, checked by the rules that its figures must follow.
#include "billing/amounts.h"
#include "billing/settings.h"
#include "contract/contract.h"
#include "contract/instalments.h"
#include "data/eg/billing.h"
#include "data/eg/project.h"
#include "data/eg/receipts.h"
#include "masterdata/codes.h"
#include "quotation/quotation.h"
#include "support/books/books.h"
#include "upkeep.h"
#include "worklines/materials.h"

namespace {

using namespace eg;

struct Sample : UpkeepTest {
    Sample() {
        maintain("結構更新", "SMP\\");
        EXPECT_EQ(office.messages(), Said{"資料結構更新完成"});
    }

    db::Rows all(const db::Table& table, const db::Condition& which = {}) {
        return office.stored(db::from(table).where(which));
    }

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
        text->read(*table, [&](const db::Rows& rows) {
            for (const db::Column& field : table->columns()) {
                const db::Column* kept = stored.findColumn(field.name());
                ASSERT_TRUE(kept) << field.name().toStdString();
                for (const db::Row& row : rows)
                    EXPECT_TRUE(kept->holds(kept->converted(row.value(field)))) << field.name().toStdString();
            }
        });
    }
    EXPECT_EQ(customers().size(), 12);
}

TEST_F(Sample, ItsFiguresAgree) {
    expectTotals(quotation::documentFields, quot.quotno, qitem.quotno);
    expectTotals(contract::documentFields, cont1.engeno, citem.engeno);
    for (const db::Row& material : all(qitemi, qitemi.calfun != "")) {
        const worklines::Measures measures{material[qitemi.pquan1], material[qitemi.pquan2], material[qitemi.pquan3]};
        EXPECT_EQ(worklines::formulaQuantity(material[qitemi.calfun], measures, qitemi.tradeqty),
                  material[qitemi.tradeqty]);
    }
    for (const db::Row& header : all(cont1)) {
        const QString project = header[cont1.engeno];
        EXPECT_TRUE(contract::addsUp(all(citemip, citemip.engeno == project), header));
        EXPECT_EQ(office.stored(enge.engeno, project)[enge.amount], header[cont1.tamount]);
        EXPECT_LE(db::sum(all(debt, debt.engeno == project), debt.price), header[cont1.tamount]);
    }
    for (const db::Row& bill : all(debt)) {
        db::Row recomputed = bill;
        if (const db::Rows lines = all(debtitem, debtitem.debtno == bill[debt.debtno]); !lines.empty())
            billing::addUpLines(recomputed, lines);
        else
            billing::addUp(recomputed);
        EXPECT_TRUE(recomputed == bill) << bill[debt.debtno].toStdString();
    }
    for (const db::Row& receipt : all(egcashin)) {
        const QString number = receipt[egcashin.tradeno];
        EXPECT_EQ(db::sum(all(chitem, chitem.tradeno == number), chitem.tpay), billing::moneyOf(receipt));
        EXPECT_EQ(db::sum(all(egcheckin, egcheckin.cashino == number), egcheckin.amount), receipt[egcashin.checkpay]);
    }
    EXPECT_EQ(test::discrepancies(office.data()), Said{});
}

TEST_F(Sample, ItsCountersContinueItsNumbers) {
    const std::pair<const db::Text&, QString> counters[] = {
        {quot.quotno, quotation::numbering.peek()},        {cont1.engeno, contract::numbering.peek()},
        {debt.debtno, billing::billNumbers.peek()},        {egcashin.tradeno, billing::receiptNumbers.peek()},
        {st::ctm.ctmno, masterdata::customerCodes.peek()}, {masterdata::goodsCodes.key, masterdata::goodsCodes.peek()},
    };
    for (const auto& [field, next] : counters) {
        const QString last = valuesOf(office.data(), field).back();
        EXPECT_EQ(next, last.front() + QString::number(last.mid(1).toInt() + 1).rightJustified(5, u'0'));
    }
}

} // namespace
