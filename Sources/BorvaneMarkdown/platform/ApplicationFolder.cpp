/*
 * Derives the application folder from the running executable and tests paths against it.
 * resource() builds on resourcesPath(), which builds on path(), and contains() compares with that
 * same path(), so lookup and test agree on one folder. Nothing is cached: each call asks the file
 * system again.
 */
#include "platform/ApplicationFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace BorvaneMarkdown::ApplicationFolder {

QString path()
{
    // applicationDirPath() follows /proc/self/exe, so a link to the executable
    // still finds the real application folder.
    const QDir executableFolder(QCoreApplication::applicationDirPath());
    const QString above = QDir::cleanPath(executableFolder.absoluteFilePath(QStringLiteral("..")));
    // canonicalFilePath() is empty for a path that does not exist; the cleaned path then stands
    // in.
    const QString canonical = QFileInfo(above).canonicalFilePath();
    return canonical.isEmpty() ? above : canonical;
}

std::optional<QString> resourcesPath()
{
    const QString resources = QDir(path()).filePath(QStringLiteral("Resources"));
    if (!QFileInfo(resources).isDir())
        return std::nullopt;
    return resources;
}

std::optional<QString> resource(const QString& name, const QString& extension)
{
    const std::optional<QString> resources = resourcesPath();
    if (!resources)
        return std::nullopt;
    const QString file = QDir(*resources).filePath(extension.isEmpty() ? name : name + u'.' + extension);
    if (!QFileInfo::exists(file))
        return std::nullopt;
    return file;
}

bool contains(const QString& filePath)
{
    const QString folder = path();
    QFileInfo info(filePath);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty()) {
        // A file that does not exist yet: judge it by its existing parent.
        const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (parent.isEmpty())
            return false;
        canonical = QDir(parent).filePath(info.fileName());
    }
    // The added slash keeps siblings out: for the folder /opt/app, /opt/app/a.md matches while
    // /opt/apple/a.md does not.
    return canonical == folder || canonical.startsWith(folder + u'/');
}

} // namespace BorvaneMarkdown::ApplicationFolder
