/*
 * Tests the folder header strip, the row cell and the naming prompt by driving the real widgets
 * and reading back their texts, colours and geometry. Recently opened folders reach the header's
 * menu through settings shared by the process: DirectoryPanel::remember writes them and
 * makeFolderMenu lists them, so the header tests begin by clearing that entry. Choices leave the
 * header through callbacks its owner assigns, while the prompt keeps its result for answer() to
 * return. Tests that check eliding, button placement or keyboard focus show their widget first;
 * the others work on widgets that were never shown.
 */
#include "platform/SettingsStore.h"
#include "platform/SystemColors.h"
#include "views/DirectoryCellView.h"
#include "views/DirectoryHeaderView.h"
#include "views/DirectoryNamePrompt.h"
#include "views/DirectoryPanel.h"

#include "DirectoryFixtures.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

// Separators come out as "—", so one list comparison checks the wording, the order and the
// grouping of a menu together.
QStringList menuTexts(QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return texts;
}

// The recent folders outlive a single header, so without this reset a folder remembered in one
// test would turn up in the menus the next one counts by position.
class DirectoryHeader : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::remove(QStringLiteral("BorvaneMarkdown.recentDirectories")); }
};

} // namespace

TEST_F(DirectoryHeader, TheFolderMenuListsRecentFoldersThenChooseThenShow)
{
    DirectoryHeaderView header;
    // The menu is owned by a temporary unique_ptr, which lives until the end of the full
    // expression, long enough for menuTexts to read it. With no recent folders there is no
    // separator either.
    EXPECT_EQ(menuTexts(*header.makeFolderMenu()), QStringList{"Choose Folder…"});
    header.setRepresentedDirectory(QUrl::fromLocalFile(TestSupport::scratchHome()));
    EXPECT_EQ(menuTexts(*header.makeFolderMenu()), (QStringList{"Choose Folder…", "Show in Files"}));

    // The folders are remembered in the order Older, gone, Tom & Jerry, and the menu is expected
    // to list the latest first. "gone" is deleted only after it was remembered, which shows that a
    // folder no longer on disk is left out of the menu.
    const QString root = DirectoryFixtures::makeScratchFolder();
    ASSERT_TRUE(DirectoryFixtures::make(root, {"Older/", "Tom & Jerry/", "gone/"}));
    DirectoryPanel::remember(QUrl::fromLocalFile(root + "/Older"));
    DirectoryPanel::remember(QUrl::fromLocalFile(root + "/gone"));
    DirectoryPanel::remember(QUrl::fromLocalFile(root + "/Tom & Jerry"));
    ASSERT_TRUE(QDir(root + "/gone").removeRecursively());

    const std::unique_ptr<QMenu> menu = header.makeFolderMenu();
    // "&" would mark a mnemonic in a menu item: the name shows as it is.
    EXPECT_EQ(menuTexts(*menu), (QStringList{"Tom && Jerry", "Older", "—", "Choose Folder…", "Show in Files"}));
    // Only the label doubles the "&"; the action's data keeps the real path, which is what picking
    // the item has to hand on.
    EXPECT_EQ(menu->actions().at(0)->data().toUrl(), QUrl::fromLocalFile(root + "/Tom & Jerry"));
    EXPECT_FALSE(menu->actions().at(0)->icon().isNull());
}

// The header has one recent folder and no represented one, so its menu holds the folder at 0, the
// separator at 1 and "Choose Folder…" at 2. The indices used below rely on that layout.
TEST_F(DirectoryHeader, MenuItemsReachTheCallbacksOnlyWhenSet)
{
    DirectoryHeaderView header;
    const QString root = DirectoryFixtures::makeScratchFolder();
    DirectoryPanel::remember(QUrl::fromLocalFile(root));

    // Nothing set: every item and button does nothing.
    const std::unique_ptr<QMenu> unsetMenu = header.makeFolderMenu();
    // This triggers the separator too. "Show in Files" is absent because no folder is represented,
    // so the loop cannot open a file manager.
    for (QAction* action : unsetMenu->actions())
        action->trigger();
    for (QToolButton* button : {header.newNoteButton(), header.newFolderButton(), header.expandButton()})
        button->click();

    QList<QUrl> picked;
    int chosen = 0, notes = 0, folders = 0, toggles = 0;
    header.onPickRecentDirectory = [&](const QUrl& folder) { picked.append(folder); };
    header.onChooseDirectory = [&] { ++chosen; };
    header.onNewNote = [&] { ++notes; };
    header.onNewFolder = [&] { ++folders; };
    header.onToggleExpand = [&] { ++toggles; };
    const std::unique_ptr<QMenu> menu = header.makeFolderMenu();
    menu->actions().at(0)->trigger();
    menu->actions().at(2)->trigger();
    header.newNoteButton()->click();
    header.newFolderButton()->click();
    header.expandButton()->click();
    // The second click must report again: the header passes on each click rather than a state,
    // hence two toggles.
    header.expandButton()->click();
    EXPECT_EQ(picked, QList<QUrl>{QUrl::fromLocalFile(root)});
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(toggles, 2);

    // An action whose data is a string instead of a URL, and then no action at all, must both
    // leave the callback uncalled, so the count stays at the one real pick.
    QAction notAFolder(QStringLiteral("x"));
    notAFolder.setData(QStringLiteral("/some/path"));
    header.pickRecentDirectory(&notAFolder);
    header.pickRecentDirectory(nullptr);
    EXPECT_EQ(picked.size(), 1);
    header.revealInFinder(); // no represented folder: nothing to show
}

// The title is the last part of the path, without a trailing slash; "/" has no such part and is
// shown whole. setDirectory changes title and tooltip but leaves representedDirectory empty,
// whereas setRepresentedDirectory changes the tooltip as well. Clearing it empties the tooltip and
// does not bring back the initial text.
TEST_F(DirectoryHeader, TitleAndTooltipFollowTheFolder)
{
    DirectoryHeaderView header;
    EXPECT_TRUE(header.title().isEmpty());
    EXPECT_EQ(header.titleLabel()->toolTip(), QStringLiteral("The folder being read"));
    EXPECT_EQ(header.titleLabel()->textFormat(), Qt::PlainText);

    // A folder name may look like markup. With the label in plain text format "<b>" stays visible
    // instead of turning the title bold.
    header.setDirectory(QUrl::fromLocalFile("/home/someone/<b>Notes"));
    EXPECT_EQ(header.title(), QStringLiteral("<b>Notes"));
    EXPECT_EQ(header.titleLabel()->toolTip(), QStringLiteral("/home/someone/<b>Notes"));
    EXPECT_FALSE(header.representedDirectory());

    header.setDirectory(QUrl::fromLocalFile("/"));
    EXPECT_EQ(header.title(), QStringLiteral("/"));
    header.setDirectory(QUrl::fromLocalFile("/home/someone/Notes/"));
    EXPECT_EQ(header.title(), QStringLiteral("Notes"));

    header.setRepresentedDirectory(QUrl::fromLocalFile("/srv/shared"));
    EXPECT_EQ(header.titleLabel()->toolTip(), QStringLiteral("/srv/shared"));
    header.setRepresentedDirectory(std::nullopt);
    EXPECT_TRUE(header.titleLabel()->toolTip().isEmpty());
}

TEST_F(DirectoryHeader, ALongTitleIsShortenedInTheMiddle)
{
    DirectoryHeaderView header;
    header.resize(220, 26);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    const QString name = QStringLiteral("Beginning of a folder name far too long for the strip at its End");
    header.setDirectory(QUrl::fromLocalFile("/tmp/" + name));
    // The label's text is the shortened form, fitted to the width the header has now; the full
    // name must survive elsewhere, since widening the header brings it back.
    const QString shown = header.titleLabel()->text();
    EXPECT_LT(shown.size(), name.size());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Beg")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("End")));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    header.resize(900, 26);
    // Lets layout work posted by the resize run before the label is read again.
    QCoreApplication::processEvents();
    EXPECT_EQ(header.titleLabel()->text(), name);
}

TEST_F(DirectoryHeader, ButtonsCarryTheirIconsTipsAndSizes)
{
    DirectoryHeaderView header;
    struct Expected {
        QToolButton* button;
        const char* description;
        const char* toolTip;
        QSize size;
    };
    // The order of the rows matters: the loop below expects the buttons from left to right in this
    // sequence.
    const Expected buttons[] = {
        {header.newNoteButton(), "New note", "Create a new note in this folder", {20, 16}},
        {header.newFolderButton(), "New folder", "Create a new folder here", {20, 16}},
        {header.expandButton(), "Expand or collapse all", "Open or fold up every folder", {20, 16}},
        {header.folderButton(), "Choose folder", "Choose a different folder", {22, 18}},
    };
    header.resize(220, 26);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    // Starting from the title's right edge makes the first button prove that it does not overlap
    // the title.
    int previousRight = header.titleLabel()->geometry().right();
    for (const Expected& e : buttons) {
        EXPECT_EQ(e.button->accessibleName(), QString::fromUtf8(e.description));
        EXPECT_EQ(e.button->toolTip(), QString::fromUtf8(e.toolTip));
        EXPECT_EQ(e.button->size(), e.size);
        EXPECT_FALSE(e.button->icon().isNull()) << e.description;
        EXPECT_GT(e.button->geometry().left(), previousRight) << e.description; // left to right, in order
        previousRight = e.button->geometry().right();
    }
    // QRect::right() is the last column inside the rectangle, hence the 1. In a header 220 wide
    // the last column is 219, so the folder button must end at 213, leaving 6 free columns.
    EXPECT_EQ(header.width() - 1 - header.folderButton()->geometry().right(), 6);
}

TEST_F(DirectoryHeader, ApplyRecoloursAtOnce)
{
    DirectoryHeaderView header;
    ThemePalette palette;
    palette.sidebarBackground = Color::sRGB(0.2, 0.3, 0.4);
    palette.text = Color::sRGB(0.9, 0.8, 0.7);
    header.apply(palette);
    EXPECT_EQ(header.palette().color(QPalette::Window), palette.sidebarBackground.toQColor());
    EXPECT_EQ(header.titleLabel()->palette().color(QPalette::WindowText), palette.text.withAlpha(0.85).toQColor());
    const QImage icon = header.newNoteButton()->icon().pixmap(QSize(32, 32)).toImage();
    // The icon's most opaque pixel is taken as its ink, because antialiased edges are fainter than
    // the stroke. Full alpha is 255, and 0.6 of it is 153.
    int strongest = 0;
    QColor ink;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QColor pixel = icon.pixelColor(x, y);
            if (pixel.alpha() > strongest) {
                strongest = pixel.alpha();
                ink = pixel;
            }
        }
    }
    EXPECT_NEAR(strongest, 153, 2); // 0.6 of full strength
    EXPECT_NEAR(ink.redF(), 0.9, 0.02);
    EXPECT_NEAR(ink.blueF(), 0.7, 0.02);
}

// One cell is configured as a folder and then as a file, so this also checks that a second
// configure replaces the icon, tint and text colour of the first.
TEST(DirectoryCellView, ShowsFoldersAndFilesInTheirColours)
{
    const QString root = DirectoryFixtures::makeScratchFolder();
    DirectoryCellView cell;
    EXPECT_EQ(cell.normalTextColor(), SystemColors::color(SystemColor::label));

    ThemePalette palette;
    palette.text = Color::sRGB(0.9, 0.85, 0.8);
    palette.syntaxType = Color::sRGB(0.3, 0.6, 0.9);
    const DirectoryNode folder(QUrl::fromLocalFile(root + "/notes"), QStringLiteral("notes"), true);
    const DirectoryNode file(QUrl::fromLocalFile(root + "/a.md"), QStringLiteral("a.md"), false);

    cell.configure(folder, palette);
    EXPECT_EQ(cell.title(), QStringLiteral("notes"));
    EXPECT_EQ(cell.iconSymbol(), QStringLiteral("folder.fill"));
    EXPECT_EQ(cell.iconTint(), palette.syntaxType.withAlpha(0.8));
    EXPECT_EQ(cell.normalTextColor(), palette.text.withAlpha(0.95));

    cell.configure(file, palette);
    EXPECT_EQ(cell.title(), QStringLiteral("a.md"));
    EXPECT_EQ(cell.iconSymbol(), QStringLiteral("doc.text"));
    EXPECT_EQ(cell.iconTint(), palette.text.withAlpha(0.5));
    EXPECT_EQ(cell.normalTextColor(), palette.text.withAlpha(0.8));
    EXPECT_EQ(cell.titleColor(), palette.text.withAlpha(0.8).toQColor());

    // Until a selected-text colour is set, an emphasized cell falls back to the application's
    // highlighted text colour. Going back to the normal style must restore the file's own colour,
    // even though the selected-text colour is still set.
    cell.setBackgroundStyle(DirectoryCellView::BackgroundStyle::emphasized);
    EXPECT_EQ(cell.titleColor(), QGuiApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
    // The listing's own selected-text colour, which goes with its selection.
    const QColor selectedText(0x12, 0x34, 0x56);
    cell.setSelectedTextColor(selectedText);
    EXPECT_EQ(cell.titleColor(), selectedText);
    cell.setBackgroundStyle(DirectoryCellView::BackgroundStyle::normal);
    EXPECT_EQ(cell.titleColor(), palette.text.withAlpha(0.8).toQColor());
}

// The icon sits 2 in from the row's left and is centred in height: (22 - 16) / 2 = 3, so 44
// becomes 47. The name starts 6 after the icon, at 12 + 16 + 6 = 34, and stops 6 short of the
// row's right end at 210, which leaves 170.
TEST(DirectoryCellView, LaysTheIconAndNameOutInTheRow)
{
    const QRect row(10, 44, 200, 22);
    EXPECT_EQ(DirectoryCellView::iconRect(row), QRect(12, 47, 16, 16));
    EXPECT_EQ(DirectoryCellView::titleRect(row), QRect(34, 44, 170, 22));
    // A row 20 wide would leave 20 - 24 - 6 = -10 for the name; the width must stop at 0 and not
    // go negative.
    EXPECT_EQ(DirectoryCellView::titleRect(QRect(0, 0, 20, 22)).width(), 0);
}

TEST(DirectoryNamePrompt, AnswersTheTrimmedNameOnlyWhenCreateIsChosenWithAUsableName)
{
    struct Case {
        QString typed;
        bool create;
        std::optional<QString> answer;
    };
    // Whitespace is trimmed at both ends but kept inside the name. A name that is blank after
    // trimming or contains "/" gives no answer even when Create is clicked, and the last row shows
    // that Cancel discards a usable name.
    const Case cases[] = {
        {"Drafts", true, QStringLiteral("Drafts")},
        {"  Drafts 2024 \n", true, QStringLiteral("Drafts 2024")},
        {"\tTabs\t", true, QStringLiteral("Tabs")},
        {"", true, std::nullopt},
        {"   \n ", true, std::nullopt},
        {"a/b", true, std::nullopt},
        {"/", true, std::nullopt},
        {"Drafts", false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case gets a new prompt, so an earlier answer cannot carry over. The prompt is never
        // run as a dialog: clicking a button is enough to settle answer().
        DirectoryNamePrompt prompt(QStringLiteral("New Folder"),
            QStringLiteral("The name of the folder to create in x."), QStringLiteral("New folder"));
        EXPECT_EQ(prompt.textField()->text(), QStringLiteral("New folder"));
        prompt.textField()->setText(c.typed);
        (c.create ? prompt.createButton() : prompt.cancelButton())->click();
        EXPECT_EQ(prompt.answer(), c.answer) << c.typed.toStdString();
    }
}

TEST(DirectoryNamePrompt, ShowsItsTextsAsPlainTextAndFocusesTheField)
{
    DirectoryNamePrompt prompt(QStringLiteral("New Folder"),
        QStringLiteral("The name of the folder to create in <i>x</i>."), QStringLiteral("New folder"));
    QStringList texts;
    for (const QLabel* label : prompt.findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        texts.append(label->text());
    }
    // Comparing the whole list also proves that the prompt has no other labels, and that the
    // markup in the message is kept as typed.
    EXPECT_EQ(texts, (QStringList{"New Folder", "The name of the folder to create in <i>x</i>."}));
    EXPECT_EQ(prompt.createButton()->text(), QStringLiteral("Create"));
    EXPECT_EQ(prompt.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(prompt.createButton()->isDefault());
    EXPECT_EQ(prompt.textField()->size(), QSize(240, 24));
    prompt.show();
    // A widget reports focus only while its window is active, so the wait must come before the
    // focus check. The suggested name is expected to be selected, so that typing replaces it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
    EXPECT_TRUE(prompt.textField()->hasFocus());
    EXPECT_EQ(prompt.textField()->selectedText(), QStringLiteral("New folder"));
    // The variable holds the path of the picture file itself; when it is unset or empty nothing is
    // written.
    if (const QByteArray keep = qgetenv("BORVANE_KEEP_PROMPT_PNG"); !keep.isEmpty())
        prompt.grab().save(QString::fromLocal8Bit(keep));
}
