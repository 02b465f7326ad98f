/*
 * Runs one user's session against a real AppDelegate and holds the checks its steps share. SetUp
 * writes two documents, records the expected texts and file bytes, claims the instance channel and
 * creates the shell; the first step launches it. Steps then update m_expectedTexts,
 * m_expectedFiles and m_stored as they change things, and expectNothingLost compares all three
 * with the shell and the disk. TearDown detaches the channel from the shell before either goes.
 */
#include "NewUserPath.h"

#include "platform/ApplicationFolder.h"
#include "platform/SettingsKeys.h"
#include "rendering/ThemeManager.h"
#include "shell/DocumentScrollView.h"
#include "shell/ModeBarView.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/MinimapView.h"
#include "views/PaneControls.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QTimer>
#include <QToolButton>

namespace BorvaneMarkdown::EndToEnd {

namespace {

// Returns the path even when the file can't be opened: a function with a return value can't hold a
// fatal assertion, so a failure is just recorded here. The bytes are flushed when the QFile closes
// at the end of the scope.
QString writeFile(const QString& relativePath, const QByteArray& bytes)
{
    const QString path = QDir(TestSupport::scratchHome()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    return path;
}

} // namespace

QByteArray NewUserPath::notesFile()
{
    // Long enough to scroll, in CRLF line ends, which a save must keep.
    QByteArray text = "# Field notes\r\n\r\n";
    for (int i = 1; i <= 40; ++i)
        text += "Observation " + QByteArray::number(i) + " of the walk.\r\n\r\n";
    return text;
}

QString NewUserPath::notesText()
{
    return QString::fromUtf8(notesFile()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString NewUserPath::typedNotesText()
{
    return notesText() + QStringLiteral("## Typed heading\nWritten by hand.");
}

QByteArray NewUserPath::typedNotesFile()
{
    // Must match typedNotesText in all but the line ends; the typing step's constants repeat the
    // same words.
    return notesFile() + "## Typed heading\r\nWritten by hand.";
}

void NewUserPath::SetUp()
{
    const std::optional<QString> guide = ApplicationFolder::resource(QStringLiteral("README"), QStringLiteral("md"));
    ASSERT_TRUE(guide);
    m_guidePath = *guide;
    m_guideText = QString::fromUtf8(fileBytes(m_guidePath));
    ASSERT_FALSE(m_guideText.isEmpty());
    m_notesPath = writeFile(QStringLiteral("walks/notes.md"), notesFile());
    m_draftPath = writeFile(QStringLiteral("drafts/draft.md"), "# Draft\n\nA first line.\n");
    m_expectedTexts = {{QStringLiteral("README.md"), m_guideText}};
    // The guide's bytes are kept too, so an edit that reached its file would show.
    for (const QString& path : {m_guidePath, m_notesPath, m_draftPath})
        m_expectedFiles[path] = fileBytes(path);

    // As the program's main starts it: the channel claimed first (so later launches
    // hand their documents over), then the shell, launched.
    m_channel = std::make_unique<InstanceChannel>(InstanceChannel::defaultSocketPath());
    ASSERT_EQ(m_channel->claim({}), InstanceChannel::Claim::listening);
    m_delegate = std::make_unique<AppDelegate>(QStringList{QStringLiteral("BorvaneMarkdown")});
    AppDelegate* shell = m_delegate.get();
    // The handler holds a bare pointer to the shell, so it must be cleared before the shell is
    // destroyed.
    m_channel->onHandOver = [shell](const InstanceChannel::HandOver& request) {
        shell->handOverReceived(request.paths, request.showPreferences);
    };
    QApplication::setQuitOnLastWindowClosed(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
}

void NewUserPath::TearDown()
{
    // The channel is null when an assertion stopped SetUp early, as TearDown runs even then.
    if (m_channel)
        m_channel->onHandOver = nullptr;
    m_delegate.reset();
    m_channel.reset();
}

int NewUserPath::runEventLoop(const std::function<void()>& action)
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(30000);
    // Queued, not called: exit() does nothing while no loop runs, so an action run before exec()
    // could lose its quit. The watchdog is a local, so it can't end a later loop.
    QTimer::singleShot(0, qApp, action);
    return QApplication::exec();
}

void NewUserPath::expectLayout(const LayoutShown& shown)
{
    AppDelegate& d = delegate();
    ReaderTextView* active = shown.sourceIsActive ? d.sourceTextView() : d.textView();
    EXPECT_EQ(d.mode(), shown.mode);
    // Segment numbers and ReaderMode values share one order: 0 is the source, 1 the preview.
    EXPECT_EQ(d.tabSegment()->selectedSegment(), static_cast<int>(shown.mode));
    EXPECT_EQ(d.tabSegment()->isEnabled(), shown.switchEnabled);
    EXPECT_EQ(d.activeTextView(), active);
    // In the single layout the main area holds the active view; beside a preview it holds the
    // source, whichever mode is set.
    ASSERT_EQ(d.mainScroll()->documentView(), shown.layout == Layout::single ? active : d.sourceTextView());
    EXPECT_TRUE(d.mainScroll()->documentView()->isVisible());
    EXPECT_EQ(d.previewScroll()->isVisible(), shown.layout == Layout::split);
    EXPECT_EQ(d.previewPaneScroll()->isVisible(), shown.layout == Layout::previewPane);
    EXPECT_EQ(d.previewPaneWidth(), shown.layout == Layout::previewPane ? 340 : 0);
    if (shown.layout == Layout::split)
        EXPECT_EQ(d.previewScroll()->documentView(), d.textView());
    if (shown.layout == Layout::previewPane) {
        EXPECT_EQ(d.previewPaneScroll()->documentView(), d.textView());
        EXPECT_EQ(d.previewPaneScroll()->width(), 340);
    }
    if (shown.layout != Layout::single)
        EXPECT_TRUE(d.textView()->isVisible()) << "the preview beside the source";
    EXPECT_EQ(d.modeBar()->isVisible(), shown.bars);
    EXPECT_EQ(d.tabBar()->isVisible(), shown.bars);
    EXPECT_EQ(d.statusBar()->isVisible(), shown.bars);
    EXPECT_EQ(d.sidebarScroll()->isVisible(), shown.bars) << "the outline";
    // The minimap has a setting of its own on top of the bars, so it may be hidden while they
    // show.
    EXPECT_EQ(d.minimap()->isVisible(), shown.bars && d.minimapVisible());
    // The pane buttons show what is shown.
    EXPECT_EQ(d.paneControls()->button(ReaderPane::split)->isChecked(), shown.layout == Layout::split);
    EXPECT_EQ(d.paneControls()->button(ReaderPane::contents)->isChecked(), shown.bars);
}

void NewUserPath::expectWindowPalette()
{
    AppDelegate& d = delegate();
    const ThemePalette& p = d.palette();
    EXPECT_EQ(p, ThemeManager::shared().effectivePalette());
    EXPECT_EQ(d.textView()->palette().color(QPalette::Base), p.background.toQColor());
    EXPECT_EQ(d.textView()->palette().color(QPalette::Text), p.text.toQColor());
    EXPECT_EQ(d.sourceTextView()->palette().color(QPalette::Base), p.background.toQColor());
    EXPECT_EQ(d.modeBar()->palette().color(QPalette::Window), p.toolbarBackground.toQColor());
    EXPECT_EQ(d.tabBar()->themePalette(), p);
    EXPECT_EQ(d.statusBar()->themePalette(), p);
    EXPECT_EQ(d.minimap()->themePalette(), p);
}

void NewUserPath::expectNothingLost(const char* step)
{
    SCOPED_TRACE(step);
    // Pairs in tab order, so a moved, missing or extra tab fails as well as a changed text.
    std::vector<std::pair<QString, QString>> open;
    for (const AppDelegate::DocumentSession& session : delegate().sessions())
        open.emplace_back(session.title, session.markdown);
    EXPECT_EQ(open, m_expectedTexts);
    for (const auto& [path, bytes] : m_expectedFiles)
        EXPECT_EQ(fileBytes(path), bytes) << path.toStdString();
    const QJsonObject disk = settingsOnDisk();
    // Just the keys the steps recorded are compared; apart from the two below, other keys may be
    // on disk.
    for (auto stored = m_stored.begin(); stored != m_stored.end(); ++stored)
        EXPECT_EQ(disk.value(stored.key()), stored.value()) << stored.key().toStdString();
    // Panes the user never touched are not stored.
    EXPECT_FALSE(disk.contains(SettingsKeys::directoryPanelVisible));
    EXPECT_FALSE(disk.contains(SettingsKeys::sidebarCollapsed));
}

} // namespace BorvaneMarkdown::EndToEnd
