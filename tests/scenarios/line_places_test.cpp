// A line added to a stored purchase or sale, by the grid or by a line tool, is stored where the clerk put it, and the
// renumbering that follows refuses no other workstation whose lines kept their places.
#include "firm.h"
#include "slip_kinds.h"

namespace test {
namespace {

using namespace st;

/// What the clerk does on the screen to the first slip, and its goods as they are stored after it.
struct Way {
    const char* name;
    std::function<void(Screen&, const SlipKind&)> add;
    std::function<QStringList(QStringList goods)> expected;
};

struct LinePlaces : testing::Test {
    LinePlaces() { loadSampleFirm(office); }

    static QStringList goodsInOrder(const SlipKind& kind, const QString& slip) {
        QStringList goods;
        for (const db::Row& line :
             rt::database().rows(db::from(kind.lines.table).where(kind.lines.filter({slip})).orderBy({kind.lineNo})))
            goods << line.value(kind.goodno).toString().trimmed() + " " + line.value(kind.lineNo).toString();
        return goods;
    }

    Office office;
};

TEST_F(LinePlaces, ALineAddedToAStoredSlipKeepsThePlaceTheClerkGaveItAndRefusesNoOtherClerk) {
    const auto numbered = [](QStringList goods) {
        for (int place = 0; place < goods.size(); ++place)
            goods[place] += " " + QString::number(place + 1);
        return goods;
    };
    const std::vector<Way> ways{
        {"moving past the last line",
         [](Screen& slip, const SlipKind& kind) {
             slip.addLine({{"貨品代號", "G00002"}, {kind.quantityCell, "5"}});
         },
         [](QStringList goods) { return goods << "G00002"; }},
        {"the insert tool on the first line",
         [](Screen& slip, const SlipKind& kind) {
             slip.clickCell(0, "貨品代號").press("插入一行").typeCell(1, "貨品代號", "G00002");
             slip.typeCell(1, kind.quantityCell, "5");
         },
         [](QStringList goods) { return goods.insert(1, "G00002"), goods; }},
        {"the copy tool", [](Screen& slip, const SlipKind&) { slip.clickCell(0, "貨品代號").press("覆製一行"); },
         [](QStringList goods) { return goods << goods.front(); }},
        {"deleting the first line",
         [](Screen& slip, const SlipKind&) { slip.clickCell(0, "貨品代號").key(Qt::Key_Delete, Qt::ControlModifier); },
         [](QStringList goods) { return goods.removeFirst(), goods; }},
    };
    for (const SlipKind& kind : slipKinds()) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(kind.screen) + ", " + way.name);
            // Each time from the sample firm's own first slip.
            loadSampleFirm(office);
            db::Record header(rt::database(), kind.header);
            ASSERT_TRUE(header.first());
            const QString slip = header.current().value(kind.number).toString();
            db::Buffer lines(rt::database(), kind.lines);
            lines.requery({slip});
            QStringList goods;
            for (const db::Row& line : lines)
                goods << line.value(kind.goodno).toString().trimmed();
            ASSERT_GE(goods.size(), 2);

            // Another workstation has read the slip, and changes the quantity of its last line.
            db::Record otherHeader(rt::database(), kind.header);
            ASSERT_TRUE(otherHeader.seek(kind.number == slip));
            db::Buffer otherLines(rt::database(), kind.lines);
            otherLines.loadForEditing(rt::database().rows(kind.lines.query({slip})));
            const int last = otherLines.size() - 1;
            otherLines.setValue(last, kind.quantity, Decimal(9));
            db::Row changed = otherLines.at(last);

            Screen screen = office.open(kind.screen);
            ASSERT_EQ(screen.text(kind.numberBox), slip);
            screen.press("修改");
            way.add(screen, kind);
            screen.key(Qt::Key_F3);
            office.messages();
            EXPECT_EQ(screen.mode(), ui::Mode::Browse);
            const QStringList expected = numbered(way.expected(goods));
            EXPECT_EQ(goodsInOrder(kind, slip), expected) << "as the clerk left them";
            EXPECT_EQ(screen.column("項次").size(), expected.size());

            const rt::Outcome other = kind.save(otherHeader, otherLines);
            EXPECT_EQ(other.message, QString()) << "its line kept its place";
            EXPECT_TRUE(other);
            EXPECT_EQ(goodsInOrder(kind, slip), expected);
            const std::optional<db::Row> stored = rt::database().reread(changed);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->value(kind.quantity).number(), Decimal(9));
            screen.press("離開");
        }
    }
}

} // namespace
} // namespace test
