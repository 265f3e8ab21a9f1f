/*
 * Stands between SQLite, the program's own file calls and the real files, and leaves those files
 * as a power cut could have left them. Writes, truncations and name changes reach the real files
 * at once, while what is needed to undo them is recorded in one shared State, data by inode and
 * names in a list. A sync drops the records that it covers. At the chosen write or sync, cut()
 * undoes the pending names and lets the dice decide what pending data survives, and from then on
 * reads and changes fail until restore(). install() has to come first, and cutAt() has to seed the
 * dice before a cut.
 */
#include "power.h"

#include "platform/os/files.h"

#include <QTemporaryDir>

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
    // Where a write starts; for a truncation, the new and smaller size.
    qint64 offset = 0;
    QByteArray before; ///< the bytes that it replaced, or that a truncation cut off
    // Empty for a truncation.
    QByteArray after;
    qint64 sizeBefore = 0;
    bool truncates = false;
};

/// A file, however many connections hold it and whatever it is called by now.
struct Inode {
    // The layer's own, held open as long as the entry lives. The data can thus be settled whatever
    // becomes of the name, and the inode number in the key cannot pass to a new file meanwhile.
    int descriptor = -1;
    // In the order of the calls: settle() undoes them from the back and replays them from the
    // front.
    std::vector<Change> unsynced;
};

using Key = std::pair<dev_t, ino_t>;

/// A name made, removed or changed in a folder whose sync has not followed yet.
struct NameChange {
    enum Kind { Made, Removed, Renamed } kind;
    Key folder;   ///< the one whose sync makes it last: for a rename, the new name's
    Key file;     ///< what the name leads to
    QString path; ///< the name, or the new name
    QString from; ///< the old name of a renamed file
    QString kept; ///< in the limbo: a removed file, or the one that a rename replaced
    bool isFolder = false;
};

struct State {
    std::mutex lock;
    std::map<Key, Inode> inodes;
    // In the order of the calls, which undoNames() needs.
    std::vector<NameChange> names;
    /// Where removed and replaced files wait while their removal may still be undone; on the same disk.
    QTemporaryDir limbo{QDir::tempPath() + "/quentrel-power-limbo-XXXXXX"};
    int kept = 0;
    // The default VFS that install() found before it registered the layer.
    sqlite3_vfs* below = nullptr;
    // Atomic because readFile() and fileSize() look at it without taking the lock.
    std::atomic<bool> off = false;
    int cutAtEvent = 0; // none when 0
    // Goes up only while a cut is armed, so it stands still after the cut or after disarm().
    int events = 0;
    // Empty until the first cutAt(); cut() dereferences it for each inode that it settles.
    std::optional<Dice> dice;
};

State& state() {
    static State* const shared = new State; // outlives the connections that static objects may close at exit
    return *shared;
}

// SQLite hands this over as raw memory of szOsFile bytes and runs no constructor or destructor, so
// no member may own anything. The base must stay the first member, since fileOf() casts SQLite's
// pointer straight to this type.
struct File {
    sqlite3_file base;
    // Points just behind this struct, to the space that install() adds to szOsFile for the VFS
    // below.
    sqlite3_file* real;
    // False for files without a name, deleted on close or with too long a path: their changes are
    // not recorded, though their writes and syncs still count as events.
    bool tracked;
    bool syncsFolder; ///< a journal's first sync syncs its folder too, as SQLite's own layer does
    Key key;
    char path[PATH_MAX];
};

File& fileOf(sqlite3_file* file) {
    return *reinterpret_cast<File*>(file);
}

// The link itself is looked at, not its target, because of lstat. Empty when the path leads
// nowhere or cannot be looked up.
std::optional<Key> keyOf(const QString& path) {
    struct stat found {};
    if (lstat(QFile::encodeName(path).constData(), &found) != 0)
        return std::nullopt;
    return Key{found.st_dev, found.st_ino};
}

Key folderOf(const QString& path) {
    return keyOf(QFileInfo(path).absolutePath()).value_or(Key{});
}

qint64 sizeOf(int descriptor) {
    struct stat found {};
    fstat(descriptor, &found);
    return found.st_size;
}

// Cuts the range off at the end of the file: with 1000 bytes, offset 900 and length 300 give 100
// bytes, and an offset past the end gives none. A write that extends the file thus records just
// the bytes that were really there.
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

/// Must hold the lock. Keeps the file under the name in the limbo, so that its removal can be undone.
QString keep(const QString& path) {
    // A hard link is the same inode, so writes through descriptors that are still open reach the
    // kept file too, and its key stays valid. The counter gives each link a fresh name, because
    // link() fails on one that exists.
    const QString kept = state().limbo.filePath(QString::number(++state().kept));
    if (link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) != 0)
        qFatal("the power layer could not keep a file in its limbo");
    return kept;
}

// Must hold the lock, and be called once the name exists, since the key is read from it.
void noteMade(const QString& path, bool isFolder) {
    if (const std::optional<Key> made = keyOf(path))
        state().names.push_back({NameChange::Made, folderOf(path), *made, path, {}, {}, isFolder});
}

/// Must hold the lock. The folder's names last from now on.
void syncFolder(const Key& folder) {
    // Names in other folders stay pending and keep their order. A dropped record takes its file in
    // the limbo with it, as nothing can ask for that file again.
    std::erase_if(state().names, [&](const NameChange& change) {
        if (change.folder != folder)
            return false;
        if (!change.kept.isEmpty())
            unlink(QFile::encodeName(change.kept).constData());
        return true;
    });
}

// False also when the path leads nowhere, since an empty optional equals no key.
bool leadsTo(const QString& path, const Key& file) {
    return keyOf(path) == file;
}

void moveBack(const QString& from, const QString& to) {
    if (rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        qFatal("the power layer could not undo a change of names");
}

/// Must hold the lock. Every name that its folder's sync has not made last is as it was before, latest first.
void undoNames() {
    // Backwards, because later changes build on earlier ones. If a.tmp is made and then renamed to
    // a, the rename is undone first, and then the first record finds a.tmp again and removes it.
    // Forwards, it would find no a.tmp, and the new file would survive under that name.
    for (const NameChange& change : std::views::reverse(state().names)) {
        switch (change.kind) {
        case NameChange::Made:
            // The name may have passed to another file since, which must not be removed in its
            // place.
            if (leadsTo(change.path, change.file)) {
                // A folder whose own name was not synced goes with all that is in it, even files
                // whose names were synced inside it.
                if (change.isFolder)
                    QDir(change.path).removeRecursively();
                else
                    unlink(QFile::encodeName(change.path).constData());
            }
            break;
        case NameChange::Removed:
            moveBack(change.kept, change.path);
            break;
        case NameChange::Renamed:
            if (leadsTo(change.path, change.file)) {
                // The old folder may be gone by now; the file then has no name to go back to and
                // is lost.
                if (QFileInfo(change.from).dir().exists())
                    moveBack(change.path, change.from);
                else
                    unlink(QFile::encodeName(change.path).constData());
            }
            // After the new file has left the name, the one that it replaced takes it again.
            if (!change.kept.isEmpty())
                moveBack(change.kept, change.path);
            break;
        }
    }
    state().names.clear();
}

/// The file as the disk holds it after the cut: the state at its last sync, and then each later change landed, lost
/// or torn.
void settle(Inode& inode, Dice& dice) {
    if (inode.unsynced.empty())
        return;
    // Starts from the file as it is now, with all the changes in it, and works in memory.
    QByteArray image = readAt(inode.descriptor, 0, sizeOf(inode.descriptor));
    // Back to the last sync. If 300 bytes were written at 900 into a file of 1000, the image
    // shrinks from 1200 to 1000 and its last 100 bytes return. For a truncation, resize() makes
    // room again for the bytes that were cut off.
    for (const Change& change : std::views::reverse(inode.unsynced)) {
        image.resize(change.sizeBefore, '\0');
        if (!change.before.isEmpty())
            image.replace(change.offset, change.before.size(), change.before);
    }
    for (const Change& change : inode.unsynced) {
        const int fate = dice.below(3); // landed, lost, torn
        // A size changes as a whole, so a torn truncation counts as lost.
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
        // Bytes between the old end and the write, left by an earlier change that was lost, read
        // as zeros.
        if (end > image.size())
            image.resize(end, '\0');
        // Goes from one sector boundary to the next: 1000 bytes at offset 500 make pieces of 12,
        // 512 and 476 bytes. A landed write copies them all, while a torn one tosses for each by
        // itself.
        for (qint64 at = change.offset; at < end; at = (at / sector + 1) * sector) {
            const qint64 piece = std::min(end, (at / sector + 1) * sector) - at;
            if (fate == 0 || dice.oneIn(2))
                image.replace(at, piece, change.after.mid(at - change.offset, piece));
        }
    }
    // Written back into the same inode, so that descriptors already open see the settled contents.
    if (ftruncate(inode.descriptor, image.size()) != 0 ||
        pwrite(inode.descriptor, image.constData(), image.size(), 0) != image.size())
        qFatal("the power layer could not settle a file");
    inode.unsynced.clear();
}

/// Must hold the lock.
void cut() {
    // Set before the files change, so that reads, which do not take the lock, are already turned
    // away.
    state().off = true;
    undoNames();
    for (auto& [key, inode] : state().inodes)
        settle(inode, *state().dice);
}

/// Must hold the lock. Whether this write or sync is the one at which the power goes.
bool isTheCut() {
    // The order of the two tests matters: without an armed cut nothing is counted. With cutAtEvent
    // 3, two events pass and the third returns true, which also disarms the cut so that it comes
    // once.
    if (state().cutAtEvent == 0 || ++state().events < state().cutAtEvent)
        return false;
    state().cutAtEvent = 0;
    return true;
}

// Works without power too, so that connections can be closed after a cut. The inode entry stays,
// because closing a file does not sync it.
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
        // Recorded before the write goes below, while the old bytes and the old size can still be
        // read.
        inode->unsynced.push_back({offset, readAt(inode->descriptor, offset, amount),
                                   QByteArray(static_cast<const char*>(buffer), amount), sizeOf(inode->descriptor)});
    }
    const int result = ours.real->pMethods->xWrite(ours.real, buffer, amount, offset);
    // Asked after the write, so that this write is among the changes that may land, get lost or be
    // torn.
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
        // Shrinking from 4096 to 1024 records offset 1024 and the 3072 bytes cut off. Truncations
        // are not events, so the cut never falls on one.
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
    // Asked before the records are dropped: a sync that the cut hits has made nothing last.
    if (isTheCut()) {
        cut();
        return SQLITE_IOERR_FSYNC;
    }
    // The disk itself is not asked: what matters is what the layer would lose.
    if (Inode* inode = inodeOf(ours))
        inode->unsynced.clear();
    if (ours.syncsFolder) {
        syncFolder(folderOf(ours.path));
        ours.syncsFolder = false;
    }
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

// Version 2 has shared memory but no xFetch, so SQLite does not map the database and its reads
// come through readFile(). The shared memory itself goes straight to the VFS below and is not part
// of what a cut changes.
const sqlite3_io_methods methods{
    2,           closeFile,         readFile,    writeFile,  truncateFile,          syncFile,  fileSize,   lockFile,
    unlockFile,  checkReservedLock, fileControl, sectorSize, deviceCharacteristics, mapShared, lockShared, barrier,
    unmapShared, nullptr,           nullptr};

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File& ours = fileOf(file);
    // SQLite calls xClose just when this is set, so it stays null on each path that fails.
    ours.base.pMethods = nullptr;
    ours.real = reinterpret_cast<sqlite3_file*>(&ours + 1);
    ours.tracked = false;
    ours.syncsFolder = false;
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return SQLITE_CANTOPEN;
    // The length test leaves room for the final zero that strcpy() adds below.
    const bool named = name && (flags & SQLITE_OPEN_DELETEONCLOSE) == 0 && std::strlen(name) < sizeof ours.path;
    // Has to be found out before the open, which makes the name itself.
    const bool makes = named && (flags & SQLITE_OPEN_CREATE) != 0 && !keyOf(name);
    sqlite3_vfs* below = state().below;
    const int result = below->xOpen(below, name, ours.real, flags, outFlags);
    if (result != SQLITE_OK)
        return result; // SQLite closes the file below only when its methods are set
    ours.base.pMethods = &methods;
    struct stat found {};
    if (named && stat(name, &found) == 0) {
        std::strcpy(ours.path, name);
        ours.key = {found.st_dev, found.st_ino};
        ours.tracked = true;
        ours.syncsFolder = (flags & SQLITE_OPEN_CREATE) != 0 &&
                           (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL)) != 0;
        if (makes)
            noteMade(name, false);
    }
    return SQLITE_OK;
}

int deleteFile(sqlite3_vfs*, const char* name, int syncsFolder) {
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return SQLITE_IOERR_DELETE; // above all, a journal that would roll back stays
    const std::optional<Key> file = keyOf(name);
    if (!file)
        return state().below->xDelete(state().below, name, 0);
    // Must come before the deletion, while there is still a name to link to.
    const QString kept = keep(name);
    const int result = state().below->xDelete(state().below, name, 0);
    if (result != SQLITE_OK) {
        unlink(QFile::encodeName(kept).constData());
        return result;
    }
    state().names.push_back({NameChange::Removed, folderOf(name), *file, name, {}, kept});
    // Rather than the disk, the layer is asked to sync the folder.
    if (syncsFolder)
        syncFolder(folderOf(name));
    return SQLITE_OK;
}

// This call and the plain ones after it pass `below` on instead of their own first argument, as
// the VFS below expects its own object. They answer without power too.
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

// The program's own files, written through the calls of `os::fileCalls`.

int failing() {
    errno = EIO;
    return -1;
}

int openCall(const char* path, int flags, mode_t mode) {
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return failing();
    // As in openFile(), asked before the open makes the name.
    const bool makes = (flags & O_CREAT) != 0 && !keyOf(path);
    const int descriptor = open(path, flags | O_CLOEXEC, mode);
    if (descriptor >= 0 && makes)
        noteMade(path, false);
    return descriptor;
}

/// Must hold the lock.
Inode& inodeOf(int descriptor) {
    struct stat found {};
    fstat(descriptor, &found);
    auto known = state().inodes.find({found.st_dev, found.st_ino});
    if (known == state().inodes.end()) {
        // Its own descriptor, which can also read what a write replaces.
        const int own = open(QString("/proc/self/fd/%1").arg(descriptor).toLatin1().constData(), O_RDWR | O_CLOEXEC);
        if (own < 0)
            qFatal("the power layer could not open a file again");
        known = state().inodes.emplace(Key{found.st_dev, found.st_ino}, Inode{own, {}}).first;
    }
    return known->second;
}

ssize_t writeCall(int descriptor, const void* bytes, size_t size, off_t offset) {
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return failing();
    Inode& inode = inodeOf(descriptor);
    inode.unsynced.push_back({offset, readAt(inode.descriptor, offset, static_cast<qint64>(size)),
                              QByteArray(static_cast<const char*>(bytes), static_cast<qsizetype>(size)),
                              sizeOf(inode.descriptor)});
    const ssize_t written = pwrite(descriptor, bytes, size, offset);
    if (isTheCut()) {
        cut();
        return failing();
    }
    return written;
}

// Serves files and folders, and both count as events. For a folder its pending names become
// lasting, for a file its pending data. The real disk is not synced.
int syncCall(int descriptor) {
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return failing();
    if (isTheCut()) {
        cut();
        return failing();
    }
    struct stat found {};
    fstat(descriptor, &found);
    const Key key{found.st_dev, found.st_ino};
    if (S_ISDIR(found.st_mode)) {
        syncFolder(key);
    } else if (const auto known = state().inodes.find(key); known != state().inodes.end()) {
        close(known->second.descriptor); // nothing of it is pending now
        // The next write to the file makes a new entry, which starts from the contents as they are
        // then.
        state().inodes.erase(known);
    }
    return 0;
}

int renameCall(const char* from, const char* to) {
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return failing();
    const std::optional<Key> file = keyOf(from);
    // A file is kept only when the rename will replace one; otherwise the path stays empty, which
    // undoNames() takes as nothing to put back.
    const QString kept = file && keyOf(to) ? keep(to) : QString();
    if (rename(from, to) != 0) {
        // The unlink() below may change errno, and the caller needs the one from rename().
        const int error = errno;
        if (!kept.isEmpty())
            unlink(QFile::encodeName(kept).constData());
        errno = error;
        return -1;
    }
    // The key is there, since a rename that succeeded had a source. The folder is that of the new
    // name, so syncing the old folder alone leaves the rename pending.
    state().names.push_back({NameChange::Renamed, folderOf(to), *file, to, from, kept});
    return 0;
}

int unlinkCall(const char* path) {
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return failing();
    const std::optional<Key> file = keyOf(path);
    // Nothing to keep; unlink() fails by itself and sets errno.
    if (!file)
        return unlink(path);
    const QString kept = keep(path);
    if (unlink(path) != 0) {
        const int error = errno;
        unlink(QFile::encodeName(kept).constData());
        errno = error;
        return -1;
    }
    // Unlike deleteFile(), this has no sync of its own: the removal can be undone until syncCall()
    // gets the folder.
    state().names.push_back({NameChange::Removed, folderOf(path), *file, path, {}, kept});
    return 0;
}

int mkdirCall(const char* path, mode_t mode) {
    const std::scoped_lock hold(state().lock);
    if (state().off)
        return failing();
    if (mkdir(path, mode) != 0)
        return -1;
    noteMade(path, true);
    return 0;
}

} // namespace

// May be called again: the static layer is built once, and it is not registered anew while it is
// the default. Connections opened before the first call go past the layer.
void install() {
    static sqlite3_vfs layer = [] {
        sqlite3_initialize();
        // Must run before the layer is registered, or the layer would find itself and call itself
        // without end.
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
    // The 1 makes it the default, so that connections that name no VFS go through it.
    if (sqlite3_vfs_find(nullptr) != &layer && sqlite3_vfs_register(&layer, 1) != SQLITE_OK)
        throw Error("the power layer could not be installed");
    // State is never destroyed, so the QTemporaryDir in it does not remove its folder by itself.
    static const int once = std::atexit([] { QDir(state().limbo.path()).removeRecursively(); });
    (void)once;
    os::fileCalls() = {openCall, writeCall, syncCall, renameCall, unlinkCall, mkdirCall};
}

// Counts from here: 1 is the very next write or sync, and 0 arms nothing but still seeds the dice
// for cutNow(). A number that is never reached lets events() tell how many there were.
void cutAt(int event, unsigned seed) {
    const std::scoped_lock hold(state().lock);
    state().cutAtEvent = event;
    state().events = 0;
    state().dice.emplace(seed);
}

// Does nothing when the power is already off, so that a cut is not made twice. The dice must have
// been seeded by cutAt().
void cutNow() {
    const std::scoped_lock hold(state().lock);
    if (!state().off)
        cut();
}

// Leaves the count, the dice and a cut that has already happened as they are.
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

// Brings the power back and leaves the files as they stand. Without a cut before it, pending data
// and names simply count as lasting. It closes the layer's descriptors, which also drops POSIX
// locks that the process has on those files, so connections should be closed first.
void restore() {
    const std::scoped_lock hold(state().lock);
    for (auto& [key, inode] : state().inodes)
        close(inode.descriptor);
    state().inodes.clear();
    // After a cut the list is already empty; this clears the limbo when there was none.
    for (const NameChange& change : state().names) {
        if (!change.kept.isEmpty())
            unlink(QFile::encodeName(change.kept).constData());
    }
    state().names.clear();
    state().off = false;
    state().cutAtEvent = 0;
}

} // namespace stress::power
