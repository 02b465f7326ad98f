#include "platform/ApplicationIdentity.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace BorvaneMarkdown::ApplicationIdentity {

void install()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setApplicationName(QString::fromLatin1(applicationName));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Borvane Markdown"));
    QGuiApplication::setDesktopFileName(QStringLiteral("borvane-markdown"));
}

} // namespace BorvaneMarkdown::ApplicationIdentity
