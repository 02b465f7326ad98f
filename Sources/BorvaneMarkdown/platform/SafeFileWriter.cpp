#include "platform/SafeFileWriter.h"

#include "platform/FileAccessCopy.h"
#include "platform/PrivateFolder.h"
#include "platform/SystemFileCalls.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BorvaneMarkdown::SafeFileWriter {

namespace {

using namespace SystemFileCalls;
using FileAccessCopy::takeOverAccess;
using TextFile::FileStamp;

QString reasonFor(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// `sentence` with the reason in place of its %1, if it has one.
Failure failure(const QString& sentence, int error)
{
    const QString reason = reasonFor(error);
    return Failure{sentence.contains(QStringLiteral("%1")) ? sentence.arg(reason) : sentence, reason};
}

Failure cannotPlace(int error)
{
    return failure(QStringLiteral("The file could not be written there (%1)."), error);
}

Failure cannotComplete(int error)
{
    return failure(QStringLiteral("The file could not be written completely (%1)."), error);
}

Rename& installedRename()
{
    static Rename rename;
    return rename;
}

int renamed(const QByteArray& from, const QByteArray& to, unsigned flags)
{
    const Rename& rename = installedRename();
    return (rename ? rename(from.constData(), to.constData(), flags)
                   : renameWithFlags(from.constData(), to.constData(), flags))
            == 0
        ? 0
        : errno;
}

// Puts the finished copy `from` at `to` in place of the file there or, for a new
// file, only where no file took the name meanwhile (EEXIST). A file system that
// cannot rename without replacing gets a second name for the copy there, its own
// left to go (`linked`); one without second names a rename after a look at the
// name, which narrows the gap but cannot close it.
int putInPlace(const QByteArray& from, const QByteArray& to, bool replacing, bool* linked)
{
    if (replacing)
        return renamed(from, to, 0);
    const int error = renamed(from, to, RENAME_NOREPLACE);
    if (error != EINVAL && error != ENOSYS)
        return error;
    if (::link(from.constData(), to.constData()) == 0) {
        *linked = true;
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    struct stat status { };
    if (::lstat(to.constData(), &status) == 0)
        return EEXIST;
    return errno == ENOENT ? renamed(from, to, 0) : errno;
}

QByteArray folderOf(const QByteArray& path)
{
    return path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1));
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The path a chain of symbolic links ends in: the link stays, what it names is written.
int resolveLinks(QByteArray path, QByteArray* target)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status { };
        if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            *target = path;
            return 0;
        }
        QByteArray link(qsizetype(status.st_size) + 256, '\0');
        const ssize_t length = ::readlink(path.constData(), link.data(), size_t(link.size()));
        if (length < 0)
            return errno;
        link.truncate(length);
        path = link.startsWith('/') ? link : path.left(path.lastIndexOf('/') + 1) + link;
    }
    return ELOOP;
}

std::optional<Failure> folderFailure(const QByteArray& folder)
{
    struct stat status { };
    if (::stat(folder.constData(), &status) != 0) {
        if (errno == ENOENT)
            return failure(QStringLiteral("The folder it belongs in does not exist."), ENOENT);
        if (errno == ENOTDIR)
            return failure(QStringLiteral("The place it belongs in is not a folder."), ENOTDIR);
        return cannotPlace(errno);
    }
    if (!S_ISDIR(status.st_mode))
        return failure(QStringLiteral("The place it belongs in is not a folder."), ENOTDIR);
    return std::nullopt;
}

// Reserves the blocks of a file of `size` bytes, so that writing them cannot run
// out of room, without changing its size: a process ended before the writing leaves
// the earlier text as it was, with nothing after it. Where the file system cannot
// reserve, nothing is reserved and the earlier bytes are put back if the writing fails.
int reserve(int descriptor, qsizetype size)
{
    if (size == 0)
        return 0;
    const int error = checked([&] { return ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, off_t(size)); });
    return error == EOPNOTSUPP || error == ENOSYS || error == EINVAL ? 0 : error;
}

// Writes `bytes` over the file from its start and cuts it to their length.
int writeOver(int descriptor, const QByteArray& bytes)
{
    const int error = writeAll(descriptor, bytes);
    return error ? error : checked([&] { return ::ftruncate(descriptor, off_t(bytes.size())); });
}

// writeOver(), then a sync.
int overwrite(int descriptor, const QByteArray& bytes)
{
    const int error = writeOver(descriptor, bytes);
    return error ? error : syncFile(descriptor);
}

// How an alert names a file made here: by its name when it lies beside the file
// written, by its whole path elsewhere.
QString shownName(const QByteArray& made, const QByteArray& target)
{
    return folderOf(made) == folderOf(target) ? QFile::decodeName(nameOf(made)) : QFile::decodeName(made);
}

Failure noEarlierCopy(const QByteArray& folder, int error)
{
    const QString reason = reasonFor(error);
    return Failure{
        QStringLiteral(
            "The file could not be written in place: no copy of its earlier version could be kept in “%1” (%2).")
            .arg(QFile::decodeName(folder), reason),
        reason};
}

Failure kept(int error, const QByteArray& copy, const QByteArray& target)
{
    const QString reason = reasonFor(error);
    return Failure{QStringLiteral("The file could not be written completely (%1). Its earlier text is kept in “%2”.")
                       .arg(reason, shownName(copy, target)),
        reason};
}

// A file made on the way that was to go, and why it could not (0: it went).
struct Removal {
    QByteArray path;
    int error = 0;
};

Removal removed(TemporaryFile& made)
{
    const QByteArray path = made.path();
    return Removal{path, made.discard()};
}

enum class Made { replacement, earlierVersion };

// `outcome`, and a word on the file made on the way when it could not be removed:
// the user is the one who can find it and remove it then.
std::optional<Failure> mentioning(
    std::optional<Failure> outcome, const Removal& removal, Made made, const QByteArray& target)
{
    if (!removal.error)
        return outcome;
    const QString reason = reasonFor(removal.error);
    QString what = made == Made::replacement ? QStringLiteral("a copy made beside it")
                                             : QStringLiteral("the copy of its earlier version");
    const QString remains
        = QStringLiteral("could not be removed: “%1” (%2).").arg(shownName(removal.path, target), reason);
    if (!outcome)
        return Failure{QStringLiteral("The file was written, but %1 %2").arg(what, remains), reason};
    what[0] = what[0].toUpper();
    outcome->description += QStringLiteral(" %1 %2").arg(what, remains);
    return outcome;
}

// Where the copy of a file's earlier bytes goes while the file is written in place.
enum class EarlierCopy { besideTheFile, inPrivateFolder };

// Whether `error` says this user may not add a file to the folder.
bool isReadOnly(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Makes the copy; `folder` says where it was to go.
int createEarlierCopy(TemporaryFile& copy, const QByteArray& target, EarlierCopy place, QByteArray* folder)
{
    if (place == EarlierCopy::besideTheFile) {
        *folder = folderOf(target);
        const int error = copy.create(*folder, nameOf(target), TemporaryFile::Name::hidden, 0600);
        // A folder this user may not add to: the private folder, as where a
        // replacement is refused.
        if (!isReadOnly(error))
            return error;
    }
    *folder = QFile::encodeName(earlierVersionsFolder());
    if (folder->isEmpty())
        return ENOENT;
    const QByteArray& encoded = *folder;
    // Above it, what any folder of the user's data gets; itself, no one else's.
    if (const int error = makeFolders(folderOf(encoded)))
        return error;
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    // One that is someone else's or open to others is neither used nor repaired.
    if (!PrivateFolder::isPrivate(QFile::decodeName(encoded)))
        return EACCES;
    return copy.create(encoded, nameOf(target), TemporaryFile::Name::shown, 0600);
}

// The same file written anew: its other names, owner, group, mode and attributes
// stay as they are, and so does a mount on it.
std::optional<Failure> writeInPlace(
    const QByteArray& target, const QByteArray& bytes, EarlierCopy place, std::optional<FileStamp>* written)
{
    Descriptor file(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (file.get() < 0)
        return cannotPlace(errno);
    QByteArray earlier;
    if (const int error = readAll(file.get(), &earlier))
        return cannotPlace(error);
    // The earlier bytes on disk too, under a name the disk keeps, should this
    // process end half-way.
    TemporaryFile copy;
    QByteArray copyFolder;
    if (const int error = createEarlierCopy(copy, target, place, &copyFolder))
        return noEarlierCopy(copyFolder, error);
    int error = writeAll(copy.descriptor(), earlier);
    if (!error)
        error = copy.syncAndClose();
    if (!error)
        error = syncFolder(copyFolder);
    if (error)
        return mentioning(noEarlierCopy(copyFolder, error), removed(copy), Made::earlierVersion, target);

    if ((error = reserve(file.get(), bytes.size())))
        return mentioning(cannotComplete(error), removed(copy), Made::earlierVersion, target);
    error = writeOver(file.get(), bytes);
    // After an I/O error, or any failed sync, what the disk holds is unknown: Linux
    // reports a failed writeback once, so a later sync answering 0 proves nothing.
    bool unknown = error == EIO;
    if (!error && (error = syncFile(file.get())))
        unknown = true;
    if (error) {
        if (overwrite(file.get(), earlier) != 0 || unknown)
            return kept(error, copy.keep(), target);
        return mentioning(cannotComplete(error), removed(copy), Made::earlierVersion, target);
    }
    // Before the close, after which another program may write the file.
    std::optional<FileStamp> stamp = TextFile::stampOf(file.get(), bytes);
    if ((error = file.close()))
        return kept(error, copy.keep(), target);
    if (written)
        *written = std::move(stamp);
    return mentioning(std::nullopt, removed(copy), Made::earlierVersion, target);
}

// Whether the folder is append-only (chattr +a): it takes a new name but lets none
// go, so a copy made in it could neither be renamed over the file nor removed.
bool isAppendOnly(const QByteArray& folder)
{
    const Descriptor opened(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    return opened.get() >= 0 && ::ioctl(opened.get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL);
}

// Whether a rename refused with `error` was refused by the folder or the mount,
// not by the state of the disk: writing in place needs neither.
bool isRefusedRename(int error)
{
    return error == EPERM || error == EBUSY || error == EXDEV;
}

// A complete copy renamed over the file, or over nothing when `existing` is absent.
// Where the folder or the mount refuses that, an existing file is written in place,
// its earlier version kept meanwhile where this user can always write.
std::optional<Failure> replace(
    const QByteArray& target, const QByteArray& bytes, const struct stat* existing, std::optional<FileStamp>* written)
{
    const QByteArray folder = folderOf(target);
    if (isAppendOnly(folder)) {
        if (existing)
            return writeInPlace(target, bytes, EarlierCopy::inPrivateFolder, written);
        return failure(
            QStringLiteral("The folder it belongs in is append-only: a new file cannot be put there safely (%1)."),
            EPERM);
    }
    TemporaryFile copy;
    // Private while it is made; a new file gets what its folder gives any new file.
    if (const int error = copy.create(folder, nameOf(target), TemporaryFile::Name::hidden, existing ? 0600 : 0666)) {
        if (!isReadOnly(error))
            return cannotPlace(error);
        if (existing)
            return writeInPlace(target, bytes, EarlierCopy::inPrivateFolder, written);
        return failure(QStringLiteral("The folder it belongs in is read-only (%1)."), error);
    }
    if (existing && !takeOverAccess(copy.descriptor(), target, *existing)) {
        const Removal removal = removed(copy);
        return mentioning(
            writeInPlace(target, bytes, EarlierCopy::besideTheFile, written), removal, Made::replacement, target);
    }
    int error = writeAll(copy.descriptor(), bytes);
    if (!error)
        error = syncFile(copy.descriptor());
    // Before the rename, after which another program may write the file.
    std::optional<FileStamp> stamp = error ? std::nullopt : TextFile::stampOf(copy.descriptor(), bytes);
    if (!error)
        error = copy.close();
    if (error)
        return mentioning(cannotComplete(error), removed(copy), Made::replacement, target);
    bool linked = false;
    if ((error = putInPlace(copy.path(), target, existing != nullptr, &linked))) {
        const Removal removal = removed(copy);
        if (existing && isRefusedRename(error))
            return mentioning(
                writeInPlace(target, bytes, EarlierCopy::inPrivateFolder, written), removal, Made::replacement, target);
        if (!existing && error == EEXIST) {
            Failure appeared = failure(
                QStringLiteral("Another application made a file of that name meanwhile; it was left as it is (%1)."),
                error);
            appeared.kind = Failure::Kind::fileAppeared;
            return mentioning(appeared, removal, Made::replacement, target);
        }
        return mentioning(
            failure(QStringLiteral("The file could not be replaced (%1)."), error), removal, Made::replacement, target);
    }
    // The copy's own name goes where it became a second name of the file.
    const Removal removal = linked ? removed(copy) : Removal{copy.keep(), 0};
    if (written)
        *written = std::move(stamp);
    if ((error = syncFolder(folder)))
        return mentioning(
            failure(QStringLiteral("The file was written, but the disk could not confirm it was kept (%1)."), error),
            removal, Made::replacement, target);
    return mentioning(std::nullopt, removal, Made::replacement, target);
}

} // namespace

std::optional<Failure> write(const QString& path, const QByteArray& bytes, std::optional<FileStamp>* written)
{
    if (written)
        written->reset();
    if (path.isEmpty())
        return failure(QStringLiteral("The file has no name."), ENOENT);
    QByteArray target;
    if (const int error = resolveLinks(QFile::encodeName(QFileInfo(path).absoluteFilePath()), &target))
        return cannotPlace(error);
    if (std::optional<Failure> folder = folderFailure(folderOf(target)))
        return folder;
    struct stat existing { };
    if (::stat(target.constData(), &existing) != 0)
        return errno == ENOENT ? replace(target, bytes, nullptr, written) : cannotPlace(errno);
    if (S_ISDIR(existing.st_mode))
        return failure(QStringLiteral("A folder of that name is in the way."), EISDIR);
    if (!S_ISREG(existing.st_mode))
        return failure(QStringLiteral("It is not a regular file."), EINVAL);
    // A file its user may not write stays as it is, whatever its folder allows.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return isReadOnly(errno) ? failure(QStringLiteral("The file is read-only (%1)."), errno) : cannotPlace(errno);
    // A new file would be a new name for one of them only. In an append-only folder
    // a copy beside it could never be removed: its earlier version goes to the
    // private folder.
    if (existing.st_nlink > 1)
        return writeInPlace(target, bytes,
            isAppendOnly(folderOf(target)) ? EarlierCopy::inPrivateFolder : EarlierCopy::besideTheFile, written);
    return replace(target, bytes, &existing, written);
}

QString earlierVersionsFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/BorvaneMarkdown/Earlier versions");
}

Rename setRename(Rename rename)
{
    return std::exchange(installedRename(), std::move(rename));
}

} // namespace BorvaneMarkdown::SafeFileWriter
