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
    admin::registerScreens();
    adjust::registerScreens();
    contact::registerScreens();
    analysis::registerScreens();
    contract::registerScreens();
    billing::registerScreens();
    masterdata::registerScreens();
    purchasing::registerScreens();
    sales::registerScreens();
    quotation::registerScreens();
    wages::registerScreens();
    ui::registerScreen<LoginScreen>("getpass");
    ui::registerScreen<MainScreen>("funeg3");
    ui::registerStandardWindows();
}

} // namespace shell
