/*
 * Checks how a launched shell follows the chosen theme, the appearance and the options. Tests
 * change SettingsStore or ThemeManager::shared(), let a notification carry the change to the
 * shell, and read the result back from its views, menus and icons. Options need postOptionsChanged
 * after the value is stored, while setting the appearance override applies the theme by itself.
 * Importing runs modal dialogs, so a ModalAnswerer has to exist before the call. The last tests
 * cover the settings window, which asks the shell for its sample document through a callback.
 */
#include "MenuTestSupport.h"

#include "platform/Appearance.h"
#include "platform/Icons.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "rendering/ThemeManager.h"
#include "rendering/ThemeTestFiles.h"
#include "shell/ModeBarView.h"
#include "shell/ReaderTextView.h"
#include "shell/ThemeMenu.h"
#include "views/CommandPalette.h"
#include "views/DirectoryHeaderView.h"
#include "views/DirectoryPanel.h"
#include "views/MinimapView.h"
#include "views/PaneControls.h"
#include "views/Preferences.h"
#include "views/ThemeCardView.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"

#include <QAction>
#include <QMenu>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::MenuTestSupport;

namespace {

// Sends the notification that makes the shell read its options again. Store the values first. The
// tests look at the outcome straight after this call, so they rely on the notification being
// handled before post returns.
void postOptionsChanged()
{
    NotificationCenter::shared().post(PreferencesWindowController::optionsDidChangeNotification);
}

// --- The appearance the window forces on itself ---

struct AppearanceCase {
    // Also becomes the test's name suffix, where spaces turn into underscores and commas are
    // dropped, so keep it unique in the table and free of other punctuation.
    const char* name;
    const char* backgroundHex; // null: not set
    const char* textStyle; // null: not set
    ThemeManager::AppearanceOverride appearanceOverride;
    std::optional<bool> forcedDark; // none: the desktop's own
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// AppearanceCase. Without it, a failure would print the struct's raw bytes.
void PrintTo(const AppearanceCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class AppearanceDecision : public ::testing::TestWithParam<AppearanceCase> { };

// Colour and text style are stored before the launch, so the launch finds them; the override is
// set on the running shell.
TEST_P(AppearanceDecision, ForcesTheLookOnlyWhenAnOptionAsksForIt)
{
    const AppearanceCase& c = GetParam();
    // Null leaves the key absent, whereas "" stores an empty text. The table has a row for each.
    if (c.backgroundHex)
        SettingsStore::setValue(SettingsKeys::customBackgroundHex, QString::fromUtf8(c.backgroundHex));
    if (c.textStyle)
        SettingsStore::setValue(SettingsKeys::textStyle, QString::fromUtf8(c.textStyle));
    auto delegate = launched();
    // Writing the override re-applies the theme through its notification.
    ThemeManager::shared().setAppearanceOverride(c.appearanceOverride);
    // Compares optionals, so "not forced" and "forced light" stay distinct.
    EXPECT_EQ(Appearance::forcedDark(), c.forcedDark);
    // Without a forced look the palette depends on the desktop the test runs on, so there is
    // nothing fixed to compare.
    if (c.forcedDark)
        EXPECT_EQ(delegate->palette().isDark, *c.forcedDark);
    // Nothing is left over from an earlier application.
    SettingsStore::remove(SettingsKeys::customBackgroundHex);
    SettingsStore::remove(SettingsKeys::textStyle);
    // Comes after the keys are removed, because writing the override applies the theme again and
    // that pass must no longer find them.
    ThemeManager::shared().setAppearanceOverride(ThemeManager::AppearanceOverride::system);
    EXPECT_EQ(Appearance::forcedDark(), std::nullopt);
}

using Override = ThemeManager::AppearanceOverride;
// The rows fix which option wins. A valid custom colour decides even against the override: #101820
// with Override::light stays dark. An invalid or empty colour counts as not set, so "nonsense"
// with light text falls through to the style. A style names the text, not the background, so
// "light" forces the dark look, and "Dark" with a capital is not recognised.
INSTANTIATE_TEST_SUITE_P(Table, AppearanceDecision,
    ::testing::Values(AppearanceCase{"nothing set", nullptr, nullptr, Override::system, std::nullopt},
        AppearanceCase{"style auto", nullptr, "auto", Override::system, std::nullopt},
        AppearanceCase{"dark custom colour", "#101820", nullptr, Override::system, true},
        AppearanceCase{"light custom colour", "#F4F1EA", "auto", Override::system, false},
        AppearanceCase{"invalid custom colour", "#GG0000", nullptr, Override::system, std::nullopt},
        AppearanceCase{"empty custom colour", "", nullptr, Override::system, std::nullopt},
        AppearanceCase{"light text", nullptr, "light", Override::system, true},
        AppearanceCase{"dark text", nullptr, "dark", Override::system, false},
        AppearanceCase{"style in capitals", nullptr, "Dark", Override::system, std::nullopt},
        AppearanceCase{"invalid colour, light text", "nonsense", "light", Override::system, true},
        AppearanceCase{"forced dark", nullptr, nullptr, Override::dark, true},
        AppearanceCase{"forced light", nullptr, nullptr, Override::light, false},
        AppearanceCase{"forced light over a dark colour", "#101820", nullptr, Override::light, true}),
    [](const ::testing::TestParamInfo<AppearanceCase>& info) {
        // GoogleTest names may hold letters, digits and underscores: "invalid colour, light text"
        // becomes "invalid_colour_light_text".
        QString name = QString::fromUtf8(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(','));
        return name.toStdString();
    });

// A theme file that appears while the shell runs is picked up by applying the theme, but not while
// an appearance is forced.
TEST(ApplyTheme, ReloadsTheCatalogueOnlyWhileFollowingTheSystem)
{
    auto delegate = launched();
    ThemeManager::shared().setAppearanceOverride(ThemeManager::AppearanceOverride::dark);
    // Written after the launch and after the override, so neither of them can have read it
    // already.
    ASSERT_TRUE(ThemeTestFiles::writeFile(ThemeManager::userThemesDirectory(), QStringLiteral("late.ravindel-theme"),
        ThemeTestFiles::themeText({"Ravindel Theme: Late", "Author: A", "Appearance: dark"}).toUtf8()));
    delegate->applyTheme();
    // Still the five built-in themes: applying under a forced appearance does not look at the
    // folder.
    EXPECT_EQ(ThemeManager::shared().themes().size(), 5u);
    ThemeManager::shared().setAppearanceOverride(ThemeManager::AppearanceOverride::system);
    EXPECT_EQ(ThemeManager::shared().themes().size(), 6u);
    // Six themes, the separator and the import item.
    EXPECT_EQ(delegate->themeMenu()->actions().size(), 8);
}

// Sets a theme and a light appearance, then compares each view with the shell's palette. A view
// left out when the theme is applied would keep its earlier colours.
TEST(ApplyTheme, ColoursEveryViewOfTheWindow)
{
    auto delegate = launched();
    ThemeManager::shared().setAppearanceOverride(ThemeManager::AppearanceOverride::light);
    ThemeManager::shared().selectTheme(QStringLiteral("glacier"));
    const ThemePalette& p = delegate->palette();
    // Measured against the manager's palette instead of fixed colours, so the test holds when a
    // theme's colours are adjusted.
    EXPECT_EQ(p, ThemeManager::shared().effectivePalette());
    EXPECT_FALSE(p.isDark);

    // Standard Qt views are checked through their palette roles, the shell's own views further
    // down through the theme palette they were given.
    const QPalette preview = delegate->textView()->palette();
    EXPECT_EQ(preview.color(QPalette::Base), p.background.toQColor());
    EXPECT_EQ(preview.color(QPalette::Text), p.text.toQColor());
    EXPECT_EQ(preview.color(QPalette::Highlight), p.selectionBackground.toQColor());
    const QPalette source = delegate->sourceTextView()->palette();
    EXPECT_EQ(source.color(QPalette::Base), p.background.toQColor());
    EXPECT_EQ(source.color(QPalette::Highlight), p.selectionBackground.toQColor());
    EXPECT_EQ(delegate->sidebarScroll()->palette().color(QPalette::Window), p.sidebarBackground.toQColor());
    EXPECT_EQ(delegate->outlineView()->palette().color(QPalette::Base), p.sidebarBackground.toQColor());
    EXPECT_EQ(delegate->directoryPanel()->header()->themePalette(), p);
    EXPECT_EQ(delegate->paneControls()->themePalette(), p);
    EXPECT_EQ(delegate->tabBar()->themePalette(), p);
    EXPECT_EQ(delegate->statusBar()->themePalette(), p);
    EXPECT_EQ(delegate->minimap()->themePalette(), p);
    EXPECT_EQ(delegate->modeBar()->palette().color(QPalette::Window), p.toolbarBackground.toQColor());
    EXPECT_EQ(delegate->paletteController()->palette(), p);
    // The cast ties the order of the segments to the order of the ReaderMode values; reordering
    // one of them needs the other to follow.
    EXPECT_EQ(delegate->tabSegment()->selectedSegment(), static_cast<int>(delegate->mode()));
}

// --- The Theme menu ---

std::vector<Theme> someThemes(const QStringList& ids)
{
    std::vector<Theme> themes;
    for (const QString& id : ids) {
        Theme theme;
        theme.id = id;
        // Differs from the id, so the tests can tell that an item shows the name but carries the
        // id.
        theme.name = QStringLiteral("Name of ") + id;
        themes.push_back(theme);
    }
    return themes;
}

// Separators appear as "-", so one comparison covers the items, their order and the place of the
// separator.
QStringList itemTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* item : menu.actions())
        texts.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

// Returns a list instead of a single text, so a second check mark left behind would be noticed.
QStringList checkedTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* item : menu.actions()) {
        if (item->isChecked())
            texts.append(item->text());
    }
    return texts;
}

// An empty list gives no separator either. The selection callback may be null here, as there is no
// item that could call it.
TEST(ThemeMenu, WithoutThemesHoldsOnlyTheImportItem)
{
    QMenu menu;
    int imports = 0;
    ThemeMenu::fill(menu, {}, std::nullopt, nullptr, [&] { ++imports; });
    EXPECT_EQ(itemTexts(menu), QStringList{QStringLiteral("Import Theme…")});
    menu.actions().front()->trigger();
    EXPECT_EQ(imports, 1);
}

TEST(ThemeMenu, ListsTheThemesWithTheChoiceChecked)
{
    QMenu menu;
    std::vector<QString> chosen;
    // The callback receives the item, and the theme's id travels in its data.
    const auto onSelect = [&](const QAction* item) { chosen.push_back(item->data().toString()); };
    ThemeMenu::fill(menu, someThemes({"a", "b", "c"}), QStringLiteral("x"), onSelect, nullptr);
    // Filled again: nothing of the first filling survives.
    ThemeMenu::fill(menu, someThemes({"a", "b", "c"}), QStringLiteral("b"), onSelect, nullptr);
    EXPECT_EQ(itemTexts(menu), (QStringList{"Name of a", "Name of b", "Name of c", "-", "Import Theme…"}));
    EXPECT_EQ(checkedTexts(menu), QStringList{QStringLiteral("Name of b")});
    // Theme items must not claim keys that belong to other commands.
    for (const QAction* item : menu.actions())
        EXPECT_TRUE(item->shortcuts().isEmpty());
    menu.actions().at(2)->trigger();
    // One entry shows that a click reaches the callback once, although the menu was filled twice.
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("c")});
}

// A launch chooses no theme by itself. The shell still has a palette in effect, but the menu must
// not present it as the user's choice.
TEST(ThemeMenu, ChecksNothingWhileNoThemeIsChosen)
{
    auto delegate = launched();
    ASSERT_FALSE(ThemeManager::shared().selectedTheme());
    EXPECT_EQ(itemTexts(*delegate->themeMenu()),
        (QStringList{"Borvane Dark", "Borvane Light", "Dawn", "Dusk", "Glacier", "-", "Import Theme…"}));
    EXPECT_TRUE(checkedTexts(*delegate->themeMenu()).isEmpty());
}

TEST(ThemeMenu, AChosenItemCarriesTheCheckAfterTheRebuild)
{
    auto delegate = launched();
    // The menu object stays the same across rebuilds while its items are replaced, so the pointer
    // may be kept but items have to be fetched again.
    QMenu* menu = delegate->themeMenu();
    // Index 2 is Dawn in the order Borvane Dark, Borvane Light, Dawn, Dusk, Glacier.
    menu->actions().at(2)->trigger();
    settle();
    ASSERT_TRUE(ThemeManager::shared().selectedTheme());
    EXPECT_EQ(ThemeManager::shared().selectedTheme()->id, QStringLiteral("dawn"));
    EXPECT_EQ(checkedTexts(*menu), QStringList{QStringLiteral("Dawn")});
    menu->actions().at(3)->trigger();
    settle();
    EXPECT_EQ(checkedTexts(*menu), QStringList{QStringLiteral("Dusk")});
    // Five themes, the separator and the import item: the rebuild replaced the items instead of
    // adding to them.
    EXPECT_EQ(menu->actions().size(), 7);
}

TEST(ThemeMenu, AnItemWithoutAnIdSelectsNothing)
{
    auto delegate = launched();
    QAction item;
    // A number in place of an id; as text it would read "3", which is no theme's id. The null item
    // below must be ignored in the same way.
    item.setData(3);
    delegate->selectTheme(&item);
    delegate->selectTheme(nullptr);
    EXPECT_FALSE(ThemeManager::shared().selectedTheme());
}

// --- Importing a theme ---

TEST(ImportTheme, ImportsChoosesAndNamesTheThemeInPlainText)
{
    // A folder apart from the user's themes, so the theme can become available only through the
    // import.
    const QString folder = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("downloads"));
    // The markup and the ampersand in name and author are there to show that text from a file is
    // displayed as it stands.
    ASSERT_TRUE(ThemeTestFiles::writeFile(folder, QStringLiteral("ink.ravindel-theme"),
        ThemeTestFiles::themeText(
            {"Ravindel Theme: <b>Ink</b> & Co", "Author: A <i>B</i>", "Appearance: dark"}, QStringLiteral("#123456"))
            .toUtf8()));
    auto delegate = launched();
    // Has to exist before importTheme, which opens modal dialogs and does not return until they
    // are answered.
    ModalAnswerer answerer(QDir(folder).filePath(QStringLiteral("ink.ravindel-theme")));
    delegate->importTheme();

    ASSERT_EQ(answerer.fileDialogs().size(), 1u);
    const ModalAnswerer::FileDialogSeen& dialog = answerer.fileDialogs()[0];
    EXPECT_EQ(dialog.title, QStringLiteral("Import Theme"));
    EXPECT_EQ(dialog.message, QStringLiteral("Choose an .ravindel-theme file"));
    EXPECT_EQ(dialog.fileMode, QFileDialog::ExistingFile);
    // Qt's own dialog is needed, since a native one has no widgets the test could operate.
    EXPECT_TRUE(dialog.nonNative);
    ASSERT_EQ(dialog.nameFilters.size(), 1);
    EXPECT_TRUE(dialog.nameFilters[0].endsWith(QStringLiteral("(*.ravindel-theme)")));

    ASSERT_EQ(answerer.alerts().size(), 1u);
    const ModalAnswerer::AlertSeen& alert = answerer.alerts()[0];
    EXPECT_EQ(alert.text, QStringLiteral("Theme imported"));
    EXPECT_EQ(alert.informativeText, QStringLiteral("<b>Ink</b> & Co by A <i>B</i> is now available."));
    // With Qt's default, AutoText, the tags could be taken as markup and the name shown in bold.
    EXPECT_EQ(alert.textFormat, Qt::PlainText);
    EXPECT_EQ(alert.informativeFormat, Qt::PlainText);

    ASSERT_TRUE(ThemeManager::shared().selectedTheme());
    // The id matches the file's base name, not the name written inside the file.
    EXPECT_EQ(ThemeManager::shared().selectedTheme()->id, QStringLiteral("ink"));
    // The colour given to themeText comes back as the window's background, so the imported theme
    // is in effect and not merely listed.
    EXPECT_EQ(delegate->palette().background, *ThemeParser::color(QStringLiteral("#123456")));
    EXPECT_EQ(checkedTexts(*delegate->themeMenu()), QStringList{QStringLiteral("<b>Ink</b> & Co")});
}

// The file has the right ending but holds a style sheet, so it passes the dialog's filter and
// fails when it is read.
TEST(ImportTheme, SaysWhyAFileCouldNotBeImported)
{
    const QString folder = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("downloads"));
    ASSERT_TRUE(ThemeTestFiles::writeFile(folder, QStringLiteral("bad.ravindel-theme"), "body { color: red; }\n"));
    auto delegate = launched();
    ModalAnswerer answerer(QDir(folder).filePath(QStringLiteral("bad.ravindel-theme")));
    delegate->importTheme();
    ASSERT_EQ(answerer.alerts().size(), 1u);
    EXPECT_EQ(answerer.alerts()[0].text, QStringLiteral("Could not import theme"));
    EXPECT_EQ(answerer.alerts()[0].informativeText,
        QStringLiteral("The theme file could not be read: not a valid Ravindel theme file"));
    EXPECT_EQ(answerer.alerts()[0].informativeFormat, Qt::PlainText);
    EXPECT_FALSE(ThemeManager::shared().selectedTheme());
    // A file that fails leaves the catalogue at the five built-in themes.
    EXPECT_EQ(ThemeManager::shared().themes().size(), 5u);
}

TEST(ImportTheme, ACancelledChoiceImportsNothing)
{
    auto delegate = launched();
    // Without a path the answerer cancels the file dialog. Neither a success nor an error alert
    // may follow.
    ModalAnswerer answerer;
    delegate->importTheme();
    EXPECT_EQ(answerer.fileDialogs().size(), 1u);
    EXPECT_TRUE(answerer.alerts().empty());
    EXPECT_EQ(ThemeManager::shared().themes().size(), 5u);
}

// --- Options ---

struct FontCase {
    // Used unchanged as the test's name suffix, so only letters, digits and underscores will do.
    const char* name;
    const char* stored; // null: not set
    // When true, `stored` must not be null, because the expected font is then built from it.
    bool installed;
};

class EditorFont : public ::testing::TestWithParam<FontCase> { };

// The font is stored after the launch, so the change has to arrive through the notification. A
// document is open so that its default font can be checked along with the view's.
TEST_P(EditorFont, IsTheNamedFontAt13PointsElseTheMonospacedOne)
{
    auto delegate = launched({writeDocument(QStringLiteral("a.md"), "# A\n")});
    if (GetParam().stored)
        SettingsStore::setValue(SettingsKeys::editorFontName, QString::fromUtf8(GetParam().stored));
    postOptionsChanged();
    const QFont expected = GetParam().installed ? Font::named(QString::fromUtf8(GetParam().stored), 13).toQFont()
                                                : Font::monospaced(13).toQFont();
    const QFont font = delegate->sourceTextView()->font();
    EXPECT_EQ(font.family(), expected.family());
    // The view holds Qt's point size, so 13 goes through the same conversion before it is
    // compared.
    EXPECT_DOUBLE_EQ(font.pointSizeF(), Units::qtPointSize(13));
    // The source is coloured again in it.
    EXPECT_EQ(delegate->sourceTextView()->document()->defaultFont().family(), expected.family());
}

// An empty name and a family that is not installed both fall back like an unset one. The last case
// needs DejaVu Serif on the machine, which the next test asserts.
INSTANTIATE_TEST_SUITE_P(Names, EditorFont,
    ::testing::Values(FontCase{"unset", nullptr, false}, FontCase{"empty", "", false},
        FontCase{"missing", "No Such Family 4711", false}, FontCase{"installed", "DejaVu Serif", true}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

TEST(EditorFont, AnInstalledFamilyIsNotTheFallback)
{
    // Otherwise the case above could not tell the two apart.
    ASSERT_TRUE(Units::hasFontFamily(QStringLiteral("DejaVu Serif")));
    EXPECT_NE(
        Font::named(QStringLiteral("DejaVu Serif"), 13).toQFont().family(), Font::monospaced(13).toQFont().family());
}

// QIcon has no comparison of its own, so icons are compared by their pixels at 16 by 16.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

TEST(Options, TurningTheMinimapOffChangesTheButtonsSymbolToo)
{
    auto delegate = launched();
    const Color text = delegate->palette().text;
    const QImage open = iconImage(Icons::icon(QStringLiteral("sidebar.squares.right"), text));
    // The closed state differs in symbol and in strength: the text colour at 55 percent opacity.
    const QImage closed = iconImage(Icons::icon(QStringLiteral("sidebar.right"), text.withAlpha(0.55)));
    // If both states drew the same picture, the comparisons below would prove nothing.
    ASSERT_NE(open, closed);
    EXPECT_EQ(iconImage(delegate->minimapButton()->icon()), open);

    SettingsStore::setValue(SettingsKeys::minimapVisible, false);
    postOptionsChanged();
    EXPECT_FALSE(delegate->minimapVisible());
    EXPECT_FALSE(delegate->minimapButton()->isChecked());
    // isHidden tells whether the view itself was hidden; isVisible would also depend on the window
    // being shown.
    EXPECT_TRUE(delegate->minimap()->isHidden());
    EXPECT_EQ(iconImage(delegate->minimapButton()->icon()), closed);

    SettingsStore::setValue(SettingsKeys::minimapVisible, true);
    postOptionsChanged();
    EXPECT_TRUE(delegate->minimapButton()->isChecked());
    EXPECT_FALSE(delegate->minimap()->isHidden());
    EXPECT_EQ(iconImage(delegate->minimapButton()->icon()), open);
}

TEST(Options, AreReadAgainWhenTheSettingsWindowChangesThem)
{
    auto delegate = launched();
    // Pins the starting values, so that the opposite values stored below make a visible
    // difference.
    ASSERT_FALSE(delegate->softBreaksAsLineBreaks());
    ASSERT_TRUE(delegate->vimKeysEnabled());
    SettingsStore::setValue(SettingsKeys::softBreaksAsLineBreaks, true);
    SettingsStore::setValue(SettingsKeys::vimKeys, false);
    postOptionsChanged();
    EXPECT_TRUE(delegate->softBreaksAsLineBreaks());
    EXPECT_FALSE(delegate->vimKeysEnabled());
}

// --- The settings window ---

TEST(Preferences, IsMadeOnceAndAsksForTheSelectedDocument)
{
    const QString path = writeDocument(QStringLiteral("notes/a.md"), "# Sample\n");
    auto delegate = launched({path});
    delegate->showPreferences();
    PreferencesWindowController* controller = delegate->prefsController();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->hasPositionedWindow());
    delegate->showPreferences();
    // The same pointer shows that the second call reuses the controller instead of making another.
    EXPECT_EQ(delegate->prefsController(), controller);

    // The provider looks up the selected document when it is called, which is why the same
    // provider gives another answer further down.
    const std::optional<PreferencesWindowController::PreviewSource> sample = controller->previewProvider();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->markdown, QStringLiteral("# Sample\n"));
    EXPECT_EQ(sample->baseURL, delegate->sessions().front().baseURL);

    // Takes the first session each time, as closing changes the list. The loop ends only because
    // closeSession removes the session it is given.
    while (!delegate->sessions().empty())
        delegate->closeSession(delegate->sessions().front().id);
    EXPECT_EQ(controller->previewProvider(), std::nullopt);
}

// With no document open the window still follows a theme chosen from the menu, and
// the sample stops showing the closed document.
TEST(Preferences, FollowTheThemeMenuWithNoDocumentOpen)
{
    const QString path = writeDocument(QStringLiteral("closing.md"), "# Closing soon\n");
    auto delegate = launched({path});
    delegate->showPreferences();
    PreferencesWindowController* controller = delegate->prefsController();
    ASSERT_NE(controller, nullptr);
    while (!delegate->sessions().empty())
        delegate->closeSession(delegate->sessions().front().id);
    EXPECT_FALSE(controller->previewTextView()->toPlainText().contains(QStringLiteral("Closing soon")));

    // Collects ids from the cards anew on each call, so it can be used before and after the theme
    // changes.
    const auto markedCards = [controller] {
        QStringList marked;
        for (const ThemeCardView* card : controller->themeCards()) {
            if (card->isSelected())
                marked.append(card->theme().id);
        }
        return marked;
    };
    // Kept to show later that the mark has really moved.
    const QStringList before = markedCards();

    delegate->themeMenu()->actions().at(3)->trigger(); // Dusk
    settle();
    ThemeManager& themes = ThemeManager::shared();
    ASSERT_TRUE(themes.selectedTheme());
    EXPECT_EQ(themes.selectedTheme()->id, QStringLiteral("dusk"));
    // The cards mark the theme in effect: the choice, or its pair for the appearance.
    const QString inEffect
        = ThemeManager::resolvedTheme(themes.selectedTheme(), themes.themes(), themes.effectiveAppearance()).id;
    // If the theme now in effect had been marked already, the next check would pass without any
    // update of the cards.
    EXPECT_NE(QStringList{inEffect}, before);
    EXPECT_EQ(markedCards(), QStringList{inEffect});
}

TEST(Preferences, TheSampleProviderHoldsTheShellWeakly)
{
    PreferencesWindowController::PreviewProvider provider;
    {
        auto delegate = launched();
        delegate->showPreferences();
        // Copied out of the controller, so the callback outlives the shell that made it.
        provider = delegate->prefsController()->previewProvider;
        // A launch without arguments still has a document to offer, so the empty answer after the
        // block comes from the shell being gone.
        ASSERT_TRUE(provider());
    }
    // The delegate was destroyed at the end of the block; the callback must notice that instead of
    // reaching into it.
    EXPECT_EQ(provider(), std::nullopt);
}

} // namespace
