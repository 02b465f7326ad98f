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
    // listen): hands `request` over when an instance answers at the socket, else
    // removes a stale socket and listens. Waits at most `timeoutMs` for each step of
    // a hand-over. Unavailable at once when the socket path is empty.
    Claim claim(const HandOver& request, int timeoutMs = 3000);

    // Sends `request` to the instance listening at the socket and waits for its
    // acknowledgement; true when it took it.
    bool handOver(const HandOver& request, int timeoutMs = 3000) const;
    // Listens at the socket, owner-only, replacing any socket file there; false when
    // it cannot.
    bool listen();
    bool isListening() const;
    QString socketPath() const { return m_socketPath; }

private:
    void readMessage(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr; // child of this channel
};

} // namespace BorvaneMarkdown
