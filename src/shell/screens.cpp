#include "shell/screens.h"

#include "adjust/screens.h"
#include "admin/screens.h"
#include "analysis/screens.h"
#include "billing/screens.h"
#include "contact/screens.h"
#include "contract/screens.h"
#include "framework/windows/standard.h"
#include "masterdata/screens.h"
#include "purchasing/screens.h"
#include "quotation/screens.h"
#include "sales/screens.h"
#include "shell/screens/login_screen.h"
#include "shell/screens/main_screen.h"
#include "wages/screens.h"

namespace shell {

void registerScreens() {
    // Each folder's screens, with the chapter of the user's guide (help/) that F1 opens on them. The chapters on
    // adjusting and on the contact centre tell of their windows wherever they are opened from, such as the customer
    // screen's message window.
    using Tells = ui::HelpChapter::Tells;
    const std::tuple<void (*)(), const char*, Tells> folders[] = {
        {admin::registerScreens, "CH11", Tells::FromTheMenu},
        {adjust::registerScreens, "CH18", Tells::Wherever},
        {contact::registerScreens, "CH12", Tells::Wherever},
        {analysis::registerScreens, "CH16", Tells::FromTheMenu},
        {contract::registerScreens, "CH06", Tells::FromTheMenu},
        {billing::registerScreens, "CH07", Tells::FromTheMenu},
        {masterdata::registerScreens, "CH03", Tells::FromTheMenu},
        {purchasing::registerScreens, "CH17", Tells::FromTheMenu},
        {sales::registerScreens, "CH13", Tells::FromTheMenu},
        {quotation::registerScreens, "CH05", Tells::FromTheMenu},
        {wages::registerScreens, "CH14", Tells::FromTheMenu},
    };
    for (const auto& [registerFolder, chapter, tells] : folders) {
        const ui::HelpChapter within(chapter, tells);
        registerFolder();
    }
    ui::registerScreen<LoginScreen>("getpass");
    ui::registerScreen<MainScreen>("funeg3");
    ui::registerStandardWindows();
}

} // namespace shell
