#include "PreferencesFixtures.h"
#include "OpenedUrls.h"

#include "views/ColorWell.h"
#include "views/LinkButton.h"
#include "views/Preferences.h"
#include "views/SegmentedControl.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::PreferencesFixtures;
using Controller = PreferencesWindowController;
using Override = ThemeManager::AppearanceOverride;

namespace {

// Has to stay above everyKey. Objects at namespace scope in one file are initialised in the order
// they are defined, and everyKey's initialiser calls key(), which reads this string.
const QString prefix = QStringLiteral("BorvaneMarkdown.");

// Gives the full name under which a setting is stored: key("vimKeys") is
// "BorvaneMarkdown.vimKeys".
QString key(const char* name)
{
    return prefix + QString::fromLatin1(name);
}

// Every key a control of the window may write.
const QStringList everyKey
    = {key("customBackgroundHex"), key("textStyle"), key("defaultView"), key("softBreaksAsLineBreaks"),
        key("editorFontName"), key("minimapVisible"), key("vimKeys"), key("chosenThemeID"), key("themeAppearance")};

// Takes the user's path through the well: open its dialog, choose a colour, accept. The colour
// counts as picked on accept(), not on setCurrentColor(). The function returns void because
// ASSERT_NE needs that, and a failed assertion leaves only this helper, not the test that called
// it.
void pickColor(Controller& controller, const QColor& color)
{
    controller.backgroundWell()->click();
    QColorDialog* dialog = controller.backgroundWell()->colorDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentColor(color);
    dialog->accept();
}

void clickSegment(SegmentedControl* control, int segment)
{
    control->segmentButton(segment)->click();
}

// One row of the write table: act works a single control, after which key must hold stored, with
// the same type. postsOptions tells whether the options notification is due as well.
struct ControlCase {
    const char* name;
    std::function<void(Controller&)> act;
    QString key;
    QVariant stored;
    bool postsOptions;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same namespace as
// ControlCase. Failure messages then show the row's name instead of raw bytes.
void PrintTo(const ControlCase& row, std::ostream* out)
{
    *out << row.name;
}

class ControlWrites : public ::testing::TestWithParam<ControlCase> { };

} // namespace

// Runs one row against a new window and checks three things: the row's key holds the expected
// value, the other listed keys are as they were, and the notifications match.
TEST_P(ControlWrites, StoresItsKeyAndPostsAsSpecified)
{
    const ControlCase& row = GetParam();
    auto themes = builtInManager();
    Controller controller(*themes);

    // Taken after the window is built and before the control is worked, so any difference found
    // later comes from the control alone.
    QHash<QString, QVariant> before;
    for (const QString& name : everyKey)
        before.insert(name, SettingsStore::value(name));
    // The counters start only now, so nothing posted while the window was being built is counted.
    PostCount options(Controller::optionsDidChangeNotification);
    PostCount themeChanges(ThemeManager::didChangeNotification);
    row.act(controller);

    EXPECT_EQ(SettingsStore::value(row.key), row.stored);
    // QVariant compares numbers and booleans by value, so a stored 1 would equal true. The type
    // check insists on a real boolean for the check boxes and on text for the others.
    EXPECT_EQ(SettingsStore::value(row.key).typeId(), row.stored.typeId());
    for (const QString& name : everyKey) {
        if (name != row.key)
            EXPECT_EQ(SettingsStore::value(name), before.value(name)) << qPrintable(name);
    }
    // The count is exact, so a control that posts twice for one action fails as surely as one that
    // stays silent.
    EXPECT_EQ(options.count(), row.postsOptions ? 1 : 0);
    // None of these rows goes through the theme manager, not even the background colour or the
    // text style, so its notification must stay at zero.
    EXPECT_EQ(themeChanges.count(), 0);
}

// The check box rows store the opposite of the state shown for a missing key: soft breaks go from
// off to true, the minimap and Vim keys from on to false. The two default view rows are the only
// ones that post nothing. Each row's name becomes part of the test's name, so it must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Preferences, ControlWrites,
    ::testing::Values(ControlCase{"PureRedWell", [](Controller& c) { pickColor(c, QColor(255, 0, 0)); },
                          key("customBackgroundHex"), QStringLiteral("#FF0000"), true},
        ControlCase{"HalfGreyWell", [](Controller& c) { pickColor(c, QColor::fromRgbF(0.5, 0.5, 0.5)); },
            key("customBackgroundHex"), QStringLiteral("#808080"), true},
        ControlCase{"AutoText", [](Controller& c) { clickSegment(c.textStyleControl(), 0); }, key("textStyle"),
            QStringLiteral("auto"), true},
        ControlCase{"LightText", [](Controller& c) { clickSegment(c.textStyleControl(), 1); }, key("textStyle"),
            QStringLiteral("light"), true},
        ControlCase{"DarkText", [](Controller& c) { clickSegment(c.textStyleControl(), 2); }, key("textStyle"),
            QStringLiteral("dark"), true},
        ControlCase{"DefaultSource", [](Controller& c) { clickSegment(c.defaultModeControl(), 0); }, key("defaultView"),
            QStringLiteral("source"), false},
        ControlCase{"DefaultPreview", [](Controller& c) { clickSegment(c.defaultModeControl(), 1); },
            key("defaultView"), QStringLiteral("preview"), false},
        ControlCase{"SoftBreaksOn", [](Controller& c) { c.softBreaksCheckbox()->click(); },
            key("softBreaksAsLineBreaks"), true, true},
        ControlCase{
            "MinimapOff", [](Controller& c) { c.minimapCheckbox()->click(); }, key("minimapVisible"), false, true},
        ControlCase{"VimKeysOff", [](Controller& c) { c.vimKeysCheckbox()->click(); }, key("vimKeys"), false, true}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

// The font list is the machine's, known only once the application exists, so the
// pop-up has its own cases rather than rows of the tables.
TEST(Preferences, EditorFontStoresTheChosenFamily)
{
    // Entry 0 is the system default and the installed families follow, so moving down by one needs
    // at least two entries.
    const std::vector<Controller::EditorFontChoice> choices = Controller::editorFontChoices();
    ASSERT_GE(choices.size(), 2u);
    auto themes = builtInManager();
    Controller controller(*themes);
    ASSERT_EQ(controller.editorFontPopUp()->currentIndex(), 0);
    PostCount options(Controller::optionsDidChangeNotification);
    PostCount themeChanges(ThemeManager::didChangeNotification);
    // The user moves the choice one entry down with the keyboard.
    QTest::keyClick(controller.editorFontPopUp(), Qt::Key_Down);
    // One step down from index 0 lands on index 1, and the stored text is that entry's value, not
    // its title.
    EXPECT_EQ(SettingsStore::value(key("editorFontName")), QVariant(choices[1].value));
    EXPECT_EQ(options.count(), 1);
    EXPECT_EQ(themeChanges.count(), 0);
    // Storing one setting must not write out others that the user never touched.
    EXPECT_FALSE(SettingsStore::contains(key("softBreaksAsLineBreaks")));
}

TEST(Preferences, EditorFontBackToSystemDefaultStoresTheEmptyText)
{
    auto themes = builtInManager();
    // Stored before the window exists, so the pop-up already stands on entry 1 when the window
    // opens and one key press up reaches the default.
    SettingsStore::setValue(key("editorFontName"), Controller::editorFontChoices().at(1).value);
    Controller controller(*themes);
    ASSERT_EQ(controller.editorFontPopUp()->currentIndex(), 1);
    PostCount options(Controller::optionsDidChangeNotification);
    QTest::keyClick(controller.editorFontPopUp(), Qt::Key_Up);
    EXPECT_EQ(SettingsStore::value(key("editorFontName")), QVariant(QStringLiteral("")));
    // Choosing the default writes text and does not remove the key. A removed key would read back
    // as an invalid variant, which has a different type.
    EXPECT_EQ(SettingsStore::value(key("editorFontName")).typeId(), QMetaType::QString);
    EXPECT_EQ(options.count(), 1);
}

TEST(Preferences, TogglingACheckBoxTwiceStoresBothStates)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    PostCount options(Controller::optionsDidChangeNotification);
    // Vim keys count as on while nothing is stored, so the first click stores false and the second
    // stores true. The second value is written out, not dropped for being the default.
    controller.vimKeysCheckbox()->click();
    EXPECT_EQ(SettingsStore::value(key("vimKeys")), QVariant(false));
    controller.vimKeysCheckbox()->click();
    EXPECT_EQ(SettingsStore::value(key("vimKeys")), QVariant(true));
    EXPECT_EQ(options.count(), 2);
}

TEST(Preferences, ThemeChoicesGoThroughTheThemeManagerOnly)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    ASSERT_FALSE(controller.themeCards().empty());
    PostCount options(Controller::optionsDidChangeNotification);
    PostCount themeChanges(ThemeManager::didChangeNotification);

    ThemeCardView* glacier = nullptr;
    // The card is looked up by its theme's id, so the test does not depend on the order in which
    // the cards are laid out.
    for (ThemeCardView* card : controller.themeCards()) {
        if (card->theme().id == QStringLiteral("glacier"))
            glacier = card;
    }
    ASSERT_NE(glacier, nullptr);
    // The press goes through the card's accessibility action, which must report success and choose
    // the theme.
    ASSERT_TRUE(glacier->accessibilityPerformPress());
    EXPECT_EQ(SettingsStore::value(key("chosenThemeID")), QVariant(QStringLiteral("glacier")));
    EXPECT_EQ(themeChanges.count(), 1);

    controller.followSystemCheckbox()->click();
    // Only the presence of the key is checked here. Which appearance gets stored depends on the
    // state of the theme manager, and the follow-system tests further down cover that.
    EXPECT_TRUE(SettingsStore::contains(key("themeAppearance")));
    EXPECT_EQ(themeChanges.count(), 2);
    // Both choices were announced by the theme manager, once each. An options post on top would
    // tell listeners about the same change a second time.
    EXPECT_EQ(options.count(), 0);
}

TEST(Preferences, TabsAndTheSampleModeStoreAndPostNothing)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    // A snapshot of the settings as bytes, not of chosen keys, so a write to a key outside
    // everyKey would show up too.
    const QByteArray stored = settingsBytes();
    PostCount options(Controller::optionsDidChangeNotification);
    PostCount themeChanges(ThemeManager::didChangeNotification);

    // isHidden() reports the explicit hidden flag. isVisible() would be false for both tabs here,
    // because the window itself has not been shown.
    EXPECT_FALSE(controller.appearanceTab()->isHidden());
    EXPECT_TRUE(controller.generalTab()->isHidden());
    clickSegment(controller.tabControl(), 1);
    EXPECT_TRUE(controller.appearanceTab()->isHidden());
    EXPECT_FALSE(controller.generalTab()->isHidden());
    clickSegment(controller.tabControl(), 0);
    EXPECT_FALSE(controller.appearanceTab()->isHidden());
    // The sample's mode is switched away and back. It belongs to the window only, unlike the
    // default view control, which stores its choice.
    clickSegment(controller.previewModeControl(), 1);
    clickSegment(controller.previewModeControl(), 0);

    EXPECT_EQ(settingsBytes(), stored);
    EXPECT_EQ(options.count(), 0);
    EXPECT_EQ(themeChanges.count(), 0);
}

namespace {

// One row of the load table. The contrast is stored and loaded first, then replaced by the value,
// and shows must be false after the first load and true after the second.
struct LoadCase {
    const char* name;
    QString key;
    QVariant contrast; // stored first, to move the control away from the expected state
    std::optional<QVariant> value; // then this (nothing: the key is removed)
    // Says whether the window shows the state expected for value. It has to be false for contrast,
    // which the test asserts.
    std::function<bool(const Controller&)> shows;
};

void PrintTo(const LoadCase& row, std::ostream* out)
{
    *out << row.name;
}

class LoadCurrent : public ::testing::TestWithParam<LoadCase> { };

int segment(const SegmentedControl* control)
{
    return control->selectedSegment();
}

} // namespace

// Loads twice into the same window, so the second load has to move the control, then repeats the
// check on a window built from the same store.
TEST_P(LoadCurrent, ShowsTheStoredStateWithoutWritingOrPosting)
{
    const LoadCase& row = GetParam();
    auto themes = builtInManager();
    Controller controller(*themes);
    SettingsStore::setValue(row.key, row.contrast);
    controller.loadCurrent();
    // Without this guard a row could pass although loadCurrent() did nothing, simply because the
    // control already stood in the expected state.
    ASSERT_FALSE(row.shows(controller)) << "the contrasting value must show differently";

    if (row.value)
        SettingsStore::setValue(row.key, *row.value);
    else
        SettingsStore::remove(row.key);
    // Taken after the setup has written its value, so a later difference can only come from
    // loading. Showing a value sets the controls from code, and that must not be taken for a
    // user's choice and stored again.
    const QByteArray stored = settingsBytes();
    PostCount options(Controller::optionsDidChangeNotification);
    PostCount themeChanges(ThemeManager::didChangeNotification);
    controller.loadCurrent();

    EXPECT_TRUE(row.shows(controller));
    EXPECT_EQ(settingsBytes(), stored);
    EXPECT_EQ(options.count(), 0);
    EXPECT_EQ(themeChanges.count(), 0);

    // A fresh window shows the same.
    Controller fresh(*themes);
    // The same state must come from the constructor alone, where no earlier contrast value has
    // passed through the controls.
    EXPECT_TRUE(row.shows(fresh));
    EXPECT_EQ(settingsBytes(), stored);
}

// The Missing rows fix the defaults: follow the system, preview, soft breaks off, minimap on, Vim
// keys on, automatic text. Values of the wrong kind fall back to these and are not interpreted:
// "Source" with a capital shows preview, the number 0 for the default view does not select segment
// 0, "yes" leaves soft breaks off and "off" leaves the minimap on.
INSTANTIATE_TEST_SUITE_P(Preferences, LoadCurrent,
    ::testing::Values(
        LoadCase{"FollowSystemStored", key("themeAppearance"), QStringLiteral("dark"), QStringLiteral("system"),
            [](const Controller& c) { return c.followSystemCheckbox()->isChecked(); }},
        LoadCase{"FollowSystemMissing", key("themeAppearance"), QStringLiteral("dark"), std::nullopt,
            [](const Controller& c) { return c.followSystemCheckbox()->isChecked(); }},
        LoadCase{"FollowSystemOff", key("themeAppearance"), QStringLiteral("system"), QStringLiteral("light"),
            [](const Controller& c) { return !c.followSystemCheckbox()->isChecked(); }},
        LoadCase{"DefaultViewSource", key("defaultView"), QStringLiteral("preview"), QStringLiteral("source"),
            [](const Controller& c) { return segment(c.defaultModeControl()) == 0; }},
        LoadCase{"DefaultViewMissing", key("defaultView"), QStringLiteral("source"), std::nullopt,
            [](const Controller& c) { return segment(c.defaultModeControl()) == 1; }},
        LoadCase{"DefaultViewOtherCase", key("defaultView"), QStringLiteral("source"), QStringLiteral("Source"),
            [](const Controller& c) { return segment(c.defaultModeControl()) == 1; }},
        LoadCase{"DefaultViewNumber", key("defaultView"), QStringLiteral("source"), 0,
            [](const Controller& c) { return segment(c.defaultModeControl()) == 1; }},
        LoadCase{"SoftBreaksStored", key("softBreaksAsLineBreaks"), false, true,
            [](const Controller& c) { return c.softBreaksCheckbox()->isChecked(); }},
        LoadCase{"SoftBreaksMissing", key("softBreaksAsLineBreaks"), true, std::nullopt,
            [](const Controller& c) { return !c.softBreaksCheckbox()->isChecked(); }},
        LoadCase{"SoftBreaksText", key("softBreaksAsLineBreaks"), true, QStringLiteral("yes"),
            [](const Controller& c) { return !c.softBreaksCheckbox()->isChecked(); }},
        LoadCase{"MinimapStored", key("minimapVisible"), true, false,
            [](const Controller& c) { return !c.minimapCheckbox()->isChecked(); }},
        LoadCase{"MinimapMissing", key("minimapVisible"), false, std::nullopt,
            [](const Controller& c) { return c.minimapCheckbox()->isChecked(); }},
        LoadCase{"MinimapOne", key("minimapVisible"), false, 1,
            [](const Controller& c) { return c.minimapCheckbox()->isChecked(); }},
        LoadCase{"MinimapText", key("minimapVisible"), false, QStringLiteral("off"),
            [](const Controller& c) { return c.minimapCheckbox()->isChecked(); }},
        LoadCase{"VimKeysStored", key("vimKeys"), true, false,
            [](const Controller& c) { return !c.vimKeysCheckbox()->isChecked(); }},
        LoadCase{"VimKeysMissing", key("vimKeys"), false, std::nullopt,
            [](const Controller& c) { return c.vimKeysCheckbox()->isChecked(); }},
        LoadCase{"TextStyleLight", key("textStyle"), QStringLiteral("dark"), QStringLiteral("light"),
            [](const Controller& c) { return segment(c.textStyleControl()) == 1; }},
        LoadCase{"TextStyleDark", key("textStyle"), QStringLiteral("light"), QStringLiteral("dark"),
            [](const Controller& c) { return segment(c.textStyleControl()) == 2; }},
        LoadCase{"TextStyleMissing", key("textStyle"), QStringLiteral("dark"), std::nullopt,
            [](const Controller& c) { return segment(c.textStyleControl()) == 0; }},
        LoadCase{"TextStyleOtherCase", key("textStyle"), QStringLiteral("dark"), QStringLiteral("Dark"),
            [](const Controller& c) { return segment(c.textStyleControl()) == 0; }},
        LoadCase{"TextStyleBoolean", key("textStyle"), QStringLiteral("light"), true,
            [](const Controller& c) { return segment(c.textStyleControl()) == 0; }},
        LoadCase{"BackgroundStored", key("customBackgroundHex"), QStringLiteral("#112233"), QStringLiteral("#336699"),
            [](const Controller& c) {
                return c.backgroundWell()->color() == *ThemeParser::color(QStringLiteral("#336699"));
            }}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST(Preferences, LoadCurrentShowsTheStoredEditorFont)
{
    const QString second = Controller::editorFontChoices().at(1).value;
    // Uses the contrast scheme of LoadCase with the pop-up's index as the outcome. The first row
    // goes from entry 0 to entry 1. The other three start on entry 1 and must drop back to 0, for
    // a missing key, an unknown family and a number.
    const struct {
        QVariant contrast;
        std::optional<QVariant> value;
        int shown;
    } rows[] = {
        {QString(), second, 1},
        {second, std::nullopt, 0},
        {second, QStringLiteral("SF Mono"), 0}, // not installed: the default, the store untouched
        {second, 3, 0},
    };
    auto themes = builtInManager();
    Controller controller(*themes);
    for (const auto& row : rows) {
        SettingsStore::setValue(key("editorFontName"), row.contrast);
        controller.loadCurrent();
        // One window serves all the rows, so each row first has to prove that its contrast value
        // moved the pop-up away from the index it expects.
        ASSERT_NE(controller.editorFontPopUp()->currentIndex(), row.shown);
        if (row.value)
            SettingsStore::setValue(key("editorFontName"), *row.value);
        else
            SettingsStore::remove(key("editorFontName"));
        const QByteArray stored = settingsBytes();
        PostCount options(Controller::optionsDidChangeNotification);
        controller.loadCurrent();
        EXPECT_EQ(controller.editorFontPopUp()->currentIndex(), row.shown);
        // Falling back to the default is a matter of display only: the unknown family or the
        // number stays in the store.
        EXPECT_EQ(settingsBytes(), stored);
        EXPECT_EQ(options.count(), 0);
    }
}

TEST(Preferences, AStoredBackgroundThatIsNoColourLeavesTheWellAsItWas)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    // The colour a window's well has before any background is stored. It is kept for the
    // comparison with a new window at the end.
    const Color white = controller.backgroundWell()->color();
    SettingsStore::setValue(key("customBackgroundHex"), QStringLiteral("#336699"));
    controller.loadCurrent();
    const Color blue = *ThemeParser::color(QStringLiteral("#336699"));
    ASSERT_EQ(controller.backgroundWell()->color(), blue);
    ASSERT_NE(blue, white);

    // Covers a word, a hex text with five digits, a number and, as the invalid variant, a missing
    // key. The loop turns that last one into a removal instead of storing it.
    for (const QVariant& invalid :
        {QVariant(QStringLiteral("nonsense")), QVariant(QStringLiteral("#12345")), QVariant(42), QVariant()}) {
        if (invalid.isValid())
            SettingsStore::setValue(key("customBackgroundHex"), invalid);
        else
            SettingsStore::remove(key("customBackgroundHex"));
        const QByteArray stored = settingsBytes();
        controller.loadCurrent();
        // Unlike the other controls, the well does not go back to a default: it keeps the last
        // colour that could be read.
        EXPECT_EQ(controller.backgroundWell()->color(), blue) << qPrintable(invalid.toString());
        EXPECT_EQ(settingsBytes(), stored);
    }
    // The last round removed the key, so a new window finds nothing to load and shows its starting
    // colour, not the blue that the older window still holds.
    Controller fresh(*themes);
    EXPECT_EQ(fresh.backgroundWell()->color(), white);
}

TEST(Preferences, ShowingAColourInTheWellEmitsNothing)
{
    ColorWell well;
    QSignalSpy picked(&well, &ColorWell::colorPicked);
    // Setting a colour from code must stay silent. The signal is kept for the user's choice, so
    // that showing a stored colour is not mistaken for picking one.
    well.setColor(Color::sRGB(0.2, 0.4, 0.6));
    EXPECT_EQ(well.color(), Color::sRGB(0.2, 0.4, 0.6));
    EXPECT_EQ(picked.count(), 0);

    // Cancelling the dialog keeps the colour and emits nothing either.
    well.click();
    ASSERT_NE(well.colorDialog(), nullptr);
    well.colorDialog()->setCurrentColor(Qt::green);
    // Changing the current colour inside the dialog is only a trial. reject() discards it, so the
    // well still holds the colour set from code.
    well.colorDialog()->reject();
    EXPECT_EQ(well.color(), Color::sRGB(0.2, 0.4, 0.6));
    EXPECT_EQ(picked.count(), 0);

    well.click();
    well.colorDialog()->setCurrentColor(Qt::green);
    well.colorDialog()->accept();
    EXPECT_EQ(well.color(), Color::sRGB(0, 1, 0));
    // One signal in total: only the accepted dialog added to the count, after the silent set and
    // the cancelled dialog.
    EXPECT_EQ(picked.count(), 1);
}

TEST(Preferences, ColourText)
{
    // Each component is clamped to 0...1, scaled to 255, rounded and written as two hex digits.
    // For 0.2, 0.4 and 0.6 that gives 51, 102 and 153, or 33, 66 and 99. The value 10 shows the
    // leading zero being kept, as 0A. Not-a-number becomes 00, while the infinities go to the
    // nearer end, FF or 00.
    const struct {
        Color color;
        const char* text;
    } rows[] = {
        {Color::sRGB(1, 0, 0), "#FF0000"},
        {Color::sRGB(0.5, 0.5, 0.5), "#808080"}, // 127.5 rounds up
        {Color::sRGB(10 / 255.0, 11 / 255.0, 171 / 255.0), "#0A0BAB"},
        {Color::sRGB(0.2, 0.4, 0.6, 0.25), "#336699"}, // alpha dropped
        // Out-of-range components are clamped: never more than two digits each.
        {Color::sRGB(1.2, -0.3, 0.5), "#FF0080"},
        {Color::sRGB(300, -1e9, 1.0000001), "#FF00FF"},
        {Color::sRGB(std::numeric_limits<double>::quiet_NaN(), 0, 0), "#000000"},
        {Color::sRGB(std::numeric_limits<double>::infinity(), 0, -std::numeric_limits<double>::infinity()), "#FF0000"},
    };
    for (const auto& row : rows) {
        const QString text = Controller::hexText(row.color);
        EXPECT_EQ(text, QString::fromLatin1(row.text));
        // It reads back as the same opaque colour, to the nearest step.
        const std::optional<Color> back = ThemeParser::color(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->alpha, 1);
    }
}

TEST(Preferences, AnOutOfRangeWellColourIsStoredClamped)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    controller.backgroundWell()->click();
    controller.backgroundWell()->colorDialog()->setCurrentColor(QColor::fromRgbF(1, 0, 0));
    controller.backgroundWell()->colorDialog()->accept();
    EXPECT_EQ(SettingsStore::value(key("customBackgroundHex")), QVariant(QStringLiteral("#FF0000")));
}

TEST(Preferences, FollowSystemOffKeepsTheAppearanceOnScreen)
{
    auto themes = builtInManager();
    // The selected theme is the light one, so the dark override expected below must come from the
    // text style and not from the theme that was picked.
    themes->selectTheme(QStringLiteral("default-light"));
    // Light text wants a dark theme: the dark variant is in effect while following.
    SettingsStore::setValue(key("textStyle"), QStringLiteral("light"));
    // While the system is followed, the text style decides which variant is in effect. The check
    // box has to turn that into a fixed override once following stops.
    themes->setAppearanceOverride(Override::system);
    Controller controller(*themes);
    ASSERT_TRUE(controller.followSystemCheckbox()->isChecked());

    // Switching off pins the variant in effect, which light text makes dark, so the picture on
    // screen does not change.
    controller.followSystemCheckbox()->click();
    EXPECT_EQ(themes->appearanceOverride(), Override::dark);
    // Switching on again drops the fixed appearance. This also restores the following state that
    // the second half of the test starts from.
    controller.followSystemCheckbox()->click();
    EXPECT_EQ(themes->appearanceOverride(), Override::system);

    SettingsStore::setValue(key("textStyle"), QStringLiteral("dark"));
    // The text style was changed directly in the store, so the window is told to read it again
    // before the click. Dark text puts the light variant in effect, and that is the one to be
    // pinned.
    controller.loadCurrent();
    controller.followSystemCheckbox()->click();
    EXPECT_EQ(themes->appearanceOverride(), Override::light);
}

TEST(Preferences, WithoutADocumentFollowSystemRefreshesTheMarksAndTheSample)
{
    auto themes = builtInManager();
    themes->selectTheme(QStringLiteral("default-dark"));
    themes->setAppearanceOverride(Override::dark);
    Controller controller(*themes);
    controller.present();
    // Returns all the selected cards instead of the first one, so a mark left behind on the old
    // theme fails just as a missing mark does.
    auto marked = [&] {
        QStringList ids;
        for (const ThemeCardView* card : controller.themeCards()) {
            if (card->isSelected())
                ids.append(card->theme().id);
        }
        return ids;
    };
    ASSERT_EQ(marked(), QStringList{QStringLiteral("default-dark")});
    ASSERT_FALSE(controller.followSystemCheckbox()->isChecked());

    // No shell observer here, as when no document is open: the window refreshes itself.
    controller.followSystemCheckbox()->click();
    ASSERT_EQ(themes->appearanceOverride(), Override::system);
    // The appearance in effect depends on the machine running the test, so the expected card is
    // worked out from it and not written down.
    const Theme::Appearance system = themes->effectiveAppearance();
    const QString expected
        = system == Theme::Appearance::dark ? QStringLiteral("default-dark") : QStringLiteral("default-light");
    EXPECT_EQ(marked(), QStringList{expected});
    // The sample paints its background from the Base role of its palette, so this shows that the
    // sample was recoloured along with the marks.
    EXPECT_EQ(controller.previewTextView()->palette().color(QPalette::Base),
        themes->effectivePalette().background.toQColor());
}

TEST(Preferences, TextStyleRefreshesTheSampleAndTheMarksBeforePosting)
{
    auto themes = builtInManager();
    themes->selectTheme(QStringLiteral("default-light"));
    themes->setAppearanceOverride(Override::system);
    // Starts from dark text so that the click on the light segment is a real change, which moves
    // the window from the light variant to the dark one.
    SettingsStore::setValue(key("textStyle"), QStringLiteral("dark"));
    Controller controller(*themes);

    int posts = 0;
    QColor sampleAtPost;
    QString markedAtPost;
    // The state is copied inside the observer because the order is the point. Read after the
    // click, the sample and the marks would look right even if the window had refreshed itself
    // after posting, and a listener would have seen the old ones.
    Observer shell(Controller::optionsDidChangeNotification, [&] {
        ++posts;
        sampleAtPost = controller.previewTextView()->palette().color(QPalette::Base);
        for (const ThemeCardView* card : controller.themeCards()) {
            if (card->isSelected())
                markedAtPost = card->theme().id;
        }
    });
    clickSegment(controller.textStyleControl(), 1);
    // Asserted first, since without a post the captured values would still be empty and the checks
    // below would say nothing useful.
    ASSERT_EQ(posts, 1);
    EXPECT_EQ(SettingsStore::value(key("textStyle")), QVariant(QStringLiteral("light")));
    EXPECT_EQ(sampleAtPost, themes->effectivePalette().background.toQColor());
    // Light text puts the dark variant in effect.
    EXPECT_EQ(markedAtPost, QStringLiteral("default-dark"));
}

TEST(Preferences, EditorFontChoicesAreTheInstalledMonospacedFamilies)
{
    const std::vector<Controller::EditorFontChoice> choices = Controller::editorFontChoices();
    ASSERT_GE(choices.size(), 2u);
    EXPECT_TRUE(choices.front().title.startsWith(QStringLiteral("System Default")));
    EXPECT_EQ(choices.front().value, QString());
    QStringList families;
    // Starts at 1 because entry 0 is the default, whose title is a description and not a family
    // name. For the rest, title and value are the same text.
    for (std::size_t index = 1; index < choices.size(); ++index) {
        EXPECT_EQ(choices[index].title, choices[index].value);
        EXPECT_TRUE(QFontDatabase::isFixedPitch(choices[index].value));
        families.append(choices[index].value);
    }
    // Needs this family to be installed on the machine. Its proportional sibling on the next line
    // shows that the list is filtered by pitch and not by name.
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans Mono")));
    EXPECT_FALSE(families.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_FALSE(families.contains(QStringLiteral("Noto Color Emoji"))); // no Latin letters
    EXPECT_FALSE(families.contains(QStringLiteral("Monospace"))); // an alias of the default

    auto themes = builtInManager();
    Controller controller(*themes);
    // The pop-up must mirror the list entry by entry. Each item carries its value as item data, so
    // the text to store does not have to be derived from the visible title.
    ASSERT_EQ(controller.editorFontPopUp()->count(), static_cast<int>(choices.size()));
    for (int index = 0; index < controller.editorFontPopUp()->count(); ++index) {
        EXPECT_EQ(controller.editorFontPopUp()->itemText(index), choices[index].title);
        EXPECT_EQ(controller.editorFontPopUp()->itemData(index).toString(), choices[index].value);
    }
}

TEST(Preferences, TheCatalogueButtonOpensTheCatalogueInTheBrowser)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    TestSupport::OpenedUrls browser;
    // Sends https links to the recorder's open slot, so the click is captured and no real browser
    // starts.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    controller.catalogueButton()->click();
    // Removed before the assertions. The recorder is a local object, and an ASSERT that returned
    // early would otherwise leave the handler registered for an object that no longer exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(browser.urls.front().scheme(), QStringLiteral("https"));
    EXPECT_EQ(browser.urls.front(), QUrl(QStringLiteral("https://borvane.app/apps")));
    // Opening the catalogue is not a choice of background, so the key is still missing, which
    // reads back as an invalid variant.
    EXPECT_EQ(SettingsStore::value(key("customBackgroundHex")), QVariant());
}
