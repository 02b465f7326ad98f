/*
 * Tries the session bus first and reaches the default handler by two roads: directly when there is
 * no bus, or later, from the reply callback, when the ShowItems call ends in an error.
 */
#include "platform/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QUrl>

namespace BorvaneMarkdown::FileManager {

namespace {

void openWithDefaultHandler(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

} // namespace

void showItem(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openWithDefaultHandler(url);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs, not paths, so the item goes as a one-element list,
    // percent-encoded: a space in a name travels as %20.
    call << QStringList{url.toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous: a file manager that is being started can take seconds to
    // answer, and the window must not freeze meanwhile.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [url](QDBusPendingCallWatcher* finished) {
        if (finished->isError())
            openWithDefaultHandler(url);
        // The watcher has no parent to free it, and it is still emitting its signal here, hence
        // deleteLater.
        finished->deleteLater();
    });
}

} // namespace BorvaneMarkdown::FileManager
