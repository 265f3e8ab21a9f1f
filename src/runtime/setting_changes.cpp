/*
 * Compares the fixed parameter strings with a copy kept in `memory().snapshot`, and lists the
 * differences as text, with one label for each string that changed. "INIT" has to come before
 * "COMP" for the comparison to mean a change since a known moment.
 */
#include "runtime/setting_changes.h"

#include "platform/core/big5.h"
#include "runtime/memory_file.h"
#include "runtime/messages.h"

namespace rt {
namespace {

constexpr Setting showDifferences{'1', 107};

QString labelOf(char group) {
    if (group == '1')
        return "<參 >";
    const bool translated = english() && group != '2' && group != '3';
    return QString(translated ? "<Parameter%1>" : "<參%1>").arg(group);
}

// "^" stands for a position beyond the end of the shorter string: "AB" before and "A" after add "
// 2:B/^," behind the note of the lengths.
QString differences(const QStringList& before, const QStringList& after) {
    QString list;
    if (before.size() != after.size())
        list = tr("原長:%1新長:%2,", "Original length:%1New length:%2,").arg(before.size()).arg(after.size());
    for (qsizetype index = 0; index < std::max(before.size(), after.size()); ++index)
        if (const QString was = before.value(index, "^"), is = after.value(index, "^"); was != is)
            list += QString::number(index + 1).rightJustified(4) + ':' + was + '/' + is + ',';
    return list;
}

QString compareWithSnapshot() {
    QString list;
    for (size_t index = 0; index < Memory::fixedStrings; ++index) {
        const QString before = memory().snapshot[index].value_or(QString(Memory::stringWidth, '0'));
        const QString part = differences(byPosition(before), byPosition(memory().strings[index]));
        if (!part.isEmpty())
            list += labelOf(Memory::groups[index]) + part;
    }
    if (showDifferences.is('!')) {
        list = list.isEmpty() ? tr("參數無異動", "Parameter no change") : list;
        inform(list);
    }
    return list;
}

} // namespace

QString chksysMark(const QString& action) {
    if (action == "COMP")
        return compareWithSnapshot();
    if (action == "INIT")
        std::copy_n(memory().strings.begin(), Memory::fixedStrings, memory().snapshot.begin());
    // Any other action also answers "INIT" but leaves the snapshot as it was.
    return "INIT";
}

} // namespace rt
