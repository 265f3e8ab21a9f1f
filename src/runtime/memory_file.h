// The memory file sysinit.ovl: one JSON object that holds every setting under the name of its global.
#pragma once

#include "runtime/settings.h"

#include <array>
#include <string_view>
#include <vector>

namespace rt {

inline const QString memoryFileName = "sysinit.ovl";

/// The settings, as the memory file holds them.
struct Memory {
    static constexpr std::string_view groups = "1234567890abcdefghij";
    /// The strings before "a" always have this width once they are loaded.
    static constexpr int stringWidth = 500;
    static constexpr size_t fixedStrings = 10;

    std::array<QString, groups.size()> strings;
    SavedGlobals globals;
    /// What the fixed strings held when `chksysMark` took them. It lasts for the run only.
    std::array<std::optional<QString>, fixedStrings> snapshot;

    /// Null for a group that names no string.
    QString* string(char group);
    QString* text(const QString& name);
    void set(const Setting& setting, const QString& value);
    /// The run as stored; shorter or empty where the string ends.
    QString text(const Setting& setting) const;

    /// The settings of a new installation.
    static Memory shipped();
    /// Fills out the strings and supplies the defaults. Throws Error when the bytes are no memory file.
    static Memory parse(const QByteArray& contents);
    QByteArray serialized() const;
};

/// One value that a settings save compares and writes by itself: a saved text or the form colour, or one position of
/// a parameter string.
struct MemoryField {
    QString name;     ///< in the memory file: "_xtitle", "_xformrgb", or the string's ("_xsysmark4")
    char group = 0;   ///< of a parameter string; 0 for a saved text or the colour
    int position = 0; ///< in that string, from 1, in Big5 bytes; a Chinese character stands in the first of its two
};
/// The fields in which the two differ. A saved text that differs in its trailing blanks alone does not.
std::vector<MemoryField> changedFields(const Memory& before, const Memory& after);
bool sameIn(const Memory& one, const Memory& other, const MemoryField& field);
/// Gives `to` what `from` holds in those fields. Half of a Chinese character that they overwrite becomes a blank, so
/// that nothing behind it moves.
void copyFields(const Memory& from, Memory& to, const std::vector<MemoryField>& fields);
/// The name in the memory file of a saved text.
QString nameOf(QString SavedGlobals::*global);

/// A parameter string with one entry per position; a Chinese character stands in the first of its two, and an empty
/// entry in the second.
QStringList byPosition(const QString& string);

/// "_xsysmark" for string 1, "_xsysmark2" for string 2, and so on.
QString stringName(char group);

/// The settings of this run.
Memory& memory();

} // namespace rt
