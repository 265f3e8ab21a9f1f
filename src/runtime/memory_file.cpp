/*
 * Keeps the installation's parameter strings and saved texts in a Memory, turns them into JSON and
 * back, and compares or merges two of them field by field. Positions count from 1 in Big5 columns,
 * so a Chinese character takes two; byPosition and joined convert between a string and its
 * columns. shipped and parse both rely on fillOut for defaults. changedFields lists differences as
 * MemoryField entries, the form that sameIn and copyFields take. The program shares the one
 * instance that memory() returns.
 */
#include "runtime/memory_file.h"

#include "platform/core/big5.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace rt {
namespace {

// Loading, saving, comparing and copying all go through this table, so a text added here takes
// part in each of them. The names are also the keys in the JSON: parse ignores a key that it does
// not know, so a renamed entry would lose its stored text.
constexpr std::pair<const char*, QString SavedGlobals::*> savedTexts[] = {
    {"_xtitle", &SavedGlobals::title},
    {"_xaddress", &SavedGlobals::address},
    {"_xtel", &SavedGlobals::telephone},
    {"_xfax", &SavedGlobals::fax},
    {"_xmail", &SavedGlobals::mail},
    {"_xip", &SavedGlobals::web},
    {"_xetitle", &SavedGlobals::englishTitle},
    {"_xeaddress1", &SavedGlobals::englishAddress1},
    {"_xeaddress2", &SavedGlobals::englishAddress2},
    {"_xtemppath", &SavedGlobals::tempPath},
    {"_xsyspath", &SavedGlobals::searchPath},
    {"_xbkdisk", &SavedGlobals::backupDisk},
    {"_xbkdir", &SavedGlobals::backupFolder},
    {"_xprogram", &SavedGlobals::program},
    {"_xoldverno", &SavedGlobals::oldVersion},
    {"_xprgver", &SavedGlobals::edition},
    {"_xlog_head", &SavedGlobals::logSuffix},
    {"_xtouchmode", &SavedGlobals::touchMode},
};
// The colour is a number and so stands outside savedTexts; parsing, saving, comparing and copying
// each treat it on its own.
const QString formColorName = "_xformrgb";

/// The positions of a fixed string that hold switches, and so start as zeros.
constexpr int switchPositions = 400;

// Memory::set pads a value with blanks to the setting's length. An empty value therefore blanks a
// run that would otherwise hold zeros, and "W0" at a length of 5 is stored as "W0" and three
// blanks.
struct ShippedValue {
    Setting setting;
    const char* value;
};
/// Where a new installation differs from a string of zeros.
constexpr ShippedValue shippedValues[] = {
    {{'1', 64}, "1"},                                         // a save that the server refuses keeps what was typed
    {{'1', 101, 3}, "003"},                                   // tries of a look-up on the server
    {{'1', 201, 8}, "0Q0C0G0K"},                              // serial quotations, contracts, goods and customers
    {{'1', 209, 36}, "1  12 13 6  19 12013913 15213 16550 "}, // the standard import columns
    {{'1', 250, 3}, "220"},                                   // decimals
    {{'1', 283, 112}, ""},                                    // names of goods fields
    {{'1', 395, 2}, "44"},                                    // digits of a group's serial
    {{'2', 1, 128}, ""},                                      // names of goods fields
    {{'2', 135, 40}, ""},                                     // names of customer fields
    {{'2', 177, 10}, ""},                                     // names of dealer prices
    {{'4', 2, 4}, "0R0B"},                                    // receipts, progress bills
    {{'4', 18, 3}, "NTD"},                                    // home currency
    {{'4', 21, 4}, "0I0P"},                                   // purchases, payments
    {{'4', 36, 4}, "0S0V"},                                   // sales, their receipts
    {{'5', 2, 40}, ""},                                       // the telephone host's folder
    {{'5', 43, 5}, ""},                                       // extension
    {{'5', 50}, "M"},                                         // service messages
    {{'5', 53, 40}, ""},                                      // SMS account
    {{'5', 98}, "T"},                                         // to-do items
    {{'5', 101, 5}, "W0"},                                    // piece-work sheets, their withholding rate
    {{'5', 146}, "1"},                                        // lines of the caller-ID box
    {{'0', 1, 60}, ""},                                       // the dealer's pictures
};

// Text of blanks alone counts as missing too.
void supplyDefault(QString& text, const QString& fallback) {
    if (text.trimmed().isEmpty())
        text = fallback;
}

void fillOut(Memory& memory) {
    for (size_t index = 0; index < memory.strings.size(); ++index) {
        QString& string = memory.strings[index];
        const bool fixed = index < Memory::fixedStrings;
        // The first string gets no default here; shipped gives it its zeros beforehand.
        if (index > 0)
            supplyDefault(string, QString(fixed ? switchPositions : Memory::stringWidth, '0'));
        // This comes after the default, which for a fixed string supplies only the switch
        // positions; the rest of its width becomes blanks.
        if (fixed)
            string = big5::padRight(string, Memory::stringWidth);
    }
    supplyDefault(memory.globals.edition, "DBF");
    supplyDefault(memory.globals.searchPath, "rpt,prg,udf,jpg;form;lib");
    supplyDefault(memory.globals.tempPath, "temp\\");
}

/// Stands where a position is no longer there.
const QString noPosition = QStringLiteral("\x01");

// Reverses byPosition after single columns may have been replaced. A character of two columns
// survives only if an empty column still follows it: "中" and "" give "中", but "中" and "A" give "
// A". An empty column left without its character also becomes a blank, so the columns behind it
// keep their places. Columns marked noPosition are dropped, which shortens the string.
QString joined(const QStringList& positions) {
    QString string;
    for (qsizetype at = 0; at < positions.size(); ++at) {
        const QString& one = positions[at];
        if (one == noPosition)
            continue;
        if (big5::width(one) == 2 && at + 1 < positions.size() && positions[at + 1].isEmpty())
            string += one, ++at;
        else if (one.isEmpty() || big5::width(one) == 2)
            string += u' '; // half of a character
        else
            string += one;
    }
    return string;
}

// The cast only lets constant code share the look-up in Memory::string; the result is constant
// again, and nothing is written through it.
const QString* stringOf(const Memory& memory, char group) {
    return const_cast<Memory&>(memory).string(group);
}

// Takes the exact name, unlike Memory::text, which trims it, ignores case and finds the parameter
// strings as well. Null for an unknown name, the colour's included.
QString* savedText(Memory& memory, const QString& name) {
    for (const auto& [savedName, member] : savedTexts)
        if (name == savedName)
            return &(memory.globals.*member);
    return nullptr;
}

Error damaged(const QString& reason) {
    // Both arguments go in by one call, so a percent sign within the reason is not taken for a
    // place to fill.
    return Error(QString("系統參數檔 %1 已損毀(%2),請由備份還原:\n將備份目錄內的 %1 複製到程式目錄")
                     .arg(memoryFileName, reason));
}

} // namespace

// Gives one entry a column, the second column of a wide character being empty: "A中B" becomes "A",
// "中", "" and "B", so B is at position 4. Going by UCS-4 keeps a character outside the basic plane
// in one piece.
QStringList byPosition(const QString& string) {
    QStringList positions;
    for (const char32_t code : string.toUcs4()) {
        positions << QString::fromUcs4(&code, 1);
        if (big5::width(positions.back()) == 2)
            positions << QString();
    }
    return positions;
}

QString stringName(char group) {
    return group == '1' ? QString("_xsysmark") : QString("_xsysmark") + group;
}

// Null for an unknown group. The pointer leads into this Memory and is good only as long as the
// object lives.
QString* Memory::string(char group) {
    const size_t index = groups.find(QChar::fromLatin1(group).toLower().toLatin1());
    return index == groups.npos ? nullptr : &strings[index];
}

// The colour is not found here and gives null, which is why parse does not refuse its number as
// text of the wrong kind.
QString* Memory::text(const QString& name) {
    const QString wanted = name.trimmed().toLower();
    for (const char group : groups)
        if (wanted == stringName(group))
            return string(group);
    for (const auto& [savedName, member] : savedTexts)
        if (wanted == savedName)
            return &(globals.*member);
    return nullptr;
}

void Memory::set(const Setting& setting, const QString& value) {
    // The run from `position` is replaced and the rest stays in place: setting "X" at position 3
    // with length 2 in "ABCDEF" gives "ABX EF". A string that ends before the run is first filled
    // up with blanks.
    QString* whole = string(setting.group);
    // The length is checked before it is subtracted, and the sum of position and length is not
    // formed, so large numbers cannot overflow the test.
    if (!whole || setting.position < 1 || setting.length < 1 || setting.length > stringWidth ||
        setting.position > stringWidth - setting.length + 1)
        throw Error(QString("參數位置 %1/%2 不存在").arg(setting.group).arg(setting.position));
    // Half of a Chinese character that the run overwrites becomes a blank, so nothing behind it moves.
    const int next = setting.position + setting.length;
    // The columns behind the run: for "ABCDEF" and a run of 3 to 4, `next` is 5 and the rest 6 - 5
    // + 1 = 2. It is 0 when the string ends within or before the run.
    const int rest = std::max(big5::width(*whole) - next + 1, 0);
    *whole = big5::padRight(*whole, setting.position - 1) + big5::padRight(value, setting.length) +
             big5::padLeft(big5::mid(*whole, next, rest), rest);
}

// Reading is more lenient than set: an unknown group or a position that does not exist gives empty
// text instead of an Error.
QString Memory::text(const Setting& setting) const {
    const QString* whole = stringOf(*this, setting.group);
    if (!whole || setting.position < 1 || setting.length < 1)
        return {};
    // No character takes more than two columns, so twice the size is an upper bound for the width;
    // it keeps an oversized length or position away from big5::mid.
    const int most = 2 * static_cast<int>(whole->size());
    return setting.position > most ? QString() : big5::mid(*whole, setting.position, std::min(setting.length, most));
}

Memory Memory::shipped() {
    Memory memory;
    memory.strings.front() = QString(switchPositions, '0');
    // The zeros must be in place before the shipped values are set. A string that already held one
    // of them would no longer be blank, and fillOut would then leave out its zeros.
    fillOut(memory);
    for (const auto& [setting, value] : shippedValues)
        memory.set(setting, value);
    memory.globals.program = "1." + programCode;
    memory.globals.oldVersion = programVersion;
    return memory;
}

Memory Memory::parse(const QByteArray& contents) {
    QJsonParseError error;
    const QJsonObject stored = QJsonDocument::fromJson(contents, &error).object();
    // The line is the number of line breaks before the error, plus 1.
    if (error.error != QJsonParseError::NoError)
        throw damaged(QString("第 %1 行").arg(contents.left(error.offset).count('\n') + 1));
    // JSON that is valid but no object gives an empty one, and so is refused here as well.
    if (!stored.contains(stringName('1')))
        throw damaged("缺少 " + stringName('1'));

    Memory memory;
    for (auto entry = stored.begin(); entry != stored.end(); ++entry) {
        QString* text = memory.text(entry.key());
        // A known name must hold text, while unknown names are passed over.
        if (text && !entry->isString())
            throw damaged(entry.key() + " 不是文字");
        if (text)
            *text = entry->toString();
    }
    // A missing colour reads as 0, so 0 leaves the default colour as it is.
    if (const int color = stored[formColorName].toInt(); color != 0)
        memory.globals.formColor = color;
    fillOut(memory);
    return memory;
}

QByteArray Memory::serialized() const {
    QJsonObject stored{{formColorName, globals.formColor}};
    for (size_t index = 0; index < strings.size(); ++index)
        stored[stringName(groups[index])] = strings[index];
    for (const auto& [name, member] : savedTexts)
        stored[name] = globals.*member;
    return QJsonDocument(stored).toJson();
}

// Trailing blanks make no difference in the saved texts, but each column counts in the strings.
// Where one string is shorter, noPosition stands in for the missing column: from "AB" to "ABC" the
// change is position 3. Exchanging one Chinese character for another reports its first column
// only, as the second is empty in both.
std::vector<MemoryField> changedFields(const Memory& before, const Memory& after) {
    std::vector<MemoryField> changed;
    for (const auto& [name, member] : savedTexts)
        if (big5::trimEnd(before.globals.*member) != big5::trimEnd(after.globals.*member))
            changed.push_back({name});
    if (before.globals.formColor != after.globals.formColor)
        changed.push_back({formColorName});
    for (const char group : Memory::groups) {
        const QStringList was = byPosition(*stringOf(before, group));
        const QStringList is = byPosition(*stringOf(after, group));
        for (qsizetype at = 0; at < std::max(was.size(), is.size()); ++at)
            if (was.value(at, noPosition) != is.value(at, noPosition))
                changed.push_back({stringName(group), group, static_cast<int>(at) + 1});
    }
    return changed;
}

bool sameIn(const Memory& one, const Memory& other, const MemoryField& field) {
    // Group 0 marks a saved text or the colour; any other value names a parameter string.
    if (field.group != 0) {
        const auto at = [&](const Memory& memory) {
            return byPosition(*stringOf(memory, field.group)).value(field.position - 1, noPosition);
        };
        return at(one) == at(other);
    }
    if (field.name == formColorName)
        return one.globals.formColor == other.globals.formColor;
    // The name must be one from savedTexts, as the result of savedText is used without a test for
    // null. changedFields gives only such names here, the colour having been dealt with above.
    return big5::trimEnd(*savedText(const_cast<Memory&>(one), field.name)) ==
           big5::trimEnd(*savedText(const_cast<Memory&>(other), field.name));
}

// Copies just the listed fields, so that changes elsewhere in `to` remain. Each string concerned
// is split once, changed column by column and written back at the end.
void copyFields(const Memory& from, Memory& to, const std::vector<MemoryField>& fields) {
    std::map<char, QStringList> strings; // joined once all their positions are in, as a character takes two
    std::map<char, QStringList> given;
    for (const MemoryField& field : fields) {
        if (field.group == 0) {
            if (field.name == formColorName)
                to.globals.formColor = from.globals.formColor;
            else
                *savedText(to, field.name) = *savedText(const_cast<Memory&>(from), field.name);
            continue;
        }
        auto [string, isNew] = strings.try_emplace(field.group);
        QStringList& positions = string->second;
        if (isNew)
            positions = byPosition(*to.string(field.group));
        // A target shorter than the position is filled up with blanks, so the column lands where
        // the field says.
        while (positions.size() < field.position)
            positions << " ";
        auto [source, isRead] = given.try_emplace(field.group);
        if (isRead)
            source->second = byPosition(*stringOf(from, field.group));
        // Where the source has no such column, noPosition makes joined drop it: copying position 3
        // from "AB" to "ABC" leaves "AB".
        positions[field.position - 1] = source->second.value(field.position - 1, noPosition);
    }
    for (const auto& [group, positions] : strings)
        *to.string(group) = joined(positions);
}

// Finds the stored name by comparing member pointers, not contents; empty when the member is not
// in savedTexts.
QString nameOf(QString SavedGlobals::*global) {
    for (const auto& [name, member] : savedTexts)
        if (member == global)
            return name;
    return {};
}

// The shipped values are set up on the first call. Callers get a reference to the same object, so
// a change made through it is seen by all of them.
Memory& memory() {
    static Memory current = Memory::shipped();
    return current;
}

} // namespace rt
