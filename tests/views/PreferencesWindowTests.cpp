/*
 * Checks the settings window as a whole: its size and life cycle, its position, its painted
 * colours in light and dark, and closing by Escape. The tests drive a real controller through
 * present(), clicks and key presses, then read widget state or pixels from a grabbed picture.
 * Layout and painting depend on delivered events, so the picture test settles the window before
 * each grab. The forced appearance and the stored settings live outside the controller; the
 * picture test lifts the forced appearance at its end.
 */
#include "PreferencesFixtures.h"

#include "platform/Appearance.h"
#include "platform/SettingsKeys.h"
#include "platform/SystemColors.h"
#include "views/AppSettings.h"
#include "views/Preferences.h"
#include "views/SegmentedControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLayout>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::PreferencesFixtures;
using Controller = PreferencesWindowController;
using Override = ThemeManager::AppearanceOverride;

namespace {

// Sums the differences of red, green and blue and ignores alpha, giving 0 for equal colours and
// 765 for black against white. For example, (10, 20, 30) and (12, 19, 30) are 2 + 1 + 0 = 3 apart.
int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Lets the layouts settle: a scroll area learns its content's size a few event
// rounds after it changed.
void settle(const Controller& controller)
{
    // Applies a pending layout at once; the event rounds below then deliver the resize and layout
    // events that follow from it.
    controller.window()->layout()->activate();
    for (int round = 0; round < 4; ++round)
        QApplication::processEvents();
}

// Returns null when no card has the id, so a missing theme can be reported by the caller.
ThemeCardView* cardFor(const Controller& controller, const QString& id)
{
    for (ThemeCardView* card : controller.themeCards()) {
        if (card->theme().id == id)
            return card;
    }
    return nullptr;
}

// Set BORVANE_SNAPSHOT_DIR to look at the pictures.
void keep(const QImage& image, const QString& name)
{
    // An unset variable and an empty one both read as empty, and then nothing is written. The
    // folder has to exist already, since saving an image does not create it.
    if (const QByteArray folder = qgetenv("BORVANE_SNAPSHOT_DIR"); !folder.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

// The parameter is true for the dark look and false for the light one.
class WindowLooks : public ::testing::TestWithParam<bool> { };

} // namespace

TEST(Preferences, TheWindow)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(window->size(), QSize(1120, 740));
    EXPECT_EQ(window->minimumSize(), QSize(940, 620));
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(controller.tabControl()->selectedSegment(), 0);
    EXPECT_EQ(controller.previewModeControl()->selectedSegment(), 0);

    controller.present();
    EXPECT_TRUE(window->isVisible());
    // Closing only hides it; the controller and its window live on.
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    // Uses the same pointer as before the close, which holds only while closing does not delete
    // the window.
    controller.present();
    EXPECT_TRUE(window->isVisible());
}

TEST(Preferences, OnlyTheFirstPresentationCentresTheWindow)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    EXPECT_FALSE(controller.hasPositionedWindow());
    controller.present();
    EXPECT_TRUE(controller.hasPositionedWindow());
    const QRect screen = controller.window()->screen()->availableGeometry();
    // The small tolerance absorbs the rounding of centres to whole pixels. Only the horizontal
    // position is checked.
    EXPECT_NEAR(controller.window()->geometry().center().x(), screen.center().x(), 2);

    controller.window()->move(screen.topLeft() + QPoint(40, 30));
    // Read back after the move rather than computed, so the later comparison is with the position
    // the window really took.
    const QPoint moved = controller.window()->pos();
    controller.window()->close();
    controller.present();
    EXPECT_EQ(controller.window()->pos(), moved);
}

TEST_P(WindowLooks, BothTabsInTheDefaultTheme)
{
    const bool dark = GetParam();
    auto themes = builtInManager();
    // Theme, override and forced appearance are all set before the controller is built, so it
    // starts out in the look under test.
    themes->selectTheme(dark ? QStringLiteral("default-dark") : QStringLiteral("default-light"));
    themes->setAppearanceOverride(dark ? Override::dark : Override::light);
    // As the shell does for a forced appearance.
    Appearance::force(dark);
    Controller controller(*themes);
    controller.present();
    settle(controller);
    const ThemePalette palette = themes->effectivePalette();
    ASSERT_EQ(palette.isDark, dark);

    const QImage appearance = controller.window()->grab().toImage();
    keep(appearance,
        dark ? QStringLiteral("settings-appearance-dark.png") : QStringLiteral("settings-appearance-light.png"));
    // The picture is measured in device pixels: at a ratio of 2 it would be 2240 by 1480, which
    // divides back to 1120 by 740.
    ASSERT_EQ(appearance.size() / appearance.devicePixelRatio(), QSize(1120, 740));
    const QColor window = Appearance::lookPalette(dark).color(QPalette::Window);
    EXPECT_LE(distance(appearance.pixelColor(4, 4), window), 2);

    // The sample in the theme's background, inside the text inset.
    const QPoint sample = controller.previewTextView()->viewport()->mapTo(controller.window(), QPoint(8, 8));
    EXPECT_LE(distance(appearance.pixelColor(sample), palette.background.toQColor()), 2);

    // Each card in its own theme's background, whatever the window shows.
    for (const char* id : {"default-light", "default-dark", "dusk"}) {
        ThemeCardView* card = cardFor(controller, QString::fromLatin1(id));
        ASSERT_NE(card, nullptr) << id;
        // The point is given relative to the card's own rectangle and then mapped to the window,
        // so it follows the card wherever the layout puts it.
        const QPoint inSwatch = card->mapTo(controller.window(), ThemeCardView::cardRect().topLeft() + QPoint(102, 26));
        EXPECT_LE(distance(appearance.pixelColor(inSwatch), card->theme().palette.background.toQColor()), 2) << id;
    }

    // The marked card's ring shows on its sides, in the accent colour.
    ThemeCardView* marked
        = cardFor(controller, dark ? QStringLiteral("default-dark") : QStringLiteral("default-light"));
    ASSERT_TRUE(marked->isSelected());
    const QColor accent = SystemColors::color(SystemColor::controlAccent, dark).toQColor();
    const QImage card = marked->grab().toImage();
    // Samples the strip beside the card, where the ring is drawn, and the next check takes the
    // mirrored point on the right. With a width of 100 and a bleed of 6 these are x = 4 and x =
    // 95, each four pixels in from its edge. The wider tolerance leaves room for blended edge
    // pixels.
    EXPECT_LE(distance(card.pixelColor(ThemeCardView::bleed - 2, 40), accent), 30);
    EXPECT_LE(
        distance(card.pixelColor(card.width() / card.devicePixelRatio() - ThemeCardView::bleed + 1, 40), accent), 30);
    ThemeCardView* other = cardFor(controller, QStringLiteral("glacier"));
    const QImage plain = other->grab().toImage();
    // The same spot on a card that is not marked must be clearly different from the accent, or the
    // checks above would also pass if every card had a ring.
    EXPECT_GT(distance(plain.pixelColor(ThemeCardView::bleed - 2, 40), accent), 60);

    controller.tabControl()->segmentButton(1)->click();
    // The newly shown tab needs its layout and events before the second picture is taken.
    settle(controller);
    const QImage general = controller.window()->grab().toImage();
    keep(general, dark ? QStringLiteral("settings-general-dark.png") : QStringLiteral("settings-general-light.png"));
    EXPECT_LE(distance(general.pixelColor(4, 4), window), 2);
    EXPECT_TRUE(controller.softBreaksCheckbox()->isVisible());
    EXPECT_FALSE(controller.previewTextView()->isVisible());
    Appearance::force(std::nullopt);
}

// The generator turns the parameter into a readable suffix, so the cases end in /Light and /Dark
// instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Preferences, WindowLooks, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

// Escape closes the window from wherever the keyboard focus is, as it closes the
// program's other panels; what the controls stored stays stored.
TEST(Preferences, EscapeClosesTheWindowAndKeepsWhatWasApplied)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    // The key press is sent straight to each of these widgets, standing for the one that has the
    // focus. The last entry is the window itself, with no control in between.
    const std::vector<std::pair<const char*, QWidget*>> focusedControls = {
        {"check box", controller.minimapCheckbox()},
        {"font pop-up", controller.editorFontPopUp()},
        {"sample", controller.previewTextView()},
        {"tab switch", controller.tabControl()->segmentButton(1)},
        {"window", controller.window()},
    };
    for (const auto& [name, control] : focusedControls) {
        // The Escape of the previous round closed the window, so each round has to show it again.
        controller.present();
        controller.minimapCheckbox()->click();
        // Each round's click flips the setting, so the value differs from round to round. It is
        // therefore read after the click and compared with itself after Escape; the default of
        // true applies only when nothing is stored.
        const bool minimapShown = AppSettings::boolValue(SettingsKeys::minimapVisible, true);
        ASSERT_TRUE(controller.window()->isVisible()) << name;
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_FALSE(controller.window()->isVisible()) << name;
        EXPECT_EQ(AppSettings::boolValue(SettingsKeys::minimapVisible, true), minimapShown) << name;
    }
}
