#include "shell/LinkRouting.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QMimeDatabase>
#include <QMimeType>

#include <array>

namespace BorvaneMarkdown::LinkRouting {

namespace {

// A confirmation names its target in full up to this length; a longer one (a huge
// data: URL, say) would make the dialog unreadable.
constexpr qsizetype longestTargetName = 400;

// Types the desktop may run rather than show. Subtypes (a PIE executable, a
// Python script declared through a shell script parent) match through inherits().
constexpr std::array programTypes{
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-ms-dos-executable",
    "application/x-shellscript",
    "application/x-desktop",
    "application/vnd.appimage",
};

bool hasDesktopSuffix(const QString& path)
{
    return path.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive);
}

} // namespace

std::optional<QUrl> linkURL(const QString& target)
{
    if (target.isEmpty())
        return std::nullopt;
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

bool isLocalFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString host = url.host();
    return host.isEmpty() || host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

std::optional<QString> localPath(const QUrl& url)
{
    if (!isLocalFile(url))
        return std::nullopt;
    // toLocalFile() keeps a host as a "//host" prefix, which is no path here.
    QUrl withoutHost = url;
    withoutHost.setHost(QString());
    return withoutHost.toLocalFile();
}

std::optional<QUrl> otherMachinesFile(const QString& text)
{
    if (!text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return std::nullopt;
    const QUrl url(text);
    if (!url.isValid() || !url.isLocalFile() || isLocalFile(url))
        return std::nullopt;
    return url;
}

bool isProgram(const QString& path)
{
    if (hasDesktopSuffix(path))
        return true;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    // A link may be a symbolic link whose name hides what it leads to.
    const QString resolved = info.canonicalFilePath();
    if (hasDesktopSuffix(resolved))
        return true;
    if (info.isFile() && info.isExecutable())
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(resolved.isEmpty() ? path : resolved);
    for (const char* program : programTypes) {
        if (type.inherits(QString::fromLatin1(program)))
            return true;
    }
    return false;
}

Route route(const QUrl& url, bool isReadableDocument)
{
    const QString scheme = url.scheme();
    if (scheme == u"mdreader")
        return Route::anchor;
    if (url.isLocalFile()) {
        // Another machine's file is out of reach of the program test, so it is never
        // handed on.
        const std::optional<QString> path = localPath(url);
        if (!path)
            return Route::refuse;
        // A document is read as text and never run, whatever its permissions say.
        if (isReadableDocument)
            return Route::document;
        return isProgram(*path) ? Route::refuse : Route::confirm;
    }
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
        return Route::system;
    return Route::confirm;
}

QString targetName(const QUrl& url)
{
    QString name = localPath(url).value_or(url.toDisplayString());
    if (name.size() > longestTargetName) {
        // Never between the two halves of a surrogate pair.
        name.truncate(name[longestTargetName - 1].isHighSurrogate() ? longestTargetName - 1 : longestTargetName);
        name += QChar(0x2026);
    }
    return name;
}

} // namespace BorvaneMarkdown::LinkRouting
