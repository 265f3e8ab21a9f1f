// Two clerks reorder the lines of one stored purchase or sale, each having read it before the other saved: every line
// keeps the neighbours that its clerk gave it, a move and a change of another field both stand, and only two orders
// that cannot both hold refuse the later save.
#include "firm.h"
#include "slip_kinds.h"

namespace test {
namespace {

using namespace st;

/// One clerk's change to the slip: `line` counts from 0 in the order that the clerk sees.
struct Step {
    enum What { InsertAfter, Remove, Renumber, Quantity } what;
    int line;
    QString value; ///< the goods inserted (1 to 9 stand for G00001 to G00009), the number typed, the quantity
};

QString goodsCode(const QString& label) {
    return "G0000" + label;
}

/// What a workstation without a screen does: its buffers, as rt::Posting saves them.
void onBuffers(db::Buffer& lines, const SlipKind& kind, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.what) {
        case Step::InsertAfter: {
            db::Row line(kind.lines.table);
            line.setValue(kind.goodno, goodsCode(step.value)).setValue(kind.quantity, Decimal(3));
            lines.insert(step.line + 1, line);
            break;
        }
        case Step::Remove:
            lines.remove(step.line);
            break;
        case Step::Renumber:
            lines.setValue(step.line, kind.lineNo, *Decimal::parse(step.value));
            lines.markPlaced(step.line); // as the grid does with a number typed
            break;
        case Step::Quantity:
            lines.setValue(step.line, kind.quantity, *Decimal::parse(step.value));
            break;
        }
    }
}

/// What a clerk does on the slip's screen.
void onScreen(Screen& slip, const SlipKind& kind, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.what) {
        case Step::InsertAfter:
            slip.clickCell(step.line, "貨品代號")
                .press("插入一行")
                .typeCell(step.line + 1, "貨品代號", goodsCode(step.value));
            slip.typeCell(step.line + 1, kind.quantityCell, "3");
            break;
        case Step::Remove:
            slip.clickCell(step.line, "貨品代號").key(Qt::Key_Delete, Qt::ControlModifier);
            break;
        case Step::Renumber:
            slip.typeCell(step.line, "項次", step.value);
            break;
        case Step::Quantity:
            slip.typeCell(step.line, kind.quantityCell, step.value);
            break;
        }
    }
}

struct Case {
    const char* what;
    std::vector<Step> first;  ///< saved first
    std::vector<Step> second; ///< by the clerk who read the slip before the first saved
    const char* stored;       ///< the goods in their stored order, with each quantity that is not 1
    bool refused = false;
};

// The slip holds goods 1 2 3 4, one of each.
const std::vector<Case> cases{
    {"inserts in two gaps",
     {{Step::InsertAfter, 0, "5"}, {Step::InsertAfter, 1, "6"}},
     {{Step::InsertAfter, 2, "7"}},
     "1 5:3 6:3 2 3 7:3 4"},
    {"an insert beside a delete", {{Step::InsertAfter, 1, "5"}}, {{Step::Remove, 0}}, "2 5:3 3 4"},
    {"a delete beside an insert", {{Step::Remove, 0}}, {{Step::InsertAfter, 1, "5"}}, "2 5:3 3 4"},
    {"a move and a change of another line", {{Step::Renumber, 0, "99"}}, {{Step::Quantity, 1, "9"}}, "2:9 3 4 1"},
    {"a change and a move of another line", {{Step::Quantity, 1, "9"}}, {{Step::Renumber, 0, "99"}}, "2:9 3 4 1"},
    {"a move and a change of the moved line", {{Step::Renumber, 0, "99"}}, {{Step::Quantity, 0, "9"}}, "2 3 4 1:9"},
    {"both add at the end", {{Step::InsertAfter, 3, "5"}}, {{Step::InsertAfter, 3, "7"}}, "1 2 3 4 5:3 7:3"},
    {"both insert between the same lines",
     {{Step::InsertAfter, 1, "5"}},
     {{Step::InsertAfter, 1, "7"}},
     "1 2 5:3 3 4",
     true},
    {"both move one line to two places", {{Step::Renumber, 0, "99"}}, {{Step::Renumber, 0, "3.5"}}, "2 3 4 1", true},
    {"one below the second there, the third to the top here",
     {{Step::Renumber, 0, "2.5"}},
     {{Step::Renumber, 2, "0.5"}},
     "3 2 1 4"},
    {"one below the third there, the fourth above it here",
     {{Step::Renumber, 0, "3.5"}},
     {{Step::Renumber, 3, "2.5"}},
     "2 3 1 4",
     true},
    {"one to the end there, the fourth to the top here",
     {{Step::Renumber, 0, "99"}},
     {{Step::Renumber, 3, "0.5"}},
     "4 2 3 1"},
    {"one added at the end there, three inserted below the first here",
     {{Step::InsertAfter, 3, "5"}},
     {{Step::InsertAfter, 0, "6"}, {Step::InsertAfter, 1, "7"}, {Step::InsertAfter, 2, "8"}},
     "1 6:3 7:3 8:3 2 3 4 5:3"},
    {"a delete there, an insert with the tool here", {{Step::Remove, 2}}, {{Step::InsertAfter, 1, "5"}}, "1 2 5:3 4"},
};

struct LineOrders : testing::Test {
    LineOrders() { loadSampleFirm(office); }

    /// The sample firm's first slip of the kind, with its lines made goods 1 to 4, one of each. Gives its number.
    QString slipOfFour(const SlipKind& kind) {
        db::Record header(rt::database(), kind.header);
        EXPECT_TRUE(header.first());
        db::Buffer lines(rt::database(), kind.lines);
        lines.loadForEditing(rt::database().rows(kind.lines.query({header.current().value(kind.number)})));
        const db::Row model = lines.at(0);
        lines.removeAll();
        for (int label = 1; label <= 4; ++label) {
            db::Row line = model;
            line.setId(0);
            line.setValue(kind.goodno, goodsCode(QString::number(label)))
                .setValue(kind.quantity, Decimal(1))
                .setValue(kind.lineNo, Decimal(label));
            lines.append(line);
        }
        const rt::Outcome done = kind.save(header, lines);
        EXPECT_TRUE(done) << done.message.toStdString();
        return header.current().value(kind.number).toString();
    }

    static db::Rows storedLines(const SlipKind& kind, const QString& slip) {
        return rt::database().rows(db::from(kind.lines.table).where(kind.lines.filter({slip})).orderBy({kind.lineNo}));
    }

    static QString stored(const SlipKind& kind, const QString& slip) {
        QStringList shown;
        for (const db::Row& line : storedLines(kind, slip)) {
            QString label = line.value(kind.goodno).toString().trimmed().right(1);
            if (const Decimal quantity = line.value(kind.quantity).number(); quantity != Decimal(1))
                label += ":" + quantity.toString();
            shown << label;
        }
        return shown.join(u' ');
    }

    static QString numbers(const SlipKind& kind, const QString& slip) {
        QStringList shown;
        for (const db::Row& line : storedLines(kind, slip))
            shown << line.value(kind.lineNo).toString();
        return shown.join(u' ');
    }

    Office office;
};

// The first save comes from the screen and the later one, which merges, from a workstation's buffers; then the other
// way round, so that the merge is made once by each.
TEST_F(LineOrders, EachClerksLinesKeepTheirNeighboursAndOnlyOrdersThatCannotBothHoldAreRefused) {
    for (const SlipKind& kind : slipKinds()) {
        for (const Case& each : cases) {
            for (const bool screenFirst : {true, false}) {
                SCOPED_TRACE(std::string(kind.screen) + ", " + each.what + (screenFirst ? ", screen first" : ""));
                const QString slip = slipOfFour(kind);
                db::Record header(rt::database(), kind.header);
                ASSERT_TRUE(header.seek(kind.number == slip));
                db::Buffer lines(rt::database(), kind.lines);
                lines.loadForEditing(rt::database().rows(kind.lines.query({slip})));

                Screen screen = office.open(kind.screen);
                ASSERT_EQ(screen.text(kind.numberBox), slip);
                screen.press("修改");
                const auto onTheScreen = [&](const std::vector<Step>& steps) {
                    onScreen(screen, kind, steps);
                    screen.key(Qt::Key_F3);
                    return office.messages();
                };
                QStringList told;
                rt::Outcome later;
                if (screenFirst) {
                    onTheScreen(each.first);
                    onBuffers(lines, kind, each.second);
                    later = kind.save(header, lines);
                    told << later.message;
                } else {
                    onBuffers(lines, kind, each.first);
                    const rt::Outcome done = kind.save(header, lines);
                    ASSERT_TRUE(done) << done.message.toStdString();
                    told = onTheScreen(each.second);
                }
                EXPECT_EQ(stored(kind, slip), each.stored);
                const int count = static_cast<int>(QString(each.stored).split(u' ').size());
                QStringList places;
                for (int place = 1; place <= count; ++place)
                    places << QString::number(place);
                EXPECT_EQ(numbers(kind, slip), places.join(u' '));
                if (each.refused) {
                    EXPECT_THAT(told.join(u'|').toStdString(), testing::HasSubstr("存檔不成功,請重存!"));
                    if (!screenFirst)
                        EXPECT_EQ(screen.mode(), ui::Mode::Edit) << "the entry stays";
                    else
                        EXPECT_EQ(later.kind, rt::Outcome::Refused);
                } else if (screenFirst) {
                    EXPECT_TRUE(later) << later.message.toStdString();
                } else {
                    EXPECT_EQ(screen.mode(), ui::Mode::Browse) << told.join(u'|').toStdString();
                }
                if (screen.mode() == ui::Mode::Edit)
                    screen.key(Qt::Key_F4);
                office.messages();
                screen.press("離開");
            }
        }
    }
}

} // namespace
} // namespace test
