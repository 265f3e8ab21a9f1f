// Runs workstation/main.cpp as a process of its own.
#pragma once

#include "shop.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <thread>

namespace shop {

class Workstation {
public:
    /// Returns once the other program says that it is ready.
    Workstation(const db::Location& location, const QString& command, const QString& folder = {}) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationDirPath() + "/db_workstation",
                        {location.address, command, folder});
        EXPECT_TRUE(m_process.waitForReadyRead());
    }
    ~Workstation() { kill(); }

    void goOn() { m_process.closeWriteChannel(); }
    bool endsWell() {
        goOn();
        m_process.waitForFinished();
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }
    void kill() {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

/// Does `work` once the server has let go of the locks of a program just killed, which it keeps until it notices
/// that the program is gone.
template <class Work>
auto afterAKill(const Work& work) -> decltype(work()) {
    for (QDeadlineTimer deadline(30000);; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
        try {
            return work();
        } catch (const db::InUse&) {
            if (deadline.hasExpired())
                throw;
        }
    }
}

} // namespace shop
