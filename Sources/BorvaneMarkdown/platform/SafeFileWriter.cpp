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

int renameOver(const QByteArray& from, const QByteArray& to)
{
    const Rename& rename = installedRename();
    return (rename ? rename(from.constData(), to.constData(), 0) : renameWithFlags(from.constData(), to.constData(), 0))
            == 0
        ? 0
        : errno;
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
// out of room. Where the file system cannot reserve, nothing is reserved and the
// earlier bytes are put back if the writing fails.
int reserve(int descriptor, qsizetype size)
{
    if (size == 0)
        return 0;
    int error = 0;
    do
        error = ::posix_fallocate(descriptor, 0, off_t(size));
    while (error == EINTR);
    return error == EOPNOTSUPP || error == ENOSYS || error == EINVAL ? 0 : error;
}

// Writes `bytes` over the file from its start, cuts it to their length and syncs it.
int overwrite(int descriptor, const QByteArray& bytes)
{
    int error = writeAll(descriptor, bytes);
    if (!error)
        error = checked([&] { return ::ftruncate(descriptor, off_t(bytes.size())); });
    return error ? error : syncFile(descriptor);
}

// How an alert names a file made here: by its name when it lies beside the file
// written, by its whole path elsewhere.
QString shownName(const QByteArray& made, const QByteArray& target)
{
    return folderOf(made) == folderOf(target) ? QFile::decodeName(nameOf(made)) : QFile::decodeName(made);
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

int createEarlierCopy(TemporaryFile& copy, const QByteArray& target, EarlierCopy place)
{
    if (place == EarlierCopy::besideTheFile)
        return copy.create(folderOf(target), nameOf(target), TemporaryFile::Name::hidden, 0600);
    const QString folder = earlierVersionsFolder();
    if (folder.isEmpty())
        return ENOENT;
    const QByteArray encoded = QFile::encodeName(folder);
    // Above it, what any folder of the user's data gets; itself, no one else's.
    if (const int error = makeFolders(folderOf(encoded)))
        return error;
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    // One that is someone else's or open to others is neither used nor repaired.
    if (!PrivateFolder::isPrivate(folder))
        return EACCES;
    return copy.create(encoded, nameOf(target), TemporaryFile::Name::shown, 0600);
}

// The same file written anew: its other names, owner, group, mode and attributes
// stay as they are, and so does a mount on it.
std::optional<Failure> writeInPlace(const QByteArray& target, const QByteArray& bytes, EarlierCopy place)
{
    Descriptor file(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (file.get() < 0)
        return cannotPlace(errno);
    QByteArray earlier;
    if (const int error = readAll(file.get(), &earlier))
        return cannotPlace(error);
    // The earlier bytes on disk too, should this process end half-way.
    TemporaryFile copy;
    if (const int error = createEarlierCopy(copy, target, place)) {
        if (place == EarlierCopy::besideTheFile)
            return cannotPlace(error);
        const QString reason = reasonFor(error);
        return Failure{
            QStringLiteral("The file could not be written in place: no copy of its earlier version could be kept in "
                           "“%1” (%2).")
                .arg(earlierVersionsFolder(), reason),
            reason};
    }
    int error = writeAll(copy.descriptor(), earlier);
    if (error || (error = copy.syncAndClose()))
        return mentioning(cannotComplete(error), removed(copy), Made::earlierVersion, target);

    if ((error = reserve(file.get(), bytes.size()))) {
        // A reservation that failed may still have made the file longer.
        struct stat status { };
        if ((::fstat(file.get(), &status) != 0 || status.st_size != off_t(earlier.size()))
            && checked([&] { return ::ftruncate(file.get(), off_t(earlier.size())); }) != 0) {
            copy.keep();
            return kept(error, copy.path(), target);
        }
        return mentioning(cannotComplete(error), removed(copy), Made::earlierVersion, target);
    }
    if ((error = overwrite(file.get(), bytes))) {
        if (overwrite(file.get(), earlier) != 0) {
            copy.keep();
            return kept(error, copy.path(), target);
        }
        return mentioning(cannotComplete(error), removed(copy), Made::earlierVersion, target);
    }
    if ((error = file.close())) {
        copy.keep();
        return kept(error, copy.path(), target);
    }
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

// Whether `error` says this user may not add a file to the folder.
bool isReadOnly(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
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
std::optional<Failure> replace(const QByteArray& target, const QByteArray& bytes, const struct stat* existing)
{
    const QByteArray folder = folderOf(target);
    if (isAppendOnly(folder)) {
        if (existing)
            return writeInPlace(target, bytes, EarlierCopy::inPrivateFolder);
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
            return writeInPlace(target, bytes, EarlierCopy::inPrivateFolder);
        return failure(QStringLiteral("The folder it belongs in is read-only (%1)."), error);
    }
    if (existing && !takeOverAccess(copy.descriptor(), target, *existing)) {
        const Removal removal = removed(copy);
        return mentioning(writeInPlace(target, bytes, EarlierCopy::besideTheFile), removal, Made::replacement, target);
    }
    int error = writeAll(copy.descriptor(), bytes);
    if (error || (error = copy.syncAndClose()))
        return mentioning(cannotComplete(error), removed(copy), Made::replacement, target);
    if ((error = renameOver(copy.path(), target))) {
        const Removal removal = removed(copy);
        if (existing && isRefusedRename(error))
            return mentioning(
                writeInPlace(target, bytes, EarlierCopy::inPrivateFolder), removal, Made::replacement, target);
        return mentioning(
            failure(QStringLiteral("The file could not be replaced (%1)."), error), removal, Made::replacement, target);
    }
    copy.keep();
    if ((error = syncFolder(folder)))
        return failure(QStringLiteral("The file was written, but the disk could not confirm it was kept (%1)."), error);
    return std::nullopt;
}

} // namespace

std::optional<Failure> write(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return failure(QStringLiteral("The file has no name."), ENOENT);
    QByteArray target;
    if (const int error = resolveLinks(QFile::encodeName(QFileInfo(path).absoluteFilePath()), &target))
        return cannotPlace(error);
    if (std::optional<Failure> folder = folderFailure(folderOf(target)))
        return folder;
    struct stat existing { };
    if (::stat(target.constData(), &existing) != 0)
        return errno == ENOENT ? replace(target, bytes, nullptr) : cannotPlace(errno);
    if (S_ISDIR(existing.st_mode))
        return failure(QStringLiteral("A folder of that name is in the way."), EISDIR);
    if (!S_ISREG(existing.st_mode))
        return failure(QStringLiteral("It is not a regular file."), EINVAL);
    // A file its user may not write stays as it is, whatever its folder allows.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return isReadOnly(errno) ? failure(QStringLiteral("The file is read-only (%1)."), errno) : cannotPlace(errno);
    // A new file would be a new name for one of them only.
    if (existing.st_nlink > 1)
        return writeInPlace(target, bytes, EarlierCopy::besideTheFile);
    return replace(target, bytes, &existing);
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
