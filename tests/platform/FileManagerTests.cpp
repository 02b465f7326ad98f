#include "platform/FileManager.h"

#include "OpenedUrls.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

// Stands in for the file manager on a private session bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        shown.append(uris);
    }
};

// A session bus of this test's own, started before Qt first connects to one.
class PrivateSessionBus {
public:
    bool start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return false;
        m_process.start(
            daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(5000))
            return false;
        const QByteArray address = m_process.readLine().trimmed();
        if (address.isEmpty())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return QDBusConnection::sessionBus().isConnected();
    }
    ~PrivateSessionBus()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }

private:
    QProcess m_process;
};

} // namespace

// Each case must be the first in its process to touch the session bus, as under CTest.

TEST(FileManager, AsksTheFileManagerToShowTheItem)
{
    PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no dbus-daemon to run a private session bus";
    FakeFileManager fileManager;
    QDBusConnection session = QDBusConnection::sessionBus();
    ASSERT_TRUE(session.registerObject(
        QStringLiteral("/org/freedesktop/FileManager1"), &fileManager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(session.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    TestSupport::OpenedUrls desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");

    const QString folder = TestSupport::scratchHome() + QStringLiteral("/My Notes #1");
    FileManager::showItem(folder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fileManager.shown.isEmpty(); }, 5000));
    ASSERT_EQ(fileManager.shown.size(), 1);
    EXPECT_EQ(fileManager.shown.front(), QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
    QTest::qWait(50);
    EXPECT_TRUE(desktop.urls.isEmpty());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST(FileManager, OpensTheItemWhenNoFileManagerAnswers)
{
    PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no dbus-daemon to run a private session bus";
    TestSupport::OpenedUrls desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    FileManager::showItem(TestSupport::scratchHome());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.urls.isEmpty(); }, 5000));
    EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(TestSupport::scratchHome())});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST(FileManager, OpensTheItemWithoutASessionBus)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + TestSupport::scratchHome().toLocal8Bit() + "/no-bus");
    TestSupport::OpenedUrls desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    FileManager::showItem(TestSupport::scratchHome());
    EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(TestSupport::scratchHome())});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

#include "FileManagerTests.moc"
