/*
 * Turns what screens ask of the workstation into calls of the `os` and `db` layers, and their
 * answers into the flags, numbers and texts that callers expect. Only the fax keeps state here
 * between calls: a `FaxLine` remembers its server and document, and its steps must come in order,
 * because a document is accepted only while a server is set and sending fails without a document.
 * Charts are drawn in two stages, from rows to a text sheet of tab-separated cells and from that
 * one sheet to each picture.
 */
#include "runtime/services.h"

#include "platform/os/chinese.h"
#include "platform/os/desktop.h"
#include "runtime/configuration.h"
#include "runtime/lookups.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace rt {
namespace {

enum FaxStep { Connected = 1, HasDocument = 2, Sent = 3 };

struct WindowsName {
    const char* version;
    bool workstationOnly;
    const char* name;
};
// Order decides, since the first row whose `version` occurs anywhere in the text wins. A server
// with "WINDOWS 6.01" skips the WIN7 row and gets WIN2008R2; "3.9" has to precede "3.", and "NT"
// follows the rows that it would otherwise hide.
constexpr WindowsName windowsNames[] = {
    {"6.02", true, "WIN8"},     {"6.01", true, "WIN7"},     {"6.01", false, "WIN2008R2"}, {"6.00", true, "VISTA"},
    {"6.00", false, "WIN2008"}, {"5.02", false, "WIN2003"}, {"5.01", false, "WINXP"},     {"5.0", false, "WIN2000"},
    {"NT", false, "WINNT"},     {"4.0", false, "WIN95"},    {"3.9", false, "WIN95"},      {"4.1", false, "WIN98"},
    {"4.9", false, "WINME"},    {"3.", false, "WIN31"},
};

QString dataSheetOf(const db::Rows& rows, const QString& caption, const QString& category, const QStringList& series) {
    QString sheet = " \t" + caption + "\r\n";
    for (const db::Row& row : rows) {
        // `simplified` turns tabs and line breaks within the category into blanks; left in, they
        // would split a cell or a row of the sheet.
        sheet += evaluate(category, row).toString().simplified();
        for (const QString& expression : series)
            sheet += '\t' + evaluate(expression, row).number().toString(0);
        sheet += "\r\n";
    }
    return sheet;
}

} // namespace

bool bellbox(const QString& file) {
    return os::playSound(resolvePath(file));
}

bool decl_activekb() {
    return os::activateKeyboard(os::Keyboard::English) && os::activateKeyboard(os::Keyboard::Chinese);
}

bool ISTS() {
    return os::isRemoteDesktop();
}

QString GetLoIp() {
    const QString address = os::localAddress();
    return address.isEmpty() ? "!!!!" : address;
}

QString getOS(const QString& version, bool isServer) {
    const auto* found = std::ranges::find_if(windowsNames, [&](const WindowsName& row) {
        return version.startsWith("WINDOWS") && version.contains(row.version) && !(isServer && row.workstationOnly);
    });
    return QString(found == std::end(windowsNames) ? "(Unknown)" : found->name) +
           (os::is64BitSystem() ? " (64-bit)" : " (32-bit)");
}

bool genlnk(const QString& name, const QString& target, const QString& icon, const QString& folder) {
    return os::createShortcut({.name = name.trimmed(),
                               .target = resolvePath(target),
                               .icon = findFile(icon).value_or(QString()),
                               .workingFolder = resolvePath(folder),
                               .description = tr("QuentrelERP執行捷徑 2005.05.10", "Morvesk ERP run path 2005.05.10"),
                               .hotKey = "CTRL+SHIFT+F"});
}

void setdb_code(const db::Table& table, const QString& mode) {
    const QString wanted = mode.trimmed().toUpper();
    if (wanted != "BIG" && wanted != "GB")
        return;
    // Only the two modes checked above get here, so anything but BIG is GB.
    const auto convert = wanted == "BIG" ? os::toTraditional : os::toSimplified;
    db::Transaction transaction(database());
    transaction.updateAll(table, {}, [&](db::Row& row) {
        for (const db::Column& field : table.columns())
            if (field.type() == db::Type::Text || field.type() == db::Type::Memo)
                row.setValue(field, convert(row.value(field).text()));
    });
    transaction.commit();
}

int FaxLine::MSFaxon(const QString& server) {
    const QString name = (server.trimmed().isEmpty() ? os::hostName() : server).simplified().section(' ', 0, 0);
    // A server that does not answer clears the name, even one set by an earlier call, and that
    // makes the next steps fail.
    m_server = os::faxServerAnswers(name) ? name : QString();
    return m_server.isEmpty() ? -Connected : Connected;
}

int FaxLine::MSFaxSetdoc(const QString& file) {
    if (file.trimmed().isEmpty())
        warn("未設定傳真文件檔!");
    m_document = m_server.isEmpty() ? QString() : findFile(file).value_or(QString());
    // A key file counts as not found, so its contents do not go out by fax.
    if (isKeyFile(m_document))
        m_document.clear();
    return m_document.isEmpty() ? -HasDocument : HasDocument;
}

int FaxLine::MSFaxsend(const QString& recipient, const QString& number, const QString& sender,
                       const QString& senderNumber) {
    if (number.trimmed().isEmpty()) {
        warn("未設定傳真號碼!");
        return -Sent;
    }
    const os::Fax fax{m_document, recipient, number.trimmed(), sender, senderNumber};
    const std::optional<int> job = m_document.isEmpty() ? std::nullopt : os::sendFax(m_server, fax);
    // 0 stands for no job after a failed send; a blank number returns above and leaves the earlier
    // job number in place.
    m_job = job.value_or(0);
    return job ? Sent : -Sent;
}

// The job number stays readable after the line is closed.
void FaxLine::MSFaxoff() {
    m_document.clear();
    m_server.clear();
}

std::vector<Chart> Gengraph(const db::Rows& rows, const QString& categoryCaption, const QString& category,
                            const QStringList& series, int kind) {
    const QString sheet = dataSheetOf(rows, categoryCaption, category, series);
    note(tr("圖表整理中,請稍後", "Chart finishing, please wait.."));
    std::vector<Chart> charts;
    int number = 0;
    // `number` advances for each kind offered, drawn or not: kind 2 passes over the columns at 1
    // and draws the lines at 2. A kind other than 0, 1 and 2 gives an empty list.
    for (const os::ChartKind offered : {os::ChartKind::Columns, os::ChartKind::Lines})
        if (++number == kind || kind == 0)
            charts.push_back({offered, sheet, os::drawChart(offered, sheet)});
    note(tr("圖表整理完成", "Chart finishing is completed"));
    return charts;
}

} // namespace rt
