/*
 * Keeps three states of the settings apart: `memory()`, which the program works with, `reading()`,
 * the file as last read or written here, and the file itself, which other workstations also write.
 * A field that differs between the first two is a change made here, and one that differs between
 * the last two is a change made elsewhere; saving and rereading merge field by field on that
 * basis. Loading has to come first, since until then `reading()` holds the shipped values.
 * Listeners are told at the end, when memory and `reading()` agree on what was taken over.
 */
#include "runtime/settings.h"

#include "platform/core/big5.h"
#include "platform/os/files.h"
#include "runtime/memory_file.h"
#include "runtime/workstation.h"

#include <QPointer>
#include <QRegularExpression>

#include <optional>

namespace rt {
namespace {

QString memoryFilePath() {
    return programPath(memoryFileName);
}

std::vector<std::pair<QPointer<const QObject>, std::function<void()>>>& listeners() {
    static std::vector<std::pair<QPointer<const QObject>, std::function<void()>>> all;
    return all;
}

/// The memory file as this workstation last read or wrote it, field by field: what a save compares with.
Memory& reading() {
    static Memory read = Memory::shipped();
    return read;
}

Memory readMemoryFile() {
    return Memory::parse(os::readOutsideFile(memoryFilePath(), os::largestSiteFile));
}

/// Each start reads the whole file, and refuses one that is larger than a site's file may be: such a file is refused
/// before it is written, with the file as it was.
void writeMemoryFile(const Memory& memory) {
    const QByteArray contents = memory.serialized();
    if (contents.size() > os::largestSiteFile)
        throw Error(QString("系統參數檔 %1 寫入後會大於 %2 MB,下次將無法啟動;檔案未改動")
                        .arg(memoryFilePath())
                        .arg(os::largestSiteFile >> 20));
    os::writeFile(memoryFilePath(), contents);
}

/// Runs `work` under the one write lock where the data can be reached: the service console must work while it cannot.
/// Nothing is written to the data.
void underWriteLock(const std::function<void()>& work) {
    // Inside an open transaction no second one is begun, and data that cannot be reached leaves
    // `data` null: `work` then runs without a lock taken here.
    db::Database* data = nullptr;
    if (!transactionIsOpen()) {
        try {
            data = &database();
        } catch (const db::Failure&) {
        }
    }
    std::optional<db::Transaction> lock;
    if (data)
        lock.emplace(*data);
    work();
}

/// The fields with every position of each run that the screen names and that one of them lies in: a run is one value,
/// which two workstations that changed different characters of it must not each store a part of.
std::vector<MemoryField> withWholeRuns(const std::vector<MemoryField>& fields, const SettingNames& names) {
    // With a run of 3 from position 250, a change at 251 alone yields 251, 250 and 252; `add`
    // drops the repeat of 251.
    std::vector<MemoryField> whole;
    const auto add = [&](const MemoryField& field) {
        if (std::ranges::none_of(whole, [&](const MemoryField& each) {
                return each.name == field.name && each.group == field.group && each.position == field.position;
            }))
            whole.push_back(field);
    };
    for (const MemoryField& field : fields) {
        add(field);
        // Group 0 marks a saved global, which belongs to no string and no run.
        if (field.group == 0)
            continue;
        for (const auto& [run, caption] : names.runs)
            if (run.group == field.group && field.position >= run.position &&
                field.position < run.position + run.length)
                for (int at = run.position; at < run.position + run.length; ++at)
                    add({field.name, field.group, at});
    }
    return whole;
}

/// Without the number before it ("[05]數量小數") or blanks within.
QString captionOf(QString caption) {
    static const QRegularExpression number(R"(^\s*\[\w*\s*\])");
    return caption.remove(number).remove(u' ').remove(u'　');
}

/// "另一工作站已將數量小數改為「1」", for each setting that clashed, and what saving again does.
QString clashTold(const std::vector<MemoryField>& clashes, const Memory& stored, const SettingNames& names) {
    // Positions of one run give the same sentence, which is told once.
    QStringList told;
    const auto tell = [&](const QString& caption, const QString& value) {
        const QString shown = value.trimmed().isEmpty() ? tr("空白", "blank") : "「" + value.trimmed() + "」";
        if (const QString line =
                tr("另一工作站已將%1改為%2", "Another workstation has set %1 to %2").arg(caption, shown);
            !told.contains(line))
            told << line;
    };
    for (const MemoryField& field : clashes) {
        if (field.group == 0) {
            const auto named =
                std::ranges::find_if(names.texts, [&](const auto& text) { return nameOf(text.first) == field.name; });
            // No text under the name means the form colour, the one saved global that is a number.
            // The cast only serves to read, as `stored` is left unchanged.
            const QString* value = const_cast<Memory&>(stored).text(field.name);
            if (!value)
                tell(names.formColor.isEmpty() ? field.name : captionOf(names.formColor),
                     QString::number(stored.globals.formColor));
            else
                tell(named == names.texts.end() ? field.name : captionOf(named->second), *value);
            continue;
        }
        // A run without a caption is passed over, so that its position is named by its place
        // instead of by an empty text.
        const auto named = std::ranges::find_if(names.runs, [&](const auto& run) {
            return run.first.group == field.group && field.position >= run.first.position &&
                   field.position < run.first.position + run.first.length && !run.second.trimmed().isEmpty();
        });
        if (named != names.runs.end())
            tell(captionOf(named->second), stored.text(named->first));
        else
            tell(tr("參數%1 第%2位", "param%1 position %2").arg(field.group).arg(field.position),
                 stored.text({field.group, field.position}));
    }
    return told.join(";\n") +
           tr("。\n再次確定即以此處所見存入,另一工作站其他的修改照樣保留",
              ".\nConfirm again to store what is shown here; the other workstation's other changes are kept");
}

void tellListeners() {
    std::erase_if(listeners(), [](const auto& listener) { return listener.first.isNull(); });
    // Walks a copy, because a listener may register another and so move the vector's elements; the
    // owner is tested again, as an earlier listener may have destroyed it.
    for (const auto& [owner, listener] : std::vector(listeners()))
        if (owner)
            listener();
}

} // namespace

QString Setting::text() const {
    return memory().text(*this);
}

char Setting::character() const {
    const QString first = Setting{group, position}.text();
    // A character outside Latin-1 comes as 0 here and so matches no option character.
    return first.isEmpty() ? ' ' : first.front().toLatin1();
}

void Setting::set(const QString& value) const {
    memory().set(*this, value);
}

QString getmark(int position, int length) {
    return Setting{'1', position, length}.text();
}

QString get2mark(int position, int length) {
    return Setting{'2', position, length}.text();
}

QString getnmark(const QString& group, int position, int length) {
    const QString name = group.trimmed();
    // "10" is no group and must not be read as string 1.
    if (name.size() > 1)
        return {};
    return Setting{name.isEmpty() ? '1' : name.front().toLatin1(), position, length}.text();
}

bool english() {
    return setting::englishTexts.is('!');
}

QString tr(const QString& chinese, const QString& english) {
    return rt::english() ? english : chinese;
}

DateFormat dateFormat() {
    switch (setting::dateFormat.character()) {
    case '1':
        return DateFormat::Mdy;
    case '2':
        return DateFormat::Ymd;
    case '3':
        return DateFormat::Dmy;
    default:
        return DateFormat::Roc;
    }
}

QString showDate(QDate date) {
    return formatDate(date, dateFormat());
}

Decimals decimals() {
    return {setting::quantityDecimals.number(), setting::priceDecimals.number(), setting::amountDecimals.number()};
}

SavedGlobals& saved() {
    return memory().globals;
}

bool isServerEdition() {
    return saved().edition.trimmed() == "SQL";
}

QString* textGlobal(const QString& name) {
    return memory().text(name);
}

void changeSettings(const std::function<void()>& changes, const SettingNames& names) {
    // `changes` works on the live settings, so both a failure and a clash put this copy back.
    const Memory before = memory();
    std::optional<Memory> stored;
    std::vector<MemoryField> clashes;
    try {
        changes();
        underWriteLock([&] {
            // Compared with `reading()`, not with `before`, so that changes made in memory before
            // this call and not yet saved go along.
            const std::vector<MemoryField> changed = withWholeRuns(changedFields(reading(), memory()), names);
            Memory result = memory();
            if (QFileInfo::exists(memoryFilePath())) {
                stored = readMemoryFile();
                // A clash needs a stored value that differs both from the one read and from the
                // one set here: read as 0, set to 1, stored as 2. If the file still holds 0, the 1
                // is saved; if it already holds 1, both agree.
                for (const MemoryField& field : changed)
                    if (!sameIn(*stored, reading(), field) && !sameIn(*stored, memory(), field))
                        clashes.push_back(field);
                if (!clashes.empty()) {
                    // Nothing is written; widened so that the other workstation's value is taken
                    // over as a whole run below.
                    clashes = withWholeRuns(clashes, names);
                    return;
                }
                // Starts from the file, not from memory, so that fields not changed here keep what
                // others stored.
                result = *stored;
                copyFields(memory(), result, changed);
            }
            writeMemoryFile(result);
            stored = std::move(result);
        });
    } catch (...) {
        memory() = before;
        throw;
    }
    if (!clashes.empty()) {
        memory() = before;
        std::vector<MemoryField> unchangedHere;
        // Has to be worked out before `reading()` takes the clashes. A field that already held an
        // unsaved change before this call keeps it in memory.
        std::ranges::copy_if(clashes, std::back_inserter(unchangedHere),
                             [&](const MemoryField& field) { return sameIn(before, reading(), field); });
        copyFields(*stored, memory(), unchangedHere);
        // Counting the stored value as read lets the next save through: with 2 now in both the
        // file and `reading()`, setting 1 again is a plain change.
        copyFields(*stored, reading(), clashes);
        throw Error(clashTold(clashes, *stored, names));
    }
    // Only these two members are taken; assigning the whole `Memory` would also replace this run's
    // snapshot of the strings.
    memory().strings = stored->strings;
    memory().globals = stored->globals;
    reading() = std::move(*stored);
    tellListeners();
}

void saveSettings() {
    changeSettings([] {});
}

void loadSettings() {
    if (!QFile::exists(memoryFilePath())) {
        memory() = Memory::shipped();
        writeMemoryFile(memory());
    } else {
        memory() = readMemoryFile();
    }
    reading() = memory();
    tellListeners();
}

void rereadSettings() {
    if (!QFile::exists(memoryFilePath()))
        return;
    const Memory stored = readMemoryFile();
    std::vector<MemoryField> taken;
    // A field changed here as well is left out and keeps its old value in `reading()`, so that the
    // next save still detects the clash.
    std::ranges::copy_if(changedFields(reading(), stored), std::back_inserter(taken),
                         [](const MemoryField& field) { return sameIn(memory(), reading(), field); });
    if (taken.empty())
        return;
    copyFields(stored, memory(), taken);
    copyFields(stored, reading(), taken);
    tellListeners();
}

void whenSettingsChange(const QObject& owner, std::function<void()> listener) {
    listeners().emplace_back(&owner, std::move(listener));
}

} // namespace rt
