// The memory file sysinit.ovl: one JSON object that holds every setting under the name of its global.
#pragma once

#include "runtime/settings.h"

#include <array>
#include <string_view>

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

    /// The settings of a new installation.
    static Memory shipped();
    /// Fills out the strings and supplies the defaults. Throws Error when the bytes are no memory file.
    static Memory parse(const QByteArray& contents);
    QByteArray serialized() const;
};

/// "_xsysmark" for string 1, "_xsysmark2" for string 2, and so on.
QString stringName(char group);

/// The settings of this run.
Memory& memory();

} // namespace rt
