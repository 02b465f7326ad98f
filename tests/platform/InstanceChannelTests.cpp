#include "TestSupport.h"

#include "platform/InstanceChannel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

#include <unistd.h>

using namespace BorvaneMarkdown;
using Claim = InstanceChannel::Claim;

namespace {

// Reads the variable at each call, so the path follows the environment of the moment.
QString socketPath()
{
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("test.socket"));
}

// Runs `work` on its own thread (a hand-over blocks until the listener, on this
// thread, answers) while this thread's event loop runs; returns its answer.
template <typename Work> auto whileListening(Work work)
{
    using Result = decltype(work());
    // Set after the result is stored and polled by the loop below. It is atomic because two
    // threads touch it.
    std::atomic<bool> done = false;
    Result result{};
    std::unique_ptr<QThread> thread(QThread::create([&] {
        result = work();
        done = true;
    }));
    thread->start();
    // Bounds the time the loop serves the listener, so a worker that gets no answer does not keep
    // the loop running for ever.
    const QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The worker writes to locals of this function, so it has to end before they are read or
    // destroyed, also when the deadline has passed.
    thread->wait();
    return result;
}

// Sends `bytes` to the listener at the test socket, on its own thread while this
// thread's event loop runs, and returns what came back before the listener hung
// up; none when nothing listens.
std::optional<QByteArray> sendRaw(const QByteArray& bytes)
{
    return whileListening([&]() -> std::optional<QByteArray> {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (!socket.waitForConnected(3000))
            return std::nullopt;
        socket.write(bytes);
        socket.waitForBytesWritten(3000);
        // The listener closes the connection when it is done, so waiting for that collects the
        // whole answer. Bytes already received can still be read afterwards.
        socket.waitForDisconnected(3000);
        return socket.readAll();
    });
}

TEST(InstanceChannelTest, TheSocketLiesInTheUsersRuntimeFolder)
{
    EXPECT_EQ(InstanceChannel::defaultSocketPath(),
        QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("BorvaneMarkdown.socket")));
}

// Sets an environment variable for one scope (unset for an empty value).
class ScopedVariable {
public:
    // The old state is recorded in the initialisers, before the body changes the variable. Whether
    // it was set is kept apart from its value, since qgetenv() gives an empty array for an unset
    // variable as well as for an empty one.
    ScopedVariable(const char* name, const QString& value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, at the end of its own life.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Holds the pointer and not the text, so the name must outlive the object, as a string literal
    // does.
    const char* m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

// How a scratch folder is laid out before the socket's place is chosen.
enum class FolderState { missing, privateFolder, openToGroup, openToAll, linkToPrivateFolder, plainFile, otherOwner };

// Makes `path` in `state`; false when this machine cannot (another owner needs root).
bool lay(const QString& path, FolderState state)
{
    // Sets the permissions in a step of their own, because those of a newly made folder depend on
    // the process's umask. An existing folder is fine too, as mkpath() succeeds on it.
    const auto folder = [&](QFile::Permissions permissions) {
        return QDir().mkpath(path) && QFile::setPermissions(path, permissions);
    };
    constexpr QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    switch (state) {
    case FolderState::missing:
        // Creates nothing and only confirms that the path is free.
        return !QFileInfo::exists(path);
    case FolderState::privateFolder:
        return folder(owner);
    case FolderState::openToGroup:
        return folder(owner | QFile::ReadGroup | QFile::ExeGroup);
    case FolderState::openToAll:
        return folder(owner | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    // The target is as private as the owner can make it, so being a link is the one reason left to
    // refuse the path.
    case FolderState::linkToPrivateFolder: {
        const QString target = path + QStringLiteral("-target");
        return QDir().mkpath(target) && QFile::setPermissions(target, owner) && QFile::link(target, path);
    }
    case FolderState::plainFile: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    // The permissions are those of a private folder, so a refusal can only come from the owner.
    case FolderState::otherOwner:
        // 65534 is "nobody"; only root may hand a folder to another user.
        return folder(owner) && ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
    }
    // Every state returns from the switch, so this is reached only by a value outside the
    // enumeration.
    return false;
}

// The owner's, the group's and everyone else's bits (QFileInfo adds this user's own).
constexpr QFile::Permissions everyonesPermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
    | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

struct SocketPlace {
    const char* name;
    FolderState runtime; // the folder XDG_RUNTIME_DIR names
    FolderState fallback; // "BorvaneMarkdown-<uid>" in the temporary folder, before the choice
    // Here none stands for an empty path: neither folder will do.
    enum { runtimeFolder, fallbackFolder, none } expected;
};

TEST(InstanceChannelTest, TheSocketGoesOnlyIntoAFolderPrivateToTheUser)
{
    // The first case pairs a good runtime folder with a fallback open to all, showing that the
    // fallback does not matter while the first choice holds. The last five make both unusable,
    // each for a different reason in the fallback.
    const SocketPlace cases[] = {
        {"a private runtime folder", FolderState::privateFolder, FolderState::openToAll, SocketPlace::runtimeFolder},
        {"no runtime folder", FolderState::missing, FolderState::missing, SocketPlace::fallbackFolder},
        {"a runtime folder others may read", FolderState::openToGroup, FolderState::missing,
            SocketPlace::fallbackFolder},
        {"a runtime folder open to all", FolderState::openToAll, FolderState::privateFolder,
            SocketPlace::fallbackFolder},
        {"a link as runtime folder", FolderState::linkToPrivateFolder, FolderState::missing,
            SocketPlace::fallbackFolder},
        {"a file as runtime folder", FolderState::plainFile, FolderState::missing, SocketPlace::fallbackFolder},
        {"another user's runtime folder", FolderState::otherOwner, FolderState::missing, SocketPlace::fallbackFolder},
        {"a fallback open to all", FolderState::missing, FolderState::openToAll, SocketPlace::none},
        {"a fallback others may read", FolderState::openToGroup, FolderState::openToGroup, SocketPlace::none},
        {"a link as fallback", FolderState::missing, FolderState::linkToPrivateFolder, SocketPlace::none},
        {"a file as fallback", FolderState::missing, FolderState::plainFile, SocketPlace::none},
        {"another user's fallback", FolderState::missing, FolderState::otherOwner, SocketPlace::none},
    };
    // Numbers the scratch folders, so no case finds what an earlier one left behind.
    int round = 0;
    for (const SocketPlace& place : cases) {
        SCOPED_TRACE(place.name);
        const QDir scratch(TestSupport::scratchHome());
        const QString runtime = scratch.filePath(QStringLiteral("socket-place-%1/runtime").arg(round));
        const QString temporary = scratch.filePath(QStringLiteral("socket-place-%1/tmp").arg(round));
        ++round;
        ASSERT_TRUE(QDir().mkpath(temporary));
        // Must spell the same name the channel builds, with the effective user id, or the prepared
        // folder would not be the one examined.
        const QString fallback = QDir(temporary).filePath(QStringLiteral("BorvaneMarkdown-%1").arg(::geteuid()));
        if (!lay(runtime, place.runtime) || !lay(fallback, place.fallback)) {
            // Without root the two cases with another owner cannot be laid out and are skipped. As
            // root every state can be made, so a failure there is a real one.
            EXPECT_NE(::geteuid(), 0u) << "only another owner may be out of reach, and only without root";
            continue;
        }
        const QFileInfo fallbackBefore(fallback);
        // Both variables must be set before the path is asked for, and they return to their old
        // values at the end of each round, also when continue or a failed assertion leaves it.
        const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", runtime);
        const ScopedVariable temporaryVariable("TMPDIR", temporary);

        const QString socket = InstanceChannel::defaultSocketPath();
        switch (place.expected) {
        case SocketPlace::runtimeFolder:
            EXPECT_EQ(
                socket.toStdString(), QDir(runtime).filePath(QStringLiteral("BorvaneMarkdown.socket")).toStdString());
            break;
        case SocketPlace::fallbackFolder:
            EXPECT_EQ(
                socket.toStdString(), QDir(fallback).filePath(QStringLiteral("BorvaneMarkdown.socket")).toStdString());
            EXPECT_FALSE(QFileInfo(fallback).isSymLink());
            // The comparison is exact, so a fallback that was missing must have been created with
            // the owner's three bits and no others.
            EXPECT_EQ(QFileInfo(fallback).permissions() & everyonesPermissions,
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                << "made private";
            break;
        case SocketPlace::none:
            EXPECT_TRUE(socket.isEmpty()) << socket.toStdString();
            // Left as it was found: neither repaired nor replaced.
            QFileInfo after(fallback);
            EXPECT_EQ(after.isSymLink(), fallbackBefore.isSymLink());
            EXPECT_EQ(after.permissions(), fallbackBefore.permissions());
            EXPECT_EQ(after.ownerId(), fallbackBefore.ownerId());
            break;
        }
        // The socket never lands in the shared temporary folder itself.
        EXPECT_NE(QFileInfo(socket).absolutePath(), QDir(temporary).absolutePath());
    }
}

TEST(InstanceChannelTest, WithoutAPlaceForTheSocketALaunchRunsOnAlone)
{
    // Braces are needed: with parentheses this line would declare a function instead of a channel.
    InstanceChannel channel{QString()};
    EXPECT_EQ(channel.claim({{QStringLiteral("/notes/a.md")}}), Claim::unavailable);
    EXPECT_FALSE(channel.isListening());
    // A lock name built from an empty path would be a file called .lock in the current folder, so
    // none may appear there.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral(".lock")));
}

TEST(InstanceChannelTest, TheFirstLaunchListensAndALaterOneHandsItsPathsOver)
{
    InstanceChannel first(socketPath());
    QList<InstanceChannel::HandOver> received;
    // Set before claim() starts the listening, so no request can arrive without a receiver.
    first.onHandOver = [&](const InstanceChannel::HandOver& request) { received.append(request); };
    ASSERT_EQ(first.claim({{QStringLiteral("/notes/first.md")}}), Claim::listening);
    EXPECT_TRUE(first.isListening());
    EXPECT_TRUE(received.isEmpty()) << "the first launch keeps its own paths";

    // Only the owner may use the socket.
    const QFile::Permissions permissions = QFileInfo(socketPath()).permissions();
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    const InstanceChannel::HandOver handed{{QStringLiteral("/notes/a b.md"), QStringLiteral("/notes/Ünïcode.md")}};
    const InstanceChannel::HandOver settings{{QStringLiteral("/notes/c.md")}, true};
    // A request may carry the flag without paths, and the loop also sends one with neither. All
    // four must arrive, in the order sent.
    const InstanceChannel::HandOver settingsAlone{{}, true};
    for (const InstanceChannel::HandOver& request : {handed, InstanceChannel::HandOver{}, settings, settingsAlone}) {
        // Each later launch is a fresh temporary channel on the worker thread. On this thread
        // claim() would wait for an answer that only this thread's event loop can give.
        const Claim later = whileListening([&] { return InstanceChannel(socketPath()).claim(request); });
        EXPECT_EQ(later, Claim::handedOver);
    }
    EXPECT_EQ(received, (QList<InstanceChannel::HandOver>{handed, {}, settings, settingsAlone}));
}

// A launch of an earlier version sends its paths alone, in the first form.
TEST(InstanceChannelTest, TakesThePathsAloneAsEarlierLaunchesSendThem)
{
    InstanceChannel listener(socketPath());
    QList<InstanceChannel::HandOver> received;
    listener.onHandOver = [&](const InstanceChannel::HandOver& request) { received.append(request); };
    ASSERT_TRUE(listener.listen());
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        // Fixes the stream format, so the bytes stay the same whichever Qt version runs the test.
        out.setVersion(QDataStream::Qt_6_4);
        // The tag, the number of paths and the path itself: 4 and 4 bytes, then a 4-byte length
        // and 26 bytes for 13 UTF-16 characters, 38 in all.
        out << quint32(0x42564d44) << quint32(1) << QStringLiteral("/notes/old.md");
    }
    EXPECT_EQ(sendRaw(message), std::optional<QByteArray>("A"));
    // This form has no place for the flag, so it must arrive as false.
    EXPECT_EQ(received, (QList<InstanceChannel::HandOver>{{{QStringLiteral("/notes/old.md")}, false}}));
}

TEST(InstanceChannelTest, AStaleSocketIsReplaced)
{
    // A file left where the socket goes (as after a crash) answers nobody.
    QFile stale(socketPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    InstanceChannel next(socketPath());
    // The path exists but nobody answers there, so the claim has to end in listening and not in
    // handedOver or unavailable.
    EXPECT_EQ(next.claim({{QStringLiteral("/notes/a.md")}}, 500), Claim::listening);
}

// A launch while the running window is busy (opening a large document, say) hands
// its request over all the same and waits for it, however long that takes; the
// running instance keeps its socket, and no second one starts.
TEST(InstanceChannelTest, ALaunchWaitsForABusyInstance)
{
    InstanceChannel running(socketPath());
    ASSERT_TRUE(running.listen());
    const InstanceChannel::HandOver large{{QStringLiteral("/notes/large.md")}};
    const InstanceChannel::HandOver later{{QStringLiteral("/notes/later.md")}};
    QList<InstanceChannel::HandOver> received;
    std::atomic<int> laterClaim = -1;
    std::unique_ptr<QThread> laterLaunch;
    running.onHandOver = [&](const InstanceChannel::HandOver& request) {
        received.append(request);
        if (laterLaunch)
            return;
        // The first request holds the event loop for 5 s, and another launch comes
        // in the meantime.
        laterLaunch.reset(QThread::create([&] {
            InstanceChannel launch(socketPath());
            laterClaim = static_cast<int>(launch.claim(later));
        }));
        laterLaunch->start();
        QThread::sleep(5);
    };
    EXPECT_EQ(whileListening([&] { return InstanceChannel(socketPath()).claim(large); }), Claim::handedOver);
    ASSERT_TRUE(laterLaunch);
    const QDeadlineTimer deadline(30000);
    while (laterClaim < 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    laterLaunch->wait();
    EXPECT_EQ(laterClaim, static_cast<int>(Claim::handedOver));
    EXPECT_EQ(received, (QList<InstanceChannel::HandOver>{large, later}));

    // The socket is still the running instance's.
    EXPECT_TRUE(running.isListening());
    EXPECT_EQ(whileListening([&] { return InstanceChannel(socketPath()).claim({}); }), Claim::handedOver);
    EXPECT_EQ(received.size(), 3);
}

TEST(InstanceChannelTest, ASocketAnInstanceListensOnIsNeverReplaced)
{
    InstanceChannel running(socketPath());
    QList<InstanceChannel::HandOver> received;
    running.onHandOver = [&](const InstanceChannel::HandOver& request) { received.append(request); };
    ASSERT_TRUE(running.listen());
    // It takes connections even while its event loop does not run.
    InstanceChannel intruder(socketPath());
    EXPECT_FALSE(intruder.listen());
    EXPECT_FALSE(intruder.isListening());
    const InstanceChannel::HandOver request{{QStringLiteral("/notes/a.md")}};
    EXPECT_EQ(whileListening([&] { return InstanceChannel(socketPath()).claim(request); }), Claim::handedOver);
    EXPECT_EQ(received, QList<InstanceChannel::HandOver>{request});
}

// An instance that took the connection and ended before answering (it quit, or
// crashed) leaves the launch to run as the instance itself.
TEST(InstanceChannelTest, ALaunchWhoseInstanceEndsBeforeAnsweringListens)
{
    QLocalServer ending;
    ASSERT_TRUE(ending.listen(socketPath()));
    QObject::connect(&ending, &QLocalServer::newConnection, &ending, [&] {
        ending.nextPendingConnection()->abort();
        ending.close();
    });
    const auto listened = whileListening([] {
        InstanceChannel launch(socketPath());
        return launch.claim({{QStringLiteral("/notes/a.md")}}) == Claim::listening && launch.isListening();
    });
    EXPECT_TRUE(listened);
}

TEST(InstanceChannelTest, DropsMalformedMessages)
{
    InstanceChannel listener(socketPath());
    int calls = 0;
    listener.onHandOver = [&](const InstanceChannel::HandOver&) { ++calls; };
    ASSERT_TRUE(listener.listen());

    QByteArray wrongTag;
    // A count of zero is acceptable in itself, as an empty hand-over is allowed, so the tag alone
    // makes this message wrong.
    QDataStream(&wrongTag, QIODevice::WriteOnly) << quint32(0x12345678) << quint32(0);
    QByteArray hugeCount;
    // Here the tag is right, but the count promises 4294967280 paths and not one follows.
    QDataStream(&hugeCount, QIODevice::WriteOnly) << quint32(0x42564d44) << quint32(0xFFFFFFF0);
    // The listener hangs up without an answer.
    EXPECT_EQ(sendRaw(wrongTag), std::optional<QByteArray>(""));
    // An empty answer is not the same as none: it means that a connection was made, here after an
    // earlier message had already been dropped.
    EXPECT_EQ(sendRaw(hugeCount), std::optional<QByteArray>(""));
    EXPECT_EQ(calls, 0);
}

} // namespace
