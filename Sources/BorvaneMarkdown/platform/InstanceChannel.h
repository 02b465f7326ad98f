#pragma once

#include "platform/InstanceMessage.h"

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace BorvaneMarkdown {

// One running application per user: the first launch listens on a local socket in
// a folder only the same user can reach, and a later launch hands it what it was
// asked to do (its document paths, whether to show the settings) and exits (the
// desktop has no open-file events of its own). Main thread only; never opened on
// the self-test road.
class InstanceChannel final : public QObject {
public:
    enum class Claim {
        listening, // this process is the first: it listens now
        handedOver, // a running instance took the paths: this process should exit
        unavailable, // neither (the socket cannot be made): run on without a channel
    };

    // What a later launch hands over.
    using HandOver = InstanceMessage::HandOver;

    // "BorvaneMarkdown.socket" in the user's runtime folder (XDG_RUNTIME_DIR) when
    // that is private to the user (PrivateFolder::isPrivate), else in a private
    // "BorvaneMarkdown-<uid>" folder made in the temporary folder. Empty when
    // neither is private: the program then runs without a channel, since a socket
    // in a shared folder could be taken by another user first.
    static QString defaultSocketPath();

    explicit InstanceChannel(QString socketPath);
    ~InstanceChannel() override;
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Called on the main thread with what another launch handed over, the paths in
    // its order (possibly none: a plain second launch).
    std::function<void(const HandOver&)> onHandOver;

    // Under a lock file beside the socket (so two launches at once cannot both
    // listen): hands `request` over when an instance takes a connection at the
    // socket, else listens (listen()). Waits at most `timeoutMs` for the lock and for
    // the connection; once an instance took it, the request is written whole and its
    // acknowledgement awaited without a limit, however busy that instance is (only
    // its end ends the wait, and this launch then tries once more). Unavailable at
    // once when the socket path is empty.
    Claim claim(const HandOver& request, int timeoutMs = 3000);

    // Listens at the socket, owner-only, replacing a socket file there that refuses
    // connections (left by an instance that ended); false when an instance takes
    // connections there, or when it cannot listen.
    bool listen();
    bool isListening() const;
    QString socketPath() const { return m_socketPath; }

private:
    // Sends `request` over the connection to a running instance; true once it
    // acknowledged, false when the connection ended first.
    static bool handOver(QLocalSocket& socket, const HandOver& request);
    void readMessage(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr; // child of this channel
};

} // namespace BorvaneMarkdown
