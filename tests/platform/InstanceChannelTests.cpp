#include "TestSupport.h"

#include "platform/InstanceChannel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace BorvaneMarkdown;
using Claim = InstanceChannel::Claim;

namespace {

QString socketPath()
{
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("test.socket"));
}

// Runs `work` on its own thread (a hand-over blocks until the listener, on this
// thread, answers) while this thread's event loop runs; returns its answer.
template <typename Work> auto whileListening(Work work)
{
    using Result = decltype(work());
    std::atomic<bool> done = false;
    Result result{};
    std::unique_ptr<QThread> thread(QThread::create([&] {
        result = work();
        done = true;
    }));
    thread->start();
    const QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    thread->wait();
    return result;
}

TEST(InstanceChannelTest, TheSocketLiesInTheUsersRuntimeFolder)
{
    EXPECT_EQ(InstanceChannel::defaultSocketPath(),
        QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("BorvaneMarkdown.socket")));
}

TEST(InstanceChannelTest, TheFirstLaunchListensAndALaterOneHandsItsPathsOver)
{
    InstanceChannel first(socketPath());
    QList<QStringList> received;
    first.onPathsReceived = [&](const QStringList& paths) { received.append(paths); };
    ASSERT_EQ(first.claim({QStringLiteral("/notes/first.md")}), Claim::listening);
    EXPECT_TRUE(first.isListening());
    EXPECT_TRUE(received.isEmpty()) << "the first launch keeps its own paths";

    // Only the owner may use the socket.
    const QFile::Permissions permissions = QFileInfo(socketPath()).permissions();
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    const QStringList handed{QStringLiteral("/notes/a b.md"), QStringLiteral("/notes/Ünïcode.md")};
    const Claim second = whileListening([&] { return InstanceChannel(socketPath()).claim(handed); });
    EXPECT_EQ(second, Claim::handedOver);
    const Claim third = whileListening([&] { return InstanceChannel(socketPath()).claim({}); });
    EXPECT_EQ(third, Claim::handedOver);
    EXPECT_EQ(received, (QList<QStringList>{handed, QStringList()}));
}

TEST(InstanceChannelTest, AStaleSocketIsReplaced)
{
    // A file left where the socket goes (as after a crash) answers nobody.
    QFile stale(socketPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    InstanceChannel next(socketPath());
    EXPECT_EQ(next.claim({QStringLiteral("/notes/a.md")}, 500), Claim::listening);
}

TEST(InstanceChannelTest, DropsMalformedMessages)
{
    InstanceChannel listener(socketPath());
    int calls = 0;
    listener.onPathsReceived = [&](const QStringList&) { ++calls; };
    ASSERT_TRUE(listener.listen());

    const auto sendRaw = [&](const QByteArray& bytes) {
        return whileListening([&] {
            QLocalSocket socket;
            socket.connectToServer(socketPath());
            if (!socket.waitForConnected(3000))
                return false;
            socket.write(bytes);
            socket.waitForBytesWritten(3000);
            // The listener hangs up without an answer.
            socket.waitForDisconnected(3000);
            return socket.bytesAvailable() == 0;
        });
    };
    QByteArray wrongTag;
    QDataStream(&wrongTag, QIODevice::WriteOnly) << quint32(0x12345678) << quint32(0);
    QByteArray hugeCount;
    QDataStream(&hugeCount, QIODevice::WriteOnly) << quint32(0x42564d44) << quint32(0xFFFFFFF0);
    EXPECT_TRUE(sendRaw(wrongTag));
    EXPECT_TRUE(sendRaw(hugeCount));
    EXPECT_EQ(calls, 0);
}

} // namespace
