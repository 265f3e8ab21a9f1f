// What the workstation offers beside its screens: sound, fax, shortcuts, charts and facts about itself.
#pragma once

#include "platform/db/row.h"
#include "platform/os/chart.h"
#include "platform/os/fax.h"
#include "platform/os/machine.h"

namespace rt {

/// Starts playing a wave file. False when it or a player is missing.
bool bellbox(const QString& file);
/// Loads the English and then the Chinese keyboard layout, which stays active. False without an input method.
bool decl_activekb();

/// Whether the program runs on a remote desktop.
bool ISTS();
/// The workstation's IPv4 address, or "!!!!".
QString GetLoIp();
/// "WIN7 (64-bit)". Every system that has no such name is "(Unknown)", followed by its bits.
QString getOS(const QString& version = os::systemVersion(), bool isServer = os::isServerSystem());
/// Puts a shortcut on the user's desktop.
bool genlnk(const QString& name, const QString& target, const QString& icon, const QString& folder);

/// Gives every text and memo of a table the Traditional ("BIG") or Simplified ("GB") forms, in one transaction.
/// Text is stored as Unicode, so a change of code page alone ("GB2") leaves it as it is, as does any other mode.
void setdb_code(const db::Table& table, const QString& mode);

/// One fax, in the order of its functions. Each answers its step's number, or the negative of it after a failure.
class FaxLine {
public:
    /// The first word names the server; this workstation when there is none.
    int MSFaxon(const QString& server = {});
    int MSFaxSetdoc(const QString& file);
    int MSFaxsend(const QString& recipient, const QString& number, const QString& sender = {},
                  const QString& senderNumber = {});
    void MSFaxoff();

    int jobNumber() const { return m_job; }

private:
    QString m_server;
    QString m_document;
    int m_job = 0;
};

struct Chart {
    os::ChartKind kind;
    QString dataSheet;
    QByteArray picture; ///< SVG
};
/// Charts of `rows`, with `series` as whole numbers: of every kind for 0, else of the first (columns) or the second.
std::vector<Chart> Gengraph(const db::Rows& rows, const QString& categoryCaption, const QString& category,
                            const QStringList& series, int kind = 0);

} // namespace rt
