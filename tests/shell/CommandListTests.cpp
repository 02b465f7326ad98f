/*
 * Checks the command list behind the palette: its order, names and availability, and what running
 * the commands does to the shell, the settings, the themes and the clipboard. A test launches a
 * shell, takes a list from buildCommands, looks commands up by id and calls their actions
 * directly; one test also runs them through the palette's search field. Commands for a missing
 * document stay in the list and are only reported as disabled, so built and listed commands are
 * counted separately. The chosen theme belongs to the shared ThemeManager and the font size goes
 * through SettingsStore, so tests that need a certain starting value store it before launching.
 */
#include "MenuTestSupport.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "rendering/ThemeManager.h"
#include "rendering/ThemeTestFiles.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/CommandPalette.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::MenuTestSupport;

namespace {

// Collects the ids in list order. With listedOnly, a command is left out only if it has a
// predicate that returns false; one without a predicate counts as listed.
QStringList ids(const std::vector<ReaderCommand>& commands, bool listedOnly)
{
    QStringList result;
    for (const ReaderCommand& command : commands) {
        if (!listedOnly || !command.isEnabled || command.isEnabled())
            result.append(command.id);
    }
    return result;
}

// Returns a pointer into the given vector, or null for an unknown id. A caller that passes a
// temporary list must use the result within the same statement, since the list is destroyed at its
// end.
const ReaderCommand* commandWithID(const std::vector<ReaderCommand>& commands, const QString& id)
{
    for (const ReaderCommand& command : commands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

// Takes the front session again on each pass, because closing changes the list. The documents must
// be unmodified: if a close were refused, the list would never become empty.
void closeEveryDocument(AppDelegate& delegate)
{
    while (!delegate.sessions().empty())
        delegate.closeSession(delegate.sessions().front().id);
}

// These fifteen come before the themes. The id copy-relative-path is kept out because it follows
// the themes at the very end.
const QStringList fixedIDs{"open", "import-theme", "export-pdf", "goto-line", "source", "preview", "toggle-sidebar",
    "toggle-directory", "toggle-split", "toggle-preview-pane", "toggle-minimap", "distraction-free", "zoom-in",
    "zoom-out", "zoom-actual"};
// The order agrees with the themes' titles and not with their ids: Borvane Dark and Borvane Light
// come before Dawn, although "dawn" sorts before "default-dark".
const QStringList builtInThemeIDs{
    "theme.default-dark", "theme.default-light", "theme.dawn", "theme.dusk", "theme.glacier"};

TEST(CommandList, WithADocumentListsEveryCommandInOrder)
{
    auto delegate = launched();
    // A further theme would lengthen the list and shift what comes after it, so the number of
    // themes is settled first.
    ASSERT_EQ(ThemeManager::shared().themes().size(), 5u);
    const std::vector<ReaderCommand> commands = delegate->buildCommands();
    const QStringList expected = fixedIDs + builtInThemeIDs + QStringList{"copy-relative-path"};
    // 15 fixed commands, 5 themes and 1 at the end make 21. With a document open nothing is
    // filtered out, so both views are the same.
    EXPECT_EQ(ids(commands, false), expected);
    EXPECT_EQ(ids(commands, true), expected);
    EXPECT_EQ(commands.size(), 21u);
}

TEST(CommandList, WithoutADocumentLeavesOutTheDocumentCommands)
{
    auto delegate = launched();
    closeEveryDocument(*delegate);
    // Three commands need a document. The copy command is simply not added here and the other two
    // are removed, which leaves 18 of the 21.
    QStringList expected = fixedIDs + builtInThemeIDs;
    expected.removeAll(QStringLiteral("export-pdf"));
    expected.removeAll(QStringLiteral("goto-line"));
    EXPECT_EQ(ids(delegate->buildCommands(), true), expected);
    // They are still made, only not listed.
    EXPECT_EQ(delegate->buildCommands().size(), 21u);
}

// The texts are UTF-8, as some contain an ellipsis character, so they are compared through
// fromUtf8.
struct FixedCommand {
    const char* id;
    const char* title;
    const char* category;
    const char* subtitle;
};

TEST(CommandList, NamesEachFixedCommand)
{
    // Rows are looked up by id, so their order here proves nothing about the order of the list.
    // The theme commands have a test of their own.
    const std::vector<FixedCommand> table{
        {"open", "Open Document…", "File", "Choose a Markdown file to open"},
        {"import-theme", "Import Theme…", "File", "Load an .ravindel-theme file"},
        {"export-pdf", "Export as PDF…", "File", "Write the rendered document to a PDF file"},
        {"goto-line", "Go to Line…", "Navigate", "Jump to a line number"},
        {"source", "Show Source", "View", "Raw Markdown, with its structure highlighted"},
        {"preview", "Show Preview", "View", "The rendered document"},
        {"toggle-sidebar", "Toggle Table of Contents", "View", "Show or hide the contents outline"},
        {"toggle-directory", "Toggle Folder Listing", "View", "Show or hide the folder being read"},
        {"toggle-split", "Toggle Split View", "View", "Show the source and the preview side by side"},
        {"toggle-preview-pane", "Toggle Preview Pane", "View", "Show the rendered document beside the source"},
        {"toggle-minimap", "Toggle Minimap", "View", "Document overview strip"},
        {"distraction-free", "Toggle Distraction-Free Mode", "View", "Hide all chrome except the document"},
        {"zoom-in", "Zoom In", "View", ""},
        {"zoom-out", "Zoom Out", "View", ""},
        {"zoom-actual", "Actual Size", "View", ""},
        {"copy-relative-path", "Copy Relative Path", "File", "Copy this document's path relative to its folder"},
    };
    auto delegate = launched();
    const std::vector<ReaderCommand> commands = delegate->buildCommands();
    for (const FixedCommand& row : table) {
        const ReaderCommand* command = commandWithID(commands, QString::fromUtf8(row.id));
        // Asserted because the pointer is dereferenced in the lines below.
        ASSERT_NE(command, nullptr) << row.id;
        EXPECT_EQ(command->title, QString::fromUtf8(row.title)) << row.id;
        EXPECT_EQ(command->category, QString::fromUtf8(row.category)) << row.id;
        EXPECT_EQ(command->subtitle, QString::fromUtf8(row.subtitle)) << row.id;
    }
}

TEST(CommandList, NamesEachThemeWithItsAuthorAndAppearance)
{
    // A sixth theme of the user's own, sorted in among the built-in ones.
    ASSERT_TRUE(ThemeTestFiles::writeFile(ThemeManager::userThemesDirectory(), QStringLiteral("ember.ravindel-theme"),
        ThemeTestFiles::themeText({"Ravindel Theme: Ember", "Author: A", "Appearance: dark"}).toUtf8()));
    // The theme file has to be in the user's directory before the launch for the new shell to
    // offer it.
    auto delegate = launched();
    struct Row {
        QString id, title, subtitle;
    };
    // A subtitle joins the author and the appearance, so the file's "Author: A" and "Appearance:
    // dark" become "A · dark". Ember falls between Dusk and Glacier.
    const std::vector<Row> expected{
        {"theme.default-dark", "Theme: Borvane Dark", "Borvane Markdown · dark"},
        {"theme.default-light", "Theme: Borvane Light", "Borvane Markdown · light"},
        {"theme.dawn", "Theme: Dawn", "Borvane Markdown · light"},
        {"theme.dusk", "Theme: Dusk", "Borvane Markdown · dark"},
        {"theme.ember", "Theme: Ember", "A · dark"},
        {"theme.glacier", "Theme: Glacier", "Borvane Markdown · light"},
    };
    const std::vector<ReaderCommand> commands = delegate->buildCommands();
    // 15 fixed, 6 themes and 1 at the end. The exact size also keeps the indexing below in range.
    ASSERT_EQ(commands.size(), 22u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Themes start right after the 15 fixed commands: Ember is entry 4 of the table and so
        // command 19, and Glacier is command 20.
        const ReaderCommand& command = commands[15 + i];
        EXPECT_EQ(command.id, expected[i].id);
        EXPECT_EQ(command.title, expected[i].title);
        EXPECT_EQ(command.category, QStringLiteral("Theme"));
        EXPECT_EQ(command.subtitle, expected[i].subtitle);
    }
    EXPECT_EQ(commands.back().id, QStringLiteral("copy-relative-path"));
}

TEST(CommandList, AThemeCommandChoosesItsThemeAndMovesTheCheckMark)
{
    auto delegate = launched();
    const std::vector<ReaderCommand> commands = delegate->buildCommands();
    commandWithID(commands, QStringLiteral("theme.dusk"))->action();
    ASSERT_TRUE(ThemeManager::shared().selectedTheme());
    EXPECT_EQ(ThemeManager::shared().selectedTheme()->id, QStringLiteral("dusk"));
    QStringList checked;
    // Gathering the checked items finds both a missing mark and an old one that was not cleared,
    // because the list must hold Dusk alone.
    for (QAction* item : delegate->themeMenu()->actions()) {
        if (item->isChecked())
            checked.append(item->text());
    }
    EXPECT_EQ(checked, QStringList{QStringLiteral("Dusk")});
}

TEST(CommandList, CommandsOutlivingTheShellDoNothingButChooseThemes)
{
    std::vector<ReaderCommand> commands;
    {
        // The inner scope destroys the shell while the commands, copied to the outer vector, live
        // on. Their callbacks must therefore cope with a shell that no longer exists.
        auto delegate = launched();
        commands = delegate->buildCommands();
    }
    // Installed before the actions run, so that a file dialog opened by mistake is recorded.
    ModalAnswerer answerer;
    // Only the commands that depend on a document stop being listed.
    const QStringList documentCommands{"export-pdf", "goto-line", "copy-relative-path"};
    for (const ReaderCommand& command : commands) {
        // The predicate is called without the null test that ids makes, so each command in this
        // list has to carry one.
        EXPECT_EQ(command.isEnabled(), !documentCommands.contains(command.id)) << command.id.toStdString();
        // Theme commands are skipped here because they still take effect without a shell; one of
        // them is run on its own below.
        if (!command.id.startsWith(QStringLiteral("theme.")))
            command.action();
    }
    // The list includes Open Document and Import Theme, which would have asked for a file had they
    // still reached a window.
    EXPECT_TRUE(answerer.fileDialogs().empty());
    commandWithID(commands, QStringLiteral("theme.glacier"))->action();
    ASSERT_TRUE(ThemeManager::shared().selectedTheme());
    EXPECT_EQ(ThemeManager::shared().selectedTheme()->id, QStringLiteral("glacier"));
}

// A zoom command with the font size stored before the launch and the size expected after running
// it once.
struct ZoomCase {
    const char* id;
    double before;
    double after;
};

class ZoomCommands : public ::testing::TestWithParam<ZoomCase> { };

TEST_P(ZoomCommands, ClampStoreAndRender)
{
    // The size is stored first because the shell takes its font size from the settings at launch.
    SettingsStore::setValue(SettingsKeys::fontSize, GetParam().before);
    auto delegate = launched();
    // The stored size is taken as it is, even 100; only the zoom command brings it back into
    // range.
    ASSERT_EQ(delegate->fontSize(), GetParam().before);
    commandWithID(delegate->buildCommands(), QString::fromUtf8(GetParam().id))->action();
    EXPECT_EQ(delegate->fontSize(), GetParam().after);
    EXPECT_EQ(SettingsStore::value(SettingsKeys::fontSize).toDouble(), GetParam().after);
    EXPECT_EQ(SettingsStore::value(SettingsKeys::fontSize).typeId(), QMetaType::Double);
}

// A step is 1 and the limits are 9 and 30: 15 goes to 16 or 14, while 30 and 9 stay put. Zooming
// in from 100 gives 30, not 101, and the actual size is 15 from wherever it starts.
INSTANTIATE_TEST_SUITE_P(Steps, ZoomCommands,
    ::testing::Values(ZoomCase{"zoom-in", 15, 16}, ZoomCase{"zoom-in", 30, 30}, ZoomCase{"zoom-in", 100, 30},
        ZoomCase{"zoom-out", 15, 14}, ZoomCase{"zoom-out", 9, 9}, ZoomCase{"zoom-actual", 22, 15},
        ZoomCase{"zoom-actual", 15, 15}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) {
        // Test names may hold only letters, digits and underscores, so the hyphen is removed and
        // the size is cut to an integer, giving names such as "zoomin_from_15". Two cases with the
        // same command and whole size would clash.
        return QString::fromUtf8(info.param.id).remove(QLatin1Char('-')).toStdString() + "_from_"
            + std::to_string(static_cast<int>(info.param.before));
    });

TEST(CommandList, PaneCommandsFlipTheirPanes)
{
    auto delegate = launched();
    const std::vector<ReaderCommand> commands = delegate->buildCommands();
    commandWithID(commands, QStringLiteral("toggle-directory"))->action();
    EXPECT_TRUE(delegate->directoryVisible());
    EXPECT_TRUE(SettingsStore::value(SettingsKeys::directoryPanelVisible).toBool());
    commandWithID(commands, QStringLiteral("toggle-split"))->action();
    EXPECT_TRUE(delegate->splitVisible());
    // The split view was switched on just before and must go off here, because the two layouts
    // exclude each other.
    commandWithID(commands, QStringLiteral("toggle-preview-pane"))->action();
    EXPECT_TRUE(delegate->previewPaneVisible());
    EXPECT_FALSE(delegate->splitVisible());
    // The minimap is visible at launch, so a single toggle hides it, whereas the folder listing
    // starts hidden.
    commandWithID(commands, QStringLiteral("toggle-minimap"))->action();
    EXPECT_FALSE(delegate->minimapVisible());
    commandWithID(commands, QStringLiteral("source"))->action();
    EXPECT_EQ(delegate->mode(), ReaderMode::source);
    commandWithID(commands, QStringLiteral("preview"))->action();
    EXPECT_EQ(delegate->mode(), ReaderMode::preview);
}

TEST(CommandList, EveryCommandRunsInTheWindow)
{
    auto delegate = launched({writeDocument(QStringLiteral("a.md"), "# A\n\ntext\n")});
    // Lives through both passes below, so its record counts the file dialogs of the direct runs
    // and of the palette runs together.
    ModalAnswerer answerer;
    // The loop holds the list as it was built before the first action, so changes made by the
    // commands do not affect which ones are run.
    for (const ReaderCommand& command : delegate->buildCommands()) {
        SCOPED_TRACE(command.id.toStdString());
        command.action();
        settle();
    }
    // Each command again, as the palette runs it: chosen by name and Return.
    for (const ReaderCommand& command : delegate->buildCommands()) {
        SCOPED_TRACE(command.id.toStdString());
        delegate->showCommandPalette();
        CommandPaletteController* palette = delegate->paletteController();
        ASSERT_TRUE(palette->isPresented());
        palette->searchField()->setText(command.title);
        // Filtering is requested directly, so the rows match the new text before the selected one
        // is run.
        palette->refilter();
        ASSERT_FALSE(palette->visibleCommandTitles().isEmpty());
        palette->runSelected();
        settle();
        // Running a command has to close the palette by itself; otherwise the next pass would
        // start with it still open.
        EXPECT_FALSE(palette->isPresented());
    }
    // Open Document and Import Theme ask for files, each time.
    int themeDialogs = 0;
    for (const ModalAnswerer::FileDialogSeen& dialog : answerer.fileDialogs())
        themeDialogs += dialog.title == QStringLiteral("Import Theme") ? 1 : 0;
    // Once when run directly and once through the palette.
    EXPECT_EQ(themeDialogs, 2);
    // Two commands asking twice make four. The bound is a minimum because other commands may open
    // file dialogs as well.
    EXPECT_GE(answerer.fileDialogs().size(), 4u);
    EXPECT_FALSE(delegate->sessions().empty());
}

TEST(CommandList, ThePaletteOpensWithTheListAndThePalette)
{
    auto delegate = launched();
    delegate->showCommandPalette();
    CommandPaletteController* palette = delegate->paletteController();
    EXPECT_TRUE(palette->isPresented());
    EXPECT_EQ(palette->commands().size(), 21u);
    EXPECT_EQ(palette->palette(), delegate->palette());
    // A fresh palette has no search text, and with a document open none of the 21 commands is held
    // back.
    EXPECT_EQ(palette->visibleCommandTitles().size(), 21);
}

// Closing the palette gives the keyboard back to the document, in the main window.
TEST(CommandList, DismissingThePaletteReturnsTheFocusToTheDocument)
{
    auto delegate = launched();
    delegate->showCommandPalette();
    CommandPaletteController* palette = delegate->paletteController();
    // The panel is made the active window first, so that the checks at the end show focus that
    // really moved back.
    palette->panel()->activateWindow();
    settle();
    palette->dismiss(true);
    settle();
    // Both are checked because the main window could be active while the keyboard focus sits in
    // some other widget of it.
    EXPECT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(delegate->window()));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(delegate->activeTextView()));
}

TEST(CopyRelativePath, IsTheFileName)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // Only the last path component counts, whatever dots or repeated folders come before it:
    // "/a/b/a/b/x.md" gives "x.md". The function works on the URL alone and needs no shell.
    for (const Case& c :
        {Case{"/notes/today.md", "today.md"}, Case{"/today.md", "today.md"}, Case{"/notes/./today.md", "today.md"},
            Case{"/notes/../other/today.md", "today.md"}, Case{"/a/b/a/b/x.md", "x.md"}}) {
        EXPECT_EQ(
            AppDelegate::relativePath(QUrl::fromLocalFile(QString::fromUtf8(c.path))), QString::fromUtf8(c.expected))
            << c.path;
    }
}

TEST(CopyRelativePath, PutsPlainTextOnTheClipboard)
{
    const QString path = writeDocument(QStringLiteral("notes/today.md"), "# Today\n");
    auto delegate = launched({path});
    // Known text is put there first, so a command that copied nothing could not pass on leftovers.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    commandWithID(delegate->buildCommands(), QStringLiteral("copy-relative-path"))->action();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Plain text must be the only format; with a URL or rich text beside it, a paste target could
    // pick something other than the name.
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(data->text(), QStringLiteral("today.md"));
}

TEST(CopyRelativePath, DoesNothingWithoutADocument)
{
    auto delegate = launched();
    closeEveryDocument(*delegate);
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    // Called directly, because without a document the command is not listed and so could not be
    // chosen in the palette.
    delegate->copyRelativePath();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

} // namespace
