// A new slip whose number is drawn by its date is saved only with a date.
#include "firm.h"
#include "purchasing/settings.h"
#include "sales/settings.h"

namespace test {
namespace {

TEST(SlipNumbers, ANewSlipNumberedByItsDateIsRefusedWithoutOneAndKeptOnTheScreen) {
    Office office;
    loadSampleFirm(office);
    struct Slip {
        const char* screen;
        const rt::DocumentNumbering& numbering;
        QString date;
    };
    for (const Slip& slip :
         {Slip{"output", sales::saleNumbers, "銷貨日期"}, Slip{"input", purchasing::purchaseNumbers, "進貨日期"}}) {
        SCOPED_TRACE(slip.screen);
        // Set before the screen opens, so that the new slip draws its number by date.
        slip.numbering.modeSetting.set("2");
        Screen screen = office.open(slip.screen);
        screen.press("新增").type(slip.date, "");
        // The answer is set before Enter is typed on the empty date, so that a question finds it
        // ready.
        office.answer(rt::Answer::Cancel);
        screen.type("\n");
        // Drops what came up so far, so that the check below sees only what the save with F3 says.
        office.messages();
        screen.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{slip.date + "未輸入"});
        // The refused slip is still being added, with the focus back on the date.
        EXPECT_EQ(screen.mode(), ui::Mode::Add);
        EXPECT_EQ(screen.focused(), slip.date);
        screen.form().release();
    }
}

} // namespace
} // namespace test
