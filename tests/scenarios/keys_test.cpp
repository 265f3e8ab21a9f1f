// Keys that take the clerk straight to what is most often changed on a slip.
#include "firm.h"
#include "framework/controls/choices.h"

#include <QAbstractButton>
#include <QRadioButton>

namespace test {
namespace {

TEST(Keys, AltNTakesASaleOrAPurchaseToItsTaxOptionWhereADigitOrAnArrowChooses) {
    Office office;
    loadSampleFirm(office);
    for (const char* name : {"output", "input"}) {
        SCOPED_TRACE(name);
        Screen slip = office.open(name);
        slip.key(Qt::Key_A, Qt::AltModifier).key(Qt::Key_N, Qt::AltModifier);
        const auto* options = dynamic_cast<const ui::Options*>(slip.form().activeControl());
        ASSERT_TRUE(options);
        EXPECT_EQ(static_cast<QAbstractButton&>(options->option(1)).text(), "外加");
        slip.key(Qt::Key_3);
        EXPECT_EQ(options->chosen(), 3) << "免稅";
        slip.key(Qt::Key_Left);
        EXPECT_EQ(options->chosen(), 2) << "內含";
        slip.form().release();
        EXPECT_EQ(office.messages(), Said{});
    }
}

TEST(Keys, EveryArrowMovesWithinARadioGroupWhetherItsOptionsStandInARowOrAColumn) {
    Office office;
    loadSampleFirm(office);
    for (const char* name : {"scr_input", "output"}) {
        SCOPED_TRACE(name);
        Screen screen = office.open(name);
        if (!screen.form().isEditing() && screen.form().findChild<ui::Control*>("editbtn"))
            screen.key(Qt::Key_E, Qt::AltModifier);
        const auto groups = controlsOf<ui::Options>(screen.form());
        ASSERT_FALSE(groups.empty());
        ui::Options& options = *groups.front();
        ASSERT_TRUE(screen.form().focus(options));
        const int count = static_cast<int>(options.findChildren<QRadioButton*>().size());
        for (const auto& [key, step] :
             {std::pair{Qt::Key_Down, 1}, {Qt::Key_Up, -1}, {Qt::Key_Up, -1}, {Qt::Key_Right, 1}, {Qt::Key_Left, -1}}) {
            const int expected = (options.chosen() - 1 + step + count) % count + 1; // round from the last to the first
            screen.key(key);
            EXPECT_EQ(options.chosen(), expected) << key;
            EXPECT_EQ(screen.form().activeControl(), &options) << key;
        }
        screen.form().release();
        office.messages();
    }
}

} // namespace
} // namespace test
