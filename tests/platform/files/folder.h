// A throw-away folder for the files that a test reads.
#pragma once

#include "platform/os/files.h"
#include "support/testing.h"

#include <QTemporaryDir>

class WithFolder : public testing::Test {
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }
    // Gives back the path, so that a test can write a file and read it in one expression.
    QString written(const QString& name, const QByteArray& contents) const {
        os::writeFile(path(name), contents);
        return path(name);
    }

private:
    // GoogleTest makes a new fixture object for each test, so no test sees the files of another.
    QTemporaryDir m_folder;
};

inline QByteArray fixture(const QString& name) {
    return os::readFile(test::sourcePath("tests/platform/files/fixtures/" + name));
}

inline auto failsSaying(const char* words) {
    return testing::ThrowsMessage<Error>(testing::HasSubstr(words));
}
