/*
 * A click looks for prg/hello_click.js at that moment, so a script written after the button was
 * made runs.
 */
#include "runtime/udf_button.h"

#include "support/folder/folder.h"

TEST(UdfButton, RunsTheProgramNamedAfterIt) {
    test::ProgramFolder folder;
    rt::UdfButton button("hello");
    button.click();
    folder.write("prg/hello_click.js", "msgbox('S您好')");
    button.click();
    EXPECT_EQ(folder.messages(), (Said{"程式檔hello_click未建立,請先建立!", "您好"}));
}
