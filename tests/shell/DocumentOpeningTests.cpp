/*
 * Opens documents in a running shell by URL, by open-file event and through the open panel, and
 * checks the session record, the two text views and the window's widgets afterwards. The sessions,
 * the mode and the scroll offsets are held by one delegate, so a test first sets a state that
 * differs from the expected one and then acts. Typing goes to the source view, which is why tests
 * switch to source mode and move the caret to the end before they type. Alerts are gathered by an
 * AlertCatcher that has to be alive when the opening is tried.
 */
#include "DocumentSessionFixtures.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/DocumentScrollView.h"
#include "shell/ReaderWindow.h"
#include "platform/Font.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::DocumentSessionFixtures;

namespace {

// Joins the name to the scratch home without tidying it: QDir::filePath() leaves "./", "../" and
// doubled slashes in place, which the test of differently spelled paths depends on.
QString scratchPath(const QString& relative)
{
    return QDir(TestSupport::scratchHome()).filePath(relative);
}

// A text long enough to scroll in any window.
QByteArray longDocument(const char* title)
{
    // The heading comes first so that the typeset text starts with the title, by which tests tell
    // two long documents apart.
    QByteArray text = QByteArray("# ") + title + "\n\n";
    // The blank line after each sentence makes 300 separate paragraphs, so the height does not
    // depend on how a single long paragraph would wrap.
    for (int i = 0; i < 300; ++i)
        text += "Paragraph " + QByteArray::number(i) + " of some length, to fill the view.\n\n";
    return text;
}

TEST(DocumentOpening, OpensAFileOnceWhicheverWayItsPathIsSpelled)
{
    const QString path = writeDocument(QStringLiteral("notes/a.md"), "# A\n");
    // Written for its folder: "notes/sub/../a.md" can be followed on disk only if "sub" exists.
    writeDocument(QStringLiteral("notes/sub/keep.md"), "");
    auto delegate = launched({path});
    ASSERT_EQ(titles(*delegate), QStringList{QStringLiteral("a.md")});
    const QUuid id = delegate->sessions().front().id;
    // An edit the file does not have, a change on disk and the mode the user chose.
    delegate->setMode(ReaderMode::source);
    caretToEnd(*delegate);
    type(*delegate, QStringLiteral("edited"));
    // The file now differs from the open text. If opening it again read the disk, "# Changed on
    // disk" would replace the user's edit and the comparison below would fail.
    writeDocument(QStringLiteral("notes/a.md"), "# Changed on disk\n");
    writeDocument(QStringLiteral("b.md"), "# B\n");
    ASSERT_TRUE(delegate->openDocument(QUrl::fromLocalFile(scratchPath(QStringLiteral("b.md")))));

    const QString spellings[] = {
        path,
        scratchPath(QStringLiteral("notes/./a.md")),
        scratchPath(QStringLiteral("notes/sub/../a.md")),
        scratchPath(QStringLiteral("./notes//a.md")),
    };
    for (const QString& spelling : spellings) {
        // Source is not the default view, so a document treated as new would show itself by
        // switching back to preview.
        delegate->setMode(ReaderMode::source);
        // The other document is selected first; otherwise a.md would already be the selected one
        // and the check of the selection would prove nothing.
        delegate->selectSession(delegate->sessions().back().id);
        EXPECT_TRUE(delegate->openDocument(QUrl::fromLocalFile(spelling))) << spelling.toStdString();
        EXPECT_EQ(delegate->sessions().size(), 2u) << spelling.toStdString();
        EXPECT_EQ(delegate->selectedSessionID(), id) << spelling.toStdString();
        // Not read again, and not put in the default view.
        EXPECT_EQ(selected(*delegate).markdown, QStringLiteral("# A\nedited")) << spelling.toStdString();
        EXPECT_TRUE(selected(*delegate).hasUnsavedChanges);
        EXPECT_EQ(delegate->mode(), ReaderMode::source) << spelling.toStdString();
    }
    // The record keeps the URL as it was first given.
    EXPECT_EQ(delegate->sessions().front().url, QUrl::fromLocalFile(path));
}

// A file URL through "localhost" names this machine's file: it opens, counts as the
// same file as its plain path, and is saved where that path is.
TEST(DocumentOpening, AFileNamedThroughLocalhostIsTheFileOfThatPath)
{
    const QString path = writeDocument(QStringLiteral("host/a.md"), "# A\n");
    QUrl throughHost = QUrl::fromLocalFile(path);
    // The URL now differs from the plain one in its host alone, so comparing the two as they stand
    // would take them for different files.
    throughHost.setHost(QStringLiteral("localhost"));
    auto delegate = launched();
    ASSERT_TRUE(delegate->openDocument(throughHost));
    ASSERT_EQ(selected(*delegate).markdown, QStringLiteral("# A\n"));
    // The record holds the form without the host, which lets the later request for the plain path
    // find this session.
    EXPECT_EQ(selected(*delegate).url, QUrl::fromLocalFile(path));
    // The guide was opened at launch and is counted too, so the test compares with the number
    // before instead of a fixed one.
    const std::size_t open = delegate->sessions().size();
    EXPECT_TRUE(delegate->openDocument(QUrl::fromLocalFile(path)));
    EXPECT_EQ(delegate->sessions().size(), open);

    caretToEnd(*delegate);
    type(*delegate, QStringLiteral("saved"));
    // Saving goes through the stored URL. Reading the file back by its plain path shows that the
    // text "# A\nsaved" landed where the document came from.
    EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("# A\nsaved"));
}

TEST(DocumentOpening, MakesTheRecordFromTheFile)
{
    // Windows line endings are split into two facts: the text is kept with plain "\n", and the
    // record remembers CRLF separately. The source view gets the plain form.
    const QString path = writeDocument(QStringLiteral("folder/Notes.markdown"), "# Notes\r\n\r\ntext\r\n");
    auto delegate = launched({path});
    const AppDelegate::DocumentSession& session = selected(*delegate);
    EXPECT_EQ(session.title, QStringLiteral("Notes.markdown"));
    EXPECT_EQ(session.url, QUrl::fromLocalFile(path));
    // The slash at the end matters: without it, resolving a relative link such as "a.png" would
    // replace "folder" instead of looking inside it.
    EXPECT_EQ(session.baseURL, QUrl::fromLocalFile(scratchPath(QStringLiteral("folder/"))));
    EXPECT_EQ(session.markdown, QStringLiteral("# Notes\n\ntext\n"));
    EXPECT_EQ(session.lineEnding, TextFile::LineEnding::crlf);
    EXPECT_FALSE(session.hasUnsavedChanges);
    EXPECT_EQ(sourceText(*delegate), session.markdown);
    EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("Notes.markdown"));
    EXPECT_EQ(delegate->window()->windowFilePath(), path);
    EXPECT_TRUE(delegate->window()->isVisible());
}

struct ExtensionCase {
    const char* name;
    bool accepted;
};

// The last ending decides, in upper or lower case: "notes.md.txt.png" counts as png and
// "notes.markdown.bak" as bak. A name such as ".md" has nothing before the dot and is refused, as
// is one that ends in a dot.
TEST(DocumentOpening, AcceptsOnlyTheReadableExtensionsWhateverTheirCase)
{
    const ExtensionCase cases[] = {
        {"notes.md", true},
        {"NOTES.MD", true},
        {"notes.Markdown", true},
        {"notes.txt", true},
        {"notes.text", true},
        {"notes.mdown", false},
        {"notes.markdown.bak", false},
        {"notes.md.txt.png", false},
        {"README", false},
        {".md", false},
        {"notes.", false},
    };
    auto delegate = launched();
    for (const ExtensionCase& c : cases) {
        const QString path = writeDocument(QString::fromLatin1(c.name), "# Text\n");
        // Accepted files stay open from row to row, so the count is taken anew each time: it is 1
        // with the guide alone and 6 after the five accepted names.
        const std::size_t before = delegate->sessions().size();
        AlertCatcher alerts;
        EXPECT_EQ(delegate->openFile(path), c.accepted) << c.name;
        EXPECT_EQ(delegate->sessions().size(), before + (c.accepted ? 1 : 0)) << c.name;
        EXPECT_TRUE(alerts.texts().isEmpty()) << c.name << ": a refused file is refused silently";
    }
}

// A path that has a readable ending but cannot be read, with the reason the alert should give
// below its main text.
struct FailedRead {
    const char* name;
    QString path;
    QString informative;
};

TEST(DocumentOpening, AFileThatCannotBeReadShowsTheAlertAndChangesNothing)
{
    // The length is passed explicitly because the bytes begin with a zero; taken as a C string
    // they would make an empty file, which is not the case wanted here.
    writeDocument(QStringLiteral("binary.md"), QByteArray("\x00\x01\x02\xFF\xFE\x00", 6));
    // A folder whose name ends in ".md" gets past a check of the ending and is stopped later,
    // because it is not a regular file.
    QDir().mkpath(scratchPath(QStringLiteral("folder.md")));
    const FailedRead cases[] = {
        {"missing", scratchPath(QStringLiteral("missing.md")), QStringLiteral("The file does not exist.")},
        {"binary", scratchPath(QStringLiteral("binary.md")),
            QStringLiteral("The file is not text in an encoding Borvane Markdown can read.")},
        {"a folder", scratchPath(QStringLiteral("folder.md")), QStringLiteral("It is not a regular file.")},
    };
    const QString shown = writeDocument(QStringLiteral("shown.md"), "# Shown\n");
    auto delegate = launched({shown});
    // Switched away from the default view, so that a failed opening that reset the mode would be
    // noticed.
    delegate->setMode(ReaderMode::source);
    // Taken as copies before the loop, so that each failure is measured against the same untouched
    // state.
    const QUuid selectedBefore = *delegate->selectedSessionID();
    const QString previewBefore = delegate->textView()->document()->toPlainText();
    for (const FailedRead& c : cases) {
        AlertCatcher alerts;
        EXPECT_FALSE(delegate->openDocument(QUrl::fromLocalFile(c.path))) << c.name;
        const QString name = QFileInfo(c.path).fileName();
        EXPECT_EQ(alerts.texts(), QStringList{QStringLiteral("Could not open “") + name + QStringLiteral("”")})
            << c.name;
        EXPECT_EQ(alerts.informativeTexts(), QStringList{c.informative}) << c.name;
        EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("shown.md")}) << c.name;
        EXPECT_EQ(delegate->selectedSessionID(), selectedBefore) << c.name;
        EXPECT_EQ(delegate->mode(), ReaderMode::source) << c.name;
        EXPECT_EQ(delegate->textView()->document()->toPlainText(), previewBefore) << c.name;
    }
    // Nothing of another machine or scheme is read.
    AlertCatcher alerts;
    // The address is refused without being fetched, and the alert still takes the file's name from
    // the last part of the path.
    EXPECT_FALSE(delegate->openDocument(QUrl(QStringLiteral("https://example.com/remote.md"))));
    EXPECT_EQ(alerts.texts(), QStringList{QStringLiteral("Could not open “remote.md”")});
}

TEST(DocumentOpening, ABatchOpensWhatItCanAndFailsForTheRest)
{
    const QString one = writeDocument(QStringLiteral("one.md"), "one\n");
    const QString two = writeDocument(QStringLiteral("two.txt"), "two\n");
    const QString picture = writeDocument(QStringLiteral("picture.png"), "\x89PNG");
    auto delegate = launched({one});
    AlertCatcher alerts;
    // One failure makes the whole batch return false, but it does not stop the batch: the picture
    // is passed over silently, gone.md raises an alert and two.txt after them is still opened.
    EXPECT_FALSE(delegate->openFiles({picture, scratchPath(QStringLiteral("gone.md")), two}));
    EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("one.md"), QStringLiteral("two.txt")}));
    EXPECT_EQ(delegate->selectedSessionID(), delegate->sessions().back().id);
    EXPECT_EQ(alerts.texts(), QStringList{QStringLiteral("Could not open “gone.md”")});

    EXPECT_FALSE(delegate->openFiles({})) << "an empty batch fails";
    EXPECT_TRUE(delegate->openFiles({one, two})) << "already open counts as opened";
    // Opening files that are already open still moves the selection, so the last name of the
    // batch, two.txt, ends up selected.
    EXPECT_EQ(delegate->selectedSessionID(), delegate->sessions().back().id);
    EXPECT_EQ(delegate->sessions().size(), 2u);
}

TEST(DocumentOpening, FilesThatArriveBeforeTheWindowWaitUnread)
{
    const QString later = scratchPath(QStringLiteral("later.md"));
    const QString gone = writeDocument(QStringLiteral("gone.md"), "here for now\n");
    auto delegate = makeDelegate();
    // Accepted before the file even exists: nothing is read until start-up.
    EXPECT_TRUE(delegate->openFile(later));
    // The picture makes the result false, yet gone.md of the same batch is queued, as the list
    // below shows.
    EXPECT_TRUE(delegate->openFiles({gone, QStringLiteral("picture.png")}) == false);
    EXPECT_EQ(delegate->pendingFiles(), (std::vector<QUrl>{QUrl::fromLocalFile(later), QUrl::fromLocalFile(gone)}));
    // Both files change their state while they wait: later.md appears and gone.md disappears. The
    // outcome below therefore shows that reading happens at start-up and not when the event
    // arrives.
    writeDocument(QStringLiteral("later.md"), "# Later\n");
    QFile::remove(gone);

    AlertCatcher alerts;
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("later.md")});
    EXPECT_EQ(selected(*delegate).markdown, QStringLiteral("# Later\n"));
    EXPECT_EQ(alerts.texts(), QStringList{QStringLiteral("Could not open “gone.md”")});
    EXPECT_TRUE(delegate->pendingFiles().empty());
    // With the window there, an event opens at once.
    EXPECT_TRUE(delegate->openFile(gone) == false);
    EXPECT_TRUE(delegate->pendingFiles().empty());
}

// A stored value for the default view and the mode it should lead to; an invalid QVariant means
// that the key is removed.
struct DefaultViewCase {
    const char* name;
    QVariant stored;
    ReaderMode expected;
};

// The exact text "source" selects the source view, and each other value in the table gives
// preview. The comparison is case-sensitive, so "Source" is not enough.
TEST(DocumentOpening, EveryNewDocumentStartsInTheDefaultView)
{
    const DefaultViewCase cases[] = {
        {"source", QStringLiteral("source"), ReaderMode::source},
        {"preview", QStringLiteral("preview"), ReaderMode::preview},
        {"another case", QStringLiteral("Source"), ReaderMode::preview},
        {"not a text", 0, ReaderMode::preview},
        // Values that only convert to the word are not the text "source".
        {"a list holding the word", QStringList{QStringLiteral("source")}, ReaderMode::preview},
        {"bytes spelling the word", QByteArray("source"), ReaderMode::preview},
        {"missing", QVariant(), ReaderMode::preview},
    };
    auto delegate = launched();
    int opened = 0;
    for (const DefaultViewCase& c : cases) {
        // The settings are read again when a document opens, as a single shell serves the whole
        // table and is not restarted between the rows.
        if (c.stored.isValid())
            SettingsStore::setValue(SettingsKeys::defaultView, c.stored);
        else
            SettingsStore::remove(SettingsKeys::defaultView);
        // Whatever the user switched to before.
        delegate->setMode(c.expected == ReaderMode::source ? ReaderMode::preview : ReaderMode::source);
        // A new name for each row is needed because a file that is already open would just be
        // selected, keeping the mode it finds.
        const QString path = writeDocument(QStringLiteral("view-%1.md").arg(++opened), "# View\n");
        ASSERT_TRUE(delegate->openDocument(QUrl::fromLocalFile(path))) << c.name;
        EXPECT_EQ(delegate->mode(), c.expected) << c.name;
        // The segments stand in the order of the mode's values, so the selected index can be
        // compared with the number of the mode.
        EXPECT_EQ(delegate->tabSegment()->selectedSegment(), static_cast<int>(c.expected)) << c.name;
        EXPECT_EQ(delegate->mainScroll()->documentView(),
            c.expected == ReaderMode::source ? delegate->sourceTextView() : delegate->textView())
            << c.name;
    }
}

TEST(DocumentOpening, ANewDocumentStartsAtTheTopOfBothViews)
{
    const QString first = writeDocument(QStringLiteral("first.md"), longDocument("First"));
    const QString second = writeDocument(QStringLiteral("second.md"), longDocument("Second"));
    auto delegate = launched({first});
    // A fixed window size and a settled layout give the scroll bars their final range before a
    // position is set.
    delegate->window()->resize(1000, 600);
    settle();
    for (ReaderTextView* view : {delegate->textView(), delegate->sourceTextView()}) {
        // The scroll bar limits a value to its maximum, so the test first makes sure that 800 can
        // be reached; in a short document the position might be 0 from the start.
        ASSERT_GT(view->verticalScrollBar()->maximum(), 1000);
        view->verticalScrollBar()->setValue(800);
    }
    // The new document is just as long as the first, so a position of 0 afterwards comes from the
    // opening and not from a range that became too small.
    ASSERT_TRUE(delegate->openDocument(QUrl::fromLocalFile(second)));
    settle();
    EXPECT_EQ(delegate->textView()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(delegate->sourceTextView()->verticalScrollBar()->value(), 0);
}

TEST(DocumentOpening, TheOpenPanelOpensItsFilesInOrderAndLeavesTheLastSelected)
{
    const QString folder = scratchPath(QStringLiteral("panel"));
    writeDocument(QStringLiteral("panel/zeta.md"), "# Zeta\n");
    writeDocument(QStringLiteral("panel/alpha.txt"), "alpha\n");
    auto delegate = launched();
    {
        // Has to exist before the action runs, because it answers the panel that the action shows.
        // The names are deliberately not in alphabetical order, which tells the order of choice
        // from a sorted one.
        OpenPanelAnswer answer(folder, {QStringLiteral("zeta.md"), QStringLiteral("alpha.txt")});
        delegate->openDocumentAction();
        EXPECT_EQ(answer.shown(), 1);
        EXPECT_FALSE(answer.native());
        EXPECT_EQ(answer.fileMode(), QFileDialog::ExistingFiles);
        ASSERT_EQ(answer.nameFilters().size(), 1);
        // The names the panel lists: every extension the program reads, nothing else of these.
        const QString filter = answer.nameFilters().front();
        // The last opening parenthesis is looked for, so that one inside the label would do no
        // harm.
        const qsizetype open = filter.lastIndexOf(u'(');
        ASSERT_TRUE(open >= 0 && filter.endsWith(u')')) << filter.toStdString();
        // Cuts the patterns out of the filter: "Text (*.md *.txt)" would become "*.md *.txt" once
        // the brackets are gone, and then a list of two patterns.
        const QStringList patterns = filter.sliced(open + 1).chopped(1).split(u' ', Qt::SkipEmptyParts);
        for (const char* name : {"a.md", "a.markdown", "a.txt", "a.text"})
            EXPECT_TRUE(QDir::match(patterns, QLatin1String(name))) << name << " in " << filter.toStdString();
        for (const char* name : {"a.png", "a.md.bak", "a.log"})
            EXPECT_FALSE(QDir::match(patterns, QLatin1String(name))) << name << " in " << filter.toStdString();
    }
    EXPECT_EQ(titles(*delegate),
        (QStringList{QStringLiteral("README.md"), QStringLiteral("zeta.md"), QStringLiteral("alpha.txt")}));
    EXPECT_EQ(delegate->selectedSessionID(), delegate->sessions().back().id);
}

// Cancelling must leave no trace whichever way the panel was reached: no empty tab and no change
// of the selection.
TEST(DocumentOpening, ACancelledPanelMakesNoTab)
{
    auto delegate = launched();
    const QUuid selectedBefore = *delegate->selectedSessionID();
    // "New Tab" and the tab bar's plus run the same panel.
    const std::function<void()> roads[] = {
        [&] { delegate->newTabAction(); },
        [&] { delegate->tabBar()->onNewTab(); },
        [&] { delegate->openDocumentAction(); },
    };
    for (const auto& road : roads) {
        // An empty list of names stands for a cancelled panel. Each road gets its own answer, so a
        // count of 1 belongs to that road alone.
        OpenPanelAnswer answer(QString(), {});
        road();
        EXPECT_EQ(answer.shown(), 1);
        EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("README.md")});
        EXPECT_EQ(delegate->selectedSessionID(), selectedBefore);
    }
}

TEST(DocumentOpening, OpensTheGuideAndTheExamplesFromTheApplication)
{
    auto delegate = launched();
    delegate->openExamples();
    EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("README.md"), QStringLiteral("test.md")}));
    // The guide has been open since the launch, so asking for it again selects the first tab
    // instead of adding a third.
    delegate->openReadme();
    EXPECT_EQ(delegate->sessions().size(), 2u) << "the guide is open already";
    EXPECT_EQ(delegate->selectedSessionID(), delegate->sessions().front().id);
}

TEST(DocumentOpening, SwitchingTabsKeepsTheModeAndSetsTheTitle)
{
    const QString one = writeDocument(QStringLiteral("one.md"), "# One\n");
    const QString two = writeDocument(QStringLiteral("two.md"), "# Two\n");
    auto delegate = launched({one, two});
    // The ids are copied out, since they go on naming the tabs whichever one is selected.
    const QUuid first = delegate->sessions()[0].id;
    const QUuid second = delegate->sessions()[1].id;
    delegate->setMode(ReaderMode::source);
    caretToEnd(*delegate);
    // The last file given is the selected one, so the edit goes to two.md and its tab alone should
    // be marked as modified.
    type(*delegate, QStringLiteral("xyzzy"));
    EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("two.md — Edited"));

    // Calls the tab bar's callback directly, the way the bar reports a click, and so covers its
    // connection to the delegate as well as the switch.
    delegate->tabBar()->onSelect(first);
    EXPECT_EQ(delegate->selectedSessionID(), first);
    EXPECT_EQ(delegate->mode(), ReaderMode::source);
    EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("one.md"));
    EXPECT_EQ(delegate->tabBar()->selectedID(), first);
    EXPECT_EQ(sourceText(*delegate), QStringLiteral("# One\n"));
    EXPECT_TRUE(delegate->textView()->document()->toPlainText().startsWith(QStringLiteral("One")));
    ASSERT_EQ(delegate->tabBar()->tabs().size(), 2u);
    EXPECT_FALSE(delegate->tabBar()->tabs()[0].isModified);
    EXPECT_TRUE(delegate->tabBar()->tabs()[1].isModified);
    EXPECT_EQ(delegate->activeTextView(), delegate->sourceTextView());

    // The mode belongs to the window and not to a tab: two.md was left in source mode but comes
    // back in preview, because preview is what the window shows now.
    delegate->setMode(ReaderMode::preview);
    delegate->selectSession(second);
    EXPECT_EQ(delegate->mode(), ReaderMode::preview);
    EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("two.md — Edited"));
    // The edited text, not the file's.
    EXPECT_TRUE(delegate->textView()->document()->toPlainText().contains(QStringLiteral("xyzzy")));

    // An id that names no tab changes nothing.
    delegate->selectSession(QUuid::createUuid());
    // The random id matches no session, so the selection has to stay where it was instead of being
    // cleared.
    EXPECT_EQ(delegate->selectedSessionID(), second);
}

TEST(DocumentOpening, TheTitleBarShowsTheFileNameAsWritten)
{
    // Qt takes "[*]" in a window title for the place of its modified mark.
    const QString path = writeDocument(QStringLiteral("draft[*].md"), "# Draft\n");
    auto delegate = launched({path});
    // The test reads the title of the native window, since QWidget::windowTitle() returns the text
    // before Qt has dealt with the "[*]" mark. The handle is null until that window has been
    // created, hence the assertion.
    QWindow* shown = delegate->window()->windowHandle();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title(), QStringLiteral("draft[*].md"));
    delegate->setMode(ReaderMode::source);
    caretToEnd(*delegate);
    type(*delegate, QStringLiteral("x"));
    EXPECT_EQ(shown->title(), QStringLiteral("draft[*].md — Edited"));
}

TEST(DocumentOpening, SwitchingTabsKeepsThePreviewsOffsetInPoints)
{
    const QString one = writeDocument(QStringLiteral("one.md"), longDocument("One"));
    const QString two = writeDocument(QStringLiteral("two.md"), longDocument("Two"));
    auto delegate = launched({one, two});
    delegate->window()->resize(1000, 600);
    settle();
    // Set while two.md is shown. After the switch one.md stands at the same 700, so the offset
    // stays with the view and is not remembered for each document.
    delegate->textView()->verticalScrollBar()->setValue(700);
    delegate->selectSession(delegate->sessions().front().id);
    EXPECT_EQ(delegate->textView()->verticalScrollBar()->value(), 700);
    EXPECT_TRUE(delegate->textView()->document()->toPlainText().startsWith(QStringLiteral("One")));
}

TEST(DocumentOpening, WithNoDocumentTheWindowShowsTheEmptyState)
{
    auto delegate = launched();
    // Closing the guide, the one open tab, is how the test reaches a shell without documents,
    // since a launch with nothing to open shows the guide.
    delegate->closeSession(delegate->sessions().front().id);
    ASSERT_TRUE(delegate->sessions().empty());
    EXPECT_EQ(delegate->textView()->document()->toPlainText(),
        QStringLiteral("No document open.\n\nPress Ctrl+O to open a Markdown file, or drop one on the window."));
    EXPECT_EQ(sourceText(*delegate), QString());
    // With no session to receive the text, the source view has to refuse input, which the attempt
    // to type further below confirms.
    EXPECT_TRUE(delegate->sourceTextView()->isReadOnly());
    EXPECT_TRUE(delegate->headings().empty());
    EXPECT_TRUE(delegate->tabBar()->tabs().empty());
    EXPECT_EQ(delegate->tabBar()->selectedID(), std::nullopt);
    EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("Borvane Markdown"));
    EXPECT_EQ(delegate->window()->windowFilePath(), QString());
    // The hint is in the 15-point system font, in the text colour at 60%.
    const QTextCharFormat hint = QTextCursor(delegate->textView()->document()).charFormat();
    // The expected size goes through the same conversion from points to Qt's font size as the
    // program's fonts, so the check holds whatever the screen's resolution is.
    EXPECT_EQ(hint.font().pointSizeF(), Units::qtPointSize(15));
    EXPECT_EQ(hint.foreground().color(), delegate->palette().text.withAlpha(0.6).toQColor());
    // The guide's numbers are gone from the status bar.
    EXPECT_EQ(delegate->statusBar()->statsLabel()->text(),
        QStringLiteral("0 words · 0 characters · 0 lines · < 1 min read"));
    EXPECT_EQ(delegate->statusBar()->positionLabel()->text(), QStringLiteral("Ln 0/0 · 0%"));

    // What is typed now would belong to no document: the source takes none of it.
    delegate->setMode(ReaderMode::source);
    type(*delegate, QStringLiteral("lost"));
    EXPECT_EQ(sourceText(*delegate), QString());

    // A document makes the source writable again.
    const QString path = writeDocument(QStringLiteral("back.md"), "back\n");
    ASSERT_TRUE(delegate->openDocument(QUrl::fromLocalFile(path)));
    delegate->setMode(ReaderMode::source);
    EXPECT_FALSE(delegate->sourceTextView()->isReadOnly());
    caretToEnd(*delegate);
    type(*delegate, QStringLiteral("typed"));
    // The text holds the file's line and the new word but not "lost", so what was typed without a
    // document has not been kept for the next one.
    EXPECT_EQ(selected(*delegate).markdown, QStringLiteral("back\ntyped"));
}

} // namespace
