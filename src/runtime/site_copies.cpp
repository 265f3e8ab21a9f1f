#include "runtime/site_copies.h"

#include "platform/os/files.h"
#include "runtime/log.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QCryptographicHash>
#include <QDir>

#include <future>

namespace rt {
namespace {

const QString manifestName = "shipped.txt";

QString fingerprint(const QByteArray& contents) {
    return QString::fromLatin1(QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex());
}

/// What the manifest keeps of one file, by its name in lower case.
struct Shipped {
    QString given; ///< the fingerprint of what the program last gave the site; empty when that is not known
    QString noted; ///< of the site's copy and the program's, when their difference has been logged
    friend bool operator==(const Shipped&, const Shipped&) = default;
};
using Manifest = std::map<QString, Shipped>;

/// Every version that the programs before the manifest gave, as "folder/name" in lower case and fingerprint.
const QSet<QString>& earlierVersions() {
    static const QSet<QString> versions = [] {
        QSet<QString> found;
        for (const QByteArray& line : os::readFile(":/runtime/earlier_shipped.txt").split('\n'))
            if (const QList<QByteArray> fields = line.simplified().split(' ');
                fields.size() == 2 && !line.startsWith('#'))
                found << QString::fromUtf8(fields[1] + ' ' + fields[0]).toLower();
        return found;
    }();
    return versions;
}

Manifest readManifest(const QString& path) {
    Manifest manifest;
    if (!QFileInfo(path).isFile())
        return manifest;
    try {
        for (const QString& line : QString::fromUtf8(os::readOutsideFile(path, os::largestSiteFile)).split('\n')) {
            const QStringList fields = line.trimmed().split('\t');
            if (fields.size() >= 2 && !fields[0].isEmpty())
                manifest[fields[0].toLower()] = {fields[1], fields.value(2)};
        }
    } catch (const Error&) {
        // A damaged manifest knows nothing: every copy that differs is then taken for the site's own.
    }
    return manifest;
}

void writeManifest(const QString& path, const Manifest& manifest) {
    QByteArray text = "# What the program last gave this folder; the program keeps it.\n";
    for (const auto& [name, shipped] : manifest)
        text += (name + '\t' + shipped.given + '\t' + shipped.noted).trimmed().toUtf8() + '\n';
    try {
        os::writeFile(path, text);
    } catch (const Error&) {
        // A folder that cannot be written gets no manifest; its copies are then judged alike at every start.
    }
}

/// A copy of a file that the site lacks. It appears whole or not at all, and never over a file that another
/// workstation has just made.
bool copyNew(const QString& target, const QByteArray& contents) {
    QFile copy(target + QString(".%1").arg(QCoreApplication::applicationPid()));
    if (copy.open(QIODevice::WriteOnly) && copy.write(contents) == contents.size() && copy.rename(target))
        return true;
    copy.remove();
    return false;
}

bool replace(const QString& target, const QByteArray& contents) {
    try {
        os::writeFile(target, contents);
        return true;
    } catch (const Error&) {
        return false;
    }
}

/// Brings one folder up to date, and gives the files of the site that newly differ from the program's.
QStringList update(const QString& folderName) {
    const QDir folder(programPath(folderName));
    QHash<QString, QString> present; // by the name in lower case, as the site spells it
    for (const QString& name : folder.entryList(QDir::Files))
        present.insert(name.toLower(), name);
    const QString manifestPath = folder.filePath(manifestName);
    const Manifest before = readManifest(manifestPath);
    Manifest manifest = before;

    QStringList differing;
    for (const QFileInfo& file : QDir(shippedPath(folderName)).entryInfoList(QDir::Files, QDir::Name)) {
        const QString key = file.fileName().toLower();
        const QByteArray contents = os::readFile(file.filePath());
        const QString given = fingerprint(contents);
        Shipped& shipped = manifest[key];
        if (!present.contains(key)) {
            if (copyNew(folder.filePath(file.fileName()), contents))
                shipped = {given};
            continue;
        }
        const QString path = folder.filePath(present.value(key));
        QByteArray site;
        try {
            site = os::readOutsideFile(path, os::largestSiteFile);
        } catch (const Error&) {
            continue; // not a file that the site could have made from ours
        }
        // Most copies are ours to the byte, and so is their fingerprint.
        const QString own = site == contents ? given : fingerprint(site);
        const bool unchanged = !shipped.given.isEmpty()
                                   ? own == shipped.given
                                   : earlierVersions().contains(folderName.toLower() + '/' + key + ' ' + own);
        if (own == given || (unchanged && replace(path, contents))) {
            shipped = {given};
        } else if (const QString noted = fingerprint((own + given).toLatin1()); !unchanged && shipped.noted != noted) {
            shipped.noted = noted;
            differing << folderName + '/' + present.value(key);
        }
    }
    if (manifest != before)
        writeManifest(manifestPath, manifest);
    return differing;
}

} // namespace

QStringList updateSiteCopies() {
    // The two folders and their manifests are apart, and are brought up to date side by side.
    std::future<QStringList> layouts = std::async(std::launch::async, [] { return update("rpt"); });
    const QStringList scripts = update("prg");
    return layouts.get() + scripts;
}

void logSiteCopies(const QStringList& differing) {
    if (!differing.isEmpty())
        insertlog({.caption = tr("程式更新", "Program update"),
                   .document = tr("本站自訂檔案", "Site's own files"),
                   .action = tr("保留", "Kept"),
                   .remark = tr("以下檔案本站修改過,保留本站的,不用程式所附的新版:",
                                "These files were changed by the site and are kept in place of the program's: ") +
                             differing.join(", "),
                   .storage = LogEntry::Storage::Local});
}

QStringList differingSiteCopies(const QStringList& files) {
    QStringList differing;
    for (const QString& file : files) {
        const QString relative = QString(file).replace('\\', '/');
        const QString site = programPath(relative), shipped = shippedPath(relative);
        if (!QFileInfo(site).isFile() || !QFileInfo(shipped).isFile())
            continue;
        try {
            if (os::readOutsideFile(site, os::largestSiteFile) != os::readFile(shipped))
                differing << file;
        } catch (const Error&) {
            differing << file;
        }
    }
    return differing;
}

} // namespace rt
