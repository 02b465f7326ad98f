/*
 * Drives a whole launched shell from outside and checks what it leaves in its widgets, its
 * sessions and the settings store. Pure geometry is checked first through static functions that
 * need no window. The other tests call launched() for a delegate, act on it through its callbacks,
 * its methods or sent Qt events, and read the result back. Settings that should affect startup are
 * stored before launched(), and settle() comes before checks that depend on layout.
 * FolderChooserAnswer stands in for the user whenever a modal folder chooser would otherwise wait
 * for input.
 */
#include "ShellFixtures.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "rendering/ThemeManager.h"
#include "shell/DocumentScrollView.h"
#include "shell/ModeBarView.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/DirectoryPanel.h"
#include "views/MinimapGrip.h"
#include "views/MinimapView.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSplitter>
#include <QTextDocument>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;

namespace {

// Set BORVANE_SNAPSHOT_DIR to look at the pictures.
void keep(const QImage& image, const QString& name)
{
    // With the variable unset or empty nothing is written, so a normal run leaves no pictures
    // behind. The folder has to exist already, since saving an image does not create it.
    if (const QByteArray folder = qgetenv("BORVANE_SNAPSHOT_DIR"); !folder.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

struct FrameCase {
    const char* name;
    // Holds no value when there is no screen to measure, which is a different case from an empty
    // rectangle.
    std::optional<QRectF> visibleFrame;
    QRectF expected;
};

TEST(MainWindow, SizesAndCentresANewWindowOnTheScreen)
{
    // The size is 86% of the visible frame, held between 900 x 620 and 1440 x 960, then cut to the
    // screen and centred. For 1000 x 700, 86% gives 860 x 602, which is raised to 900 x 620; the
    // space left over is 100 x 80, so the origin is (50, 40). With the frame's own origin at (100,
    // 30) the same window lands at (150, 70).
    const FrameCase cases[] = {
        {"a small screen raises to the minimum", QRectF(0, 0, 1000, 700), QRectF(50, 40, 900, 620)},
        {"a middle screen takes 86%", QRectF(0, 0, 1600, 1000), QRectF(112, 70, 1376, 860)},
        {"a large screen stops at 1440 x 960", QRectF(0, 0, 2560, 1415), QRectF(560, 227.5, 1440, 960)},
        {"a tiny screen wins over the minimum", QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600)},
        {"centred on an offset visible frame", QRectF(100, 30, 1000, 700), QRectF(150, 70, 900, 620)},
        {"no screen", std::nullopt, QRectF(0, 0, 1200, 800)},
    };
    // The case's name is streamed into each check because all the cases share one line, and a
    // failure would not otherwise tell which screen it was.
    for (const FrameCase& c : cases)
        EXPECT_EQ(AppDelegate::initialWindowFrame(c.visibleFrame), c.expected) << c.name;
}

TEST(MainWindow, PlacesTheModeBarsItems)
{
    // Every item is centred vertically in the 38-point bar: (38 - 26) / 2 = 6 for the pane
    // buttons, 5 for the minimap button and 7 for the switch. Horizontally the outer items keep 12
    // points from the edges, so the minimap button starts at 1000 - 12 - 28 = 960, and the switch
    // is centred at (1000 - 140) / 2 = 430.
    const QSizeF panes(90, 26);
    const QSizeF modeSwitch(140, 24);
    const QSizeF button(28, 28);
    const ModeBarView::Frames wide = ModeBarView::frames(QSizeF(1000, 38), panes, modeSwitch, button);
    EXPECT_EQ(wide.paneButtons, QRectF(12, 6, 90, 26));
    EXPECT_EQ(wide.minimapButton, QRectF(960, 5, 28, 28));
    EXPECT_EQ(wide.modeSwitch, QRectF(430, 7, 140, 24));
    // Too narrow to centre: the switch keeps 12 points from the pane buttons.
    const ModeBarView::Frames narrow = ModeBarView::frames(QSizeF(300, 38), panes, modeSwitch, button);
    // Centring would put the switch at (300 - 140) / 2 = 80, on top of the pane buttons that end
    // at 102. The 12-point gap pushes it to 114.
    EXPECT_EQ(narrow.modeSwitch.left(), 114);
}

TEST(MainWindow, BuildsTheViewTree)
{
    auto delegate = launched();
    ReaderWindow* window = delegate->window();
    EXPECT_EQ(window->minimumSize(), QSize(720, 520));
    EXPECT_EQ(window->frameAutosaveName(), QStringLiteral("BorvaneMarkdownMainWindow"));
    QSplitter* split = delegate->splitView();
    // Fatal, because the lines below index into the splitter's children.
    ASSERT_EQ(split->count(), 3);
    EXPECT_EQ(split->widget(0), delegate->directoryPanel());
    EXPECT_EQ(split->widget(1), delegate->sidebarScroll());
    EXPECT_TRUE(delegate->directoryPanel()->isHidden());
    EXPECT_FALSE(delegate->sidebarScroll()->isHidden());
    EXPECT_EQ(delegate->documentSplit()->widget(0), delegate->mainScroll());
    EXPECT_EQ(delegate->documentSplit()->widget(1), delegate->previewScroll());
    EXPECT_TRUE(delegate->previewScroll()->isHidden());
    EXPECT_TRUE(delegate->previewPaneScroll()->isHidden());
    // Segment 1 is the preview and segment 0 the source, so a fresh shell starts in the preview.
    // Only the source view can be edited; the preview shows rendered text and stays read-only.
    EXPECT_EQ(delegate->tabSegment()->selectedSegment(), 1);
    EXPECT_TRUE(delegate->tabSegment()->isEnabled());
    EXPECT_FALSE(delegate->sourceTextView()->isReadOnly());
    EXPECT_TRUE(delegate->textView()->isReadOnly());
    for (ReaderTextView* view : {delegate->textView(), delegate->sourceTextView()}) {
        EXPECT_EQ(view->textContainerInset(), QSizeF(40, 28));
        EXPECT_TRUE(view->usesFindBar());
    }
    // The grip stands over the strip's leading edge, as high as the document area.
    settle();
    const QRect grip = delegate->minimapGrip()->geometry();
    const int stripEdge = delegate->minimap()->mapTo(delegate->documentArea(), QPoint(0, 0)).x();
    // Of the grip's 10 points, 4 lie over the document and 6 over the strip, so the edge can be
    // caught from either side.
    EXPECT_EQ(grip.left(), stripEdge - 4);
    EXPECT_EQ(grip.width(), 10);
    EXPECT_EQ(grip.height(), delegate->documentArea()->height());
}

TEST(MainWindow, RestoresThePaneSettings)
{
    // The folder and all the settings are put in place before launched(), because this test is
    // about what startup makes of them.
    const QString folder = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("listed"));
    writeDocument(QStringLiteral("listed/inside.md"), "inside\n");
    SettingsStore::setValue(SettingsKeys::directoryPanelVisible, true);
    SettingsStore::setValue(SettingsKeys::sidebarCollapsed, true);
    // Both stored (a hand-edited file): the split wins.
    SettingsStore::setValue(SettingsKeys::splitPaneVisible, true);
    SettingsStore::setValue(SettingsKeys::previewPaneVisible, true);
    SettingsStore::setValue(SettingsKeys::currentDirectory, folder);
    auto delegate = launched();
    EXPECT_TRUE(delegate->directoryVisible());
    EXPECT_FALSE(delegate->directoryPanel()->isHidden());
    EXPECT_TRUE(delegate->sidebarScroll()->isHidden());
    EXPECT_TRUE(delegate->splitVisible());
    EXPECT_FALSE(delegate->previewPaneVisible());
    // In the split the source takes the main scroll view and the rendered text moves to the
    // preview scroll view. Both are visible then, so the switch between them is disabled.
    EXPECT_EQ(delegate->mainScroll()->documentView(), delegate->sourceTextView());
    EXPECT_EQ(delegate->previewScroll()->documentView(), delegate->textView());
    EXPECT_FALSE(delegate->previewScroll()->isHidden());
    EXPECT_FALSE(delegate->tabSegment()->isEnabled());
    EXPECT_EQ(delegate->activeTextView(), delegate->sourceTextView());
    // The directory is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(delegate->directoryPanel()->directory());
    EXPECT_EQ(delegate->directoryPanel()->directory()->toLocalFile(), folder);
    EXPECT_EQ(delegate->directoryPanel()->entryNames(), QStringList{QStringLiteral("inside.md")});
}

TEST(MainWindow, ListsNoRememberedFolderThatIsGone)
{
    // The stored path is well formed but does not exist, so the panel has to end up with no
    // directory at all, not with an empty listing of that path.
    SettingsStore::setValue(SettingsKeys::currentDirectory, QStringLiteral("/no/such/folder"));
    auto delegate = launched();
    EXPECT_FALSE(delegate->directoryPanel()->directory());
}

// Answers the folder chooser while it lives with `folder`, or cancels it when
// `folder` is empty; keeps how the chooser was set up.
class FolderChooserAnswer {
public:
    // Takes effect on construction, since the answerer member registers the callback. That
    // callback holds `this`, so the object has to stay where it was built until it goes out of
    // scope.
    explicit FolderChooserAnswer(QString folder)
        : m_folder(std::move(folder))
    {
    }
    int shown = 0;
    // This default and the file mode's differ from what the test expects, so those checks cannot
    // pass on values that were never filled in.
    bool native = true;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QString prompt;
    QString title;
    QString message;

private:
    std::optional<int> answer(QDialog& dialog)
    {
        auto* panel = qobject_cast<QFileDialog*>(&dialog);
        // A dialog of another kind gets no answer and is not counted, which keeps `shown` a count
        // of file choosers only.
        if (!panel)
            return std::nullopt;
        ++shown;
        // The option is phrased negatively, so it is inverted to say whether the platform's dialog
        // would be used.
        native = !panel->testOption(QFileDialog::DontUseNativeDialog);
        fileMode = panel->fileMode();
        prompt = panel->labelText(QFileDialog::Accept);
        title = panel->windowTitle();
        auto* line = panel->findChild<QLabel*>(QStringLiteral("panelMessage"));
        // A chooser without the message label leaves an empty string here, which shows up as a
        // failed comparison instead of a null dereference.
        message = line ? line->text() : QString();
        return DialogAnswering::chooseFile(*panel, m_folder);
    }

    QString m_folder;
    // Declared last so that the folder and the recorded fields exist before the callback can run,
    // and so that it is destroyed before any of them.
    DialogAnswering::ScopedAnswerer m_answerer{[this](QDialog& dialog) { return answer(dialog); }};
};

TEST(MainWindow, TheFolderChooserListsRemembersAndStoresTheChosenFolder)
{
    const QString folder = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("chosen"));
    writeDocument(QStringLiteral("chosen/note.md"), "note\n");
    auto delegate = launched();
    {
        FolderChooserAnswer answer(folder);
        // Goes through the panel's callback, so the connection from the panel to the delegate is
        // tested along with the chooser itself.
        delegate->directoryPanel()->onChooseDirectory();
        // Fatal, because without exactly one chooser the recorded fields say nothing about how it
        // was set up.
        ASSERT_EQ(answer.shown, 1);
        // Qt's own dialog, which takes the prompt and which a test can answer.
        EXPECT_FALSE(answer.native);
        EXPECT_EQ(answer.fileMode, QFileDialog::Directory);
        EXPECT_EQ(answer.prompt, QStringLiteral("Read Folder"));
        EXPECT_EQ(answer.title, QStringLiteral("Choose Folder"));
        EXPECT_EQ(answer.message, QStringLiteral("Choose the folder to list beside the document."));
    }
    EXPECT_EQ(SettingsStore::value(SettingsKeys::currentDirectory).toString(), folder);
    ASSERT_TRUE(delegate->directoryPanel()->directory());
    EXPECT_EQ(delegate->directoryPanel()->directory()->toLocalFile(), folder);
    EXPECT_EQ(delegate->directoryPanel()->entryNames(), QStringList{QStringLiteral("note.md")});
    const QList<QUrl> recent = DirectoryPanel::recentDirectories();
    ASSERT_FALSE(recent.isEmpty());
    // The path is cleaned before comparing, so a trailing slash on the remembered folder makes no
    // difference.
    EXPECT_EQ(QDir::cleanPath(recent.front().toLocalFile()), folder);
    EXPECT_FALSE(delegate->directoryVisible()) << "the chooser leaves the pane as it is";
}

TEST(MainWindow, ACancelledFolderChooserChangesNothing)
{
    auto delegate = launched();
    // An empty folder makes the answerer cancel. The setting, the panel and the recent list are
    // then all checked, as each is changed by a successful choice.
    FolderChooserAnswer answer{QString()};
    delegate->chooseDirectory();
    EXPECT_EQ(answer.shown, 1);
    EXPECT_FALSE(SettingsStore::contains(SettingsKeys::currentDirectory));
    EXPECT_FALSE(delegate->directoryPanel()->directory());
    EXPECT_TRUE(DirectoryPanel::recentDirectories().isEmpty());
}

TEST(MainWindow, RestoresTheSavedWindowFrame)
{
    QRect saved;
    {
        // The inner scope ends the first shell before the second starts, so the frame can only
        // come back through the settings store.
        auto delegate = launched();
        delegate->window()->setGeometry(40, 50, 1000, 700);
        // The geometry is read back instead of reusing the requested numbers, because a window
        // system may adjust what was asked for.
        saved = delegate->window()->geometry();
        delegate->window()->close();
    }
    // The settings key is the window's autosave name, the same string that BuildsTheViewTree
    // checks.
    EXPECT_TRUE(SettingsStore::value(QStringLiteral("BorvaneMarkdownMainWindow")).typeId() == QMetaType::QByteArray);
    auto again = launched();
    EXPECT_EQ(again->window()->geometry(), saved);
}

TEST(MainWindow, OpensOnlyLocalReadableFilesFromADrop)
{
    const QString markdown = writeDocument(QStringLiteral("Dropped.MD"), "# Dropped\n");
    const QString picture = writeDocument(QStringLiteral("picture.png"), "\x89PNG");
    // This file really exists, so the sftp and otherhost URLs below carry a path that would open
    // here if the scheme or host were ignored.
    const QString other = writeDocument(QStringLiteral("other.md"), "# Other\n");
    auto delegate = launched();
    const QList<QUrl> urls{
        QUrl::fromLocalFile(picture),
        QUrl::fromLocalFile(markdown),
        QUrl(QStringLiteral("https://example.com/remote.md")),
        QUrl(QStringLiteral("sftp://host") + other),
        // A file URL naming another machine is not this machine's file.
        QUrl(QStringLiteral("file://otherhost") + other),
    };
    // One openable file among five is enough for success. The upper-case extension counts as
    // Markdown, the others are passed over, and an empty list reports failure.
    EXPECT_TRUE(delegate->window()->performDrop(urls));
    EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("README.md"), QStringLiteral("Dropped.MD")}));
    EXPECT_FALSE(delegate->window()->performDrop({}));
}

TEST(MainWindow, ADropOnATextViewReachesTheWindow)
{
    const QString markdown = writeDocument(QStringLiteral("through.md"), "# Through\n");
    auto delegate = launched();
    delegate->window()->resize(1000, 700);
    settle();
    // Events go to the viewport, the widget that lies under the pointer in a Qt scroll area, so
    // the test covers the way from there up to the window.
    QWidget* target = delegate->textView()->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(markdown)});
    const QPoint inside = target->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("README.md"), QStringLiteral("through.md")}));
    // The rendered text begins without the "# " of the source, which shows that the file was
    // opened as a document and not pasted in as text.
    EXPECT_TRUE(delegate->textView()->document()->toPlainText().startsWith(QStringLiteral("Through")));
}

TEST(MainWindow, ClampsTheZoomAndStoresEverySize)
{
    auto delegate = launched();
    const struct {
        double asked;
        double expected;
    } cases[] = {{40, 30}, {5, 9}, {14, 14}, {14, 14}, {30, 30}};
    for (const auto& c : cases) {
        const QTextDocument* before = delegate->textView()->document();
        // Removed on every round, so the stored value checked below must come from this call and
        // not from the one before.
        SettingsStore::remove(SettingsKeys::fontSize);
        delegate->statusBar()->onZoomChange(c.asked);
        EXPECT_EQ(delegate->fontSize(), c.expected) << c.asked;
        EXPECT_EQ(SettingsStore::value(SettingsKeys::fontSize).toDouble(), c.expected) << c.asked;
        EXPECT_NE(delegate->textView()->document(), before) << "re-rendered for " << c.asked;
    }
}

TEST(MainWindow, TheVimKeysScrollThePreviewOnlyWhenOn)
{
    auto delegate = launched();
    delegate->window()->resize(1000, 600);
    settle();
    ReaderTextView* preview = delegate->textView();
    // Guarantees room for the 60-point step; in a shorter document the scroll bar would stop early
    // and the exact value below would fail.
    ASSERT_GT(preview->verticalScrollBar()->maximum(), 200) << "the guide is longer than the view";
    QKeyEvent j(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, QStringLiteral("j"));
    QApplication::sendEvent(preview, &j);
    EXPECT_EQ(preview->verticalScrollBar()->value(), 60);
    QKeyEvent bottom(QEvent::KeyPress, Qt::Key_G, Qt::ShiftModifier, QStringLiteral("G"));
    QApplication::sendEvent(preview, &bottom);
    EXPECT_EQ(preview->verticalScrollBar()->value(), preview->verticalScrollBar()->maximum());

    SettingsStore::setValue(SettingsKeys::vimKeys, false);
    // The shell is told about the change after the new value is in the store, so that it picks up
    // the value just written.
    delegate->optionsDidChange();
    // Back to the top first: at the bottom, where G left the view, a "j" that still worked could
    // not move it and would go unnoticed.
    preview->verticalScrollBar()->setValue(0);
    QKeyEvent declined(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, QStringLiteral("j"));
    QApplication::sendEvent(preview, &declined);
    EXPECT_EQ(preview->verticalScrollBar()->value(), 0);
}

TEST(MainWindow, ANewNoteOpensInTheSource)
{
    const QString note = writeDocument(QStringLiteral("Untitled.md"), "");
    auto delegate = launched();
    // Has to exist before the failing call, because the alert comes up during that call.
    AlertCatcher alerts;
    // The failing note goes first, while the mode is still the preview; after a successful one the
    // mode would already be the source and prove nothing.
    delegate->directoryPanel()->onCreateNote(QUrl::fromLocalFile(QStringLiteral("/no/such/note.md")));
    EXPECT_EQ(alerts.texts(), QStringList{QStringLiteral("Could not open “note.md”")});
    EXPECT_EQ(delegate->mode(), ReaderMode::preview) << "a note that cannot be opened changes nothing";
    delegate->directoryPanel()->onCreateNote(QUrl::fromLocalFile(note));
    EXPECT_EQ(delegate->mode(), ReaderMode::source);
    EXPECT_EQ(delegate->mainScroll()->documentView(), delegate->sourceTextView());
    EXPECT_EQ(delegate->tabSegment()->selectedSegment(), 0);
}

TEST(MainWindow, TypingInTheSourceMarksTheDocument)
{
    const QString path = writeDocument(QStringLiteral("typed.md"), "# Typed\n");
    auto delegate = launched({path});
    delegate->setMode(ReaderMode::source);
    ReaderTextView* source = delegate->sourceTextView();
    // The file ends with a newline, so the end of the text is the start of a new line and the
    // typed word lands below the heading.
    source->moveCursor(QTextCursor::End);
    source->insertPlainText(QStringLiteral("more"));
    EXPECT_EQ(delegate->sessions().front().markdown, QStringLiteral("# Typed\nmore"));
    EXPECT_TRUE(delegate->sessions().front().hasUnsavedChanges);
    EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("typed.md — Edited"));
    // Selecting the tab again shows the edited text, not the file's.
    delegate->selectSession(delegate->sessions().front().id);
    EXPECT_EQ(source->document()->toPlainText(), QStringLiteral("# Typed\nmore"));
    EXPECT_FALSE(delegate->sessions().front().hasUnsavedChanges == false);
}

// The whole window with the guide, in both default themes.
class WindowLooks : public ::testing::TestWithParam<bool> { };

TEST_P(WindowLooks, ShowTheGuideInTheThemesColours)
{
    const bool dark = GetParam();
    auto delegate = launched();
    delegate->window()->resize(1400, 900);
    // Forced, so the choice does not depend on the desktop's own appearance.
    ThemeManager::shared().setAppearanceOverride(
        dark ? ThemeManager::AppearanceOverride::dark : ThemeManager::AppearanceOverride::light);
    ThemeManager::shared().selectTheme(dark ? QStringLiteral("default-dark") : QStringLiteral("default-light"));
    settle();
    EXPECT_EQ(delegate->palette().isDark, dark);
    const QImage image = delegate->window()->grab().toImage();
    keep(image, dark ? QStringLiteral("window-dark.png") : QStringLiteral("window-light.png"));

    // The preview's margin shows the theme's background.
    const QPoint margin = delegate->textView()->viewport()->mapTo(delegate->window(), QPoint(10, 10));
    EXPECT_EQ(
        image.pixelColor(margin * image.devicePixelRatio()).rgb(), delegate->palette().background.toQColor().rgb());
    EXPECT_EQ(delegate->textView()->palette().color(QPalette::Text), delegate->palette().text.toQColor());
}

INSTANTIATE_TEST_SUITE_P(BothThemes, WindowLooks, ::testing::Values(false, true));

} // namespace
