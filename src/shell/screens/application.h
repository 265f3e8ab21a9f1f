// The main program `zqerp_eg`: start-up, login, event loop and shutdown.
#pragma once

#include <QApplication>

#include <thread>

namespace shell {

/// Shows an error that no handler caught, and keeps the program and every entry alive.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const QString& message);

    bool m_reporting = false;
    std::jthread m_sessionBus;
};

/// One whole run in the current folder. Answers the process's exit code.
int run();

} // namespace shell
