// The one top-level window, inside which every screen opens.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace shell {

class MainWindow : public QMainWindow {
public:
    MainWindow();
    /// Closes the screens that are still open.
    ~MainWindow() override;

    /// After the login: installs the menu and opens the main screen.
    void startWork();

protected:
    /// The system is left through the menu or the main screen only.
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* m_desktop;
};

} // namespace shell
