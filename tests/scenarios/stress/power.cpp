#include "power.h"

#include <sqlite3.h>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <ranges>
#include <sys/stat.h>
#include <unistd.h>

namespace stress::power {
namespace {

/// What a disk writes in one piece.
constexpr qint64 sector = 512;

/// One write or truncation that has reached the file and not yet been synced.
struct Change {
    qint64 offset = 0;
    QByteArray before; ///< the bytes that it replaced, or that a truncation cut off
    QByteArray after;
    qint64 sizeBefore = 0;
    bool truncates = false;
};

/// A file, however many connections hold it and whatever it is called by now.
struct Inode {
    int descriptor = -1;
    std::vector<Change> unsynced;
};

using Key = std::pair<dev_t, ino_t>;

struct State {
    std::mutex lock;
    std::map<Key, Inode> inodes;
    sqlite3_vfs* below = nullptr;
    std::atomic<bool> off = false;
    int cutAtEvent = 0; // none when 0
    int events = 0;
    std::optional<Dice> dice;
};

State& state() {
    static State* const shared = new State; // outlives the connections that static objects may close at exit
    return *shared;
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool tracked;
    Key key;
    char path[PATH_MAX];
};

File& fileOf(sqlite3_file* file) {
    return *reinterpret_cast<File*>(file);
}

qint64 sizeOf(int descriptor) {
    struct stat found {};
    fstat(descriptor, &found);
    return found.st_size;
}

QByteArray readAt(int descriptor, qint64 offset, qint64 length) {
    QByteArray bytes(std::max<qint64>(0, std::min(length, sizeOf(descriptor) - offset)), '\0');
    if (!bytes.isEmpty() && pread(descriptor, bytes.data(), bytes.size(), offset) != bytes.size())
        qFatal("the power layer could not read a file"); // no exception may pass through SQLite
    return bytes;
}

/// Must hold the lock.
Inode* inodeOf(const File& file) {
    if (!file.tracked)
        return nullptr;
    auto found = state().inodes.find(file.key);
    if (found == state().inodes.end()) {
        const int descriptor = open(file.path, O_RDWR | O_CLOEXEC);
        struct stat opened {};
        const bool same = descriptor >= 0 && fstat(descriptor, &opened) == 0 &&
                          Key{opened.st_dev, opened.st_ino} == file.key; // not another file under a deleted one's name
        if (!same) {
            if (descriptor >= 0)
                close(descriptor);
            return nullptr;
        }
        found = state().inodes.emplace(file.key, Inode{descriptor, {}}).first;
    }
    return &found->second;
}

/// The file as the disk holds it after the cut: the state at its last sync, and then each later change landed, lost
/// or torn.
void settle(Inode& inode, Dice& dice) {
    if (inode.unsynced.empty())
        return;
    QByteArray image = readAt(inode.descriptor, 0, sizeOf(inode.descriptor));
    for (const Change& change : std::views::reverse(inode.unsynced)) {
        image.resize(change.sizeBefore, '\0');
        if (!change.before.isEmpty())
            image.replace(change.offset, change.before.size(), change.before);
    }
    for (const Change& change : inode.unsynced) {
        const int fate = dice.below(3); // landed, lost, torn
        if (change.truncates) {
            if (fate == 0)
                image.truncate(change.offset);
            continue;
        }
        const qint64 end = change.offset + change.after.size();
        if (fate == 1) {
            if (end > image.size() && dice.oneIn(2))
                image.resize(end, '\0'); // the size was written, the data not
            continue;
        }
        if (end > image.size())
            image.resize(end, '\0');
        for (qint64 at = change.offset; at < end; at = (at / sector + 1) * sector) {
            const qint64 piece = std::min(end, (at / sector + 1) * sector) - at;
            if (fate == 0 || dice.oneIn(2))
                image.replace(at, piece, change.after.mid(at - change.offset, piece));
        }
    }
    if (ftruncate(inode.descriptor, image.size()) != 0 ||
        pwrite(inode.descriptor, image.constData(), image.size(), 0) != image.size())
        qFatal("the power layer could not settle a file");
    inode.unsynced.clear();
}

/// Must hold the lock.
void cut() {
    state().off = true;
    for (auto& [key, inode] : state().inodes)
        settle(inode, *state().dice);
}

/// Must hold the lock. Whether this write or sync is the one at which the power goes.
bool isTheCut() {
    if (state().cutAtEvent == 0 || ++state().events < state().cutAtEvent)
        return false;
    state().cutAtEvent = 0;
    return true;
}

int closeFile(sqlite3_file* file) {
    File& ours = fileOf(file);
    const int result = ours.real->pMethods ? ours.real->pMethods->xClose(ours.real) : SQLITE_OK;
    return result;
}

int readFile(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    if (state().off)
        return SQLITE_IOERR_READ;
    return fileOf(file).real->pMethods->xRead(fileOf(file).real, buffer, amount, offset);
}

int writeFile(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    File& ours = fileOf(file);
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return SQLITE_IOERR_WRITE;
    if (Inode* inode = inodeOf(ours)) {
        inode->unsynced.push_back({offset, readAt(inode->descriptor, offset, amount),
                                   QByteArray(static_cast<const char*>(buffer), amount), sizeOf(inode->descriptor)});
    }
    const int result = ours.real->pMethods->xWrite(ours.real, buffer, amount, offset);
    if (isTheCut()) {
        cut();
        return SQLITE_IOERR_WRITE;
    }
    return result;
}

int truncateFile(sqlite3_file* file, sqlite3_int64 size) {
    File& ours = fileOf(file);
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return SQLITE_IOERR_TRUNCATE;
    if (Inode* inode = inodeOf(ours)) {
        const qint64 was = sizeOf(inode->descriptor);
        if (size < was)
            inode->unsynced.push_back({size, readAt(inode->descriptor, size, was - size), {}, was, true});
    }
    return ours.real->pMethods->xTruncate(ours.real, size);
}

int syncFile(sqlite3_file* file, int) {
    File& ours = fileOf(file);
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return SQLITE_IOERR_FSYNC;
    if (isTheCut()) {
        cut();
        return SQLITE_IOERR_FSYNC;
    }
    // The disk itself is not asked: what matters is what the layer would lose.
    if (Inode* inode = inodeOf(ours))
        inode->unsynced.clear();
    return SQLITE_OK;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (state().off)
        return SQLITE_IOERR_FSTAT;
    return fileOf(file).real->pMethods->xFileSize(fileOf(file).real, size);
}

int lockFile(sqlite3_file* file, int level) {
    return fileOf(file).real->pMethods->xLock(fileOf(file).real, level);
}

int unlockFile(sqlite3_file* file, int level) {
    return fileOf(file).real->pMethods->xUnlock(fileOf(file).real, level);
}

int checkReservedLock(sqlite3_file* file, int* held) {
    return fileOf(file).real->pMethods->xCheckReservedLock(fileOf(file).real, held);
}

int fileControl(sqlite3_file* file, int operation, void* argument) {
    // A larger file made ahead would not be seen by the layer.
    if (operation == SQLITE_FCNTL_SIZE_HINT || operation == SQLITE_FCNTL_CHUNK_SIZE ||
        operation == SQLITE_FCNTL_MMAP_SIZE)
        return SQLITE_NOTFOUND;
    return fileOf(file).real->pMethods->xFileControl(fileOf(file).real, operation, argument);
}

int sectorSize(sqlite3_file* file) {
    return fileOf(file).real->pMethods->xSectorSize(fileOf(file).real);
}

int deviceCharacteristics(sqlite3_file* file) {
    // Nothing that would let SQLite count on a write being whole.
    return fileOf(file).real->pMethods->xDeviceCharacteristics(fileOf(file).real) &
           ~(SQLITE_IOCAP_ATOMIC | SQLITE_IOCAP_ATOMIC512 | SQLITE_IOCAP_ATOMIC4K | SQLITE_IOCAP_SAFE_APPEND |
             SQLITE_IOCAP_SEQUENTIAL | SQLITE_IOCAP_POWERSAFE_OVERWRITE | SQLITE_IOCAP_BATCH_ATOMIC);
}

int mapShared(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return fileOf(file).real->pMethods->xShmMap(fileOf(file).real, region, size, extend, memory);
}

int lockShared(sqlite3_file* file, int offset, int count, int flags) {
    return fileOf(file).real->pMethods->xShmLock(fileOf(file).real, offset, count, flags);
}

void barrier(sqlite3_file* file) {
    fileOf(file).real->pMethods->xShmBarrier(fileOf(file).real);
}

int unmapShared(sqlite3_file* file, int deletes) {
    return fileOf(file).real->pMethods->xShmUnmap(fileOf(file).real, deletes);
}

const sqlite3_io_methods methods{
    2,           closeFile,         readFile,    writeFile,  truncateFile,          syncFile,  fileSize,   lockFile,
    unlockFile,  checkReservedLock, fileControl, sectorSize, deviceCharacteristics, mapShared, lockShared, barrier,
    unmapShared, nullptr,           nullptr};

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File& ours = fileOf(file);
    ours.base.pMethods = nullptr;
    ours.real = reinterpret_cast<sqlite3_file*>(&ours + 1);
    ours.tracked = false;
    {
        const std::scoped_lock hold(state().lock);
        if (state().off)
            return SQLITE_CANTOPEN;
    }
    sqlite3_vfs* below = state().below;
    const int result = below->xOpen(below, name, ours.real, flags, outFlags);
    if (result != SQLITE_OK)
        return result; // SQLite closes the file below only when its methods are set
    ours.base.pMethods = &methods;
    struct stat found {};
    if (name && (flags & SQLITE_OPEN_DELETEONCLOSE) == 0 && std::strlen(name) < sizeof ours.path &&
        stat(name, &found) == 0) {
        std::strcpy(ours.path, name);
        ours.key = {found.st_dev, found.st_ino};
        ours.tracked = true;
    }
    return SQLITE_OK;
}

int deleteFile(sqlite3_vfs*, const char* name, int syncsFolder) {
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return SQLITE_IOERR_DELETE; // above all, a journal that would roll back stays
    // What a deleted file has not synced no longer matters.
    if (struct stat found{}; stat(name, &found) == 0) {
        if (const auto known = state().inodes.find({found.st_dev, found.st_ino}); known != state().inodes.end()) {
            close(known->second.descriptor);
            state().inodes.erase(known);
        }
    }
    return state().below->xDelete(state().below, name, syncsFolder);
}

int access(sqlite3_vfs*, const char* name, int flags, int* result) {
    return state().below->xAccess(state().below, name, flags, result);
}

int fullPath(sqlite3_vfs*, const char* name, int size, char* out) {
    return state().below->xFullPathname(state().below, name, size, out);
}

int randomness(sqlite3_vfs*, int size, char* out) {
    return state().below->xRandomness(state().below, size, out);
}

int sleep(sqlite3_vfs*, int microseconds) {
    return state().below->xSleep(state().below, microseconds);
}

int currentTime(sqlite3_vfs*, double* now) {
    return state().below->xCurrentTime(state().below, now);
}

int lastError(sqlite3_vfs*, int size, char* text) {
    return state().below->xGetLastError(state().below, size, text);
}

int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return state().below->xCurrentTimeInt64(state().below, now);
}

} // namespace

void install() {
    static sqlite3_vfs layer = [] {
        sqlite3_initialize();
        state().below = sqlite3_vfs_find(nullptr);
        return sqlite3_vfs{.iVersion = 2,
                           .szOsFile = static_cast<int>(sizeof(File)) + state().below->szOsFile,
                           .mxPathname = state().below->mxPathname,
                           .pNext = nullptr,
                           .zName = "quentrel-power",
                           .pAppData = nullptr,
                           .xOpen = openFile,
                           .xDelete = deleteFile,
                           .xAccess = access,
                           .xFullPathname = fullPath,
                           .xDlOpen = nullptr,
                           .xDlError = nullptr,
                           .xDlSym = nullptr,
                           .xDlClose = nullptr,
                           .xRandomness = randomness,
                           .xSleep = sleep,
                           .xCurrentTime = currentTime,
                           .xGetLastError = lastError,
                           .xCurrentTimeInt64 = currentTimeInt64,
                           .xSetSystemCall = nullptr,
                           .xGetSystemCall = nullptr,
                           .xNextSystemCall = nullptr};
    }();
    if (sqlite3_vfs_find(nullptr) != &layer && sqlite3_vfs_register(&layer, 1) != SQLITE_OK)
        throw Error("the power layer could not be installed");
}

void cutAt(int event, unsigned seed) {
    const std::scoped_lock hold(state().lock);
    state().cutAtEvent = event;
    state().events = 0;
    state().dice.emplace(seed);
}

void cutNow() {
    const std::scoped_lock hold(state().lock);
    if (!state().off)
        cut();
}

void disarm() {
    const std::scoped_lock hold(state().lock);
    state().cutAtEvent = 0;
}

int events() {
    const std::scoped_lock hold(state().lock);
    return state().events;
}

bool isOff() {
    const std::scoped_lock hold(state().lock);
    return state().off;
}

void restore() {
    const std::scoped_lock hold(state().lock);
    for (auto& [key, inode] : state().inodes)
        close(inode.descriptor);
    state().inodes.clear();
    state().off = false;
    state().cutAtEvent = 0;
}

} // namespace stress::power
