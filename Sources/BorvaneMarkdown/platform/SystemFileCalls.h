#pragma once

#include <QByteArray>

#include <functional>
#include <utility>

#include <sys/types.h>

// The plain system calls SafeFileWriter is made of, each result checked: a
// buffered writer may report success for bytes it never got onto the disk.
// Every function answers 0 or the system's error number.
namespace BorvaneMarkdown::SystemFileCalls {

// Runs `call` (0 or -1 with errno, as a system call answers) until a signal no
// longer interrupts it.
int checked(const std::function<int()>& call);

int syncFile(int descriptor);

// The calls that carry a file's bytes to the disk: pwrite(2), fsync(2) and close(2),
// answering as they do. A test puts its own here to play a disk that fails, or a
// program that writes the file the moment it is closed. Installs `calls` for every
// following call and returns the ones they replace; an empty function restores the
// system's. Not while another thread writes.
struct DiskCalls {
    std::function<ssize_t(int descriptor, const void* bytes, size_t size, off_t offset)> pwrite;
    std::function<int(int descriptor)> fsync;
    std::function<int(int descriptor)> close;
};
DiskCalls setDiskCalls(DiskCalls calls);

// renameat2(2) of `from` to `to` (both relative to the working folder), through the
// system call where the C library has no wrapper: 0, or -1 with errno set.
int renameWithFlags(const char* from, const char* to, unsigned flags);

// Writes all of `bytes` from the start of the file, however many steps it takes.
int writeAll(int descriptor, const QByteArray& bytes);

// Appends the whole file, from where `bytes` ends, to `bytes`.
int readAll(int descriptor, QByteArray* bytes);

// Syncs a folder after a rename. A folder that cannot be opened or a file
// system that does not sync folders leaves nothing more to do.
int syncFolder(const QByteArray& folder);

// Makes the folder `path` and any missing folder above it, with the mode the
// user's umask gives a new folder.
int makeFolders(const QByteArray& path);

// An open file descriptor, closed when it goes.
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
    // The descriptor, which the caller now closes.
    int release() { return std::exchange(m_descriptor, -1); }
    // Closing is where some file systems report a write that failed. Never retried:
    // the descriptor is gone whatever it answers.
    int close();

private:
    int m_descriptor;
};

// A file made under a name of its own, removed again unless keep() says its name
// now belongs to something that must stay.
class TemporaryFile {
public:
    enum class Name { hidden, shown };

    TemporaryFile() = default;
    ~TemporaryFile() { discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // A new file in `folder` named after `name` (".name.XXXXXX" when hidden,
    // "name.XXXXXX" when shown), opened for reading and writing.
    int create(const QByteArray& folder, const QByteArray& name, Name shown, mode_t mode);
    int descriptor() const { return m_file.get(); }
    const QByteArray& path() const { return m_path; }
    int syncAndClose();
    int close() { return m_file.close(); }
    // The name it had, which from now on is no longer its to remove.
    QByteArray keep() { return std::exchange(m_path, QByteArray()); }
    // Closes and removes the file; 0, or why it could not be removed.
    int discard();

private:
    Descriptor m_file;
    QByteArray m_path;
};

} // namespace BorvaneMarkdown::SystemFileCalls
