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
    // Each folder's screens, with the chapter of the user's guide (help/) that F1 opens on them.
    const std::pair<void (*)(), const char*> folders[] = {
        {admin::registerScreens, "CH11"},      {adjust::registerScreens, "CH18"},
        {contact::registerScreens, "CH12"},    {analysis::registerScreens, "CH16"},
        {contract::registerScreens, "CH06"},   {billing::registerScreens, "CH07"},
        {masterdata::registerScreens, "CH03"}, {purchasing::registerScreens, "CH17"},
        {sales::registerScreens, "CH13"},      {quotation::registerScreens, "CH05"},
        {wages::registerScreens, "CH14"},
    };
    for (const auto& [registerFolder, chapter] : folders) {
        const ui::HelpChapter within(chapter);
        registerFolder();
    }
    ui::registerScreen<LoginScreen>("getpass");
    ui::registerScreen<MainScreen>("funeg3");
    ui::registerStandardWindows();
}

} // namespace shell
