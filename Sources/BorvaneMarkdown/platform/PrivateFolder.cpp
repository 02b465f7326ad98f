#include "platform/PrivateFolder.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace BorvaneMarkdown::PrivateFolder {

bool isPrivate(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat status { };
    // lstat: a link is judged as itself, so it cannot lead somewhere else.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

QString made(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivate(path) ? path : QString();
}

} // namespace BorvaneMarkdown::PrivateFolder
