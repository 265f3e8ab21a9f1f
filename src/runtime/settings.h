// The installation's settings: the twenty parameter strings and the saved globals, kept in the memory file.
#pragma once

#include "platform/core/dates.h"
#include "platform/core/decimal.h"

#include <QString>

#include <functional>
#include <vector>

class QObject;

namespace rt {

/// A run of positions in a parameter string. Declare each once, by name, beside the rule that reads it:
///
///     inline constexpr rt::Setting quotationNumbering{'1', 201};
struct Setting {
    char group;   ///< '1' to '9', '0', 'a' to 'j'
    int position; ///< from 1, in Big5 bytes
    int length = 1;

    /// As stored; shorter or empty where the string ends.
    QString text() const;
    QString trimmed() const { return text().trimmed(); }
    /// The first position; a blank beyond the end of the string.
    char character() const;
    /// The number that the run begins with; blanks are 0.
    int number() const { return Decimal::leading(text().left(9)).toInt(); }
    Decimal decimal() const { return Decimal::leading(text()); }
    bool is(char value) const { return character() == value; }

    /// In memory, cut or filled with blanks to the run; every other position keeps its place. See `changeSettings`.
    void set(const QString& value) const;
};

QString getmark(int position, int length);
QString get2mark(int position, int length);
/// An empty group is string 1. A group that names no string, or a position below 1, reads as empty text.
QString getnmark(const QString& group, int position, int length);

/// The settings that several layers read.
namespace setting {
inline constexpr Setting dateFormat{'1', 31};
inline constexpr Setting statusBar{'1', 38};         ///< '1' shown
inline constexpr Setting rightsControl{'1', 40};     ///< '1' login and rights
inline constexpr Setting askPageRange{'1', 78};      ///< '1' before printing
inline constexpr Setting logging{'1', 104};          ///< '1' on, '0' off
inline constexpr Setting skipVersionCheck{'1', 105}; ///< '0' compares the versions at start
inline constexpr Setting noAdjusting{'1', 111};      ///< '1' hides the adjust buttons
inline constexpr Setting dealerPictures{'1', 115};   ///< '1' while the marker file vipid.key exists
inline constexpr Setting quantityDecimals{'1', 250};
inline constexpr Setting priceDecimals{'1', 251};
inline constexpr Setting amountDecimals{'1', 252};
inline constexpr Setting englishTexts{'0', 97};     ///< '!' on
inline constexpr Setting keyboardLayouts{'0', 129}; ///< '!' text boxes switch the keyboard layout
} // namespace setting

bool english();
/// The text in the language that is set.
QString tr(const QString& chinese, const QString& english);

DateFormat dateFormat();
/// In the date format that is set.
QString showDate(QDate date);

struct Decimals {
    int quantity = 0;
    int price = 0;
    int amount = 0;
};
Decimals decimals();

inline const QString programVersion = "07.00.0039"; ///< _xverno
inline const QString programCode = "ZQ_EGV70";
constexpr int defaultFormColor = 14215660;

/// What the memory file holds beside the parameter strings, with the name under which it holds each.
struct SavedGlobals {
    QString title;           ///< _xtitle: the company's name
    QString address;         ///< _xaddress
    QString telephone;       ///< _xtel
    QString fax;             ///< _xfax
    QString mail;            ///< _xmail
    QString web;             ///< _xip
    QString englishTitle;    ///< _xetitle
    QString englishAddress1; ///< _xeaddress1
    QString englishAddress2; ///< _xeaddress2

    QString tempPath;                 ///< _xtemppath
    QString searchPath;               ///< _xsyspath: folders separated by commas or semicolons
    QString backupDisk = ".";         ///< _xbkdisk: the folder that serves as the backup drive
    QString backupFolder = "ZQ_BACK"; ///< _xbkdir
    int formColor = defaultFormColor; ///< _xformrgb: red + 256 × green + 65536 × blue

    QString program;    ///< _xprogram: the program code, from its third character on
    QString oldVersion; ///< _xoldverno: the program version at the last structure update
    QString edition;    ///< _xprgver: "DBF" or "SQL"
    QString logSuffix;  ///< _xlog_head: the default suffix of the server's log table
    QString touchMode;  ///< _xtouchmode: "!" on a touch screen
};
/// Changes are live at once, and reach the file with `saveSettings`.
SavedGlobals& saved();
/// Whether screens work on a database server over ODBC (the edition "SQL").
bool isServerEdition();

/// A saved text or a whole parameter string by its name in the memory file ("_xtitle", "_xsysmark4"), in any letter
/// case; null when there is none.
QString* textGlobal(const QString& name);

/// How a screen names the settings that it changes, so that a refusal names each as the clerk knows it, and a save
/// takes each run that it names for one value. What it does not name, or names without a caption, is named by its
/// place ("參數1 第250位") or its name in the memory file.
struct SettingNames {
    std::vector<std::pair<Setting, QString>> runs;
    std::vector<std::pair<QString SavedGlobals::*, QString>> texts;
    QString formColor;
};

/// Makes `changes` to the settings in memory and saves, under the one write lock, what this workstation has changed
/// since it read the memory file, field by field, onto what the file holds now: every other field keeps what another
/// workstation saved meanwhile, and this one takes it. A field in which another has saved a value of its own since this
/// workstation read it is refused (Error), each named by `names`; the settings in memory are then as they were, but
/// that such a field holds what the other saved and counts as read, so that saving again stores this workstation's
/// value there. On any other failure (Error) the settings in memory are as they were.
void changeSettings(const std::function<void()>& changes, const SettingNames& names = {});
/// Saves in the same way what this workstation has changed in memory.
void saveSettings();
/// Replaces the settings in memory with those of the memory file, writing the shipped one when it is missing.
/// A damaged file throws Error and changes nothing.
void loadSettings();
/// Takes what other workstations have saved since this one read the memory file, in every field that this one has not
/// changed since. A settings screen calls it as it opens, so that it shows what is stored. Throws Error as
/// `loadSettings` does, and then changes nothing.
void rereadSettings();
/// Runs `listener` after each save or load of the settings, for as long as `owner` lives, so that what shows them (the
/// company's name in the main window's title) follows a change that a settings window, a structure update or a
/// restore makes.
void whenSettingsChange(const QObject& owner, std::function<void()> listener);

} // namespace rt
