/*
 * Wraps one MDI area as the central widget and registers it as the desktop in which screens open.
 * The constructor prepares the empty window; startWork() fills it.
 */
#include "shell/screens/main_window.h"

#include "framework/form/formset.h"
#include "framework/form/look.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "shell/screens/menu_bar.h"
#include "shell/screens/tiles.h"
#include "shell/startup.h"

#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>

namespace shell {

MainWindow::MainWindow() : m_desktop(new QMdiArea(this)) {
    setWindowTitle(mainWindowTitle());
    rt::whenSettingsChange(*this, [this] { setWindowTitle(mainWindowTitle()); });
    QApplication::setWindowIcon(ui::picture("morvesk.ico"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    setGeometry(screen()->availableGeometry()); // for a desktop that does not maximise

    const auto background = rt::findFile("zqbk.jpg");
    m_desktop->setBackground(background ? QBrush(QPixmap(*background)) : QBrush(colour::page));
    m_desktop->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_desktop->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(m_desktop);
    // The first call of statusBar() creates the bar, so without this line there is none.
    if (rt::setting::statusBar.is('1'))
        statusBar();
    ui::setDesktop(m_desktop);
}

// The area goes first, and the screens in it with it, while the desktop is still registered. Left
// to Qt, it would be deleted after this body, when the registration is already cleared.
MainWindow::~MainWindow() {
    delete m_desktop;
    ui::setDesktop(nullptr);
}

void MainWindow::startWork() {
    installMenu(*menuBar());
    ui::open({.name = "funeg3"});
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
}

} // namespace shell
