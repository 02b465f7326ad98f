/*
 * Walks one session from first launch to Quit as a single test, each step starting from what the
 * one before left: open tabs, typed text, font size, theme. A step acts through menus, keys,
 * clicks or a second process, checks what the window shows, brings the fixture's expected texts
 * and settings up to date and calls expectNothingLost. Answers to dialogs are queued in m_user
 * before the command that opens them, and the dialogs seen are read back afterwards. Moving a step
 * means reworking the expectations of those after it.
 */
#include "NewUserPath.h"

#include "platform/SettingsKeys.h"
#include "rendering/ThemeManager.h"
#include "rendering/ThemeTestFiles.h"
#include "shell/DocumentScrollView.h"
#include "shell/ReaderDocument.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/CommandPalette.h"
#include "views/MinimapView.h"
#include "views/Preferences.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"
#include "views/ThemeCardView.h"
#include "views/ZoomControlBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::EndToEnd;

namespace {

using Kind = DialogSeen::Kind;

// These two must stay the same words as in typedNotesText and typedNotesFile, which the typed
// result and the saved file are compared with.
const QString typedHeading = QStringLiteral("## Typed heading");
const QString typedLine = QStringLiteral("Written by hand.");

// The scroll offset of the view the main area shows.
int mainOffset(const AppDelegate& d)
{
    return d.activeTextView()->verticalScrollBar()->value();
}

// Looks a theme up by id in the manager's list; null when no theme there has it. The callers here
// dereference the result at once.
const Theme* catalogueTheme(const QString& id)
{
    for (const Theme& theme : ThemeManager::shared().themes()) {
        if (theme.id == id)
            return &theme;
    }
    return nullptr;
}

} // namespace

// 1. No argument: the guide opens, in the preview, named in its tab and the title.
void NewUserPath::startsWithTheGuide()
{
    AppDelegate& d = delegate();
    // SetUp gave the shell the program's name as its sole argument, so there is no path to open
    // and the guide takes its place.
    d.applicationDidFinishLaunching();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.window()));
    settle();
    EXPECT_TRUE(d.window()->isVisible());
    EXPECT_EQ(tabBarTitles(d), QStringList{QStringLiteral("README.md")});
    EXPECT_EQ(selectedTabTitle(d), QStringLiteral("README.md"));
    EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("README.md"));
    // Fatal, because the next check reads the first session.
    ASSERT_EQ(d.sessions().size(), 1u);
    EXPECT_EQ(d.sessions().front().url->toLocalFile(), m_guidePath);
    EXPECT_EQ(d.mode(), ReaderMode::preview);
    EXPECT_EQ(d.activeTextView(), d.textView());
    EXPECT_EQ(d.mainScroll()->documentView(), d.textView());
    // The guide's first heading heads the preview and the outline.
    ASSERT_FALSE(d.headings().empty());
    EXPECT_EQ(d.headings().front().title, QStringLiteral("Borvane Markdown"));
    EXPECT_TRUE(previewText(d).startsWith(QStringLiteral("Borvane Markdown\n")))
        << previewText(d).left(80).toStdString();
    // The source view holds the guide's whole text, while the preview above shows it rendered,
    // without the heading's mark.
    EXPECT_EQ(sourceText(d), m_guideText);

    // A look at the guide's source, so that the next document shows it opens in
    // the default view whatever the window showed.
    choose(d, QStringLiteral("View"), QStringLiteral("Source"));
    EXPECT_EQ(d.mode(), ReaderMode::source);
    EXPECT_EQ(d.mainScroll()->documentView(), d.sourceTextView());
    EXPECT_EQ(d.tabSegment()->selectedSegment(), 0);
    expectNothingLost("the guide");
}

// 2. A launch with a path hands it to the running window: a new tab, selected, in
// the default view.
void NewUserPath::opensADocumentFromTheCommandLine()
{
    AppDelegate& d = delegate();
    QProcess launch;
    // The real program, expected in the same folder as the test's own executable. It inherits this
    // process's environment, so it works in the same scratch home and not in the user's.
    launch.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("BorvaneMarkdown")));
    launch.setArguments({m_notesPath});
    launch.start();
    // Polled rather than left to QProcess::waitForFinished, which would block this thread while
    // the shell in this process has to receive the hand-over.
    ASSERT_TRUE(waitUntil([&] { return launch.state() == QProcess::NotRunning; }, 30000))
        << "the second launch did not end";
    EXPECT_EQ(launch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    // The second process may end before the shell has opened what it was handed, so the new
    // session is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return d.sessions().size() == 2; }));
    settle();

    // The shell holds the text with LF ends while m_expectedFiles keeps the CRLF bytes: opening
    // must convert the one and leave the other alone.
    m_expectedTexts.emplace_back(QStringLiteral("notes.md"), notesText());
    EXPECT_EQ(tabBarTitles(d), (QStringList{QStringLiteral("README.md"), QStringLiteral("notes.md")}));
    EXPECT_EQ(selectedTabTitle(d), QStringLiteral("notes.md"));
    EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("notes.md"));
    EXPECT_EQ(d.mode(), ReaderMode::preview) << "no default view stored: the preview";
    EXPECT_EQ(d.tabSegment()->selectedSegment(), 1);
    EXPECT_EQ(d.activeTextView(), d.textView());
    EXPECT_EQ(d.mainScroll()->documentView(), d.textView());
    EXPECT_TRUE(previewText(d).startsWith(QStringLiteral("Field notes\n")));
    EXPECT_EQ(sourceText(d), notesText());
    EXPECT_EQ(mainOffset(d), 0) << "a new document opens at its top";
    expectNothingLost("the command line's document");
}

// 3. Typing: the mark and " — Edited" at once, the preview 0.2 s after the last key;
// undo and redo walk this document's own history.
void NewUserPath::typesIntoTheSource()
{
    AppDelegate& d = delegate();
    choose(d, QStringLiteral("View"), QStringLiteral("Source"));
    ASSERT_EQ(d.activeTextView(), d.sourceTextView());
    ReaderTextView* source = d.sourceTextView();
    // Ctrl+End puts the cursor after the notes' last blank line, so the typing adds to the text
    // and changes none of it.
    QTest::keyClick(source, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(source, typedHeading);
    QTest::keyClick(source, Qt::Key_Return);
    QTest::keyClicks(source, typedLine);

    const QString typed = typedNotesText();
    // Index 1 is the notes' tab, after the guide at 0. The expected file bytes stay as they were,
    // since nothing has been saved.
    m_expectedTexts[1].second = typed;
    ASSERT_NE(d.selectedSession(), nullptr);
    EXPECT_EQ(d.selectedSession()->markdown, typed);
    EXPECT_TRUE(d.selectedSession()->hasUnsavedChanges);
    EXPECT_EQ(tabBarTitles(d), (QStringList{QStringLiteral("README.md"), QStringLiteral("notes.md*")}));
    EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("notes.md — Edited"));
    // Words are runs of non-blank characters, so heading marks count: 3 for the first heading, 40
    // times 5 for the observations, 3 for the typed heading and 3 for the last line make 209. The
    // last figure is then 209 / 220, rounded up to 1.
    const qsizetype words = typed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
    EXPECT_EQ(d.statusBar()->statsLabel()->text(),
        StatusBarView::statisticsText(words, typed.size(), ReaderDocument::lineCount(typed),
            static_cast<qint64>(std::ceil(static_cast<double>(words) / 220))));
    // The preview waits for the pause after the last key.
    EXPECT_FALSE(previewText(d).contains(QStringLiteral("Typed heading")));
    // The pending update is a timer: active since the last key, with its 200 ms still to run.
    // Waiting until it is inactive, and then settling, is what lets the preview be checked below.
    ASSERT_NE(d.liveUpdate(), nullptr);
    EXPECT_TRUE(d.liveUpdate()->isActive());
    EXPECT_EQ(d.liveUpdate()->interval(), 200);
    ASSERT_TRUE(waitUntil([&] { return !d.liveUpdate()->isActive(); }));
    settle();
    EXPECT_TRUE(previewText(d).contains(QStringLiteral("Typed heading\n")));
    EXPECT_TRUE(previewText(d).contains(QStringLiteral("Written by hand.")));
    // The notes' own heading and the typed one: the outline is renewed along with the preview.
    ASSERT_EQ(d.headings().size(), 2u);
    EXPECT_EQ(d.headings().back().title, QStringLiteral("Typed heading"));

    // Undo back to the text as opened: the document stays modified, and its history
    // ends there (the guide's is its own).
    int undos = 0;
    // How many keys one undo takes back is up to the editor, so the loop goes by the text and
    // counts its turns. The limit of 100 ends it if the text never comes back, and the check after
    // it then fails.
    while (d.selectedSession()->markdown != notesText() && undos < 100) {
        choose(d, QStringLiteral("Edit"), QStringLiteral("Undo"));
        ++undos;
    }
    EXPECT_EQ(d.selectedSession()->markdown, notesText());
    EXPECT_EQ(sourceText(d), notesText());
    // Nothing is left to undo at the text as opened, so one more Undo could neither empty the
    // document nor reach into the guide.
    EXPECT_FALSE(source->document()->isUndoAvailable());
    EXPECT_TRUE(d.selectedSession()->hasUnsavedChanges);
    EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("notes.md — Edited"));
    // As many redos as there were undos must bring back exactly the typed text, which later steps
    // export and save.
    for (int i = 0; i < undos; ++i)
        choose(d, QStringLiteral("Edit"), QStringLiteral("Redo"));
    EXPECT_EQ(d.selectedSession()->markdown, typed);
    EXPECT_EQ(sourceText(d), typed);
    // Undo and redo change the text as typing does, so the delayed preview is waited for once
    // more.
    ASSERT_TRUE(waitUntil([&] { return !d.liveUpdate()->isActive(); }));
    settle();
    EXPECT_TRUE(previewText(d).contains(QStringLiteral("Typed heading")));
    expectNothingLost("typing");
}

// 4. Source and Preview from the View menu and the switch, the split, the preview
// pane, distraction-free mode and back.
void NewUserPath::switchesTheLayouts()
{
    AppDelegate& d = delegate();
    // Segment 0 is Source and 1 is Preview.
    const auto clickSegment
        = [&](int segment) { QTest::mouseClick(d.tabSegment()->segmentButton(segment), Qt::LeftButton); };
    const auto menu = [&](const char* title) { choose(d, QStringLiteral("View"), QString::fromUtf8(title)); };
    // Each step starts from the layout the one before left, so the order matters: the same menu
    // item opens a pane in one row and closes it in a later one. The values after the layout are
    // bars, switchEnabled, sourceIsActive and mode. In the split and the preview pane the source
    // is active although the mode stays preview, and the switch is disabled.
    const LayoutStep steps[] = {
        {"View > Preview", [&] { menu("Preview"); }, {Layout::single, true, true, false, ReaderMode::preview}},
        {"the switch's Source", [&] { clickSegment(0); }, {Layout::single, true, true, true, ReaderMode::source}},
        {"the switch's Preview", [&] { clickSegment(1); }, {Layout::single, true, true, false, ReaderMode::preview}},
        {"View > Toggle Split View", [&] { menu("Toggle Split View"); },
            {Layout::split, true, false, true, ReaderMode::preview}},
        {"View > Toggle Preview Pane", [&] { menu("Toggle Preview Pane"); },
            {Layout::previewPane, true, false, true, ReaderMode::preview}},
        {"the preview pane off", [&] { menu("Toggle Preview Pane"); },
            {Layout::single, true, true, false, ReaderMode::preview}},
        {"View > Distraction-Free Mode", [&] { menu("Distraction-Free Mode"); },
            {Layout::single, false, false, false, ReaderMode::preview}},
        {"distraction-free mode off", [&] { menu("Distraction-Free Mode"); },
            {Layout::single, true, true, false, ReaderMode::preview}},
    };
    // Row i belongs to step i: the split's stored value, then the preview pane's. The first three
    // steps toggle no pane, so they expect nothing of these keys. Row 4, {false, true}, shows that
    // opening the preview pane closes the split. A new step needs a row here, as the loop runs
    // over the steps and indexes both arrays.
    const std::optional<bool> stored[][2] = {{std::nullopt, std::nullopt}, {std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt}, {true, false}, {false, true}, {false, false}, {false, false}, {false, false}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].name);
        steps[i].action();
        settle();
        expectLayout(steps[i].shown);
        keepSnapshot(d, QStringLiteral("04-layout-%1").arg(i));
        // Both keys are recorded together, and they stay in m_stored, so all later steps check
        // them too.
        if (stored[i][0]) {
            m_stored[SettingsKeys::splitPaneVisible] = *stored[i][0];
            m_stored[SettingsKeys::previewPaneVisible] = *stored[i][1];
        }
        expectNothingLost(steps[i].name);
    }
    // No layout change may ask the user anything.
    EXPECT_TRUE(m_user.takeSeen().empty());
}

// 5. Three commands from the palette: opened from its menu item, filtered by
// typing, run with Return.
void NewUserPath::runsCommandsFromThePalette()
{
    AppDelegate& d = delegate();
    // A fatal assertion in here leaves just this lambda, and the method goes on with its next
    // line; the step still counts as failed for the test that called it.
    const auto run = [&](const QString& typed, const QString& expectedTitle) {
        choose(d, QStringLiteral("View"), QStringLiteral("Command Palette"));
        CommandPaletteController* palette = d.paletteController();
        ASSERT_TRUE(palette->isPresented());
        EXPECT_TRUE(palette->panel()->isVisible());
        // The palette must open with an empty field each time: text left from the command before
        // would mix with what is typed next.
        EXPECT_TRUE(palette->searchField()->text().isEmpty());
        QTest::keyClicks(palette->searchField(), typed);
        ASSERT_FALSE(palette->visibleCommandTitles().isEmpty()) << typed.toStdString();
        // Return runs the first match, so the top title is checked before the key is pressed.
        EXPECT_EQ(palette->visibleCommandTitles().front(), expectedTitle);
        QTest::keyClick(palette->searchField(), Qt::Key_Return);
        EXPECT_FALSE(palette->isPresented());
        EXPECT_FALSE(palette->panel()->isVisible());
        settle();
    };

    run(QStringLiteral("minimap"), QStringLiteral("Toggle Minimap"));
    EXPECT_FALSE(d.minimapVisible());
    EXPECT_TRUE(d.minimap()->isHidden());
    EXPECT_FALSE(d.minimapButton()->isChecked());
    m_stored[SettingsKeys::minimapVisible] = false;
    expectNothingLost("Toggle Minimap");

    run(QStringLiteral("zoom in"), QStringLiteral("Zoom In"));
    // The window's size and the status bar's control must agree after a zoom from the palette,
    // which touches neither control directly.
    EXPECT_EQ(d.fontSize(), 16);
    EXPECT_EQ(d.statusBar()->zoomControl()->fontSize(), 16);
    m_stored[SettingsKeys::fontSize] = 16.0;
    expectNothingLost("Zoom In");

    // 84 lines: 2 for the heading, 80 for the observations and 2 typed. The dialog must offer 1 to
    // 84, so 70 is in range; it is the blank line after observation 34.
    const qsizetype lines = ReaderDocument::lineCount(typedNotesText());
    // Taken after the zoom, because the font size moves each line's offset, and before the jump,
    // so that the jump is measured against a value found independently of it.
    const std::optional<double> target = d.goToLineOffset(70);
    ASSERT_TRUE(target);
    // Starting from the top makes the later check for an offset above 0 proof that the command
    // scrolled.
    ASSERT_EQ(mainOffset(d), 0);
    m_user.willAnswer({QStringLiteral("70")});
    run(QStringLiteral("go to line"), QStringLiteral("Go to Line…"));
    const std::vector<DialogSeen> seen = m_user.takeSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, Kind::goToLine);
    EXPECT_EQ(seen[0].informativeText, QStringLiteral("Enter a line number between 1 and %1.").arg(lines));
    // Line 70 at the top of the preview, as far as the preview scrolls.
    const int maximum = d.textView()->verticalScrollBar()->maximum();
    EXPECT_GT(mainOffset(d), 0);
    // A line near the end can't reach the top of the view, so the target is capped at the scroll
    // bar's maximum. One pixel is allowed for rounding to the bar's whole numbers.
    EXPECT_NEAR(mainOffset(d), std::min(*target, static_cast<double>(maximum)), 1.0);
    // The reading position follows the jump.
    settle();
    EXPECT_NE(d.statusBar()->positionLabel()->text(), StatusBarView::positionText(1, lines, 0));
    expectNothingLost("Go to Line");
}

// 6. A theme from the Theme menu, then from a card in the settings window.
void NewUserPath::changesTheTheme()
{
    AppDelegate& d = delegate();
    // A copy, so that it still holds the old colours once the shell has changed its own.
    const ThemePalette before = d.palette();
    choose(d, QStringLiteral("Theme"), QStringLiteral("Dusk"));
    ASSERT_TRUE(ThemeManager::shared().selectedTheme());
    EXPECT_EQ(ThemeManager::shared().selectedTheme()->id, QStringLiteral("dusk"));
    EXPECT_EQ(checkedThemeMenuTitles(d), QStringList{QStringLiteral("Dusk")});
    // Dusk, or its light pair Dawn on a light desktop.
    EXPECT_TRUE(d.palette() == catalogueTheme(QStringLiteral("dusk"))->palette
        || d.palette() == catalogueTheme(QStringLiteral("dawn"))->palette);
    EXPECT_NE(d.palette(), before);
    expectWindowPalette();
    m_stored[SettingsKeys::chosenThemeID] = QStringLiteral("dusk");
    expectNothingLost("Theme > Dusk");

    choose(d, QStringLiteral("Edit"), QStringLiteral("Settings…"));
    PreferencesWindowController* settings = d.prefsController();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->window()->isVisible());
    // Found by id, so the order of the cards in the window doesn't matter.
    ThemeCardView* glacier = nullptr;
    for (ThemeCardView* card : settings->themeCards()) {
        if (card->theme().id == QStringLiteral("glacier"))
            glacier = card;
    }
    ASSERT_NE(glacier, nullptr);
    EXPECT_FALSE(glacier->isSelected());
    // The click is aimed at the middle of the card's own rectangle, given in the widget's
    // coordinates.
    QTest::mouseClick(glacier, Qt::LeftButton, {}, ThemeCardView::cardRect().center());
    settle();
    ASSERT_TRUE(ThemeManager::shared().selectedTheme());
    EXPECT_EQ(ThemeManager::shared().selectedTheme()->id, QStringLiteral("glacier"));
    EXPECT_EQ(d.palette(), catalogueTheme(QStringLiteral("glacier"))->palette);
    EXPECT_EQ(checkedThemeMenuTitles(d), QStringList{QStringLiteral("Glacier")});
    // Gathers all the marked cards, so a Dusk card that stayed selected would fail the check too.
    QStringList marked;
    for (const ThemeCardView* card : settings->themeCards()) {
        if (card->isSelected())
            marked.append(card->theme().id);
    }
    EXPECT_EQ(marked, QStringList{QStringLiteral("glacier")});
    expectWindowPalette();
    // Replaces the value recorded for Dusk: one key holds the choice, whether it came from the
    // menu or a card.
    m_stored[SettingsKeys::chosenThemeID] = QStringLiteral("glacier");
    expectNothingLost("the Glacier card");
}

// 7. File > Import Theme…: the theme is copied in, chosen, named, and listed.
void NewUserPath::importsATheme()
{
    AppDelegate& d = delegate();
    const QString folder = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("downloads"));
    // The header lines supply what is checked below: the name Ember and the author for the
    // message, the dark appearance for the palette. The first of the two colours is the
    // background.
    const QByteArray file
        = ThemeTestFiles::themeText({QStringLiteral("Ravindel Theme: Ember"), QStringLiteral("Author: Field Tester"),
                                        QStringLiteral("Appearance: dark")},
            QStringLiteral("#2A1B14"), QStringLiteral("#F0E0D0"))
              .toUtf8();
    ASSERT_TRUE(ThemeTestFiles::writeFile(folder, QStringLiteral("ember.ravindel-theme"), file));
    // Two answers in the order the dialogs come: the path for the file panel, then OK for the
    // alert that reports the import.
    m_user.willAnswer({QDir(folder).filePath(QStringLiteral("ember.ravindel-theme")), QStringLiteral("OK")});
    choose(d, QStringLiteral("File"), QStringLiteral("Import Theme…"));
    const std::vector<DialogSeen> seen = m_user.takeSeen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, Kind::fileDialog);
    EXPECT_EQ(seen[0].text, QStringLiteral("Import Theme"));
    EXPECT_EQ(seen[0].informativeText, QStringLiteral("Choose an .ravindel-theme file"));
    EXPECT_EQ(seen[1].kind, Kind::alert);
    EXPECT_EQ(seen[1].text, QStringLiteral("Theme imported"));
    EXPECT_EQ(seen[1].informativeText, QStringLiteral("Ember by Field Tester is now available."));

    // The copy in the user's theme folder keeps the file's name and its exact bytes.
    EXPECT_EQ(
        fileBytes(QDir(ThemeManager::userThemesDirectory()).filePath(QStringLiteral("ember.ravindel-theme"))), file);
    // Ember takes its alphabetical place between Dusk and Glacier; "-" stands for the separator
    // before the import command.
    EXPECT_EQ(themeMenuTitles(d),
        (QStringList{"Borvane Dark", "Borvane Light", "Dawn", "Dusk", "Ember", "Glacier", "-", "Import Theme…"}));
    EXPECT_EQ(checkedThemeMenuTitles(d), QStringList{QStringLiteral("Ember")});
    EXPECT_EQ(d.palette().background, *ThemeParser::color(QStringLiteral("#2A1B14")));
    EXPECT_TRUE(d.palette().isDark);
    expectWindowPalette();
    // Marks the selected card's name with a star, so that one search shows both that Ember has a
    // card and that it is the chosen one.
    QStringList cards;
    for (const ThemeCardView* card : d.prefsController()->themeCards())
        cards.append(card->theme().name + (card->isSelected() ? QStringLiteral("*") : QString()));
    EXPECT_TRUE(cards.contains(QStringLiteral("Ember*"))) << cards.join(", ").toStdString();
    m_stored[SettingsKeys::chosenThemeID] = QStringLiteral("ember");
    expectNothingLost("the imported theme");
}

// 8. File > Export as PDF…: the typed text on paper, the document still modified.
void NewUserPath::exportsAPDF()
{
    AppDelegate& d = delegate();
    const QString pdf = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("exports/notes.pdf"));
    // The export is given a path in a folder that has to exist first, so the test makes it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pdf).path()));
    m_user.willAnswer({pdf});
    choose(d, QStringLiteral("File"), QStringLiteral("Export as PDF…"));
    const std::vector<DialogSeen> seen = m_user.takeSeen();
    ASSERT_EQ(seen.size(), 1u) << "no alert after the panel";
    EXPECT_EQ(seen[0].kind, Kind::fileDialog);
    // The proposed name is the document's own with its ending changed: notes.md gives notes.pdf.
    EXPECT_EQ(seen[0].proposedName, QStringLiteral("notes.pdf"));

    QPdfDocument document;
    // The file is read back with Qt's PDF reader, so it must be a valid document and not merely
    // exist.
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    ASSERT_GE(document.pageCount(), 1);
    QString text;
    // The text of all pages is joined, because the typed heading comes at the end and may fall on
    // a later page than the first one.
    for (int page = 0; page < document.pageCount(); ++page)
        text += document.getAllText(page).text() + u'\n';
    EXPECT_TRUE(text.contains(QStringLiteral("Field notes"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Typed heading"))) << "the unsaved text is exported";
    EXPECT_TRUE(d.selectedSession()->hasUnsavedChanges);
    EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("notes.md — Edited"));
    // The notes file is still expected with its old bytes here: exporting must not save the
    // document as well.
    expectNothingLost("the PDF");
}

// One test for the whole session, since FreshHomeEachTest would empty the scratch home between
// separate tests.
TEST_F(NewUserPath, FromTheFirstLaunchToQuit)
{
    // A fatal failure in a step ends the test here, because the next step builds on the state this
    // one should have left.
    ASSERT_NO_FATAL_FAILURE(startsWithTheGuide());
    keepSnapshot(delegate(), QStringLiteral("01-guide"));
    ASSERT_NO_FATAL_FAILURE(opensADocumentFromTheCommandLine());
    keepSnapshot(delegate(), QStringLiteral("02-opened"));
    ASSERT_NO_FATAL_FAILURE(typesIntoTheSource());
    keepSnapshot(delegate(), QStringLiteral("03-typed"));
    ASSERT_NO_FATAL_FAILURE(switchesTheLayouts());
    ASSERT_NO_FATAL_FAILURE(runsCommandsFromThePalette());
    keepSnapshot(delegate(), QStringLiteral("05-commands"));
    ASSERT_NO_FATAL_FAILURE(changesTheTheme());
    keepSnapshot(delegate(), QStringLiteral("06-theme"));
    ASSERT_NO_FATAL_FAILURE(importsATheme());
    keepSnapshot(delegate(), QStringLiteral("07-imported"));
    ASSERT_NO_FATAL_FAILURE(exportsAPDF());
    ASSERT_NO_FATAL_FAILURE(closesTheTabWithUnsavedChanges());
    keepSnapshot(delegate(), QStringLiteral("09-closed"));
    // Last, because Don't Save ends the application's loop and leaves the window hidden, with
    // nothing to take a snapshot of.
    ASSERT_NO_FATAL_FAILURE(quitsWithUnsavedChanges());
}
