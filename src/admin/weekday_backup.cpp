/*
 * Keeps one copy of the program's folders per weekday, so that a run replaces the copy made on the
 * same day a week before. Both entry points go through `backUpToday` and differ in the pattern
 * that dresses the root in messages. A missing drive, a declined offer or a folder that cannot be
 * made answers false. Once `copyInto` has begun, the program ends after an `Error` just as after a
 * success.
 */
#include "admin/weekday_backup.h"

#include "admin/backup.h"
#include "platform/os/files.h"
#include "runtime/ending.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QLocale>

namespace admin {
namespace {

constexpr int daysOfWeek = 7;
// Has to match the entries of `steps` in `copyInto`: a larger count would leave empty functions
// there, and calling one throws.
constexpr int stepCount = 7;

// A setting of D is tried as a path first and then as D:, while for any other length both entries
// are the same folder. A blank setting means the program's own folder.
std::optional<QString> backupDrive() {
    const QString setting = rt::saved().backupDisk.trimmed();
    const QString folder = setting.isEmpty() ? rt::programFolder() : rt::resolvePath(setting);
    for (const QString& drive : {folder, setting.size() == 1 ? rt::resolvePath(setting + u':') : folder}) {
        if (QFileInfo(drive).isDir())
            return drive;
    }
    return std::nullopt;
}

QString rootOn(const QString& drive) {
    // A reference into the settings, so the trimming and the dropped final backslash change the
    // value held there, not just a copy.
    QString& folder = rt::saved().backupFolder;
    folder = folder.trimmed();
    if (folder.endsWith(u'\\'))
        folder.chop(1);
    const QString below = QString(folder).replace(u'\\', u'/') + u'/' + rt::saved().program.mid(2).trimmed();
    return QDir::cleanPath(os::matchCase(drive, below));
}

bool makeFolders(const QString& parent, const QStringList& names) {
    if (std::ranges::all_of(names, [&](const QString& name) { return QDir().mkpath(parent + u'/' + name); }))
        return true;
    rt::warn(rt::tr("備份目錄無法產生,請確認權限或磁碟空間是否足夠",
                    "Backup directory can not generate,please check authority or disk space is sufficient"));
    return false;
}

bool offerRoot(const QString& root, const QString& shownRoot) {
    QStringList days;
    for (int day = 1; day <= daysOfWeek; ++day)
        days << QString::number(day);
    return rt::ask(rt::tr("備份目錄不存,產生備份目錄", "Backup directory not exist, generate backup directory") +
                   shownRoot) &&
           makeFolders(root, days);
}

/// By the name that the workstation's language gives the day; a name in another language leaves it to the calendar.
int todaysFolder() {
    const QDate today = rt::now().date();
    // Wednesday gives 3 through its name. Mittwoch matches neither list, and Qt's `dayOfWeek`,
    // which also counts from Monday as 1, gives 3 as well.
    return weekdayNumber(QLocale::system().dayName(today.dayOfWeek())).value_or(today.dayOfWeek());
}

// With 3 as the next step the text reads 1>>2>>3-- and so on to 7--; a value past `stepCount`
// shows every step as done.
void announce(int nextStep) {
    QString text = rt::tr("資料整理中>", "Data compilation>");
    for (int step = 1; step <= stepCount; ++step)
        text += QString::number(step) + (step < nextStep ? ">>" : "--");
    rt::note(text + "OK");
}

/// Last week's copy is not touched until all of today's has been gathered.
void copyInto(const QString& day) {
    Staging layouts(day + "/rpt"), data(day + "/data"), scripts(day + "/prg"), settings(day);
    const auto gather = [](Staging& staging, const QString& name) {
        staging.copy(rt::programPath(name), filesIn(rt::programPath(name)));
    };
    // Gathers stand before swaps: an exception in one of the first four leaves the function with
    // no `swapIn` called.
    const std::function<void()> steps[stepCount] = {
        [&] { gather(layouts, "rpt"); },    [&] { stageData(data); },  [&] { gather(scripts, "prg"); },
        [&] { stageMemoryFile(settings); }, [&] { layouts.swapIn(); }, [&] { data.swapIn(); },
        [&] { scripts.swapIn(); },
    };
    int number = 1;
    for (const auto& step : steps) {
        announce(number++);
        step();
    }
    // `number` is 8 by now. The settings are staged for the day folder itself and go in last,
    // outside the counted steps.
    announce(number);
    settings.swapIn();
}

bool backUpToday(const QString& rootPattern) {
    rt::note(rt::tr("備份執行中請稍候......", "Please wait while the backup execution......"));
    const std::optional<QString> drive = backupDrive();
    if (!drive) {
        rt::inform(
            rt::tr("設定備份磁碟不存在,請檢查設定", "Setting the backup disk does not exist, check the settings"));
        return false;
    }
    const QString root = rootOn(*drive);
    const QString shownRoot = rootPattern.arg(QDir::toNativeSeparators(root));
    const QString day = root + u'/' + QString::number(todaysFolder());
    if ((!QFileInfo(root).isDir() && !offerRoot(root, shownRoot)) || !makeFolders(day, {"rpt", "data", "prg"}))
        return false;
    try {
        copyInto(day);
        rt::inform(rt::tr("備份完成,請離開系統,重新進入!", "Backup is complete,please leave the system,re-enter!"));
    } catch (const Error& error) {
        rt::inform(shownRoot +
                   rt::tr("資料被暫用或是檔案不存在，請確定其他人都退出系統或檢查目錄",
                          "Data temporary file not exist, make sure that other people have to exit the system or check "
                          "the directory") +
                   u'\n' + error.message());
    }
    rt::endProgram();
    return true;
}

} // namespace

std::optional<int> weekdayNumber(const QString& name) {
    static const QStringList english{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const QStringList chinese{"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    const QString day = name.trimmed();
    for (int number = 1; number <= daysOfWeek; ++number) {
        if (day.left(3).compare(english[number - 1], Qt::CaseInsensitive) == 0 || day == chinese[number - 1])
            return number;
    }
    return std::nullopt;
}

bool backup7() {
    return backUpToday("%1");
}

bool backupcld() {
    return backUpToday("[%1]");
}

} // namespace admin
