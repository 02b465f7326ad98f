#include "platform/FileStamp.h"

#include "platform/TextFile.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace BorvaneMarkdown::TextFile {

namespace {

// Nanoseconds, not Qt's milliseconds: two writes in one millisecond still differ.
qint64 modifiedNanoseconds(const struct stat& status)
{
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

std::optional<FileStamp> stampOf(const QString& path, const QByteArray& bytes)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return stampFrom(status, bytes);
}

std::optional<FileStamp> stampOf(int fd, const QByteArray& bytes)
{
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return stampFrom(status, bytes);
}

std::optional<FileStamp> currentStamp(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(maximumSize + 1);
        if (file.error() == QFileDevice::NoError)
            return stampOf(file.handle(), bytes);
    }
    std::optional<FileStamp> stamp = stampOf(path, QByteArray());
    if (stamp)
        stamp->hash.clear();
    return stamp;
}

FileChange changeSince(const QString& path, const FileStamp& stamp)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return FileChange::gone;
    if (static_cast<qint64>(status.st_size) != stamp.size)
        return FileChange::changed;
    if (modifiedNanoseconds(status) == stamp.modifiedNanoseconds)
        return FileChange::none;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileChange::changed;
    const QByteArray bytes = file.read(maximumSize + 1);
    if (file.error() != QFileDevice::NoError)
        return FileChange::changed;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) == stamp.hash ? FileChange::none
                                                                                     : FileChange::changed;
}

} // namespace BorvaneMarkdown::TextFile
