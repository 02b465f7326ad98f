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
    // The second round is for an instance that took the connection and ended before
    // answering: the socket it leaves then refuses, and this launch listens instead.
    for (int round = 0; round < 2; ++round) {
        QLockFile lock(m_socketPath + QStringLiteral(".lock"));
        // Without the lock (another launch holds it far too long) the socket is still
        // tried: only listening could then race.
        const bool locked = lock.tryLock(timeoutMs);
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (!socket.waitForConnected(timeoutMs))
            return locked && listen() ? Claim::listening : Claim::unavailable;
        // An instance is running: the lock, which guards listening alone, need not
        // keep other launches waiting while this one waits for the answer.
        lock.unlock();
        if (handOver(socket, request))
            return Claim::handedOver;
    }
    return Claim::unavailable;
}

bool InstanceChannel::handOver(QLocalSocket& socket, const HandOver& request)
{
    socket.write(InstanceMessage::encoded(request));
    // No time limit: the instance took the connection, so it runs, and a busy one (a
    // large document opening) reads the request once it is free again. Only the
    // connection's end, when that instance is gone, ends the wait.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(-1))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(-1))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == InstanceMessage::acknowledgement;
}

bool InstanceChannel::listen()
{
    if (m_server)
        return m_server->isListening();
    // A socket that takes a connection belongs to a running instance, however long
    // that instance takes to answer, and is never replaced; only one that refuses
    // connections (or a missing one) is stale.
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected()
        || (probe.error() != QLocalSocket::ConnectionRefusedError && probe.error() != QLocalSocket::ServerNotFoundError))
        return false;
    m_server = new QLocalServer(this);
    // Owner-only, on top of the runtime folder being private.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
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
