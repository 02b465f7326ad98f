/*
 * Carries bytes to the disk through raw descriptors and turns each failing call into its error
 * number. Writes, syncs and closes go through one process-wide set of replaceable calls, while
 * opens, reads, renames and unlinks here go straight to the system. A file made by
 * TemporaryFile::create() is filled through its descriptor, then synced and closed. Its name must
 * be given up with keep() if it is to stay, since discard(), which the destructor also runs,
 * unlinks it.
 */
#include "platform/SystemFileCalls.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace BorvaneMarkdown::SystemFileCalls {

// errno is looked at only after a failure, as a call that succeeds may leave an old value in it.
int checked(const std::function<int()>& call)
{
    for (;;) {
        if (call() == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

namespace {

DiskCalls& installedDiskCalls()
{
    static DiskCalls calls;
    return calls;
}

ssize_t writeAt(int descriptor, const void* bytes, size_t size, off_t offset)
{
    const DiskCalls& calls = installedDiskCalls();
    return calls.pwrite ? calls.pwrite(descriptor, bytes, size, offset) : ::pwrite(descriptor, bytes, size, offset);
}

} // namespace

DiskCalls setDiskCalls(DiskCalls calls)
{
    return std::exchange(installedDiskCalls(), std::move(calls));
}

int renameWithFlags(const char* from, const char* to, unsigned flags)
{
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 28)
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
#else
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, flags));
#endif
}

int syncFile(int descriptor)
{
    const DiskCalls& calls = installedDiskCalls();
    return checked([&] { return calls.fsync ? calls.fsync(descriptor) : ::fsync(descriptor); });
}

// The file is not shortened: where it was longer than `bytes`, its old tail stays.
int writeAll(int descriptor, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A short write moves the start on: if 4 of 10 bytes went out, the next step asks for 6 at
        // offset 4.
        const ssize_t step = writeAt(descriptor, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (step < 0 && errno == EINTR)
            continue;
        // A step of 0 sets no errno and would repeat forever, so it counts as an I/O error.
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
        // The offset is the size gathered so far, so a caller starts with empty `bytes` to get the
        // whole file.
        const ssize_t step = ::pread(descriptor, buffer.data(), buffer.size(), off_t(bytes->size()));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return step < 0 ? errno : 0;
        bytes->append(buffer.data(), step);
    }
}

int syncFolder(const QByteArray& folder)
{
    const Descriptor opened(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.get() < 0)
        return 0;
    const int error = syncFile(opened.get());
    return error == EINVAL || error == ENOTSUP ? 0 : error;
}

int makeFolders(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0777) == 0 || errno == EEXIST)
        return 0;
    const qsizetype slash = path.lastIndexOf('/');
    // Only a missing parent is worth going up for; a slash at 0 or none at all ends the recursion.
    if (errno != ENOENT || slash <= 0)
        return errno;
    if (const int error = makeFolders(path.left(slash)))
        return error;
    // Another program may have made the folder since the first try, so EEXIST is success here too.
    return ::mkdir(path.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

int Descriptor::close()
{
    if (m_descriptor < 0)
        return 0;
    const DiskCalls& calls = installedDiskCalls();
    const int result = (calls.close ? calls.close(m_descriptor) : ::close(m_descriptor)) == 0 ? 0 : errno;
    // Forgotten even after a failed close, or the destructor could close a reused number.
    m_descriptor = -1;
    return result;
}

int TemporaryFile::create(const QByteArray& folder, const QByteArray& name, Name shown, mode_t mode)
{
    // Room for the dot and the suffix within a name's 255 bytes, cut where a
    // character starts.
    qsizetype end = std::min<qsizetype>(name.size(), 200);
    // If a two-byte UTF-8 character fills bytes 199 and 200, `end` steps from 200 to 199 and the
    // whole character is dropped.
    while (end > 0 && end < name.size() && (uchar(name.at(end)) & 0xC0) == 0x80)
        --end;
    const QByteArray stem = folder + '/' + (shown == Name::hidden ? "." : "") + name.left(end) + '.';
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = stem;
        for (int i = 0; i < 6; ++i)
            candidate += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        // O_EXCL refuses a name already taken, so no existing file is opened; another suffix is
        // tried instead.
        const int descriptor = ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            m_file.reset(descriptor);
            // Set only once the file exists, so discard() never unlinks a name this object did not
            // make.
            m_path = candidate;
            return 0;
        }
        if (errno != EEXIST && errno != EINTR)
            return errno;
    }
    return EEXIST;
}

int TemporaryFile::syncAndClose()
{
    const int error = syncFile(m_file.get());
    // Closed even when the sync failed, whose error is then the one reported.
    const int closing = m_file.close();
    return error ? error : closing;
}

int TemporaryFile::discard()
{
    m_file.close();
    const int error = m_path.isEmpty() || ::unlink(m_path.constData()) == 0 ? 0 : errno;
    // Cleared even if the unlink failed, so a caller who wants to name the leftover copies path()
    // first.
    m_path.clear();
    return error;
}

} // namespace BorvaneMarkdown::SystemFileCalls
