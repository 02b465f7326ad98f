#pragma once

#include "platform/SafeFileWriter.h"
#include "platform/SystemFileCalls.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <map>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// Files as the system sees them, and the conditions a write must survive: a full
// disk, a user who is not the owner, extended attributes and ACLs.
namespace BorvaneMarkdown::FileSystemFixtures {

// While it lives, a write in this process that would take a file past `bytes`
// fails with EFBIG, as a write to a full disk fails with ENOSPC.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
    bool m_active = false;
};

// The system's own words for `error`, as an alert quotes them.
inline QString reasonText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// `size` bytes of text in lines of `letter`.
inline QByteArray textOf(qsizetype size, char letter)
{
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += QByteArray(63, letter) + '\n';
    bytes.truncate(size);
    return bytes;
}

// What a file is on disk.
struct FileFacts {
    QByteArray bytes;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0; // permission bits only
    ino_t inode = 0;
    nlink_t links = 0;
    std::map<QByteArray, QByteArray> attributes; // every extended attribute this process can read

    friend bool operator==(const FileFacts&, const FileFacts&) = default;
};

inline void PrintTo(const FileFacts& facts, std::ostream* stream)
{
    *stream << facts.bytes.size() << " bytes \"" << facts.bytes.left(24).toStdString() << "…\", owner " << facts.owner
            << ':' << facts.group << ", mode " << std::oct << facts.mode << std::dec << ", inode " << facts.inode
            << ", links " << facts.links << ", attributes";
    for (const auto& [name, value] : facts.attributes)
        *stream << ' ' << name.toStdString() << '(' << value.size() << ')';
}

inline std::map<QByteArray, QByteArray> attributesOf(const QByteArray& path)
{
    std::map<QByteArray, QByteArray> attributes;
    const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
    if (size <= 0)
        return attributes;
    QByteArray names(size, '\0');
    const ssize_t listed = ::listxattr(path.constData(), names.data(), names.size());
    for (const QByteArray& name : names.left(std::max<ssize_t>(listed, 0)).split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t length = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        QByteArray value(std::max<ssize_t>(length, 0), '\0');
        if (length > 0)
            ::getxattr(path.constData(), name.constData(), value.data(), value.size());
        attributes[name] = value;
    }
    return attributes;
}

// Nothing when `path` is no file that can be read.
inline std::optional<FileFacts> factsOf(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status { };
    QFile file(path);
    if (::stat(encoded.constData(), &status) != 0 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return FileFacts{file.readAll(), status.st_uid, status.st_gid, status.st_mode & 07777, status.st_ino,
        status.st_nlink, attributesOf(encoded)};
}

// What the file at `path` holds; empty when it cannot be read.
inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new file at `path` holding `bytes`, with `mode`.
inline bool makeFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush()
        && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

inline bool setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), value.size(), 0) == 0;
}

// The bytes of an access ACL (the value of system.posix_acl_access) that lets
// `reader` read and nobody else but the owner: user::rw- user:reader:r-- group::---
// mask::r-- other::---. The file's mode then reads 0640.
inline QByteArray aclGrantingRead(uid_t reader)
{
    QByteArray value;
    const auto put = [&value](quint32 number, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value.append(char((number >> (8 * i)) & 0xFF));
    };
    const quint32 noID = 0xFFFFFFFF;
    put(2, 4); // version
    const struct {
        quint16 tag;
        quint16 permissions;
        quint32 id;
    } entries[] = {{0x01, 6, noID}, {0x02, 4, reader}, {0x04, 0, noID}, {0x10, 4, noID}, {0x20, 0, noID}};
    for (const auto& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return value;
}

// The names in `folder`, hidden ones included, sorted.
inline QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs `work` in a child process of its own; what it returns, or nothing when the
// child did not finish. For what must not touch this process: a lowered limit, a
// changed user.
inline std::optional<QString> inChildProcess(const std::function<QString()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(channel[0]);
        const QByteArray answer = work().toUtf8();
        qsizetype written = 0;
        while (written < answer.size()) {
            const ssize_t step = ::write(channel[1], answer.constData() + written, answer.size() - written);
            if (step <= 0)
                ::_exit(1);
            written += step;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[4096];
    for (;;) {
        const ssize_t step = ::read(channel[0], buffer, sizeof buffer);
        if (step > 0)
            answer.append(buffer, step);
        else if (step == 0 || errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(answer);
}

// In a child process: becomes `user` with the primary group `group` and the
// second group `secondGroup`, for good. Only root can.
inline bool becomeUser(uid_t user, gid_t group, gid_t secondGroup)
{
    const gid_t groups[] = {group, secondGroup};
    return ::setgroups(2, groups) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0;
}

// A mount on `target` while it lives, as mount(2) makes it. Only root can mount;
// isMounted() tells, failure() says why not.
class ScopedMount {
public:
    ScopedMount(const QByteArray& source, const QString& target, const char* type, unsigned long flags,
        const QByteArray& options = {})
        : m_target(QFile::encodeName(target))
    {
        m_mounted = ::mount(source.constData(), m_target.constData(), type, flags,
                        options.isEmpty() ? nullptr : options.constData())
            == 0;
        if (!m_mounted)
            m_failure = reasonText(errno);
    }
    ~ScopedMount()
    {
        if (m_mounted)
            ::umount2(m_target.constData(), MNT_DETACH);
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    bool isMounted() const { return m_mounted; }
    QString failure() const { return m_failure; }

private:
    QByteArray m_target;
    bool m_mounted = false;
    QString m_failure;
};

// A tmpfs of `size` bytes mounted on `folder` (made when missing) while it lives.
class SmallFileSystem : public ScopedMount {
public:
    SmallFileSystem(const QString& folder, qint64 size)
        : ScopedMount("tmpfs", made(folder), "tmpfs", 0, "size=" + QByteArray::number(size) + ",mode=0755")
    {
    }

private:
    static QString made(const QString& folder)
    {
        QDir().mkpath(folder);
        return folder;
    }
};

// While it lives, the file `source` is also seen at the file `target`, as a bind
// mount puts it there.
class BindMount : public ScopedMount {
public:
    BindMount(const QString& source, const QString& target)
        : ScopedMount(QFile::encodeName(source), target, nullptr, MS_BIND)
    {
    }
};

// While it lives, the file or folder `path` carries the flag `flag` of chattr(1):
// FS_APPEND_FL (a folder takes new names but loses none), FS_IMMUTABLE_FL (it
// cannot be changed or removed). Only root can set them, and not every file
// system has them; isSet() tells.
class InodeFlag {
public:
    InodeFlag(const QString& path, int flag)
        : m_path(QFile::encodeName(path))
        , m_flag(flag)
    {
        m_set = change([flag](int flags) { return flags | flag; });
        if (!m_set)
            m_failure = reasonText(errno);
    }
    ~InodeFlag()
    {
        if (m_set)
            change([this](int flags) { return flags & ~m_flag; });
    }
    InodeFlag(const InodeFlag&) = delete;
    InodeFlag& operator=(const InodeFlag&) = delete;
    bool isSet() const { return m_set; }
    QString failure() const { return m_failure; }

private:
    bool change(const std::function<int(int)>& changed) const
    {
        const int descriptor = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = changed(flags);
            done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        }
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return done;
    }

    QByteArray m_path;
    int m_flag;
    bool m_set = false;
    QString m_failure;
};

// While it lives, the seam `install` sets holds `seam`; the one it replaced comes back after.
template <typename Seam, Seam (*install)(Seam)>
class ReplacedSeam {
public:
    explicit ReplacedSeam(Seam seam)
        : m_saved(install(std::move(seam)))
    {
    }
    ~ReplacedSeam() { install(std::move(m_saved)); }
    ReplacedSeam(const ReplacedSeam&) = delete;
    ReplacedSeam& operator=(const ReplacedSeam&) = delete;

private:
    Seam m_saved;
};

// SafeFileWriter puts a finished copy in place through the rename given.
using ReplacedRename = ReplacedSeam<SafeFileWriter::Rename, &SafeFileWriter::setRename>;

// SafeFileWriter writes, syncs and closes through the calls given.
using ReplacedDiskCalls = ReplacedSeam<SystemFileCalls::DiskCalls, &SystemFileCalls::setDiskCalls>;

// Whether the open file `descriptor` is the file at `path`.
inline bool isFileAt(int descriptor, const QString& path)
{
    struct stat open { };
    struct stat named { };
    return ::fstat(descriptor, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The path the open file `descriptor` was opened by, as the system names it.
inline QString pathOf(int descriptor)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(descriptor));
}

// A rename that refuses with `error`, as a folder or a mount does, counting the
// times it is asked.
inline SafeFileWriter::Rename refusingRename(int error, int* calls)
{
    return [error, calls](const char*, const char*, unsigned) {
        ++*calls;
        errno = error;
        return -1;
    };
}

// Fills the file system of `folder` with the file `name` until it takes no more,
// then gives `leave` bytes back; whether that went as asked.
inline bool fillUp(const QString& folder, const QString& name, qint64 leave)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    const std::vector<char> block(4096, 'f');
    off_t size = 0;
    for (;;) {
        const ssize_t step = ::write(descriptor, block.data(), block.size());
        if (step <= 0)
            break;
        size += step;
    }
    const bool full = errno == ENOSPC && size >= leave;
    const bool given = full && ::ftruncate(descriptor, size - leave) == 0;
    ::close(descriptor);
    return given;
}

// While it lives, a thread that, should the FIFO `path` still be waited on after
// `patience`, opens it for writing and closes it again: a read blocked on it then
// ends, and the test fails where it would otherwise hang until its time limit.
class FifoUnblocker {
public:
    explicit FifoUnblocker(const QString& path, std::chrono::seconds patience = std::chrono::seconds(20))
        : m_path(QFile::encodeName(path))
        , m_thread([this, patience] {
            std::unique_lock lock(m_mutex);
            if (m_ended.wait_for(lock, patience, [this] { return m_ending; }))
                return;
            m_fired = true;
            // Until the reader is gone: each open lets one blocked open of it through.
            while (!m_ending) {
                const int descriptor = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (descriptor >= 0)
                    ::close(descriptor);
                m_ended.wait_for(lock, std::chrono::milliseconds(50));
            }
        })
    {
    }
    ~FifoUnblocker()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;
    // Whether something was still waiting on the FIFO after the patience ran out.
    bool fired()
    {
        const std::lock_guard lock(m_mutex);
        return m_fired;
    }

private:
    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_ending = false;
    bool m_fired = false;
    std::thread m_thread;
};

// How many bytes this process has read through read(2) and its kin so far, from
// /proc/self/io; nothing where the system does not count them.
inline std::optional<qint64> bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    }
    return std::nullopt;
}

} // namespace BorvaneMarkdown::FileSystemFixtures
