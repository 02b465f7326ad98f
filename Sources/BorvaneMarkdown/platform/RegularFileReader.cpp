#include "platform/RegularFileReader.h"

#include "platform/SystemFileCalls.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BorvaneMarkdown::RegularFileReader {

namespace {

// A file that changes while it is read is read this many times before its last
// read is taken for what it is (see Contents::steady).
constexpr int tries = 3;

// When a file holds more than it reported, the buffer grows by what it holds
// already, and by no less than this.
constexpr qint64 smallestGrowth = 64 * 1024;

AfterRead& installedAfterRead()
{
    static AfterRead afterRead;
    return afterRead;
}

QString reasonText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Status statusOf(const struct stat& status)
{
    return Status{static_cast<qint64>(status.st_size),
        static_cast<qint64>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// The status of the open file, when it is a regular one.
std::variant<Status, Failure> regularStatus(int descriptor)
{
    struct stat status { };
    if (::fstat(descriptor, &status) != 0)
        return Failure{Failure::Kind::unreadable, reasonText(errno), {}};
    if (!S_ISREG(status.st_mode))
        return Failure{Failure::Kind::notRegular, {}, {}};
    return statusOf(status);
}

// Opens `path` without waiting for a FIFO's writer or a device, and without making
// a terminal this process's own. Where the path cannot be opened, its kind is told
// from stat(2) of the name, which opens nothing.
std::variant<int, Failure> openWithoutWaiting(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    int descriptor;
    do
        descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0)
        return descriptor;
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR || name.isEmpty())
        return Failure{Failure::Kind::missing, {}, {}};
    struct stat status { };
    if (::stat(name.constData(), &status) != 0)
        return Failure{Failure::Kind::unreadable, reasonText(error), {}};
    if (!S_ISREG(status.st_mode))
        return Failure{Failure::Kind::notRegular, {}, {}};
    return Failure{Failure::Kind::unreadable, reasonText(error), statusOf(status)};
}

// The file's bytes from its start, at most limit + 1 of them (one past the limit
// tells a file that grew past it), the buffer first sized to `expected` + 1.
std::variant<QByteArray, Failure> readFromStart(int descriptor, qint64 expected, qint64 limit)
{
    QByteArray bytes;
    bytes.resize(std::min(expected, limit) + 1);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit)
                break;
            bytes.resize(std::min(limit + 1, filled + std::max(filled, smallestGrowth)));
        }
        const ssize_t count = ::pread(descriptor, bytes.data() + filled, size_t(bytes.size() - filled), off_t(filled));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return Failure{Failure::Kind::unreadable, reasonText(errno), {}};
        }
        if (count == 0)
            break;
        filled += count;
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace

OpenFile::OpenFile(int descriptor, Status status, QString path)
    : m_descriptor(descriptor)
    , m_status(status)
    , m_path(std::move(path))
{
}

OpenFile::~OpenFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

OpenFile::OpenFile(OpenFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_status(other.m_status)
    , m_path(std::move(other.m_path))
{
}

int OpenFile::take()
{
    return std::exchange(m_descriptor, -1);
}

std::variant<OpenFile, Failure> open(const QString& path, qint64 limit)
{
    std::variant<int, Failure> opened = openWithoutWaiting(path);
    if (const Failure* failure = std::get_if<Failure>(&opened))
        return *failure;
    SystemFileCalls::Descriptor file(std::get<int>(opened));
    const std::variant<Status, Failure> status = regularStatus(file.get());
    if (const Failure* failure = std::get_if<Failure>(&status))
        return *failure;
    if (std::get<Status>(status).size > limit)
        return Failure{Failure::Kind::tooLarge, {}, std::get<Status>(status)};
    return OpenFile(file.release(), std::get<Status>(status), path);
}

std::variant<Contents, Failure> read(const OpenFile& file, qint64 limit)
{
    std::variant<Status, Failure> before = regularStatus(file.descriptor());
    Contents contents;
    for (int attempt = 1;; ++attempt) {
        if (const Failure* failure = std::get_if<Failure>(&before))
            return *failure;
        contents.status = std::get<Status>(before);
        if (contents.status.size > limit)
            return Failure{Failure::Kind::tooLarge, {}, contents.status};
        std::variant<QByteArray, Failure> bytes = readFromStart(file.descriptor(), contents.status.size, limit);
        if (Failure* failure = std::get_if<Failure>(&bytes)) {
            failure->status = contents.status;
            return *failure;
        }
        contents.bytes = std::move(std::get<QByteArray>(bytes));
        if (contents.bytes.size() > limit)
            return Failure{Failure::Kind::tooLarge, {}, contents.status};
        if (const AfterRead& afterRead = installedAfterRead())
            afterRead(file.path());
        std::variant<Status, Failure> after = regularStatus(file.descriptor());
        contents.steady = after == before;
        if (contents.steady || attempt == tries)
            return contents;
        before = std::move(after);
    }
}

std::variant<Contents, Failure> read(const QString& path, qint64 limit)
{
    std::variant<OpenFile, Failure> opened = open(path, limit);
    if (const Failure* failure = std::get_if<Failure>(&opened))
        return *failure;
    return read(std::get<OpenFile>(opened), limit);
}

AfterRead setAfterRead(AfterRead afterRead)
{
    return std::exchange(installedAfterRead(), std::move(afterRead));
}

} // namespace BorvaneMarkdown::RegularFileReader
