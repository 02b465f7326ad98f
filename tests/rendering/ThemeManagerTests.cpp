/*
 * Runs ThemeManager against real theme files in throwaway folders and checks what it lists,
 * selects, stores, resolves to a palette and imports. A test usually writes its theme files first
 * and then constructs the manager, since construction is what reads the built-in and user folders.
 * Settings, the forced appearance and notifications are shared by the whole process, so the
 * fixture clears the settings keys around a test and the tests undo what else they force. Import
 * tests look at four results together: the returned variant, the catalogue, the contents of the
 * user folder and the number of notifications. Several of them make the file system fail on
 * purpose to check that the earlier state survives.
 */
#include "rendering/Theme.h"

#include "platform/Appearance.h"
#include "platform/NotificationCenter.h"
#include "platform/RegularFileReader.h"
#include "platform/SettingsStore.h"
#include "selftest/SelfTest.h"

#include "FileSystemFixtures.h"
#include "TestSupport.h"
#include "ThemeTestFiles.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdio>

#include <linux/fs.h>
#include <sys/stat.h>

using namespace BorvaneMarkdown;
using ThemeTestFiles::themeText;
using Override = ThemeManager::AppearanceOverride;

namespace {

// Spelled out as literals so that a test can plant or inspect a stored value without going through
// the manager. They have to match the strings the manager uses.
const QString chosenKey = QStringLiteral("BorvaneMarkdown.chosenThemeID");
const QString appearanceKey = QStringLiteral("BorvaneMarkdown.themeAppearance");
// Nothing here expects a value to be read from this key; the reload test checks that it gets
// removed.
const QString obsoleteKey = QStringLiteral("BorvaneMarkdown.selectedThemeID");
const QString backgroundKey = QStringLiteral("BorvaneMarkdown.customBackgroundHex");
const QString textStyleKey = QStringLiteral("BorvaneMarkdown.textStyle");

// Counts the theme-changed notifications posted while it lives.
class NotificationCount {
public:
    // The callback captures this, so the counter must stay at one address while it is registered.
    // Notifications posted before its construction are not counted, which is why tests create it
    // after the manager and the setup.
    NotificationCount()
        : m_token(NotificationCenter::shared().addObserver(ThemeManager::didChangeNotification, [this] { ++m_count; }))
    {
    }
    // Without the removal, the next post would increment a counter that no longer exists.
    ~NotificationCount() { NotificationCenter::shared().removeObserver(m_token); }
    int count() const { return m_count; }

private:
    NotificationCenter::Token m_token;
    int m_count = 0;
};

// Keeps the catalogue's order, so one comparison against a list checks both which themes are
// present and how they are sorted.
QStringList ids(const std::vector<Theme>& themes)
{
    QStringList result;
    for (const Theme& theme : themes)
        result.append(theme.id);
    return result;
}

// Builds the bytes of a theme file. The id is not among the headers: it comes from the file name,
// so the same bytes written under two names give two themes.
QByteArray theme(const QString& name, const QString& appearance, const QString& background,
                 const QString& text, const std::optional<QString>& pair = std::nullopt)
{
    QStringList headers = {QStringLiteral("Theme: ") + name, QStringLiteral("Appearance: ") + appearance,
                           QStringLiteral("Author: Tests")};
    // No Pair line at all is written for nullopt, which is how a theme without a counterpart is
    // made.
    if (pair)
        headers.append(QStringLiteral("Pair: ") + *pair);
    return themeText(headers, background, text).toUtf8();
}

// Gives a test its own built-in, user and incoming folders. They are only named in SetUp; writing
// a file into one, or loading a manager in the case of the user folder, brings it into being.
class ThemeManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random part keeps tests, and repeated runs in the same scratch home, from seeing one
        // another's files.
        root = QDir(TestSupport::scratchHome())
                   .filePath(QStringLiteral("themes-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        builtIn = root + QStringLiteral("/builtin");
        user = root + QStringLiteral("/user");
        incoming = root + QStringLiteral("/incoming");
        // Cleared here as well as in TearDown, because a test outside this fixture may have left a
        // value behind, and a stored choice or colour would change what the manager resolves.
        clearSettings();
    }
    void TearDown() override
    {
        clearSettings();
        QDir(root).removeRecursively();
    }
    static void clearSettings()
    {
        for (const QString& key : {chosenKey, appearanceKey, obsoleteKey, backgroundKey, textStyleKey})
            SettingsStore::remove(key);
    }

    // The two defaults with known colours, paired, plus a dark theme without a pair.
    void writeDefaults()
    {
        // ASSERT macros return from the enclosing void function, so a failed write leaves this
        // helper and not the test that called it.
        ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QStringLiteral("default-light.ravindel-theme"),
                                              theme(QStringLiteral("Borvane Light"), QStringLiteral("light"),
                                                    QStringLiteral("#FAFAFA"), QStringLiteral("#202020"),
                                                    QStringLiteral("default-dark"))));
        ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QStringLiteral("default-dark.ravindel-theme"),
                                              theme(QStringLiteral("Borvane Dark"), QStringLiteral("dark"),
                                                    QStringLiteral("#1B1F27"), QStringLiteral("#D0D0D0"),
                                                    QStringLiteral("default-light"))));
        // Having no pair matters to the paper test: with nothing to switch to, this theme has to
        // be converted instead.
        ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QStringLiteral("night.ravindel-theme"),
                                              theme(QStringLiteral("Night"), QStringLiteral("dark"),
                                                    QStringLiteral("#000010"), QStringLiteral("#C0C0C0"))));
    }

    // Hands out a reference and not a copy, so it should be used before the next reload or import
    // rebuilds the list. As the function returns a value, it cannot use ASSERT; it records a
    // failure and returns the fallback theme so that the caller can carry on.
    const Theme& find(const ThemeManager& manager, const QString& id)
    {
        for (const Theme& theme : manager.themes()) {
            if (theme.id == id)
                return theme;
        }
        ADD_FAILURE() << "no theme " << id.toStdString();
        return ThemeManager::fallbackTheme();
    }

    QString root, builtIn, user, incoming;
};

} // namespace

// Mixes valid themes with entries that must be passed over, then checks the ids that remain, their
// order, and which folder wins when an id occurs in both.
TEST_F(ThemeManagerTest, ReloadReadsBothFoldersAndSortsByName)
{
    ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QStringLiteral("zeta.ravindel-theme"),
                                          theme(QStringLiteral("Zeta"), QStringLiteral("dark"), QStringLiteral("#000"),
                                                QStringLiteral("#fff"))));
    ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QStringLiteral("dusk.ravindel-theme"),
                                          theme(QStringLiteral("Dusk"), QStringLiteral("dark"), QStringLiteral("#000"),
                                                QStringLiteral("#fff"))));
    // A leading dot hides the file but does not exclude it, and it stays part of the id: removing
    // the extension from this name leaves ".alpha".
    ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QStringLiteral(".alpha.ravindel-theme"),
                                          theme(QStringLiteral("alpha"), QStringLiteral("light"),
                                                QStringLiteral("#fff"), QStringLiteral("#000"))));
    // Not theme files, or not valid ones: skipped without a word.
    const QByteArray valid = theme(QStringLiteral("Skipped"), QStringLiteral("dark"), QStringLiteral("#000"),
                                   QStringLiteral("#fff"));
    // The contents are valid in this file and the next two, so the name alone can be the reason
    // for skipping: here the extension is in the wrong case, next it is absent, and then nothing
    // precedes it.
    ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QStringLiteral("Notes.RAVINDEL-THEME"), valid));
    ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QStringLiteral("noextension"), valid));
    ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QStringLiteral(".ravindel-theme"), valid));
    ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QStringLiteral("broken.ravindel-theme"), ":root {}"));
    // The byte E9 followed by a space is not valid UTF-8. It sits in a trailing comment, so the
    // rest of the theme is fine, and still the whole file is refused.
    ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QStringLiteral("latin1.ravindel-theme"),
                                          valid + QByteArray("/* caf\xE9 */")));
    // A name filter alone would let this folder through; the entry also has to be a regular file.
    ASSERT_TRUE(QDir(builtIn).mkdir(QStringLiteral("folder.ravindel-theme")));
    // A FIFO would block a read for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(builtIn).filePath(QStringLiteral("pipe.ravindel-theme"))).constData(),
                       0600),
              0);
    // A user theme replaces the built-in one of the same id, and sorts by its own name.
    ASSERT_TRUE(ThemeTestFiles::writeFile(user, QStringLiteral("dusk.ravindel-theme"),
                                          theme(QStringLiteral("beta dusk"), QStringLiteral("light"),
                                                QStringLiteral("#fff"), QStringLiteral("#000"))));

    ThemeManager manager(builtIn, user);
    // The names behind these ids are "alpha", "beta dusk" and "Zeta", so the order shows that case
    // is ignored. Compared by character code, "Zeta" would come first, since Z (0x5A) is below a
    // (0x61).
    EXPECT_EQ(ids(manager.themes()), (QStringList{QStringLiteral(".alpha"), QStringLiteral("dusk"), QStringLiteral("zeta")}));
    const Theme& dusk = find(manager, QStringLiteral("dusk"));
    EXPECT_EQ(dusk.name, QStringLiteral("beta dusk"));
    // The path in the user folder proves that the user's file was loaded, and not just that the
    // name was changed.
    EXPECT_EQ(dusk.sourceURL, std::optional<QUrl>(QUrl::fromLocalFile(QDir(user).filePath(QStringLiteral("dusk.ravindel-theme")))));
    // No choice was stored, and loading does not make one up.
    EXPECT_FALSE(manager.selectedTheme().has_value());
}

// Eight themes share one name apart from case, so their order depends entirely on how ties are
// settled: built-in themes before user themes, and file-name order within a folder.
TEST_F(ThemeManagerTest, EqualNamesKeepFileNameOrderBuiltInFirst)
{
    const QByteArray same = theme(QStringLiteral("Same"), QStringLiteral("dark"), QStringLiteral("#000"),
                                  QStringLiteral("#fff"));
    const QByteArray lower = theme(QStringLiteral("same"), QStringLiteral("dark"), QStringLiteral("#000"),
                                   QStringLiteral("#fff"));
    // Written out of order, so that a listing in order of creation would not pass by accident.
    for (const char* name : {"m", "c", "x", "a", "k"})
        ASSERT_TRUE(ThemeTestFiles::writeFile(builtIn, QString::fromLatin1(name) + QStringLiteral(".ravindel-theme"), same));
    for (const char* name : {"b", "z", "d"})
        ASSERT_TRUE(ThemeTestFiles::writeFile(user, QString::fromLatin1(name) + QStringLiteral(".ravindel-theme"), lower));
    // A user theme whose name sorts first goes ahead of the built-in ones, which shows that the
    // folder counts only between equal names.
    ASSERT_TRUE(ThemeTestFiles::writeFile(user, QStringLiteral("first.ravindel-theme"),
                                          theme(QStringLiteral("Aardvark"), QStringLiteral("dark"),
                                                QStringLiteral("#000"), QStringLiteral("#fff"))));

    ThemeManager manager(builtIn, user);
    // After "first", the built-in a c k m x come before the user's b d z. Breaking ties by id
    // alone would have put b between a and c.
    EXPECT_EQ(ids(manager.themes()), QString("first a c k m x b d z").split(u' '));
}

TEST_F(ThemeManagerTest, ReloadRestoresTheChoiceAndDropsTheObsoleteKey)
{
    writeDefaults();
    SettingsStore::setValue(obsoleteKey, QStringLiteral("anything"));
    // Both keys are planted before construction, because the constructor's load is what restores
    // the choice and removes the old key.
    SettingsStore::setValue(chosenKey, QStringLiteral("night"));
    ThemeManager manager(builtIn, user);
    EXPECT_FALSE(SettingsStore::contains(obsoleteKey));
    ASSERT_TRUE(manager.selectedTheme().has_value());
    EXPECT_EQ(manager.selectedTheme()->id, QStringLiteral("night"));

    // A chosen theme that has gone leaves no selection; resolution then picks the default.
    QFile::remove(QDir(builtIn).filePath(QStringLiteral("night.ravindel-theme")));
    // A number this time where a string was stored before: the key is dropped whatever type its
    // value has.
    SettingsStore::setValue(obsoleteKey, 12.0);
    manager.reload();
    EXPECT_FALSE(manager.selectedTheme().has_value());
    EXPECT_FALSE(SettingsStore::contains(obsoleteKey));
    EXPECT_TRUE(QFileInfo(user).isDir()); // made at reload
}

// Follows the selection, the stored choice, the stored appearance and the notification count
// through three selections: one with no forced appearance, one with a forced one, and one of an
// unknown id.
TEST_F(ThemeManagerTest, SelectStoresTheChoiceAndForcesItsAppearanceOnlyWhileForced)
{
    writeDefaults();
    ThemeManager manager(builtIn, user);
    NotificationCount notifications;

    manager.select(find(manager, QStringLiteral("night")));
    EXPECT_EQ(manager.selectedTheme()->id, QStringLiteral("night"));
    EXPECT_EQ(SettingsStore::value(chosenKey).toString(), QStringLiteral("night"));
    // With no override stored, selecting a dark theme must not create one, or the application
    // would stop following the desktop.
    EXPECT_FALSE(SettingsStore::contains(appearanceKey));
    EXPECT_EQ(notifications.count(), 1);

    // Written straight to the store, so it adds nothing to the count. Light is now forced, and
    // choosing a dark theme has to turn the override to dark; otherwise the chosen theme would not
    // be the one shown.
    SettingsStore::setValue(appearanceKey, QStringLiteral("light"));
    manager.selectTheme(QStringLiteral("default-dark"));
    EXPECT_EQ(manager.selectedTheme()->id, QStringLiteral("default-dark"));
    EXPECT_EQ(SettingsStore::value(appearanceKey).toString(), QStringLiteral("dark"));
    EXPECT_EQ(notifications.count(), 2);

    // An unknown id is ignored: the selection stays, and the count stays at 2.
    manager.selectTheme(QStringLiteral("no-such-theme"));
    EXPECT_EQ(manager.selectedTheme()->id, QStringLiteral("default-dark"));
    EXPECT_EQ(notifications.count(), 2);

    ThemeManager later(builtIn, user); // the choice survives a restart
    EXPECT_EQ(later.selectedTheme()->id, QStringLiteral("default-dark"));
}

TEST_F(ThemeManagerTest, AppearanceOverrideReadsExactlyAndAlwaysPosts)
{
    ThemeManager manager(builtIn, user);
    // The match is exact. A capital letter or a leading space makes the value unknown, and unknown
    // values read as system.
    const std::pair<const char*, Override> stored[] = {
        {"light", Override::light}, {"dark", Override::dark}, {"system", Override::system},
        {"Dark", Override::system}, {"", Override::system},   {" light", Override::system},
    };
    for (const auto& [text, expected] : stored) {
        SettingsStore::setValue(appearanceKey, QString::fromLatin1(text));
        EXPECT_EQ(manager.appearanceOverride(), expected) << text;
    }
    // A missing key gives the same answer as an unknown value.
    SettingsStore::remove(appearanceKey);
    EXPECT_EQ(manager.appearanceOverride(), Override::system);

    NotificationCount notifications;
    manager.setAppearanceOverride(Override::dark);
    EXPECT_EQ(SettingsStore::value(appearanceKey).toString(), QStringLiteral("dark"));
    // Setting the value it already has still posts, so three calls give a count of 3.
    manager.setAppearanceOverride(Override::dark);
    manager.setAppearanceOverride(Override::system);
    // Going back to system stores the word; it does not remove the key.
    EXPECT_EQ(SettingsStore::value(appearanceKey).toString(), QStringLiteral("system"));
    EXPECT_EQ(notifications.count(), 3);
}

// Starts with nothing stored and adds one setting at a time, checking which one decides between
// light and dark.
TEST_F(ThemeManagerTest, EffectiveAppearanceComesFromTheOverrideTextStyleColourOrTheDesktop)
{
    ThemeManager manager(builtIn, user);
    // Read from the machine the test runs on, so the expectation holds on a light desktop and on a
    // dark one.
    const bool systemDark = Appearance::systemPrefersDark();
    const Theme::Appearance system = systemDark ? Theme::Appearance::dark : Theme::Appearance::light;
    EXPECT_EQ(manager.effectiveAppearance(), system);

    // The look the application forces on itself is not the desktop's preference.
    Appearance::force(!systemDark);
    EXPECT_EQ(manager.effectiveAppearance(), system);
    // The forced look belongs to the process, so it is lifted before going on and does not reach
    // later tests.
    Appearance::force(std::nullopt);

    // Light text needs a dark background, so this style gives the dark appearance, the opposite of
    // the word stored.
    SettingsStore::setValue(textStyleKey, QStringLiteral("light"));
    EXPECT_EQ(manager.effectiveAppearance(), Theme::Appearance::dark);
    // Back to auto, so that the text style has no say and the custom colour can decide.
    SettingsStore::setValue(textStyleKey, QStringLiteral("auto"));
    // A very pale colour, so the result is light even where the desktop prefers dark.
    SettingsStore::setValue(backgroundKey, QStringLiteral("#F3F7FC"));
    EXPECT_EQ(manager.effectiveAppearance(), Theme::Appearance::light);
    // The pale colour is still stored, so a dark result shows that the override outranks it.
    manager.setAppearanceOverride(Override::dark);
    EXPECT_EQ(manager.effectiveAppearance(), Theme::Appearance::dark);
}

// "Light Text" on a light desktop used to keep the light theme's background under
// near-white text. The text style now chooses the theme that is resolved.
TEST_F(ThemeManagerTest, AnExplicitTextStyleDrawsOnTheBackgroundOfTheThemeResolvedForIt)
{
    writeDefaults();
    ThemeManager manager(builtIn, user);
    // Both references are held to the end of the test; selecting a theme does not reload the
    // catalogue, so they stay usable.
    const Theme& light = find(manager, QStringLiteral("default-light"));
    const Theme& dark = find(manager, QStringLiteral("default-dark"));
    // The chosen theme is light and names default-dark as its pair, so light text has to move away
    // from the selection to get a dark background.
    manager.select(light);

    // The same two palettes are expected in both rounds, which shows that the forced look has no
    // influence.
    for (bool systemDark : {false, true}) {
        Appearance::force(systemDark); // whatever the application shows, the style decides
        SettingsStore::setValue(textStyleKey, QStringLiteral("light"));
        ThemePalette palette = manager.effectivePalette();
        EXPECT_EQ(palette.background, dark.palette.background);
        EXPECT_TRUE(palette.isDark);
        // Checked apart from the background, since the right background with an unsuitable text
        // colour would still be unreadable.
        EXPECT_TRUE(SelfTest::isReadable(palette.text, palette.background));

        // The way back: dark text returns to the chosen light theme.
        SettingsStore::setValue(textStyleKey, QStringLiteral("dark"));
        palette = manager.effectivePalette();
        EXPECT_EQ(palette.background, light.palette.background);
        EXPECT_FALSE(palette.isDark);
        EXPECT_TRUE(SelfTest::isReadable(palette.text, palette.background));
    }
    Appearance::force(std::nullopt);
}

// The palette is made in two steps: a theme is resolved for the effective appearance, and then the
// custom background and text style are applied to it.
TEST_F(ThemeManagerTest, EffectivePaletteIsTheResolvedThemeCustomised)
{
    writeDefaults();
    ThemeManager manager(builtIn, user);
    const Theme& light = find(manager, QStringLiteral("default-light"));
    const Theme& dark = find(manager, QStringLiteral("default-dark"));

    manager.setAppearanceOverride(Override::light);
    EXPECT_EQ(manager.effectivePalette(), light.palette); // no custom colour, "auto": the theme's own
    manager.setAppearanceOverride(Override::dark);
    EXPECT_EQ(manager.effectivePalette(), dark.palette);

    manager.setAppearanceOverride(Override::system);
    // With the override at system, this dark colour also picks the theme: the expected base is the
    // dark palette, even on a light desktop.
    SettingsStore::setValue(backgroundKey, QStringLiteral("#101722"));
    const ThemePalette custom = manager.effectivePalette();
    EXPECT_EQ(custom, ThemeManager::customizedPalette(dark.palette, QStringLiteral("#101722"), QStringLiteral("auto")));
    // The stored colour is used exactly as given, not blended with the theme's own.
    EXPECT_EQ(custom.background, *ThemeParser::color(QStringLiteral("#101722")));

    // Text that is not a colour counts as no custom colour. Light is forced here so that the
    // expected palette does not depend on the desktop.
    SettingsStore::setValue(backgroundKey, QStringLiteral("invalid"));
    manager.setAppearanceOverride(Override::light);
    EXPECT_EQ(manager.effectivePalette(), light.palette);

    // No built-in folder and a user folder without themes: the catalogue is empty, and the palette
    // comes from the fallback theme.
    ThemeManager empty(std::nullopt, user);
    EXPECT_TRUE(empty.themes().empty());
    EXPECT_EQ(empty.effectivePalette(), ThemeManager::fallbackTheme().palette);
}

// Covers the three ways to a palette for paper: nothing selected, a dark theme with a light pair,
// and a dark theme without one.
TEST_F(ThemeManagerTest, PaperPaletteIsTheLightThemeOrADarkOnesPaperVariant)
{
    writeDefaults();
    ThemeManager manager(builtIn, user);
    // A dark background and light text would be unreadable on white paper. Both are stored so that
    // the comparisons below fail if paper takes the screen's settings into account.
    SettingsStore::setValue(backgroundKey, QStringLiteral("#101722"));
    SettingsStore::setValue(textStyleKey, QStringLiteral("light"));

    EXPECT_EQ(manager.paperPalette(), find(manager, QStringLiteral("default-light")).palette);
    manager.selectTheme(QStringLiteral("default-dark")); // its light pair goes to paper
    EXPECT_EQ(manager.paperPalette(), find(manager, QStringLiteral("default-light")).palette);
    // Without a pair the default light theme is not used in its place; the chosen theme's own
    // palette is adapted, with a white background.
    manager.selectTheme(QStringLiteral("night"));
    const ThemePalette paper = manager.paperPalette();
    EXPECT_EQ(paper, ThemeManager::paperVariant(find(manager, QStringLiteral("night")).palette));
    EXPECT_EQ(paper.background, Color::white(1));
    EXPECT_FALSE(paper.isDark);
}

// Importing the same file name twice must leave one copy in the user folder, selected, with one
// notification for each import.
TEST_F(ThemeManagerTest, ImportCopiesReloadsAndSelectsWithOneNotification)
{
    writeDefaults();
    ThemeManager manager(builtIn, user);
    const QByteArray first = theme(QStringLiteral("Mine"), QStringLiteral("light"), QStringLiteral("#fff"),
                                   QStringLiteral("#000"));
    // The extra dot checks that only the theme extension is removed: the id is "my.theme", not
    // "my".
    ASSERT_TRUE(ThemeTestFiles::writeFile(incoming, QStringLiteral("my.theme.ravindel-theme"), first));
    const QUrl chosen = QUrl::fromLocalFile(QDir(incoming).filePath(QStringLiteral("my.theme.ravindel-theme")));
    const QString copy = QDir(user).filePath(QStringLiteral("my.theme.ravindel-theme"));

    NotificationCount notifications;
    ThemeManager::ImportResult result = manager.importTheme(chosen);
    ASSERT_TRUE(std::holds_alternative<Theme>(result));
    EXPECT_EQ(std::get<Theme>(result).id, QStringLiteral("my.theme"));
    EXPECT_EQ(std::get<Theme>(result).name, QStringLiteral("Mine"));
    EXPECT_EQ(std::get<Theme>(result).sourceURL, std::optional<QUrl>(chosen)); // the chosen file, not the copy
    // The import reloads and also selects, yet observers hear of it once, after which the new
    // theme is already in effect.
    EXPECT_EQ(notifications.count(), 1);
    EXPECT_EQ(manager.selectedTheme()->id, QStringLiteral("my.theme"));
    // The returned theme points at the file the user chose, while the catalogue's entry was loaded
    // from the copy. The two URLs differ by design.
    EXPECT_EQ(manager.selectedTheme()->sourceURL, std::optional<QUrl>(QUrl::fromLocalFile(copy)));
    // Three default themes and the imported one.
    EXPECT_EQ(manager.themes().size(), 4u);
    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), first);
    written.close();

    // A second import of that name replaces the copy and selects it again.
    const QByteArray second = theme(QStringLiteral("Mine Again"), QStringLiteral("dark"), QStringLiteral("#000"),
                                    QStringLiteral("#fff"));
    ASSERT_TRUE(ThemeTestFiles::writeFile(incoming, QStringLiteral("my.theme.ravindel-theme"), second));
    // Moves the selection away so that the import has to bring it back. This posts too, so the
    // count is 1 + 1 + 1 = 3 after the second import.
    manager.selectTheme(QStringLiteral("night"));
    result = manager.importTheme(chosen);
    ASSERT_TRUE(std::holds_alternative<Theme>(result));
    EXPECT_EQ(notifications.count(), 3);
    EXPECT_EQ(manager.selectedTheme()->name, QStringLiteral("Mine Again"));
    EXPECT_EQ(manager.themes().size(), 4u);
    // Opened again by its path, because the first handle was closed before the copy was replaced.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), second);
    // Hidden files are listed too, so a temporary file left beside the copy would show up.
    EXPECT_EQ(QDir(user).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("my.theme.ravindel-theme")});
}

// Parsing comes before copying, so a file that fails to parse must leave the folder, the
// catalogue, the selection and the observers untouched.
TEST_F(ThemeManagerTest, AnInvalidFileIsCopiedNowhereAndPostsNothing)
{
    writeDefaults();
    ThemeManager manager(builtIn, user);
    manager.selectTheme(QStringLiteral("night"));
    // A copy of the whole list, compared by value later, so that a changed theme is noticed as
    // well as an added or missing one.
    const std::vector<Theme> before = manager.themes();
    ASSERT_TRUE(ThemeTestFiles::writeFile(incoming, QStringLiteral("bad.ravindel-theme"), "/* Theme: bad */ :root {}"));
    ASSERT_TRUE(ThemeTestFiles::writeFile(incoming, QStringLiteral("empty.ravindel-theme"), ""));

    NotificationCount notifications;
    // The last name was never written. A missing file gives the same error as a malformed one.
    for (const char* name : {"bad.ravindel-theme", "empty.ravindel-theme", "absent.ravindel-theme"}) {
        const ThemeManager::ImportResult result =
            manager.importTheme(QUrl::fromLocalFile(QDir(incoming).filePath(QString::fromLatin1(name))));
        ASSERT_TRUE(std::holds_alternative<ThemeManager::ImportError>(result)) << name;
        const ThemeManager::ImportError& error = std::get<ThemeManager::ImportError>(result);
        EXPECT_EQ(error.parseError,
                  std::optional(ThemeParser::ParseError::unreadable(QStringLiteral("not a valid Ravindel theme file"))));
        EXPECT_EQ(error.description(),
                  QStringLiteral("The theme file could not be read: not a valid Ravindel theme file"));
    }
    EXPECT_EQ(notifications.count(), 0);
    // Folders and hidden entries are included, so a partial copy under another name would be
    // found.
    EXPECT_TRUE(QDir(user).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(manager.themes(), before);
    EXPECT_EQ(manager.selectedTheme()->id, QStringLiteral("night"));
}

TEST_F(ThemeManagerTest, AFailedCopyReportsTheFileSystemErrorAndChangesNothing)
{
    writeDefaults();
    // Loading creates the user folder, which the mkdir below depends on: QDir::mkdir makes a
    // single level and fails if the parent is missing.
    ThemeManager manager(builtIn, user);
    const std::vector<Theme> before = manager.themes();
    ASSERT_TRUE(ThemeTestFiles::writeFile(incoming, QStringLiteral("blocked.ravindel-theme"),
                                          theme(QStringLiteral("Blocked"), QStringLiteral("dark"),
                                                QStringLiteral("#000"), QStringLiteral("#fff"))));
    // A folder where the copy should go: it cannot be replaced by a file.
    ASSERT_TRUE(QDir(user).mkdir(QStringLiteral("blocked.ravindel-theme")));

    NotificationCount notifications;
    const ThemeManager::ImportResult result =
        manager.importTheme(QUrl::fromLocalFile(QDir(incoming).filePath(QStringLiteral("blocked.ravindel-theme"))));
    ASSERT_TRUE(std::holds_alternative<ThemeManager::ImportError>(result));
    const ThemeManager::ImportError& error = std::get<ThemeManager::ImportError>(result);
    // The source parsed well, so the error must not claim otherwise; an empty parseError is what
    // marks a file system failure.
    EXPECT_FALSE(error.parseError.has_value());
    EXPECT_FALSE(error.description().isEmpty());
    EXPECT_EQ(notifications.count(), 0);
    EXPECT_EQ(manager.themes(), before);
    EXPECT_FALSE(manager.selectedTheme().has_value());
    EXPECT_TRUE(QFileInfo(QDir(user).filePath(QStringLiteral("blocked.ravindel-theme"))).isDir());
    // The obstructing folder is left out by the Files filter, so an empty list means that no
    // temporary file stayed behind.
    EXPECT_EQ(QDir(user).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A limit on file size stands in for the full disk: the write breaks off part of the way, and the
// copy from before must still be whole.
TEST_F(ThemeManagerTest, AFullDiskRefusesTheImportAndKeepsTheEarlierCopy)
{
    writeDefaults();
    const QByteArray earlier = theme(QStringLiteral("Mine"), QStringLiteral("light"), QStringLiteral("#fff"),
                                     QStringLiteral("#000"));
    ASSERT_TRUE(ThemeTestFiles::writeFile(user, QStringLiteral("mine.ravindel-theme"), earlier));
    QByteArray later = theme(QStringLiteral("Mine Again"), QStringLiteral("dark"), QStringLiteral("#000"),
                             QStringLiteral("#fff"));
    // The padding takes the file past the 2048-byte limit set below, with 4000 dashes alone. It is
    // a comment, so the theme still parses and the failure falls in the copy.
    later += "\n/* " + QByteArray(4000, '-') + " */\n";
    ASSERT_TRUE(ThemeTestFiles::writeFile(incoming, QStringLiteral("mine.ravindel-theme"), later));
    ThemeManager manager(builtIn, user);
    manager.selectTheme(QStringLiteral("night"));
    const std::vector<Theme> before = manager.themes();

    NotificationCount notifications;
    ThemeManager::ImportResult result;
    {
        // In force only for the import. It has to end with this block, because it could also cut
        // short what the test program writes afterwards.
        const FileSystemFixtures::FileSizeLimit limit(2048);
        ASSERT_TRUE(limit.isActive());
        result = manager.importTheme(QUrl::fromLocalFile(QDir(incoming).filePath(QStringLiteral("mine.ravindel-theme"))));
    }
    ASSERT_TRUE(std::holds_alternative<ThemeManager::ImportError>(result));
    const ThemeManager::ImportError& error = std::get<ThemeManager::ImportError>(result);
    EXPECT_FALSE(error.parseError.has_value());
    // The system's own reason must reach the user. Passing the limit gives EFBIG, where a disk
    // that is really full would give ENOSPC.
    EXPECT_TRUE(error.description().contains(FileSystemFixtures::reasonText(EFBIG))) << error.description().toStdString();
    EXPECT_EQ(notifications.count(), 0);
    EXPECT_EQ(manager.themes(), before);
    EXPECT_EQ(manager.selectedTheme()->id, QStringLiteral("night"));
    QFile copy(QDir(user).filePath(QStringLiteral("mine.ravindel-theme")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), earlier);
    // The half-written file must be gone as well, not just kept apart from the earlier copy.
    EXPECT_EQ(QDir(user).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("mine.ravindel-theme")});
}

// An editor saves over the chosen file (a new file renamed into its place) right
// after the import read it: what is announced and copied is what was parsed, not a
// file cut in between that the catalogue would then drop.
TEST_F(ThemeManagerTest, TheImportCopiesTheBytesItParsed)
{
    writeDefaults();
    ThemeManager manager(builtIn, user);
    const QByteArray parsed = theme(QStringLiteral("Mine"), QStringLiteral("light"), QStringLiteral("#fff"),
                                    QStringLiteral("#000"));
    ASSERT_TRUE(ThemeTestFiles::writeFile(incoming, QStringLiteral("mine.ravindel-theme"), parsed));
    const QString source = QDir(incoming).filePath(QStringLiteral("mine.ravindel-theme"));
    // Breaks off inside its opening comment, so it is not a valid theme. If the import read the
    // source again for the copy, it would pick up these bytes and the reload would drop the theme.
    ASSERT_TRUE(ThemeTestFiles::writeFile(incoming, QStringLiteral("cut.ravindel-theme"), "/* Theme: Mi"));
    const QString cut = QDir(incoming).filePath(QStringLiteral("cut.ravindel-theme"));
    bool replaced = false;
    // Runs inside the import, just after a file has been read. The path test ignores reads of
    // other files, such as those of the reload, and the flag limits the swap to one. Both files
    // are in one folder, so the rename swaps them in a single step.
    const RegularFileReader::AfterRead previous = RegularFileReader::setAfterRead([&](const QString& path) {
        if (path == source && !replaced)
            replaced = std::rename(QFile::encodeName(cut).constData(), QFile::encodeName(source).constData()) == 0;
    });
    const ThemeManager::ImportResult result = manager.importTheme(QUrl::fromLocalFile(source));
    // Put back before the first assertion: the hook refers to local variables, and an ASSERT that
    // left the test early would leave it installed after they are gone.
    RegularFileReader::setAfterRead(previous);
    // If the swap did not happen, the checks below would pass without showing anything.
    ASSERT_TRUE(replaced);

    ASSERT_TRUE(std::holds_alternative<Theme>(result));
    EXPECT_EQ(std::get<Theme>(result).name, QStringLiteral("Mine"));
    QFile copy(QDir(user).filePath(QStringLiteral("mine.ravindel-theme")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), parsed);
    ASSERT_TRUE(manager.selectedTheme().has_value()) << "the announced theme is in the catalogue";
    EXPECT_EQ(manager.selectedTheme()->id, QStringLiteral("mine"));
}

// The writer put the copy in place but could not remove what it made on the way:
// the alert shows the writer's own sentence, and the catalogue holds the copy.
TEST_F(ThemeManagerTest, ACopyInPlaceDespiteAFailureIsShownInTheCatalogue)
{
    // Skipped, not failed, without root, since setting the immutable flag needs a privilege that
    // ordinary users lack.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file immutable";
    {
        ASSERT_TRUE(ThemeTestFiles::writeFile(incoming, QStringLiteral("probe"), "x"));
        // Tries the flag on a file of no importance, as some file systems do not support it. The
        // block ends the probe before the real files are written.
        const FileSystemFixtures::InodeFlag probe(QDir(incoming).filePath(QStringLiteral("probe")), FS_IMMUTABLE_FL);
        if (!probe.isSet())
            GTEST_SKIP() << "the file system has no immutable files: " << probe.failure().toStdString();
    }
    writeDefaults();
    const QByteArray earlier = theme(QStringLiteral("Mine"), QStringLiteral("light"), QStringLiteral("#fff"),
                                     QStringLiteral("#000"));
    ASSERT_TRUE(ThemeTestFiles::writeFile(user, QStringLiteral("mine.ravindel-theme"), earlier));
    const QByteArray later = theme(QStringLiteral("Mine Again"), QStringLiteral("dark"), QStringLiteral("#000"),
                                   QStringLiteral("#fff"));
    ASSERT_TRUE(ThemeTestFiles::writeFile(incoming, QStringLiteral("mine.ravindel-theme"), later));
    ThemeManager manager(builtIn, user);

    // The rename is refused, so the file is written in place, and the copy made for
    // the rename cannot be removed.
    std::optional<FileSystemFixtures::InodeFlag> immutable;
    // The flag's holder is declared outside the block so that the file stays immutable until the
    // import has returned, including its attempt to clean up.
    ThemeManager::ImportResult result;
    {
        // Takes the place of the rename during the import. It makes the source of the rename
        // immutable, so that it cannot be deleted afterwards, and reports failure. errno is set
        // last, because the calls that set the flag may change it.
        const FileSystemFixtures::ReplacedRename refusing([&](const char* from, const char*, unsigned) {
            immutable.emplace(QFile::decodeName(from), FS_IMMUTABLE_FL);
            errno = EPERM;
            return -1;
        });
        result = manager.importTheme(QUrl::fromLocalFile(QDir(incoming).filePath(QStringLiteral("mine.ravindel-theme"))));
    }
    // The dots at both ends pick out the temporary copy: the finished "mine.ravindel-theme" has
    // neither and does not match.
    const QStringList left = FileSystemFixtures::entriesOf(user).filter(QStringLiteral(".mine.ravindel-theme."));
    // Lifted before the assertions and the removal at the end, since an immutable file cannot be
    // deleted, not even by root.
    immutable.reset();
    ASSERT_TRUE(std::holds_alternative<ThemeManager::ImportError>(result));
    const ThemeManager::ImportError& error = std::get<ThemeManager::ImportError>(result);
    EXPECT_FALSE(error.parseError.has_value());
    ASSERT_EQ(left.size(), 1);
    // The message has to name the file that was left, so that the user can find it, and to give
    // the reason it could not be removed.
    EXPECT_EQ(error.description(),
        QStringLiteral("The file was written, but a copy made beside it could not be removed: “%1” (%2).")
            .arg(left.front(), FileSystemFixtures::reasonText(EPERM)));
    // The import reported an error and yet the catalogue was reloaded: the new contents are in
    // place, and keeping the old entry would disagree with the folder.
    EXPECT_EQ(find(manager, QStringLiteral("mine")).name, QStringLiteral("Mine Again"));
    for (const QString& name : left)
        QFile::remove(QDir(user).filePath(name));
}

// Uses no fixture, as it looks at the one shared manager and its real folder. Stored settings are
// not cleared here, so nothing is expected of the selection.
TEST(ThemeManagerShared, UsesTheApplicationResourcesAndTheUserDataFolder)
{
    const QString folder = ThemeManager::userThemesDirectory();
    // The folder must lie in the scratch home, so that a test run does not touch the themes of the
    // person running it.
    EXPECT_TRUE(folder.startsWith(TestSupport::scratchHome()));
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/BorvaneMarkdown/Themes")));
    ThemeManager& shared = ThemeManager::shared();
    // Two calls must give the same object, or parts of the application could hold different
    // selections.
    EXPECT_EQ(&shared, &ThemeManager::shared());
    EXPECT_EQ(shared.userThemesFolder(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Sorted by name and not by id: by id, "dawn" would come before "default-dark". An exact list
    // also means that no user theme is present in the scratch home.
    EXPECT_EQ(ids(shared.themes()), (QStringList{QStringLiteral("default-dark"), QStringLiteral("default-light"),
                                                 QStringLiteral("dawn"), QStringLiteral("dusk"),
                                                 QStringLiteral("glacier")}));
}
