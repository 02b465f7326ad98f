/*
 * Checks the texts, placement, callbacks and colours of the status bar and its zoom control. The
 * static text and frame functions are tested on plain numbers first, so the widget tests can
 * compare a label with them or with one sample string. In the widget tests state goes in through
 * setters, which report nothing, and requests come out through callbacks. A zoom button only asks
 * for a size; the control shows it once somebody calls setFontSize. The widgets are never shown,
 * so a test that depends on positions forces the layout itself with updateLayout or grab.
 */
#include "ComponentTestSupport.h"

#include "views/PercentText.h"
#include "views/StatusBarView.h"
#include "views/ZoomControlBar.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <limits>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ComponentTestSupport;

namespace {

// NaN compares false with everything, so a plain range check does not catch it; the percent
// functions have to handle it explicitly.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

TEST(StatusBarTexts, Statistics)
{
    EXPECT_EQ(StatusBarView::statisticsText(194, 1171, 57, 1),
        QStringLiteral("194 words \u00B7 1171 characters \u00B7 57 lines \u00B7 1 min read"));
    EXPECT_EQ(StatusBarView::statisticsText(0, 0, 0, 0),
        QStringLiteral("0 words \u00B7 0 characters \u00B7 0 lines \u00B7 < 1 min read"));
    // Zero and negative minutes both fall back to "< 1 min read", so a count of -3 never reaches
    // the text.
    EXPECT_TRUE(StatusBarView::statisticsText(10, 60, 4, 0).endsWith(QStringLiteral("< 1 min read")));
    EXPECT_TRUE(StatusBarView::statisticsText(10, 60, 4, -3).endsWith(QStringLiteral("< 1 min read")));
    // Numbers are written without group separators: 1234567 stays one run of digits and 2500
    // minutes are not turned into hours.
    EXPECT_TRUE(StatusBarView::statisticsText(1234567, 1, 1, 2500).endsWith(QStringLiteral("\u00B7 2500 min read")));
    EXPECT_TRUE(StatusBarView::statisticsText(1234567, 1, 1, 2500).startsWith(QStringLiteral("1234567 words")));
}

TEST(StatusBarTexts, PositionRoundsHalvesAwayFromZero)
{
    // The input is a fraction, not a percentage. 0.125 is 12.5 points and gives 13, and -0.125
    // gives -13, so halves move away from zero on both sides. -0.001 is -0.1 points and must give
    // a plain "0%" without a minus sign.
    const std::vector<std::tuple<double, const char*>> cases = {
        {0.205, "Ln 12/57 \u00B7 21%"}, {0.125, "Ln 12/57 \u00B7 13%"}, {0.12, "Ln 12/57 \u00B7 12%"},
        {0.005, "Ln 12/57 \u00B7 1%"}, {0.025, "Ln 12/57 \u00B7 3%"}, {0, "Ln 12/57 \u00B7 0%"},
        {1, "Ln 12/57 \u00B7 100%"}, {-0.125, "Ln 12/57 \u00B7 -13%"}, {-0.001, "Ln 12/57 \u00B7 0%"},
        {1.5, "Ln 12/57 \u00B7 150%"}, // no clamping
    };
    // The expected texts hold a middle dot outside ASCII, so they are decoded as UTF-8; the zoom
    // cases below are plain ASCII and Latin-1 is enough there.
    for (const auto& [percent, text] : cases)
        EXPECT_EQ(StatusBarView::positionText(12, 57, percent), QString::fromUtf8(text)) << percent;
    EXPECT_EQ(StatusBarView::positionText(0, 0, 0), QStringLiteral("Ln 0/0 \u00B7 0%"));
}

TEST(StatusBarTexts, PercentagesThatAreNotFiniteOrHugeNeverOverflow)
{
    // roundedPercentText takes a value already in percent, unlike positionText, which takes a
    // fraction. Anything that is not finite becomes zero, since it has no integer to round to.
    for (double value : {nan, infinity, -infinity})
        EXPECT_EQ(roundedPercentText(value), QStringLiteral("0%"));
    EXPECT_EQ(StatusBarView::positionText(1, 2, nan), QStringLiteral("Ln 1/2 \u00B7 0%"));
    // Past the range of a 64-bit integer, still the rounded value in full.
    EXPECT_EQ(roundedPercentText(1e20), QStringLiteral("100000000000000000000%"));
    EXPECT_EQ(roundedPercentText(-1e20), QStringLiteral("-100000000000000000000%"));
    // Halves move away from zero here too. A value just below a half must round down: 0.4999999
    // gives 0, which guards against reaching 1 through inexact arithmetic.
    EXPECT_EQ(roundedPercentText(2.5), QStringLiteral("3%"));
    EXPECT_EQ(roundedPercentText(-2.5), QStringLiteral("-3%"));
    EXPECT_EQ(roundedPercentText(0.4999999), QStringLiteral("0%"));
}

TEST(ZoomControlTexts, PercentagesOfFifteenPoints)
{
    // A size of 15 is 100%, so the text is size / 15 * 100, rounded: 16 gives 106.67 and shows
    // 107%, 14 gives 93.33 and shows 93%. NaN shows 0%, as in the position text.
    const std::vector<std::pair<double, const char*>> cases = {
        {15, "100%"},
        {18, "120%"},
        {9, "60%"},
        {30, "200%"},
        {12, "80%"},
        {16, "107%"},
        {14, "93%"},
        {10, "67%"},
        {0, "0%"},
        {nan, "0%"},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(ZoomControlBar::percentText(size), QString::fromLatin1(text)) << size;
}

TEST(StatusBarLayout, FramesPlaceTheZoomAtTheTrailingEdgeAndTheStatisticsFirstToGiveWay)
{
    // With a bar 600 wide, the zoom ends 12 before the right edge, at 588, and starts at 588 - 88
    // = 500. The position ends 14 before that. Each item is centred vertically by its own height:
    // (24 - 16) / 2 = 4 and (24 - 14) / 2 = 5.
    const QSizeF statistics(300, 14);
    const QSizeF position(90, 14);
    const QSizeF zoom(88, 16);
    const StatusBarView::Frames wide = StatusBarView::frames(QSizeF(600, 24), statistics, position, zoom);
    EXPECT_EQ(wide.zoom, QRectF(500, 4, 88, 16));
    EXPECT_EQ(wide.position, QRectF(500 - 14 - 90, 5, 90, 14));
    EXPECT_EQ(wide.statistics, QRectF(12, 5, 300, 14)); // at most half the bar: 300

    // A longer statistics text stops at half the bar...
    const StatusBarView::Frames half = StatusBarView::frames(QSizeF(1000, 24), QSizeF(700, 14), position, zoom);
    EXPECT_EQ(half.statistics.width(), 500.0);
    // ... and 14 points before the position when that is nearer.
    const StatusBarView::Frames tight = StatusBarView::frames(QSizeF(440, 24), statistics, position, zoom);
    EXPECT_EQ(tight.zoom.right(), 428.0);
    EXPECT_EQ(tight.position.width(), 90.0);
    EXPECT_DOUBLE_EQ(tight.statistics.right(), tight.position.left() - 14);

    // Too narrow for anything but the zoom: nothing gets a negative width.
    const StatusBarView::Frames narrow = StatusBarView::frames(QSizeF(100, 24), statistics, position, zoom);
    EXPECT_EQ(narrow.zoom, QRectF(12, 4, 76, 16));
    EXPECT_EQ(narrow.position.width(), 0.0);
    EXPECT_EQ(narrow.statistics.width(), 0.0);
}

TEST(StatusBar, TextsAndLayoutOfTheBar)
{
    StatusBarView bar;
    bar.resize(600, 24);
    bar.setStatistics(194, 1171, 57, 1);
    bar.setPosition(7, 57, 0.12);
    // Qt holds back the resize event of a hidden widget until it is shown, so the test asks for
    // the layout directly, after the texts that determine the widths are set.
    bar.updateLayout();
    EXPECT_EQ(bar.statsLabel()->text(), StatusBarView::statisticsText(194, 1171, 57, 1));
    EXPECT_EQ(bar.positionLabel()->text(), QStringLiteral("Ln 7/57 \u00B7 12%"));
    // The statistics can contain "<", as in "< 1 min read". Plain text keeps QLabel from guessing
    // whether the string is markup.
    EXPECT_EQ(bar.statsLabel()->textFormat(), Qt::PlainText);
    const QRect zoom = bar.zoomControl()->geometry();
    EXPECT_EQ(zoom.x() + zoom.width(), 588);
    EXPECT_GT(zoom.width(), 40);
    // QRect::right() is x + width - 1, hence the + 1 to get the true edge before comparing it with
    // the 14 point gap.
    EXPECT_EQ(bar.positionLabel()->geometry().right() + 1, zoom.x() - 14);
    EXPECT_EQ(bar.statsLabel()->geometry().x(), 12);
    EXPECT_TRUE(bar.positionLabel()->alignment() & Qt::AlignRight);
}

TEST(StatusBar, ForwardsZoomRequestsAndPassesSizesOn)
{
    StatusBarView bar;
    std::vector<double> requested;
    bar.onZoomChange = [&requested](double size) { requested.push_back(size); };
    bar.setFontSize(18);
    EXPECT_TRUE(requested.empty()); // showing a size reports nothing
    EXPECT_EQ(bar.zoomControl()->fontSize(), 18.0);
    EXPECT_EQ(bar.zoomControl()->label()->text(), QStringLiteral("120%"));
    bar.zoomControl()->increaseButton()->click();
    bar.zoomControl()->decreaseButton()->click();
    // Both requests start from 18, giving 19 and 17. Had the first click changed the size shown,
    // the second would have asked for 18.
    EXPECT_EQ(requested, (std::vector<double>{19, 17}));
    bar.onZoomChange = nullptr;
    bar.zoomControl()->increaseButton()->click(); // nobody listening: harmless
}

TEST(StatusBar, AppliesThePaletteToBackgroundLabelsAndZoom)
{
    ThemePalette palette;
    palette.sidebarBackground = Color::sRGB(0.1, 0.2, 0.3);
    palette.text = Color::sRGB(0.9, 0.8, 0.7);
    StatusBarView bar;
    bar.apply(palette);
    EXPECT_EQ(bar.palette().color(QPalette::Window), palette.sidebarBackground.toQColor());
    // The labels use the theme's text colour at 70% opacity, while the palettes stored in the bar
    // and its zoom control stay unchanged.
    EXPECT_EQ(bar.statsLabel()->palette().color(QPalette::WindowText), palette.text.withAlpha(0.7).toQColor());
    EXPECT_EQ(bar.positionLabel()->palette().color(QPalette::WindowText), palette.text.withAlpha(0.7).toQColor());
    EXPECT_EQ(bar.zoomControl()->themePalette(), palette);
    EXPECT_EQ(bar.themePalette(), palette);
}

TEST(ZoomControl, ActionsAskForSizesWithoutShowingThem)
{
    ZoomControlBar control;
    control.resize(140, 24);
    EXPECT_EQ(control.label()->text(), QStringLiteral("100%"));
    EXPECT_EQ(control.fontSize(), 15.0);
    std::vector<double> requested;
    control.onChange = [&requested](double size) { requested.push_back(size); };

    control.increaseButton()->click();
    control.decreaseButton()->click();
    // A click on the label: press and release inside it.
    press(control.label(), QPointF(10, 5));
    release(control.label(), QPointF(10, 5));
    // Each request is worked out from the size still shown, 15: one up, one down, and the label
    // click asks for the default size again.
    EXPECT_EQ(requested, (std::vector<double>{16, 14, 15}));
    EXPECT_EQ(control.label()->text(), QStringLiteral("100%"));
    EXPECT_EQ(control.fontSize(), 15.0);

    // A release outside the label is no click; a right click neither.
    release(control.label(), QPointF(-20, 5));
    sendMouse(control.label(), QEvent::MouseButtonRelease, QPointF(10, 5), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(requested.size(), 3u);

    control.setFontSize(30);
    control.increase();
    EXPECT_EQ(requested.back(), 31.0); // no clamping here
    control.setFontSize(12);
    EXPECT_EQ(control.label()->text(), QStringLiteral("80%"));
    // The fourth request is the 31 from increase(); the two setFontSize calls added none.
    EXPECT_EQ(requested.size(), 4u);
}

TEST(ZoomControl, ButtonsAndLabelAreBuiltAsSpecified)
{
    ZoomControlBar control;
    EXPECT_EQ(control.decreaseButton()->toolTip(), QStringLiteral("Zoom out"));
    EXPECT_EQ(control.increaseButton()->toolTip(), QStringLiteral("Zoom in"));
    EXPECT_EQ(control.decreaseButton()->size(), QSize(20, 16));
    EXPECT_FALSE(control.decreaseButton()->icon().isNull());
    EXPECT_FALSE(control.increaseButton()->icon().isNull());
    EXPECT_EQ(control.label()->toolTip(), QStringLiteral("Reading size \u2014 click to reset"));
    EXPECT_EQ(control.label()->width(), 44);
    // Zoom-out button, label, zoom-in button, 2 points apart.
    control.resize(control.sizeHint());
    // Rendering the hidden control makes its pending layout take effect; before that the child
    // positions read below need not be final.
    control.grab();
    EXPECT_EQ(control.label()->x(), control.decreaseButton()->x() + 20 + 2);
    EXPECT_EQ(control.increaseButton()->x(), control.label()->x() + 44 + 2);
    // 20 + 2 + 44 + 2 + 20 = 88, with no outer margins.
    EXPECT_EQ(control.sizeHint().width(), 88);
}

TEST(ZoomControl, ApplyTintsTheLabelAndTheButtonSymbols)
{
    ThemePalette palette;
    // Pure red makes the check below simple: any green in a drawn pixel means the symbol was not
    // painted in the theme's text colour.
    palette.text = Color::sRGB(1, 0, 0);
    ZoomControlBar control;
    control.apply(palette);
    EXPECT_EQ(control.label()->palette().color(QPalette::WindowText), palette.text.withAlpha(0.7).toQColor());
    const QImage symbol = control.increaseButton()->icon().pixmap(QSize(16, 16)).toImage();
    bool found = false;
    for (int y = 0; y < symbol.height(); ++y) {
        for (int x = 0; x < symbol.width(); ++x) {
            const QColor pixel = symbol.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            found = true;
            EXPECT_EQ(pixel.green(), 0);
            // The symbols are fainter than the label: no pixel may exceed about 0.6 opacity, with
            // a little slack for 8-bit alpha. Edge pixels can be fainter still, so only an upper
            // limit is tested.
            EXPECT_LE(pixel.alphaF(), 0.61f);
        }
    }
    // Without this a blank icon would pass, because the loop skips transparent pixels.
    EXPECT_TRUE(found);
}

} // namespace
