#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace BorvaneMarkdown {

// One running application per user: the first launch listens on a local socket in
// the user's runtime folder, which only the same user can reach, and a later launch
// hands it its document paths and exits (the desktop has no open-file events of its
// own). Main thread only; never opened on the self-test road.
class InstanceChannel final : public QObject {
public:
    enum class Claim {
        listening, // this process is the first: it listens now
        handedOver, // a running instance took the paths: this process should exit
        unavailable, // neither (the socket cannot be made): run on without a channel
    };

    // The socket in the user's runtime folder (XDG_RUNTIME_DIR), "BorvaneMarkdown.socket".
    static QString defaultSocketPath();

    explicit InstanceChannel(QString socketPath);
    ~InstanceChannel() override;
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Called on the main thread with the paths another launch handed over, in its
    // order (possibly none: a plain second launch).
    std::function<void(const QStringList& paths)> onPathsReceived;

    // Under a lock file beside the socket (so two launches at once cannot both
    // listen): hands `paths` over when an instance answers at the socket, else
    // removes a stale socket and listens. Waits at most `timeoutMs` for each step of
    // a hand-over.
    Claim claim(const QStringList& paths, int timeoutMs = 3000);

    // Sends `paths` to the instance listening at the socket and waits for its
    // acknowledgement; true when it took them.
    bool handOver(const QStringList& paths, int timeoutMs = 3000) const;
    // Listens at the socket, owner-only, replacing any socket file there; false when
    // it cannot.
    bool listen();
    bool isListening() const;
    QString socketPath() const { return m_socketPath; }

    // Messages larger than this are dropped unread: no launch sends that many paths.
    static constexpr qint64 maximumMessageSize = 4 * 1024 * 1024;

private:
    void readMessage(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr; // child of this channel
};

} // namespace BorvaneMarkdown
