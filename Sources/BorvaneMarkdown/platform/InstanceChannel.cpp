#include "platform/InstanceChannel.h"

#include "platform/PrivateFolder.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace BorvaneMarkdown {

QString InstanceChannel::defaultSocketPath()
{
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder = QDir::isAbsolutePath(runtimeFolder) && PrivateFolder::isPrivate(runtimeFolder)
        ? runtimeFolder
        : PrivateFolder::made(QDir(QDir::tempPath()).filePath(QStringLiteral("BorvaneMarkdown-%1").arg(::geteuid())));
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("BorvaneMarkdown.socket"));
}

InstanceChannel::InstanceChannel(QString socketPath)
    : m_socketPath(std::move(socketPath))
{
}

InstanceChannel::~InstanceChannel() = default;

InstanceChannel::Claim InstanceChannel::claim(const HandOver& request, int timeoutMs)
{
    if (m_socketPath.isEmpty())
        return Claim::unavailable;
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    // Without the lock (another launch holds it far too long) the socket is still
    // tried: only listening could then race.
    const bool locked = lock.tryLock(timeoutMs);
    if (handOver(request, timeoutMs))
        return Claim::handedOver;
    if (!locked)
        return Claim::unavailable;
    return listen() ? Claim::listening : Claim::unavailable;
}

bool InstanceChannel::handOver(const HandOver& request, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(InstanceMessage::encoded(request));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == InstanceMessage::acknowledgement;
}

bool InstanceChannel::listen()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    // Owner-only, on top of the runtime folder being private.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Called only when no instance answered, so a socket file left here is stale.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
            readMessage(socket);
        }
    });
    return true;
}

bool InstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void InstanceChannel::readMessage(QLocalSocket* socket)
{
    const InstanceMessage::Reading reading = InstanceMessage::read(*socket);
    if (reading.status == InstanceMessage::Reading::Status::incomplete)
        return; // the rest is still on its way
    if (reading.status == InstanceMessage::Reading::Status::malformed) {
        socket->abort();
        return;
    }
    socket->putChar(InstanceMessage::acknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    if (onHandOver)
        onHandOver(reading.request);
}

} // namespace BorvaneMarkdown
