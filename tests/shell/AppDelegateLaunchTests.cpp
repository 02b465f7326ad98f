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
    EXPECT_EQ(delegate->mainScroll()->documentView(), delegate->textView());
}

TEST(AppDelegateLaunch, StartsFromTheDefaultsWithoutSettings)
{
    auto delegate = launched();
    EXPECT_EQ(delegate->fontSize(), 15);
    EXPECT_TRUE(delegate->minimapVisible());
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

TEST(AppDelegateLaunch, OpensTheCommandLineDocumentsInOrderAndTheSettingsWindow)
{
    const QString upper = writeDocument(QStringLiteral("Upper.MD"), "# Upper\n");
    const QString notes = writeDocument(QStringLiteral("notes.txt"), "plain notes\n");
    const QString picture = writeDocument(QStringLiteral("picture.png"), "\x89PNG");
    auto delegate = launched({upper, QStringLiteral("--selftest=1"), notes, picture, QStringLiteral("--preferences")});
    EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("Upper.MD"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(delegate->selectedSessionID(), delegate->sessions().back().id);
    ASSERT_TRUE(delegate->prefsController());
    EXPECT_TRUE(delegate->prefsController()->window()->isVisible());
}

TEST(AppDelegateLaunch, ResolvesRelativeArgumentsAgainstTheCurrentFolder)
{
    writeDocument(QStringLiteral("here/relative.md"), "text\n");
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
    auto delegate = makeDelegate({argument});
    // Before the window exists the files wait, accepted, unread.
    EXPECT_TRUE(delegate->openFile(early));
    EXPECT_FALSE(delegate->openFile(QStringLiteral("/notes/picture.png")));
    EXPECT_TRUE(delegate->openFiles({QStringLiteral("/notes/missing.md")}));
    EXPECT_FALSE(delegate->openFiles({}));
    EXPECT_EQ(delegate->pendingFiles().size(), 2u);
    EXPECT_TRUE(delegate->sessions().empty());

    AlertCatcher alerts;
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("early.md"), QStringLiteral("argument.md")}));
    EXPECT_TRUE(delegate->pendingFiles().empty());
    // The queued file that is gone was reported when its turn came.
    EXPECT_EQ(alerts.texts(), QStringList{QStringLiteral("Could not open “missing.md”")});
}

TEST(AppDelegateLaunch, OpensTheGuideOnlyWhenNothingElseOpened)
{
    const QString document = writeDocument(QStringLiteral("one.md"), "one\n");
    EXPECT_EQ(titles(*launched({document})), QStringList{QStringLiteral("one.md")});

    AlertCatcher alerts;
    const QString missing = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("<b>missing.md"));
    auto delegate = launched({missing});
    EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("README.md")});
    ASSERT_EQ(alerts.texts().size(), 1);
    // The name is shown as written, never as markup.
    EXPECT_EQ(alerts.texts().front(), QStringLiteral("Could not open “<b>missing.md”"));
    EXPECT_EQ(alerts.formats().front(), Qt::PlainText);
    EXPECT_EQ(alerts.informativeTexts().front(), QStringLiteral("The file does not exist."));
}

struct StoredSize {
    const char* name;
    QVariant stored;
    double expected;
};

TEST(AppDelegateLaunch, TakesAStoredFontSizeOnlyWhenItIsSound)
{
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
        if (c.stored.isValid())
            SettingsStore::setValue(SettingsKeys::fontSize, c.stored);
        else
            SettingsStore::remove(SettingsKeys::fontSize);
        auto delegate = launched();
        EXPECT_EQ(delegate->fontSize(), c.expected) << c.name;
    }
    EXPECT_EQ(AppDelegate::fontSizeFromStoredValue(std::numeric_limits<double>::infinity()), 15);
    EXPECT_EQ(AppDelegate::fontSizeFromStoredValue(std::nan("")), 15);
}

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
        EXPECT_EQ(delegate->minimapGrip()->minimapWidth(), c.expected) << c.name;
    }
}

TEST(AppDelegateLaunch, KeepsTheMinimapClosedWhenItsOptionIsOff)
{
    SettingsStore::setValue(SettingsKeys::minimapVisible, false);
    auto delegate = launched();
    EXPECT_TRUE(delegate->minimap()->isHidden());
    EXPECT_TRUE(delegate->minimapGrip()->isHidden());
    EXPECT_FALSE(delegate->minimapButton()->isChecked());
    EXPECT_EQ(delegate->minimapWidth(), 0);
    EXPECT_EQ(delegate->minimapGrip()->minimapWidth(), 110);
}

TEST(AppDelegateLaunch, BringsAHiddenWindowBackOnReopen)
{
    auto delegate = launched();
    delegate->window()->hide();
    EXPECT_TRUE(delegate->applicationShouldHandleReopen(true));
    EXPECT_FALSE(delegate->window()->isVisible()) << "with a visible window nothing changes";
    delegate->handOverReceived({});
    EXPECT_TRUE(delegate->window()->isVisible());
    EXPECT_TRUE(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
}

// A second launch hands its documents to the first one's channel, which passes them
// to the running shell as one batch of open-file events.
TEST(AppDelegateLaunch, ASecondLaunchsDocumentsOpenInTheFirstWindow)
{
    const QString first = writeDocument(QStringLiteral("first.md"), "first\n");
    const QString second = writeDocument(QStringLiteral("second.md"), "second\n");
    const QString socket = InstanceChannel::defaultSocketPath();

    InstanceChannel channel(socket);
    ASSERT_EQ(channel.claim(AppDelegate::documentArguments({QStringLiteral("BorvaneMarkdown"), first})),
        InstanceChannel::Claim::listening);
    auto delegate = makeDelegate({first});
    channel.onPathsReceived = [&](const QStringList& paths) { delegate->handOverReceived(paths); };
    delegate->applicationDidFinishLaunching();

    std::atomic<int> claim = -1;
    const QStringList laterArguments{QStringLiteral("BorvaneMarkdown"), second, QStringLiteral("picture.png")};
    std::unique_ptr<QThread> later(QThread::create([&] {
        claim = static_cast<int>(InstanceChannel(socket).claim(AppDelegate::documentArguments(laterArguments)));
    }));
    later->start();
    const QDeadlineTimer deadline(10000);
    while (claim < 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    later->wait();
    settle();

    EXPECT_EQ(claim, static_cast<int>(InstanceChannel::Claim::handedOver));
    EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("first.md"), QStringLiteral("second.md")}));
    EXPECT_EQ(delegate->selectedSessionID(), delegate->sessions().back().id);
}

TEST(AppDelegateLaunch, NamesTheCommandLinesDocuments)
{
    const QString folder = QDir::currentPath();
    EXPECT_EQ(AppDelegate::documentArguments({QStringLiteral("/opt/bin/BorvaneMarkdown.md"), QStringLiteral("a.md"),
                  QStringLiteral("--preferences"), QStringLiteral("/x/b.MARKDOWN"), QStringLiteral("c.md.bak"),
                  QStringLiteral("/x/d.text")}),
        (QStringList{QDir(folder).filePath(QStringLiteral("a.md")), QStringLiteral("/x/b.MARKDOWN"),
            QStringLiteral("/x/d.text")}));
}

} // namespace
