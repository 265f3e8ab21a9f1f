#include "contract/saving.h"
#include "data/eg/quotation.h"
#include "fixture.h"
#include "quotation/quotation.h"

#include <deque>

namespace {

using eg::qitem;
using eg::quot;

/// A kind whose header adds up its work lines: its screen, the captions of its number, amount, tax and total, and how
/// a clerk of another workstation, without a screen, saves a change of a stored one.
struct Kind {
    const char* screen;
    Texts captions; // the number, then the figures
    const worklines::Fields& fields;
    const db::Text& number;
    const db::Text& link; ///< of a work line
    const db::View& header;
    std::vector<const db::View*> lines;
    rt::Outcome (*save)(db::Record& header, std::deque<db::Buffer>& lines);
    /// Into a new one, the lines of Q9: 配管 4 × 100, tax added, stored without its amounts.
    void (*load)(test::Office& office, Screen& screen);
};

const Kind quotations{
    "quot",
    {"估價單號", "估價小計", "外加稅金", "估價總計"},
    quotation::documentFields,
    quot.quotno,
    qitem.quotno,
    eg::quot_v,
    {&eg::qitem_v, &eg::qitemi_v},
    [](db::Record& header, std::deque<db::Buffer>& lines) {
        worklines::Document document(quotation::documentFields, header, lines[0], lines[1]);
        quotation::finishLines(document);
        return quotation::save(header, lines[0], lines[1]);
    },
    [](test::Office& office, Screen& screen) {
        office.when("quotref", [](Screen prompt) { prompt.type("估價單號", "Q9").press("確定"); });
        screen.press("新增").press("複製");
    },
};

const Kind contracts{
    "cont1",
    {"工程代號", "合約小計", "外加稅金", "合約總計"},
    contract::documentFields,
    cont1.engeno,
    citem.engeno,
    eg::cont1_v,
    {&eg::citem_v, &eg::citemi_v, &eg::citemip_v},
    [](db::Record& header, std::deque<db::Buffer>& lines) {
        contract::Contract edited(header, lines[0], lines[1], lines[2]);
        return contract::save(edited);
    },
    [](test::Office&, Screen& screen) { screen.press("新增").type("估價單號", "Q9").press("代估價單"); },
};

using Change = std::function<void(const worklines::Fields&, db::Record& header, db::Buffer& lines)>;

struct Figures : ContractTest {
    Figures() {
        office.store({db::Row(quot).set(quot.quotno, "Q9").set(quot.tradedate, signingDay).set(quot.taxmark, 1),
                      db::Row(qitem)
                          .set(qitem.quotno, "Q9")
                          .set(qitem.pkno, 1)
                          .set(qitem.sortno, 1)
                          .set(qitem.edname, "配管")
                          .set(qitem.tradeqty, 4)
                          .set(qitem.saleprice, 100)});
    }

    /// One of the kind: 配管 1 × 100 and 配線 2 × 75, no tax.
    void storeDocument(const Kind& kind, const QString& number) {
        const worklines::Fields& f = kind.fields;
        const auto line = [&](int key, const QString& detail, int quantity, int price) {
            db::Row row(f.line.table);
            row.set(kind.link, number).set(f.line.pkno, key).set(f.line.sortno, key).set(f.line.edname, detail);
            return row.set(f.line.tradeqty, quantity).set(f.line.saleprice, price);
        };
        db::Row header(f.header.table);
        header.set(kind.number, number).set(f.header.imaxno, 2).set(f.header.tradedate, signingDay);
        header.set(f.header.taxmark, 2).set(f.header.amount, 250).set(f.header.tamount, 250);
        office.store({header, line(1, "配管", 1, 100), line(2, "配線", 2, 75)});
    }

    /// Another workstation reads the document, makes its change and saves.
    void otherSaves(const Kind& kind, const QString& number, const Change& change) {
        db::Record header(rt::database(), kind.header);
        std::deque<db::Buffer> lines;
        for (const db::View* view : kind.lines)
            lines.emplace_back(rt::database(), *view);
        ASSERT_TRUE(header.seek(kind.number == number));
        for (db::Buffer& each : lines)
            each.requery({number});
        change(kind.fields, header, lines[0]);
        ASSERT_TRUE(kind.save(header, lines));
    }
};

// Amount, tax and total follow every change of what they are worked out from, on the screen and in what F3 stores;
// in the merge with another workstation's save they are no clerk's change, so that a tax option chosen here and a
// price changed there, or the other way round, both save, and after a refusal over what both typed the screen shows
// what the next F3 stores.
TEST_F(Figures, FollowWhatTheyAreWorkedOutFromOnTheScreenInTheSaveAndInTheMerge) {
    using Edit = std::function<void(Screen&)>;
    const Edit deleteLine = [](Screen& screen) { screen.clickCell(1, "細目").press("刪除一行"); };
    const Edit taxAdded = [](Screen& screen) { screen.choose("外加"); };
    const Edit quantity = [](Screen& screen) { screen.choose("外加").typeCell(1, "數量", "3"); };
    const Edit priceHere = [](Screen& screen) { screen.typeCell(0, "單價", "250"); };
    const Edit taxAndName = [](Screen& screen) { screen.choose("外加").type("工程名稱", "此處"); };
    const Change priceThere = [](const worklines::Fields& f, db::Record&, db::Buffer& lines) {
        lines.set(0, f.line.saleprice, 250);
    };
    const Change taxThere = [](const worklines::Fields& f, db::Record& header, db::Buffer&) {
        header.set(f.header.taxmark, 1);
    };
    const Change priceAndName = [&](const worklines::Fields& f, db::Record& header, db::Buffer& lines) {
        priceThere(f, header, lines);
        header.set(f.header.engename, "另一處");
    };
    const Texts added{"400", "20", "420"};
    const struct {
        const char* way;
        Edit edit; // of a stored one; none loads Q9 into a new one
        Change other;
        Texts shown; // after the edit, where no other saves meanwhile, and after F3
        bool refused;
        const char* stored;
    } cases[] = {
        {"a load", nullptr, {}, added, false, "400 20 420"},
        {"a delete", deleteLine, {}, {"100", "0", "100"}, false, "100 0 100"},
        {"a quantity", quantity, {}, {"325", "16", "341"}, false, "325 16 341"},
        {"the tax option", taxAdded, {}, {"250", "13", "263"}, false, "250 13 263"},
        {"the tax option here, a price there", taxAdded, priceThere, added, false, "400 20 420"},
        {"a price here, the tax option there", priceHere, taxThere, added, false, "400 20 420"},
        {"both, and a name that clashes", taxAndName, priceAndName, added, true, "400 20 420"},
    };
    for (const Kind* kind : {&quotations, &contracts}) {
        int serial = 0;
        for (const auto& [way, edit, other, shown, refused, storedAfter] : cases) {
            const std::string context = QString("%1, %2").arg(kind->screen, way).toStdString();
            const QString number = QString("X%1").arg(++serial);
            storeDocument(*kind, number);
            Screen screen = office.open(kind->screen);
            const auto figures = [&] {
                return Texts{screen.text(kind->captions[1]), screen.text(kind->captions[2]),
                             screen.text(kind->captions[3])};
            };
            if (edit)
                edit(screen.press("尾筆").press("修改"));
            else
                kind->load(office, screen);
            if (other)
                otherSaves(*kind, number, other);
            else
                EXPECT_EQ(figures(), shown) << context;
            screen.key(Qt::Key_F3);
            const Said said = office.messages();
            EXPECT_EQ(said.join("|").contains("存檔不成功"), refused) << context << said.join("|").toStdString();
            if (refused) {
                EXPECT_EQ(figures(), shown) << context << ": after the refusal";
                screen.key(Qt::Key_F3);
                office.messages();
            }
            EXPECT_EQ(screen.mode(), Mode::Browse) << context;
            const db::Rows stored =
                office.stored(db::from(kind->number.table()).where(kind->number == screen.text(kind->captions[0])));
            const worklines::HeaderFields& h = kind->fields.header;
            EXPECT_EQ(test::listed(stored, {h.amount, h.tax, h.tamount}), Texts{storedAfter}) << context;
            EXPECT_EQ(figures(), shown) << context << ": as stored";
        }
    }
}

} // namespace
