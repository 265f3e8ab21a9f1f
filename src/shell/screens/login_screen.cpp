/*
 * Shows the modal login window and turns its two entries into an answer for the caller. The enter
 * button hands both texts to logIn(), which does the trimming, cutting and checking. A refusal
 * keeps the user here for another try; a success answers with the user's code, and the start-up
 * opens the main screen's work only on such an answer.
 */
#include "shell/screens/login_screen.h"

#include "platform/os/machine.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "shell/login.h"
#include "shell/screens/tiles.h"
#include "shell/settings.h"

namespace shell {
namespace {

constexpr int typedWidth = 100; // more than counts, so that typing is never stopped
constexpr int shownWidth = 52;

// Built once with the screen, so the time in the title is that of opening and does not run on.
QString loginCaption() {
    return "系統登入處理" + QString(10, ' ') + '[' + rt::today().toString("yyyyMMdd") + '-' +
           rt::now().toString("HH:mm:ss") + "]#" + os::hostName() + " # " + os::userName();
}

QWidget& heading() {
    auto* band = new Band;
    auto* name = new QLabel(systemName);
    setTextColour(*name, Qt::white);
    name->setFont(scaled(name->font(), 1.5, QFont::Bold));
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(60, 26, 60, 26);
    layout->addWidget(name, 0, Qt::AlignCenter);
    return *band;
}

} // namespace

LoginScreen::LoginScreen(const ui::Opening& opening)
    : FormSet(opening, loginCaption(), ui::Mode::Edit),
      m_code(getkey("使用識別碼", ui::Format::text(typedWidth)).places(shownWidth)),
      m_password(getkey("使用者密碼", ui::Format::text(typedWidth)).places(shownWidth).password()) {
    setModal(true);
    setBare();
    auto& company = shown("公司名稱", ui::Format::text(shownWidth), companyName).places(shownWidth);
    form({heading(), ui::fields({{company}, {m_code}, {m_password}}),
          ui::row({ui::stretch(), button("進入系統", [this] { tryLogin(); }).picture("zqsure.bmp"),
                   button("放棄登入", [this] { release(); }).picture("zqquit.bmp").abandonsInput()})});
}

// After a refusal the focus returns to the code, whichever entry was wrong, and both can be
// corrected.
void LoginScreen::tryLogin() {
    if (const auto refusal = logIn(m_code.value().text(), m_password.value().text())) {
        rt::warn(*refusal);
        focus(m_code);
    } else {
        // Read after logIn() has set the current user.
        answer(rt::userCode());
    }
}

} // namespace shell
