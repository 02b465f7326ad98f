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
    static QString daemon() { return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")); }

    // Empty when the bus runs and Qt is connected to it, else what went wrong.
    QString start()
    {
        m_process.start(
            daemon(), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        // Generous: a loaded machine may take a while to start a process.
        if (!m_process.waitForStarted(30000) || !m_process.waitForReadyRead(30000))
            return QStringLiteral("dbus-daemon did not start: ") + m_process.errorString();
        const QByteArray address = m_process.readLine().trimmed();
        if (address.isEmpty())
            return QStringLiteral("dbus-daemon printed no bus address");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        if (!QDBusConnection::sessionBus().isConnected())
            return QStringLiteral("no connection to the private bus at ") + QString::fromUtf8(address);
        return {};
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

// Qt keeps the session bus a process first connected to (or failed to), so a private
// bus reaches Qt only in a process where no test came first: as under CTest, which
// runs each test alone, and not when the whole suite runs in one process.
bool earlierTestsRanInThisProcess()
{
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    return run.successful_test_count() + run.failed_test_count() + run.skipped_test_count() > 0;
}

constexpr const char* sessionBusTaken
    = "an earlier test of this process connected Qt to another session bus; run this test alone, as CTest does";

} // namespace

TEST(FileManager, AsksTheFileManagerToShowTheItem)
{
    if (PrivateSessionBus::daemon().isEmpty())
        GTEST_SKIP() << "no dbus-daemon on the PATH for a private session bus (scripts/install-deps installs it)";
    PrivateSessionBus bus;
    const QString failure = bus.start();
    if (!failure.isEmpty() && earlierTestsRanInThisProcess())
        GTEST_SKIP() << sessionBusTaken;
    ASSERT_EQ(failure, QString());
    FakeFileManager fileManager;
    QDBusConnection session = QDBusConnection::sessionBus();
    ASSERT_TRUE(session.registerObject(
        QStringLiteral("/org/freedesktop/FileManager1"), &fileManager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(session.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    TestSupport::OpenedUrls desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");

    const QString folder = TestSupport::scratchHome() + QStringLiteral("/My Notes #1");
    FileManager::showItem(folder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fileManager.shown.isEmpty(); }, 30000));
    ASSERT_EQ(fileManager.shown.size(), 1);
    EXPECT_EQ(fileManager.shown.front(), QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
    QTest::qWait(50);
    EXPECT_TRUE(desktop.urls.isEmpty());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST(FileManager, OpensTheItemWhenNoFileManagerAnswers)
{
    if (PrivateSessionBus::daemon().isEmpty())
        GTEST_SKIP() << "no dbus-daemon on the PATH for a private session bus (scripts/install-deps installs it)";
    PrivateSessionBus bus;
    const QString failure = bus.start();
    if (!failure.isEmpty() && earlierTestsRanInThisProcess())
        GTEST_SKIP() << sessionBusTaken;
    ASSERT_EQ(failure, QString());
    TestSupport::OpenedUrls desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    FileManager::showItem(TestSupport::scratchHome());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.urls.isEmpty(); }, 30000));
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
