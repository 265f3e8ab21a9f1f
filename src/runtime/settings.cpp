#include "runtime/settings.h"

#include "platform/core/big5.h"
#include "platform/os/files.h"
#include "runtime/memory_file.h"
#include "runtime/workstation.h"

#include <QPointer>

namespace rt {
namespace {

QString memoryFilePath() {
    return programPath(memoryFileName);
}

std::vector<std::pair<QPointer<const QObject>, std::function<void()>>>& listeners() {
    static std::vector<std::pair<QPointer<const QObject>, std::function<void()>>> all;
    return all;
}

void tellListeners() {
    std::erase_if(listeners(), [](const auto& listener) { return listener.first.isNull(); });
    for (const auto& [owner, listener] : std::vector(listeners()))
        if (owner)
            listener();
}

} // namespace

QString Setting::text() const {
    const QString* string = memory().string(group);
    if (!string || position < 1 || length < 1)
        return {};
    const int most = 2 * static_cast<int>(string->size());
    return position > most ? QString() : big5::mid(*string, position, std::min(length, most));
}

char Setting::character() const {
    const QString first = Setting{group, position}.text();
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

void saveSettings() {
    os::writeFile(memoryFilePath(), memory().serialized());
    tellListeners();
}

void loadSettings() {
    if (!QFile::exists(memoryFilePath())) {
        memory() = Memory::shipped();
        return saveSettings();
    }
    memory() = Memory::parse(os::readOutsideFile(memoryFilePath(), os::largestSiteFile));
    tellListeners();
}

void whenSettingsChange(const QObject& owner, std::function<void()> listener) {
    listeners().emplace_back(&owner, std::move(listener));
}

} // namespace rt
