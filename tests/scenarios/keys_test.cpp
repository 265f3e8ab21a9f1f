// Keys that take the clerk straight to what is most often changed on a slip.
#include "firm.h"
#include "framework/controls/choices.h"

#include <QAbstractButton>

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

} // namespace
} // namespace test
