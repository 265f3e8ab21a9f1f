// The compound file ([MS-CFB]): a small file system whose streams are chains of sectors.
#include "platform/files/formats.h"

namespace files {
namespace {

constexpr QByteArrayView signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr quint32 lastIndex = 0xFFFFFFFA; // higher values end a chain or mark an absent entry
constexpr qint64 indexSize = 4;
constexpr qint64 miniSectorSize = 64;
constexpr qint64 smallestLargeStream = 4096;

namespace header {
constexpr int sectorShift = 30, tableSectorCount = 44, directory = 48, miniTable = 60, moreTableSectors = 68;
constexpr int tableSectors = 76, size = 512;
} // namespace header

namespace entry {
constexpr int nameBytes = 64, left = 68, right = 72, child = 76, firstSector = 116, streamSize = 120;
constexpr qint64 size = 128;
} // namespace entry

/// Sectors, and the table that gives the next one for each.
struct Storage {
    QByteArrayView sectors;
    qint64 sectorSize = 0;
    QByteArray table;

    /// Some writers leave the last sector unfilled.
    QByteArrayView sector(quint32 index) const {
        const qint64 at = index * sectorSize;
        return slice(sectors, at, std::clamp<qint64>(sectors.size() - at, 1, sectorSize));
    }

    QByteArray chain(quint32 index) const {
        QByteArray bytes;
        for (; index <= lastIndex; index = littleEndian<quint32>(table, index * indexSize)) {
            const bool followsShortSector = bytes.size() % sectorSize != 0;
            bytes += sector(index);
            if (followsShortSector || bytes.size() > sectors.size()) // or runs in a circle
                damaged();
        }
        return bytes;
    }

    QByteArray stream(QByteArrayView directoryEntry) const {
        const QByteArray bytes = chain(littleEndian<quint32>(directoryEntry, entry::firstSector));
        return slice(bytes, 0, littleEndian<quint32>(directoryEntry, entry::streamSize)).toByteArray();
    }
};

Storage mainStorage(QByteArrayView file) {
    const auto shift = littleEndian<quint16>(file, header::sectorShift);
    if (shift != 9 && shift != 12)
        damaged();
    const qint64 sectorSize = 1 << shift;
    Storage storage{slice(file, sectorSize, file.size() - sectorSize), sectorSize};

    const qint64 count = littleEndian<quint32>(file, header::tableSectorCount);
    if (count * sectorSize > file.size())
        damaged();
    // The header lists the table's first sectors. Each sector that lists more ends with the index of the next such.
    QByteArray list = slice(file, header::tableSectors, header::size - header::tableSectors).toByteArray();
    for (auto next = littleEndian<quint32>(file, header::moreTableSectors); list.size() < count * indexSize;) {
        const QByteArrayView more = storage.sector(next);
        next = littleEndian<quint32>(more, sectorSize - indexSize);
        list += more.chopped(indexSize);
    }
    for (qint64 i = 0; i < count; ++i)
        storage.table += storage.sector(littleEndian<quint32>(list, i * indexSize));
    return storage;
}

QString nameOf(QByteArrayView directoryEntry) {
    QString name;
    for (int at = 0; at < entry::nameBytes && littleEndian<quint16>(directoryEntry, at) != 0; at += 2)
        name += QChar(littleEndian<quint16>(directoryEntry, at));
    return name;
}

/// Searches the root's own children only: an embedded workbook has a stream of the same name further down.
std::optional<QByteArrayView> findEntry(QByteArrayView directory, QStringView name) {
    std::vector<quint32> pending{littleEndian<quint32>(directory, entry::child)};
    for (qint64 visited = 0; !pending.empty();) {
        const quint32 index = pending.back();
        pending.pop_back();
        if (index > lastIndex)
            continue;
        if (++visited > directory.size() / entry::size)
            damaged();
        const QByteArrayView found = slice(directory, index * entry::size, entry::size);
        if (name.compare(nameOf(found), Qt::CaseInsensitive) == 0)
            return found;
        pending.push_back(littleEndian<quint32>(found, entry::left));
        pending.push_back(littleEndian<quint32>(found, entry::right));
    }
    return std::nullopt;
}

} // namespace

bool isCompoundFile(QByteArrayView file) {
    return file.startsWith(signature);
}

std::optional<QByteArray> compoundStream(QByteArrayView file, QStringView name) {
    const Storage main = mainStorage(file);
    const QByteArray directory = main.chain(littleEndian<quint32>(file, header::directory));
    const auto found = findEntry(directory, name);
    if (!found)
        return std::nullopt;
    if (littleEndian<quint32>(*found, entry::streamSize) >= smallestLargeStream)
        return main.stream(*found);
    // Small streams lie in sectors of their own size, within the stream of the root, which is the first entry.
    const QByteArray miniSectors = main.stream(directory);
    return Storage{miniSectors, miniSectorSize, main.chain(littleEndian<quint32>(file, header::miniTable))}.stream(
        *found);
}

} // namespace files
