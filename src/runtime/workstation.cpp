/*
 * Keeps the state of one run in a single process-wide object and takes it from start through use
 * to end. `init` wipes that object first, then fills in folder, clock and date before the settings
 * are loaded, and opens the data at once or leaves it to the first call of `database()`. The
 * accessors for user, rights and dates work straight on that object. Ending the run replaces its
 * contents, which destroys the database, so a database reference obtained earlier must not be used
 * afterwards.
 */
#include "runtime/workstation.h"

#include "data/catalogs.h"
#include "platform/db/builder.h"
#include "platform/os/files.h"
#include "runtime/configuration.h"
#include "runtime/log.h"
#include "runtime/memory_file.h"
#include "runtime/messages.h"
#include "runtime/server.h"
#include "runtime/services.h"
#include "runtime/site_copies.h"
#include "runtime/temporary.h"

#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include <future>

namespace rt {
namespace {

struct Run {
    QString folder = QDir::currentPath();
    std::function<QDateTime()> clock;
    std::unique_ptr<db::Database> database;
    QDate today = QDate::currentDate();
    // Empty until a start-up has assigned it; `database()` takes an empty value to mean that no
    // run has begun.
    QString id;
    User user;
    std::map<std::pair<int, int>, QString> rights;
    std::map<QString, QString> functionRights;
};

Run& run() {
    static Run current;
    return current;
}

// A missing cell gives no value, which stays distinct from a cell that holds empty text.
template <class Key>
std::optional<QString> cellOf(const std::map<Key, QString>& cells, const Key& key) {
    const auto found = cells.find(key);
    return found == cells.end() ? std::nullopt : std::optional(found->second);
}

std::unique_ptr<db::Database> openData() {
    const db::Location location = dataLocation();
    if (location.engine == db::Location::Engine::Sqlite)
        os::makeFolder(QFileInfo(location.address).path());
    auto data = std::make_unique<db::Database>(location, db::Database::IfMissing::Create);
    // Set before the tables are created, so that it is already in place if that step has to wait.
    data->onLockWait(LockWait());
    db::createMissing(*data, data::catalogs());
    return data;
}

void makeFolders() {
    tempFolder();
    for (const char* name : {"upd", "bak", "jpg", "prg", "rpt"})
        os::makeFolder(programPath(name));
}

/// Qt's own dialogs and menus then speak the program's language.
void translateQt() {
    // The application owns the translator as its parent. QPointer turns null if the application is
    // destroyed first, so a later run does not delete it twice; deleting a live one also takes it
    // out of use.
    static QPointer<QTranslator> translator;
    delete translator;
    if (english())
        return;
    translator = new QTranslator(QCoreApplication::instance());
    if (translator->load("qtbase_zh_TW", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

void shutDown() {
    clearNotes();
    disconnectServers();
    run() = {};
    memory() = Memory::shipped();
}

bool startUp(Load load, StartOptions options) {
    // A second run in the same process must not inherit the user, rights or open data of the
    // first.
    shutDown();
    run().folder = QDir(options.folder).absolutePath();
    // The clock goes in before `now()` is called on the next line, otherwise the working date
    // would come from the system clock.
    run().clock = std::move(options.clock);
    run().today = now().date();
    loadSettings();
    translateQt();
    run().id = uniqueName();

    // Needs both the marker and a console to run. The marker is removed once the console returns,
    // so the next start is an ordinary one; if the console throws, it stays.
    if (const QString marker = programPath("sysinit.exe"); options.serviceConsole && QFile::exists(marker)) {
        options.serviceConsole();
        QFile::remove(marker);
        shutDown();
        return false;
    }
    if (QFile::exists(programPath("vipid.key")))
        setting::dealerPictures.set("1");

    sealSecrets();
    if (!options.finishLater)
        database();
    if (load == Load::StartUp && setting::logging.is('1'))
        prepareLog();
    if (load == Load::StartUp && setting::keyboardLayouts.is('!'))
        decl_activekb();
    makeFolders();
    if (!options.finishLater)
        finishStartUp();
    return true;
}

} // namespace

bool init(Load load, StartOptions options) {
    switch (load) {
    case Load::StartUp:
    case Load::Reduced:
        return startUp(load, std::move(options));
    case Load::Workspace:
        // User, rights and open data are kept; a run that goes past midnight gets its new date
        // here.
        run().today = now().date();
        break;
    case Load::Shutdown:
        shutDown();
        break;
    }
    return true;
}

void finishStartUp() {
    // The site's copies are files alone, and are brought up to date while the data opens; the log is in the data.
    std::future<QStringList> copies = std::async(std::launch::async, updateSiteCopies);
    // Opened on the calling thread while the copies run on another. If this throws, the destructor
    // of the future still waits for the copying to end before the exception leaves.
    database();
    logSiteCopies(copies.get());
}

db::Database& database() {
    if (run().id.isEmpty())
        throw std::logic_error("the data is used before start-up");
    // When opening throws, the pointer stays empty and the next call tries again.
    if (!run().database)
        run().database = openData();
    return *run().database;
}

void closeDatabase() {
    run().database.reset();
}

bool transactionIsOpen() {
    // Tests the pointer first, so that asking does not open the data.
    return run().database && run().database->inTransaction();
}

QDate today() {
    return run().today;
}

QDateTime now() {
    return run().clock ? run().clock() : QDateTime::currentDateTime();
}

QString runId() {
    return run().id;
}

User& user() {
    return run().user;
}

std::optional<QString> rights(int column, int row) {
    return cellOf(run().rights, {column, row});
}

void setRights(int column, int row, const QString& cell) {
    // Both numbers count from 1: column 60 with row 200 is stored, column 0 or 61 is dropped.
    if (column >= 1 && column <= rightsColumns && row >= 1 && row <= rightsRows)
        run().rights[{column, row}] = cell;
}

std::optional<QString> functionRights(const QString& code) {
    return cellOf(run().functionRights, code.trimmed().toUpper());
}

void setFunctionRights(const QString& code, const QString& cell) {
    // Trimmed and upper-cased as in the lookup, so " ab1 " and "AB1" share one cell.
    run().functionRights[code.trimmed().toUpper()] = cell;
}

void clearRights() {
    run().rights.clear();
    run().functionRights.clear();
}

bool isgetright(int column, int row) {
    // Looks at the first character alone: "0111111111" denies opening, "1000000000" does not. A
    // cell that is not loaded becomes empty text and denies nothing.
    return setting::rightsControl.is('1') && rights(column, row).value_or(QString()).startsWith('0');
}

QString programFolder() {
    return run().folder;
}

} // namespace rt
