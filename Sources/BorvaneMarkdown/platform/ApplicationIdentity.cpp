/*
 * Sets the names that Qt and the desktop know the application by, then its window icon, which is
 * looked up in the application folder under the same desktopName as the launcher entry.
 */
#include "platform/ApplicationIdentity.h"

#include "platform/ApplicationFolder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

namespace BorvaneMarkdown::ApplicationIdentity {

void install()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setApplicationName(QString::fromLatin1(applicationName));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Borvane Markdown"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopName));
}

bool installWindowIcon()
{
    const std::optional<QString> file
        = ApplicationFolder::resource(QString::fromLatin1(desktopName), QStringLiteral("svg"));
    // A missing file gives a null icon, whose pixmap is null too, so the one test below covers
    // both failures.
    const QIcon icon = file ? QIcon(*file) : QIcon();
    // An icon that draws nothing (no SVG support) would only blank the desktop's own.
    if (icon.pixmap(64, 64).isNull())
        return false;
    QGuiApplication::setWindowIcon(icon);
    return true;
}

} // namespace BorvaneMarkdown::ApplicationIdentity
