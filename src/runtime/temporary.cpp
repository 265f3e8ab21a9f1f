#include "runtime/temporary.h"

#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QRandomGenerator>

namespace rt {
namespace {

constexpr Setting timeInNames{'0', 195};
constexpr int radix = 36;

QString digits(qint64 number, int count) {
    return QString::number(number, radix).toUpper().rightJustified(count, '0').right(count);
}

} // namespace

QString uniqueName() {
    // Workstations share the temporary folder, so each process counts on from its own random place. The second at
    // which it began keeps the names of one day's runs apart.
    static qint64 last = QDateTime::currentSecsSinceEpoch() % (radix * radix * radix) * 2'176'782'336 +
                         QRandomGenerator::global()->bounded(2'000'000'000);
    const QString name = '_' + digits(++last, 9);
    return timeInNames.is('!') ? name + now().toString("HHmmss") : name;
}

QString tempfile(const QString& type) {
    return type == "F" ? QDir(tempFolder()).filePath(uniqueName()) : uniqueName();
}

void erasetemp(const QString& path) {
    const QFileInfo stem(path);
    if (stem.fileName().isEmpty())
        return;
    QDir folder = stem.dir();
    for (const QString& name : folder.entryList(QDir::Files))
        if (name.startsWith(stem.fileName() + '.', Qt::CaseInsensitive))
            folder.remove(name);
}

} // namespace rt
