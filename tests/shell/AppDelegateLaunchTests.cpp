/*
 * Starts the shell inside the test process and checks what a launch leaves behind: the open tabs,
 * the selected one, the restored settings and the alerts raised on the way. A test first writes
 * files into the scratch home or values into the settings store, then either calls launched() or
 * builds a delegate with makeDelegate() and finishes the start by hand, so that events can arrive
 * in between. Settings have to be stored before the launch and an AlertCatcher has to exist before
 * the step that raises the alert. The hand-over tests add an instance channel on the default
 * socket, whose callback feeds a second launch's request to the running delegate.
 */
#include "ShellFixtures.h"

#include "platform/InstanceChannel.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/DocumentScrollView.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/MinimapGrip.h"
#include "views/MinimapView.h"
#include "views/Preferences.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTextDocument>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <cmath>
#include <limits>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;

namespace {

TEST(AppDelegateLaunch, WithNothingToOpenShowsTheGuide)
{
    auto delegate = launched();
    // An assertion rather than an expectation, because the next line takes front() of the session
    // list, which must not be empty.
    ASSERT_EQ(titles(*delegate), QStringList{QStringLiteral("README.md")});
    EXPECT_EQ(delegate->selectedSessionID(), delegate->sessions().front().id);
    EXPECT_TRUE(delegate->window()->isVisible());
    EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("README.md"));
    EXPECT_EQ(delegate->mode(), ReaderMode::preview);
    // The preview shows the typeset guide, the source view its text.
    EXPECT_TRUE(delegate->textView()->document()->toPlainText().startsWith(QStringLiteral("Borvane Markdown\n")));
    EXPECT_TRUE(
        delegate->sourceTextView()->document()->toPlainText().startsWith(QStringLiteral("# Borvane Markdown\n")));
    EXPECT_FALSE(delegate->headings().empty());
    // Both views have been filled by now, but the scroll area holds one of them at a time, and in
    // preview mode that is the typeset one.
    EXPECT_EQ(delegate->mainScroll()->documentView(), delegate->textView());
}

TEST(AppDelegateLaunch, StartsFromTheDefaultsWithoutSettings)
{
    auto delegate = launched();
    EXPECT_EQ(delegate->fontSize(), 15);
    EXPECT_TRUE(delegate->minimapVisible());
    // The strip width is the size the minimap has when open, the next value the room it takes now.
    // They agree here because the minimap is visible; with it closed the second one is 0.
    EXPECT_EQ(delegate->minimapStripWidth(), 110);
    EXPECT_EQ(delegate->minimapWidth(), 110);
    EXPECT_FALSE(delegate->softBreaksAsLineBreaks());
    EXPECT_TRUE(delegate->vimKeysEnabled());
    EXPECT_FALSE(delegate->directoryVisible());
    EXPECT_FALSE(delegate->splitVisible());
    EXPECT_FALSE(delegate->previewPaneVisible());
    EXPECT_FALSE(delegate->minimap()->isHidden());
    EXPECT_TRUE(delegate->minimapButton()->isChecked());
    EXPECT_EQ(delegate->previewPaneWidth(), 0);
}

// Mixed arguments are sorted out in one launch: the two documents become tabs in the order given,
// "picture.png" ends up in an alert, and the two switches produce neither tab nor alert.
TEST(AppDelegateLaunch, OpensTheCommandLineDocumentsInOrderAndTheSettingsWindow)
{
    const QString upper = writeDocument(QStringLiteral("Upper.MD"), "# Upper\n");
    const QString notes = writeDocument(QStringLiteral("notes.txt"), "plain notes\n");
    // The hex escape ends before the P, which is no hex digit, so the file holds the byte 0x89
    // followed by "PNG".
    const QString picture = writeDocument(QStringLiteral("picture.png"), "\x89PNG");
    // Declared before the launch, since the alert about the picture is raised while the shell is
    // still starting.
    AlertCatcher alerts;
    auto delegate = launched({upper, QStringLiteral("--selftest=1"), notes, picture, QStringLiteral("--preferences")});
    EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("Upper.MD"), QStringLiteral("notes.txt")}));
    // The image is named; the switches are not files.
    EXPECT_EQ(alerts.texts(), QStringList{QStringLiteral("The file “picture.png” was not opened.")});
    EXPECT_EQ(delegate->selectedSessionID(), delegate->sessions().back().id);
    ASSERT_TRUE(delegate->prefsController());
    EXPECT_TRUE(delegate->prefsController()->window()->isVisible());
}

TEST(AppDelegateLaunch, ResolvesRelativeArgumentsAgainstTheCurrentFolder)
{
    writeDocument(QStringLiteral("here/relative.md"), "text\n");
    // The current folder belongs to the whole process. It is put back right after the launch and
    // before the first assertion, which could otherwise leave the test early and hand the changed
    // folder to later tests.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QDir(TestSupport::scratchHome()).filePath(QStringLiteral("here")));
    auto delegate = launched({QStringLiteral("relative.md")});
    QDir::setCurrent(previous);
    ASSERT_EQ(titles(*delegate), QStringList{QStringLiteral("relative.md")});
    EXPECT_EQ(delegate->sessions().front().markdown, QStringLiteral("text\n"));
}

TEST(AppDelegateLaunch, OpensEarlyOpenFileEventsBeforeTheCommandLine)
{
    const QString early = writeDocument(QStringLiteral("early.md"), "early\n");
    const QString argument = writeDocument(QStringLiteral("argument.md"), "argument\n");
    // makeDelegate() stops short of applicationDidFinishLaunching(), which gives the test the gap
    // in which open-file events arrive too early to be served.
    auto delegate = makeDelegate({argument});
    // Before the window exists the files wait, accepted, unread.
    EXPECT_TRUE(delegate->openFile(early));
    // The ending alone decides here, so a name the program does not read is turned down at once
    // instead of being queued.
    EXPECT_FALSE(delegate->openFile(QStringLiteral("/notes/picture.png")));
    // This file does not exist, yet the batch is accepted: existence is not looked at until the
    // queue is worked off.
    EXPECT_TRUE(delegate->openFiles({QStringLiteral("/notes/missing.md")}));
    EXPECT_FALSE(delegate->openFiles({}));
    // Two files wait, early.md and missing.md. The picture was refused and the empty batch added
    // nothing.
    EXPECT_EQ(delegate->pendingFiles().size(), 2u);
    EXPECT_TRUE(delegate->sessions().empty());

    AlertCatcher alerts;
    // The queue goes first and the command line second, so early.md becomes the first tab,
    // missing.md raises its alert and argument.md follows.
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("early.md"), QStringLiteral("argument.md")}));
    EXPECT_TRUE(delegate->pendingFiles().empty());
    // The queued file that is gone was reported when its turn came.
    EXPECT_EQ(alerts.texts(), QStringList{QStringLiteral("Could not open “missing.md”")});
}

TEST(AppDelegateLaunch, OpensTheGuideOnlyWhenNothingElseOpened)
{
    const QString document = writeDocument(QStringLiteral("one.md"), "one\n");
    // The temporary shell lives until this comparison is done and is destroyed before the second
    // launch below.
    EXPECT_EQ(titles(*launched({document})), QStringList{QStringLiteral("one.md")});

    AlertCatcher alerts;
    const QString missing = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("<b>missing.md"));
    // A document that fails to open does not count as opened, so the guide still appears and the
    // window does not start empty.
    auto delegate = launched({missing});
    EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("README.md")});
    ASSERT_EQ(alerts.texts().size(), 1);
    // The name is shown as written, never as markup.
    EXPECT_EQ(alerts.texts().front(), QStringLiteral("Could not open “<b>missing.md”"));
    // With plain text set as the format, Qt's message box shows the "<b>" literally instead of
    // guessing that the text is rich.
    EXPECT_EQ(alerts.formats().front(), Qt::PlainText);
    EXPECT_EQ(alerts.informativeTexts().front(), QStringLiteral("The file does not exist."));
}

// One command line and what it should lead to. The expected tab is not stored, since the test
// derives it from whether the arguments contain the readable document.
struct UnreadableArguments {
    const char* name;
    QStringList arguments; // beside one readable document, "notes.md", in the scratch home
    QString alert; // the one alert's text, empty for none
};

// Files named on the command line that the program does not read are named in one
// alert, after the guide opened when nothing else did; switches are never named.
TEST(AppDelegateLaunch, NamesTheFilesItDidNotOpenInOneAlert)
{
    const QString notes = writeDocument(QStringLiteral("notes.md"), "# Notes\n");
    const QString log = writeDocument(QStringLiteral("server.log"), "started\n");
    const QString changes = writeDocument(QStringLiteral("CHANGES"), "1.0\n");
    // Neither this file nor the CSV files below are written to disk. Their alert says "not opened"
    // rather than "does not exist", because the name settles the matter before a read is tried.
    const QString markup = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("<b>bold<i>.html"));
    QStringList many;
    // Seven names are enough to go past the list's limit: five are spelled out and the remaining 7
    // - 5 = 2 are counted as "2 more".
    for (int i = 1; i <= 7; ++i)
        many.append(QStringLiteral("/data/%1.csv").arg(i));
    const UnreadableArguments cases[] = {
        {"only documents and switches", {notes, QStringLiteral("--preferences"), QStringLiteral("-x")}, {}},
        {"one log", {log, notes}, QStringLiteral("The file “server.log” was not opened.")},
        {"two files without readable endings", {log, notes, changes},
            QStringLiteral("The files “server.log” and “CHANGES” were not opened.")},
        {"a name that looks like markup", {markup}, QStringLiteral("The file “<b>bold<i>.html” was not opened.")},
        {"a folder", {TestSupport::scratchHome()},
            QStringLiteral("The file “") + QFileInfo(TestSupport::scratchHome()).fileName()
                + QStringLiteral("” was not opened.")},
        {"seven files", many,
            QStringLiteral("The files “1.csv”, “2.csv”, “3.csv”, “4.csv”, “5.csv” and 2 more were not opened.")},
    };
    for (const UnreadableArguments& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A fresh catcher for each row keeps one launch's alerts out of the next row's comparison.
        AlertCatcher alerts;
        auto delegate = launched(entry.arguments);
        // For {log, notes} this is true and the tab is notes.md; for the seven CSV files it is
        // false and the guide is expected instead.
        const bool namesADocument = entry.arguments.contains(notes);
        EXPECT_EQ(
            titles(*delegate), QStringList{namesADocument ? QStringLiteral("notes.md") : QStringLiteral("README.md")})
            << "the guide opens when nothing else did";
        if (entry.alert.isEmpty()) {
            EXPECT_TRUE(alerts.texts().isEmpty());
            // Without an alert the lists of formats and informative texts are empty, so the
            // front() calls below must not be reached.
            continue;
        }
        // Comparing with a list of one element also proves that the names were gathered into a
        // single alert.
        EXPECT_EQ(alerts.texts(), QStringList{entry.alert});
        ASSERT_EQ(alerts.formats().size(), 1);
        EXPECT_EQ(alerts.formats().front(), Qt::PlainText);
        EXPECT_EQ(alerts.informativeTexts().front(),
            QStringLiteral("Borvane Markdown opens files whose names end in .md, .markdown, .txt or .text."));
    }
}

// A stored setting and the number the shell should make of it, used for the font size and for the
// minimap width. An invalid QVariant stands for a setting that is absent.
struct StoredSize {
    const char* name;
    QVariant stored;
    double expected;
};

// An unusable font size is replaced by the default instead of being moved to the nearest limit:
// 1e9 gives 15, not 400, and -3 gives 15 as well. Sound values pass unchanged, fractions included.
TEST(AppDelegateLaunch, TakesAStoredFontSizeOnlyWhenItIsSound)
{
    // Qt converts the texts "inf" and "nan" to those very numbers without reporting an error, so
    // checking that the conversion worked would not be enough to keep them out.
    const StoredSize cases[] = {
        {"no setting", QVariant(), 15},
        {"100 stays (only zooming clamps)", 100.0, 100},
        {"a fraction stays", 12.5, 12.5},
        {"the largest sound size", 400.0, 400},
        {"0", 0.0, 15},
        {"a negative size", -3.0, 15},
        {"absurdly large", 1e9, 15},
        {"infinite, stored as text", QStringLiteral("inf"), 15},
        {"not a number, stored as text", QStringLiteral("nan"), 15},
        {"a word", QStringLiteral("large"), 15},
    };
    for (const StoredSize& c : cases) {
        // The store outlives each row's shell, so a row without a value has to remove the key;
        // otherwise it would see whatever was stored before.
        if (c.stored.isValid())
            SettingsStore::setValue(SettingsKeys::fontSize, c.stored);
        else
            SettingsStore::remove(SettingsKeys::fontSize);
        auto delegate = launched();
        EXPECT_EQ(delegate->fontSize(), c.expected) << c.name;
    }
    // The conversion is also called directly with real floating-point values, which the table
    // reaches only by way of text.
    EXPECT_EQ(AppDelegate::fontSizeFromStoredValue(std::numeric_limits<double>::infinity()), 15);
    EXPECT_EQ(AppDelegate::fontSizeFromStoredValue(std::nan("")), 15);
}

// Unlike the font size, a width out of range moves to the nearer limit: 20 becomes 80 and 1000
// becomes 400. Not-a-number has no nearer limit, since it compares false with both, and gives the
// default of 110.
TEST(AppDelegateLaunch, ClampsTheStoredMinimapWidth)
{
    const StoredSize cases[] = {
        {"too narrow", 20.0, 80},
        {"too wide", 1000.0, 400},
        {"in range", 150.0, 150},
        {"not a number", QStringLiteral("nan"), 110},
    };
    for (const StoredSize& c : cases) {
        SettingsStore::setValue(SettingsKeys::minimapStripWidth, c.stored);
        auto delegate = launched();
        EXPECT_EQ(delegate->minimapStripWidth(), c.expected) << c.name;
        EXPECT_EQ(delegate->minimapWidth(), c.expected) << c.name;
        // The grip reports the width separately, so it is checked too; it has to agree with the
        // strip after the value was corrected, not before.
        EXPECT_EQ(delegate->minimapGrip()->minimapWidth(), c.expected) << c.name;
    }
}

TEST(AppDelegateLaunch, KeepsTheMinimapClosedWhenItsOptionIsOff)
{
    // Stored before the launch, because the shell takes the option while starting.
    SettingsStore::setValue(SettingsKeys::minimapVisible, false);
    auto delegate = launched();
    EXPECT_TRUE(delegate->minimap()->isHidden());
    EXPECT_TRUE(delegate->minimapGrip()->isHidden());
    EXPECT_FALSE(delegate->minimapButton()->isChecked());
    EXPECT_EQ(delegate->minimapWidth(), 0);
    // The closed minimap takes no room, but the grip still knows the width it has when open, here
    // the default of 110.
    EXPECT_EQ(delegate->minimapGrip()->minimapWidth(), 110);
}

TEST(AppDelegateLaunch, BringsAHiddenWindowBackOnReopen)
{
    auto delegate = launched();
    delegate->window()->hide();
    // The argument says that a window is visible although it has just been hidden. The method goes
    // by the argument, so the window stays hidden.
    EXPECT_TRUE(delegate->applicationShouldHandleReopen(true));
    EXPECT_FALSE(delegate->window()->isVisible()) << "with a visible window nothing changes";
    // An empty hand-over is what a second launch without files sends. It opens nothing but still
    // brings the window back.
    delegate->handOverReceived({});
    EXPECT_TRUE(delegate->window()->isVisible());
    EXPECT_TRUE(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
}

// The text quotes the host's name, so the tests that compare with it must use "otherhost" in their
// URLs.
const QString otherComputerAnswer
    = QStringLiteral("It is on another computer (otherhost), and Borvane Markdown reads only this computer's files.");

// A second launch hands its files to the first one's channel, which passes them to
// the running shell as one batch of open-file events; what it does not read is named
// in the running window.
TEST(AppDelegateLaunch, ASecondLaunchsDocumentsOpenInTheFirstWindow)
{
    const QString first = writeDocument(QStringLiteral("first.md"), "first\n");
    const QString second = writeDocument(QStringLiteral("second.md"), "second\n");
    const QString socket = InstanceChannel::defaultSocketPath();

    InstanceChannel channel(socket);
    // The first claim on the socket becomes the listener; a later one finds it and hands its files
    // over. The program's name leads the list because fileArguments() skips the first element.
    ASSERT_EQ(channel.claim({AppDelegate::fileArguments({QStringLiteral("BorvaneMarkdown"), first})}),
        InstanceChannel::Claim::listening);
    auto delegate = makeDelegate({first});
    // Set once the delegate it captures exists and before start-up is finished, so that a request
    // finds both in place.
    channel.onHandOver = [&](const InstanceChannel::HandOver& request) {
        delegate->handOverReceived(request.paths, request.showPreferences);
    };
    delegate->applicationDidFinishLaunching();

    AlertCatcher alerts;
    // Minus one means that the second launch has no answer yet. The value is atomic because the
    // other thread writes it while this one polls it.
    std::atomic<int> claim = -1;
    // A launcher may name a file by its URL.
    const QString third = writeDocument(QStringLiteral("third.md"), "third\n");
    // Four ways to name a file: a plain path, an ending the program does not read, a local file
    // URL and a URL of another machine. The first and third should become tabs, the others alerts.
    const QStringList laterArguments{QStringLiteral("BorvaneMarkdown"), second, QStringLiteral("picture.png"),
        QUrl::fromLocalFile(third).toString(), QStringLiteral("file://otherhost/notes/remote.md")};
    // The second claim gets a thread of its own, so that this thread stays free to process the
    // events through which the running instance takes the request.
    std::unique_ptr<QThread> later(QThread::create([&] {
        claim = static_cast<int>(InstanceChannel(socket).claim({AppDelegate::fileArguments(laterArguments)}));
    }));
    later->start();
    const QDeadlineTimer deadline(10000);
    // Events are handled in slices of up to 20 milliseconds until the claim has its result or ten
    // seconds are over, so a lost answer does not keep this loop going.
    while (claim < 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The thread uses local variables of this test by reference, so it must have ended before they
    // go out of scope.
    later->wait();
    settle();

    EXPECT_EQ(claim, static_cast<int>(InstanceChannel::Claim::handedOver));
    EXPECT_EQ(titles(*delegate),
        (QStringList{QStringLiteral("first.md"), QStringLiteral("second.md"), QStringLiteral("third.md")}));
    EXPECT_EQ(delegate->selectedSessionID(), delegate->sessions().back().id);
    // The batch is opened first, which reports remote.md; the names that were not read follow in a
    // second alert. That order makes index 0 below the answer about the other computer.
    EXPECT_EQ(alerts.texts(),
        (QStringList{
            QStringLiteral("Could not open “remote.md”"), QStringLiteral("The file “picture.png” was not opened.")}));
    ASSERT_FALSE(alerts.informativeTexts().isEmpty());
    EXPECT_EQ(alerts.informativeTexts()[0], otherComputerAnswer);
}

// "--preferences" given to a second launch, a real process, opens the settings
// window of the running one, with or without files beside it.
TEST(AppDelegateLaunch, ASecondLaunchWithPreferencesOpensTheRunningSettingsWindow)
{
    const QString first = writeDocument(QStringLiteral("first.md"), "first\n");
    const QString later = writeDocument(QStringLiteral("later.md"), "later\n");
    InstanceChannel channel(InstanceChannel::defaultSocketPath());
    ASSERT_EQ(channel.claim({}), InstanceChannel::Claim::listening);
    auto delegate = makeDelegate({first});
    channel.onHandOver = [&](const InstanceChannel::HandOver& request) {
        delegate->handOverReceived(request.paths, request.showPreferences);
    };
    delegate->applicationDidFinishLaunching();
    // The settings window is created on demand, so a null controller here shows that the window
    // seen later came from the second launch.
    ASSERT_FALSE(delegate->prefsController());

    const auto launch = [](const QStringList& arguments) {
        QProcess process;
        process.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("BorvaneMarkdown")));
        process.setArguments(arguments);
        process.start();
        const QDeadlineTimer deadline(30000);
        // The wait is cut into short steps because this process is also the running instance: it
        // must handle its own events to answer the child, while waitForFinished() lets QProcess
        // notice the child's end.
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            process.waitForFinished(20);
        }
        EXPECT_EQ(process.state(), QProcess::NotRunning) << "the second launch did not end";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    };
    launch({QStringLiteral("--preferences")});
    settle();
    ASSERT_TRUE(delegate->prefsController());
    EXPECT_TRUE(delegate->prefsController()->window()->isVisible());
    EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("first.md")});

    // Closed again so that the last check proves the second request opened the window, not that it
    // was still showing from the first.
    delegate->prefsController()->window()->close();
    launch({later, QStringLiteral("--preferences")});
    settle();
    EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("first.md"), QStringLiteral("later.md")}));
    EXPECT_TRUE(delegate->prefsController()->window()->isVisible());
}

// Launchers and scripts may name a file by its URL; one of this machine stands for
// its path and goes by the same rules, another machine's is not read.
TEST(AppDelegateLaunch, OpensALocalFileUrlAsItsPath)
{
    const QString spaced = writeDocument(QStringLiteral("my notes.md"), "# Notes\n");
    const QString log = writeDocument(QStringLiteral("server.log"), "started\n");
    // The file does exist on this machine under the path used in the foreign URL. If the host were
    // ignored it would open, and the test would notice the extra tab.
    const QString elsewhere = writeDocument(QStringLiteral("elsewhere.md"), "elsewhere\n");
    // The space in the name makes the encoding matter: the argument carries "%20", which has to be
    // decoded before the file can be found.
    const QString encoded = QUrl::fromLocalFile(spaced).toString(QUrl::FullyEncoded);
    ASSERT_TRUE(encoded.contains(QStringLiteral("my%20notes.md"))) << encoded.toStdString();
    AlertCatcher alerts;
    auto delegate = launched({encoded, QUrl::fromLocalFile(log).toString(),
        QStringLiteral("file://otherhost") + QUrl::fromLocalFile(elsewhere).path()});
    EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("my notes.md")});
    EXPECT_EQ(delegate->sessions().front().markdown, QStringLiteral("# Notes\n"));
    EXPECT_EQ(alerts.texts(),
        (QStringList{QStringLiteral("Could not open “elsewhere.md”"), QStringLiteral("The file “server.log” was not opened.")}));
    ASSERT_EQ(alerts.informativeTexts().size(), 2);
    EXPECT_EQ(alerts.informativeTexts()[0], otherComputerAnswer);
}

TEST(AppDelegateLaunch, NamesTheFilesOfLocalFileUrls)
{
    struct Row {
        const char* argument;
        const char* path; // empty: not taken as a URL; another machine's is kept as written
    };
    // The rows cover an empty host, localhost in either case, the loopback address and
    // percent-encoded UTF-8, where "%C3%A9" becomes "é". server.log is kept as well, since this
    // step names files and does not judge their endings.
    const Row rows[] = {
        {"file:///notes/a.md", "/notes/a.md"},
        {"file://localhost/notes/my%20notes.md", "/notes/my notes.md"},
        {"FILE://LOCALHOST/notes/b.md", "/notes/b.md"},
        {"file:/notes/c.md", "/notes/c.md"},
        {"file://127.0.0.1/notes/d.md", "/notes/d.md"},
        {"file:///notes/%C3%A9t%C3%A9.md", "/notes/été.md"},
        {"file:///notes/server.log", "/notes/server.log"},
        {"file://otherhost/notes/a.md", "file://otherhost/notes/a.md"},
        {"file:relative.md", ""},
    };
    for (const Row& row : rows) {
        const QString argument = QString::fromUtf8(row.argument);
        SCOPED_TRACE(row.argument);
        const QStringList paths = AppDelegate::fileArguments({QStringLiteral("BorvaneMarkdown"), argument});
        ASSERT_EQ(paths.size(), 1);
        // An empty expected path marks the row that is no usable URL: "file:relative.md" is then
        // an ordinary relative name, made absolute against the current folder.
        if (*row.path)
            EXPECT_EQ(paths.front(), QString::fromUtf8(row.path));
        else
            EXPECT_EQ(paths.front(), QFileInfo(argument).absoluteFilePath()) << "taken as a path, as before";
    }
}

TEST(AppDelegateLaunch, NamesTheCommandLinesFiles)
{
    const QString folder = QDir::currentPath();
    // Eight arguments give five paths. The program's own name is skipped although it ends in
    // ".md", and the two double-dash switches are dropped, but "-dash.md" stays because a leading
    // dash does not outweigh a readable ending. "c.md.bak" stays too, so that it can be named in
    // an alert later.
    EXPECT_EQ(AppDelegate::fileArguments({QStringLiteral("/opt/bin/BorvaneMarkdown.md"), QStringLiteral("a.md"),
                  QStringLiteral("--preferences"), QStringLiteral("/x/b.MARKDOWN"), QStringLiteral("c.md.bak"),
                  QStringLiteral("--selftest=1"), QStringLiteral("-dash.md"), QStringLiteral("/x/d.text")}),
        (QStringList{QDir(folder).filePath(QStringLiteral("a.md")), QStringLiteral("/x/b.MARKDOWN"),
            QDir(folder).filePath(QStringLiteral("c.md.bak")), QDir(folder).filePath(QStringLiteral("-dash.md")),
            QStringLiteral("/x/d.text")}));
}

} // namespace
