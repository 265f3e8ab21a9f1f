// Keys that take the clerk straight to what is most often changed on a slip.
#include "data/ck/cheques.h"
#include "firm.h"
#include "framework/controls/choices.h"

#include <QAbstractButton>
#include <QRadioButton>

namespace test {
namespace {

// Checks shortcuts by what they leave behind: the option chosen, the control that keeps the focus,
// or the cheque stored. Each test loads the sample firm and repeats one sequence on two screens,
// so that both must obey the same keys. The passes of a test share one office, so each ends by
// releasing its screen, and its messages are taken before the next begins.
TEST(Keys, AltNTakesASaleOrAPurchaseToItsTaxOptionWhereADigitOrAnArrowChooses) {
    Office office;
    loadSampleFirm(office);
    for (const char* name : {"output", "input"}) {
        SCOPED_TRACE(name);
        Screen slip = office.open(name);
        slip.key(Qt::Key_A, Qt::AltModifier).key(Qt::Key_N, Qt::AltModifier);
        const auto* options = dynamic_cast<const ui::Options*>(slip.form().activeControl());
        ASSERT_TRUE(options);
        // Options count from 1, so the digit 3 picks the third and Left steps back to the second.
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
        // If the group starts on option 1, the second Up goes round to the last and Right comes
        // back to the first, so the wrap is tried both ways.
        for (const auto& [key, step] :
             {std::pair{Qt::Key_Down, 1}, {Qt::Key_Up, -1}, {Qt::Key_Up, -1}, {Qt::Key_Right, 1}, {Qt::Key_Left, -1}}) {
            // With three options, a step of 1 from 3 gives (3 - 1 + 1 + 3) % 3 + 1 = 1, and a step
            // of -1 from 1 gives 3. Adding count keeps the remainder from going negative.
            const int expected = (options.chosen() - 1 + step + count) % count + 1; // round from the last to the first
            screen.key(key);
            EXPECT_EQ(options.chosen(), expected) << key;
            EXPECT_EQ(screen.form().activeControl(), &options) << key;
        }
        screen.form().release();
        office.messages();
    }
}

// The one button of a write-off's cheque window has a letter of its own, as F3 and Escape press it too.
TEST(Keys, AltYEndsTheChequeWindowOfAPaymentAndOfAReceiptAndKeepsWhatWasTyped) {
    Office office;
    loadSampleFirm(office);
    for (const auto& [name, window, partner, code, cheques] :
         {std::tuple{"cashout", "cashckot", "廠商代號", "F00001", &ck::checkout.checkno},
          {"stcashin", "cashckin", "客戶代號", "K00001", &ck::checkin.checkno}}) {
        SCOPED_TRACE(name);
        Screen slip = office.open(name);
        slip.key(Qt::Key_A, Qt::AltModifier).type(partner, code);
        office.when(window, [](Screen cheque) { cheque.type("票據號碼", "AB123").key(Qt::Key_Y, Qt::AltModifier); });
        slip.key(Qt::Key_H, Qt::AltModifier).type("期票金額", "100");
        office.answer(rt::Answer::Yes); // with no slip to set it against
        slip.key(Qt::Key_F3);
        // Nothing has been set against the 100, so the totals differ and the save goes on only by
        // the Yes given above.
        EXPECT_EQ(office.messages(), (Said{"沖帳總計不等於實際沖帳總額,是否繼續存檔", "存檔完成,是否繼續"}));
        EXPECT_EQ(office.stored(*cheques, "AB123")[*cheques], "AB123");
        slip.form().release();
    }
}

} // namespace
} // namespace test
