#include "platform/SafeFileWriter.h"

#include "platform/FileAccessCopy.h"
#include "platform/SystemFileCalls.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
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

Failure keptBeside(int error, const QByteArray& copy)
{
    const QString reason = reasonFor(error);
    return Failure{QStringLiteral("The file could not be written completely (%1). Its earlier text is kept in “%2”.")
                       .arg(reason, QFileInfo(QFile::decodeName(copy)).fileName()),
        reason};
}

// The same file written anew: its other names, owner, group, mode and attributes
// stay as they are.
std::optional<Failure> writeInPlace(const QByteArray& target, const QByteArray& bytes)
{
    Descriptor file(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (file.get() < 0)
        return cannotPlace(errno);
    QByteArray earlier;
    if (const int error = readAll(file.get(), &earlier))
        return cannotPlace(error);
    // The earlier bytes on disk beside it too, should this process end half-way.
    TemporaryFile copy;
    if (const int error = copy.create(folderOf(target), nameOf(target), TemporaryFile::Name::hidden, 0600))
        return cannotPlace(error);
    int error = writeAll(copy.descriptor(), earlier);
    if (error || (error = copy.syncAndClose()))
        return cannotComplete(error);

    if ((error = reserve(file.get(), bytes.size()))) {
        // A reservation that failed may still have made the file longer.
        struct stat status { };
        if ((::fstat(file.get(), &status) != 0 || status.st_size != off_t(earlier.size()))
            && checked([&] { return ::ftruncate(file.get(), off_t(earlier.size())); }) != 0) {
            copy.keep();
            return keptBeside(error, copy.path());
        }
        return cannotComplete(error);
    }
    if ((error = overwrite(file.get(), bytes))) {
        if (overwrite(file.get(), earlier) != 0) {
            copy.keep();
            return keptBeside(error, copy.path());
        }
        return cannotComplete(error);
    }
    if ((error = file.close())) {
        copy.keep();
        return keptBeside(error, copy.path());
    }
    return std::nullopt;
}

// A complete copy renamed over the file, or over nothing when `existing` is absent.
std::optional<Failure> replace(const QByteArray& target, const QByteArray& bytes, const struct stat* existing)
{
    TemporaryFile copy;
    // Private while it is made; a new file gets what its folder gives any new file.
    if (const int error
        = copy.create(folderOf(target), nameOf(target), TemporaryFile::Name::hidden, existing ? 0600 : 0666))
        return cannotPlace(error);
    if (existing && !takeOverAccess(copy.descriptor(), target, *existing)) {
        copy.discard();
        return writeInPlace(target, bytes);
    }
    int error = writeAll(copy.descriptor(), bytes);
    if (error || (error = copy.syncAndClose()))
        return cannotComplete(error);
    if (::rename(copy.path().constData(), target.constData()) != 0)
        return failure(QStringLiteral("The file could not be replaced (%1)."), errno);
    copy.keep();
    if ((error = syncFolder(folderOf(target))))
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
        return cannotPlace(errno);
    // A new file would be a new name for one of them only.
    if (existing.st_nlink > 1)
        return writeInPlace(target, bytes);
    return replace(target, bytes, &existing);
}

} // namespace BorvaneMarkdown::SafeFileWriter
