#pragma once

#include "platform/RegularFileReader.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace BorvaneMarkdown::TextFile {

// What a file held when it was read or written: enough to tell, before writing over
// it, whether another program changed it since.
struct FileStamp {
    qint64 modifiedNanoseconds = 0; // the modification time, since the epoch
    qint64 size = 0;
    QByteArray hash; // SHA-256 of the bytes

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file open as the descriptor `fd`, whose bytes are `bytes`;
// nothing when it is no regular file.
std::optional<FileStamp> stampOf(int fd, const QByteArray& bytes);

// The stamp of what a read gave: the file's size and time as the read began, and
// the hash of the bytes. A read during which the file kept changing vouches for no
// bytes: its stamp has an empty hash, so any later change of the file counts.
FileStamp stampOf(const RegularFileReader::Contents& read);

// The stamp of what the file at `path` holds now, its bytes read afresh as
// RegularFileReader reads them; nothing when no regular file is there. A file that
// cannot be read is stamped by its size and time alone (an empty hash), so it counts
// as unchanged while those stay.
std::optional<FileStamp> currentStamp(const QString& path);

enum class FileChange {
    none, // the file holds what the stamp says (its time may have moved)
    changed, // another program wrote other bytes there
    gone, // no regular file is there any more: nothing would be overwritten
};

// How the file at `path` stands against `stamp`, from the one descriptor it is
// opened as. A file whose size and time match is taken as it was without reading it;
// one whose time alone moved is read and compared by hash. A file that cannot be
// read then, or that keeps changing while it is read, counts as changed.
FileChange changeSince(const QString& path, const FileStamp& stamp);

} // namespace BorvaneMarkdown::TextFile
