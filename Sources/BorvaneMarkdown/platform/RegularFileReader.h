#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// The one way this program reads a file of the user's: a document, a theme, a
// picture, the guide. The path is opened once, without waiting (a FIFO or a device
// never blocks the caller), and everything after that asks the open descriptor, so
// what was judged is what is read.
namespace BorvaneMarkdown::RegularFileReader {

// What fstat(2) of the open file reported.
struct Status {
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0; // since the epoch; nanoseconds, so two writes in one millisecond differ

    friend bool operator==(const Status&, const Status&) = default;
};

struct Contents {
    QByteArray bytes;
    // The file as the read of `bytes` began.
    Status status;
    // Whether the file still had that status once `bytes` were read, so that they
    // are what it held at `status`. False when it kept changing through every try:
    // `bytes` are then the last read, and no more than that.
    bool steady = true;
};

struct Failure {
    enum class Kind {
        missing, // nothing at the path
        notRegular, // a folder, a FIFO, a device, a socket
        tooLarge, // larger than the limit the caller gave
        unreadable, // a regular file this process may not read, or a failing read
    };
    Kind kind;
    QString reason; // the system's own words, for unreadable
    std::optional<Status> status; // what a regular file that was not read reported

    friend bool operator==(const Failure&, const Failure&) = default;
};

// A regular file opened for reading: for a reader that reads through its own device
// (QImageReader). The descriptor is closed with the object unless taken.
class OpenFile {
public:
    OpenFile(int descriptor, Status status, QString path);
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&&) = delete;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int descriptor() const { return m_descriptor; }
    const QString& path() const { return m_path; } // as it was given
    const Status& status() const { return m_status; } // as it was opened
    // The descriptor, which the caller now closes.
    int take();

private:
    int m_descriptor;
    Status m_status;
    QString m_path;
};

// The regular file at `path` (a symbolic link is followed), opened without waiting
// (a FIFO or a device is notRegular at once, and never read); a file over `limit`
// bytes is tooLarge.
std::variant<OpenFile, Failure> open(const QString& path, qint64 limit);

// The bytes of `file` from its start, at most `limit` of them; a file larger than
// that is tooLarge. The buffer is sized to what the file reports and grows only
// with what it holds, never to the limit up front. When the file's size or time
// moved while it was read, it is read again, three tries in all.
std::variant<Contents, Failure> read(const OpenFile& file, qint64 limit);

// read() of the file open() opens at `path`.
std::variant<Contents, Failure> read(const QString& path, qint64 limit);

// Runs after each read of the bytes of the file at `path`, before its status is
// asked again: a test puts another program's write there. Installs `afterRead` for
// every following read() and returns the one it replaces; an empty function runs
// nothing. Not while another thread reads.
using AfterRead = std::function<void(const QString& path)>;
AfterRead setAfterRead(AfterRead afterRead);

} // namespace BorvaneMarkdown::RegularFileReader
