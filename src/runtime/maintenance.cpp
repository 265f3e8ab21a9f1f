/*
 * Finds the folder from which a structure update takes its rows, and empties, packs and reindexes
 * tables. The clerk's answer goes through names and folderNamedBy; updateSource refuses the data
 * folder and passes any other to askedDataIn, which asks the clerk when the files cannot be
 * checked.
 */
#include "runtime/maintenance.h"

#include "platform/db/maintenance.h"
#include "platform/os/files.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace rt {
namespace {

// The trailing slash belongs to the name: "bak/" matches BAK, while "BAK" alone is an ordinary
// relative folder.
bool names(const QString& answer, const QString& folder) {
    return answer.trimmed().replace(u'/', u'\\').compare(folder + u'\\', Qt::CaseInsensitive) == 0;
}

QString folderNamedBy(const QString& answer) {
    // A sample firm in the program folder goes before the shipped one.
    if (names(answer, "SMP"))
        return QFileInfo::exists(programPath("SMP")) ? programPath("SMP") : shippedPath("SMP");
    const QString path = answer.trimmed().replace(u'\\', u'/');
    const bool isAbsolute = path.startsWith(u'/') || path.mid(1, 1) == ":";
    // An empty answer becomes "data/", cleaned to "data", which updateSource then refuses;
    // "new\may" becomes "data/new/may".
    return isAbsolute ? resolvePath(path) : programPath(QDir::cleanPath("data/" + path));
}

} // namespace

QString dataFolder() {
    return programPath("data");
}

QString backupFolder() {
    return programPath("bak");
}

bool isSameFolder(const QString& one, const QString& other) {
    const auto real = [](const QString& folder) {
        const QDir directory(folder);
        // canonicalPath resolves links but is empty for a folder that does not exist, so two
        // different missing folders would otherwise count as the same.
        return directory.exists() ? directory.canonicalPath() : QDir::cleanPath(directory.absolutePath());
    };
    return real(one) == real(other);
}

void emptyTables(const Tables& tables) {
    db::Transaction transaction(database());
    for (const db::Table* table : tables)
        transaction.removeAll(*table);
    transaction.commit();
}

void packAndReindex(const Tables& tables, const std::function<void(int)>& done) {
    // Exclusive use is held until the last index is rebuilt, and `done` is called while it is
    // still held.
    const db::ExclusiveUse exclusive(database());
    db::pack(database());
    int count = 0;
    for (const db::Table* table : tables) {
        db::reindex(database(), *table);
        done(++count);
    }
}

bool keepsPresentRows(const QString& answer) {
    return names(answer, "BAK");
}

std::unique_ptr<db::DataSet> askedDataIn(const QString& folder) {
    auto data = db::DataSet::inFolder(folder);
    if (data->isChecked())
        return data;
    const QStringList unlisted = data->unlisted();
    const QString why = unlisted.isEmpty() ? "內的資料檔沒有記錄筆數與檢查碼的 checksums.txt"
                                           : "內的資料檔 " + unlisted.join("、") + " 不在 checksums.txt 的記錄中";
    return ask(QDir::toNativeSeparators(folder) + u' ' + why + ",無法檢查是否完整;是否仍要採用") ? std::move(data)
                                                                                                 : nullptr;
}

std::unique_ptr<db::DataSet> updateSource(const QString& answer) {
    const QString folder = folderNamedBy(answer);
    if (isSameFolder(folder, dataFolder()))
        throw Error("暫存目錄不可為空白或資料目錄本身;要保留現有資料,請輸入 BAK\\");
    return askedDataIn(folder);
}

std::map<QString, QString> sampleCompanyLines(const QString& answer) {
    static const QStringList companyLines{"_xtitle", "_xaddress", "_xtel",       "_xfax",      "_xmail",
                                          "_xip",    "_xetitle",  "_xeaddress1", "_xeaddress2"};
    std::map<QString, QString> lines;
    const QString file = QDir(folderNamedBy(answer)).filePath("company.txt");
    if (!names(answer, "SMP") || !QFileInfo(file).isFile())
        return lines;
    for (const QString& line : QString::fromUtf8(os::readOutsideFile(file, os::largestSiteFile)).split(u'\n')) {
        const QString name = line.section(u'\t', 0, 0).trimmed().toLower();
        // A name given twice keeps its later text. Further tabs stay in the text, and trimming
        // also removes the carriage return of a Windows line.
        if (companyLines.contains(name))
            lines[name] = line.section(u'\t', 1).trimmed();
    }
    return lines;
}

} // namespace rt
