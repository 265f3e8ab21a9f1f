// What the program writes in its log while a test watches it.
#pragma once

#include <QStringList>
#include <QtGlobal>

namespace test {

/// Takes what the program writes in its log while it lives, instead of printing it.
class Log {
public:
    Log() {
        lines().clear();
        m_kept =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; });
    }
    ~Log() { qInstallMessageHandler(m_kept); }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    static QStringList& lines() {
        static QStringList written;
        return written;
    }

private:
    QtMessageHandler m_kept;
};

} // namespace test
