/*
 * Builds stamps of modification time, size and SHA-256 hash, and tells from one whether a file has
 * changed since. Stamps come from an open descriptor with known bytes, or from a read by
 * RegularFileReader. changeSince() goes from the cheapest evidence to the dearest: size, then
 * time, and the content only when the size matches but the time does not. An empty hash marks a
 * stamp whose content could not be pinned down.
 */
#include "platform/FileStamp.h"

#include "platform/TextFile.h"

#include <QCryptographicHash>

#include <sys/stat.h>

namespace BorvaneMarkdown::TextFile {

namespace {

// Nanoseconds, not Qt's milliseconds: two writes in one millisecond still differ.
qint64 modifiedNanoseconds(const struct stat& status)
{
    // The cast comes before the multiplication so that the product is formed in 64 bits: 2 s and 5
    // ns give 2000000005.
    return static_cast<qint64>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
}

std::optional<FileStamp> stampFrom(const struct stat& status, const QByteArray& bytes)
{
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{modifiedNanoseconds(status), static_cast<qint64>(status.st_size),
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

} // namespace

// The bytes are hashed as handed in, not read back, so they must be what the descriptor's file
// holds; size and time come from the file itself.
std::optional<FileStamp> stampOf(int fd, const QByteArray& bytes)
{
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return stampFrom(status, bytes);
}

FileStamp stampOf(const RegularFileReader::Contents& read)
{
    return FileStamp{read.status.modifiedNanoseconds, read.status.size,
        read.steady ? QCryptographicHash::hash(read.bytes, QCryptographicHash::Sha256) : QByteArray()};
}

std::optional<FileStamp> currentStamp(const QString& path)
{
    const std::variant<RegularFileReader::Contents, RegularFileReader::Failure> read
        = RegularFileReader::read(path, maximumSize);
    if (const auto* contents = std::get_if<RegularFileReader::Contents>(&read))
        return stampOf(*contents);
    const std::optional<RegularFileReader::Status>& status = std::get<RegularFileReader::Failure>(read).status;
    if (!status)
        return std::nullopt;
    // Size and time are known although the content was not read. Such a stamp can later match on
    // those two alone, since no SHA-256 result equals an empty hash.
    return FileStamp{status->modifiedNanoseconds, status->size, QByteArray()};
}

FileChange changeSince(const QString& path, const FileStamp& stamp)
{
    using RegularFileReader::Failure;
    const std::variant<RegularFileReader::OpenFile, Failure> opened = RegularFileReader::open(path, maximumSize);
    if (const Failure* failure = std::get_if<Failure>(&opened)) {
        // A regular file that cannot be read is judged by its size and time alone.
        if (!failure->status)
            return failure->kind == Failure::Kind::unreadable ? FileChange::changed : FileChange::gone;
        return failure->status->size == stamp.size && failure->status->modifiedNanoseconds == stamp.modifiedNanoseconds
            ? FileChange::none
            : FileChange::changed;
    }
    const RegularFileReader::OpenFile& file = std::get<RegularFileReader::OpenFile>(opened);
    if (file.status().size != stamp.size)
        return FileChange::changed;
    // Equal size and time are taken as no change without reading the content.
    if (file.status().modifiedNanoseconds == stamp.modifiedNanoseconds)
        return FileChange::none;
    // Reads through the file opened above rather than the path again, so the content belongs to
    // the file whose status was just compared.
    const std::variant<RegularFileReader::Contents, Failure> read = RegularFileReader::read(file, maximumSize);
    const auto* contents = std::get_if<RegularFileReader::Contents>(&read);
    // Bytes from an unsteady read prove nothing against the hash, so they count as a change.
    if (!contents || !contents->steady)
        return FileChange::changed;
    // A file rewritten with the same bytes has a new time but the same hash, and counts as
    // unchanged.
    return QCryptographicHash::hash(contents->bytes, QCryptographicHash::Sha256) == stamp.hash ? FileChange::none
                                                                                              : FileChange::changed;
}

} // namespace BorvaneMarkdown::TextFile
