// Stands where the desktop's programs would: while it lives, it notes the files that are handed over to be opened.
// Link `test_desktop`.
#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace test {

class Desktop : public QObject {
    Q_OBJECT

public:
    Desktop() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~Desktop() override { QDesktopServices::unsetUrlHandler("file"); }
    Q_INVOKABLE void open(const QUrl& url) { opened << url.toLocalFile(); }

    QStringList opened;
};

} // namespace test
