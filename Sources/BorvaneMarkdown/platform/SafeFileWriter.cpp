#include "platform/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// Plain system calls throughout: each step's own result is checked, where a
// buffered writer may report success for bytes it never got onto the disk.
namespace BorvaneMarkdown::SafeFileWriter {

namespace {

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

// The system calls below answer 0 or the error, retrying what a signal interrupted.
int checked(const std::function<int()>& call)
{
    for (;;) {
        if (call() == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

int syncFile(int descriptor)
{
    return checked([descriptor] { return ::fsync(descriptor); });
}

// Writes all of `bytes` from the start of the file, however many steps it takes.
int writeAll(int descriptor, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t step = ::pwrite(descriptor, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return step < 0 ? errno : EIO;
        done += step;
    }
    return 0;
}

int readAll(int descriptor, QByteArray* bytes)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t step = ::pread(descriptor, buffer.data(), buffer.size(), off_t(bytes->size()));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return step < 0 ? errno : 0;
        bytes->append(buffer.data(), step);
    }
}

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1)
        : m_descriptor(descriptor)
    {
    }
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }
    void reset(int descriptor)
    {
        close();
        m_descriptor = descriptor;
    }
    // Closing is where some file systems report a write that failed. Never retried:
    // the descriptor is gone whatever it answers.
    int close()
    {
        if (m_descriptor < 0)
            return 0;
        const int result = ::close(m_descriptor) == 0 ? 0 : errno;
        m_descriptor = -1;
        return result;
    }

private:
    int m_descriptor;
};

QByteArray folderOf(const QByteArray& path)
{
    return path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1));
}

// A file made beside the target under a hidden name of its own, removed again
// unless keep() says its name now belongs to something that must stay.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() { discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int create(const QByteArray& target, mode_t mode)
    {
        const qsizetype slash = target.lastIndexOf('/');
        QByteArray name = target.mid(slash + 1);
        // Room for the dot and the suffix within a name's 255 bytes, cut where a
        // character starts.
        qsizetype end = std::min<qsizetype>(name.size(), 200);
        while (end > 0 && end < name.size() && (uchar(name.at(end)) & 0xC0) == 0x80)
            --end;
        name.truncate(end);
        static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray candidate = target.left(slash + 1) + '.' + name + '.';
            for (int i = 0; i < 6; ++i)
                candidate += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
            const int descriptor = ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (descriptor >= 0) {
                m_file.reset(descriptor);
                m_path = candidate;
                return 0;
            }
            if (errno != EEXIST && errno != EINTR)
                return errno;
        }
        return EEXIST;
    }
    int descriptor() const { return m_file.get(); }
    const QByteArray& path() const { return m_path; }
    int syncAndClose()
    {
        const int error = syncFile(m_file.get());
        const int closing = m_file.close();
        return error ? error : closing;
    }
    void keep() { m_path.clear(); }
    void discard()
    {
        m_file.close();
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
        m_path.clear();
    }

private:
    Descriptor m_file;
    QByteArray m_path;
};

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

// The names of a file's extended attributes; nothing when they cannot be listed.
// A file system without extended attributes lists none.
std::optional<std::vector<QByteArray>> attributeNames(const std::function<ssize_t(char*, size_t)>& list)
{
    // The list may grow between asking its size and reading it.
    for (int attempt = 0; attempt < 8; ++attempt) {
        ssize_t size = list(nullptr, 0);
        QByteArray names(std::max<ssize_t>(size, 0), '\0');
        if (size > 0)
            size = list(names.data(), size_t(names.size()));
        if (size < 0 && errno == ERANGE)
            continue;
        if (size < 0)
            return errno == ENOTSUP ? std::optional(std::vector<QByteArray>()) : std::nullopt;
        std::vector<QByteArray> result;
        for (const QByteArray& name : names.left(size).split('\0')) {
            if (!name.isEmpty())
                result.push_back(name);
        }
        return result;
    }
    return std::nullopt;
}

// Nothing when it cannot be read or is gone.
std::optional<QByteArray> attributeValue(const QByteArray& path, const QByteArray& name)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        QByteArray value(std::max<ssize_t>(size, 0), '\0');
        if (size > 0)
            size = ::getxattr(path.constData(), name.constData(), value.data(), size_t(value.size()));
        if (size >= 0)
            return value.left(size);
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// Every extended attribute of `source` (its ACLs among them) on the file
// `descriptor`, and none besides; whether that could be done.
bool copyAttributes(const QByteArray& source, int descriptor)
{
    const auto names
        = attributeNames([&](char* list, size_t size) { return ::listxattr(source.constData(), list, size); });
    if (!names)
        return false;
    for (const QByteArray& name : *names) {
        const std::optional<QByteArray> value = attributeValue(source, name);
        if (!value || ::fsetxattr(descriptor, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return false;
    }
    // What the folder gives every new file, a default ACL say, and the file had not.
    const auto given = attributeNames([&](char* list, size_t size) { return ::flistxattr(descriptor, list, size); });
    if (!given)
        return false;
    for (const QByteArray& name : *given) {
        if (std::find(names->begin(), names->end(), name) == names->end()
            && ::fremovexattr(descriptor, name.constData()) != 0)
            return false;
    }
    return true;
}

// Gives the new file `descriptor` the owner, group, extended attributes and mode
// of `existing`, the file at `source`; whether it has every one of them now.
bool takeOverAccess(int descriptor, const QByteArray& source, const struct stat& existing)
{
    struct stat made { };
    if (::fstat(descriptor, &made) != 0)
        return false;
    const uid_t owner = made.st_uid == existing.st_uid ? uid_t(-1) : existing.st_uid;
    const gid_t group = made.st_gid == existing.st_gid ? gid_t(-1) : existing.st_gid;
    if ((owner != uid_t(-1) || group != gid_t(-1)) && ::fchown(descriptor, owner, group) != 0)
        return false;
    // After the owner, whose change drops attributes such as file capabilities;
    // before the mode, which a change of owner may have cut.
    if (!copyAttributes(source, descriptor) || ::fchmod(descriptor, existing.st_mode & 07777) != 0)
        return false;
    // The system may drop a bit without a word (set-group-ID for a group not the user's).
    return ::fstat(descriptor, &made) == 0 && made.st_uid == existing.st_uid && made.st_gid == existing.st_gid
        && (made.st_mode & 07777) == (existing.st_mode & 07777);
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
    if (const int error = copy.create(target, 0600))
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

// Makes a rename last. A folder that cannot be opened or a file system that does
// not sync folders leaves nothing more to do.
int syncFolder(const QByteArray& folder)
{
    const Descriptor opened(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.get() < 0)
        return 0;
    const int error = syncFile(opened.get());
    return error == EINVAL || error == ENOTSUP ? 0 : error;
}

// A complete copy renamed over the file, or over nothing when `existing` is absent.
std::optional<Failure> replace(const QByteArray& target, const QByteArray& bytes, const struct stat* existing)
{
    TemporaryFile copy;
    // Private while it is made; a new file gets what its folder gives any new file.
    if (const int error = copy.create(target, existing ? 0600 : 0666))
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
