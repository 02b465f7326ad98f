#include "ComponentTestSupport.h"

#include "platform/SystemColors.h"
#include "views/MinimapGrip.h"
#include "views/MinimapView.h"

#include <QEnterEvent>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ComponentTestSupport;

namespace {

MinimapLine row(double fraction, double indent, MinimapLineKind kind = MinimapLineKind::text)
{
    MinimapLine line;
    line.kind = kind;
    line.fraction = fraction;
    line.indent = indent;
    return line;
}

TEST(MinimapStripGeometry, TenRowsInATwoHundredPointStrip)
{
    const QSizeF strip(110, 200);
    EXPECT_EQ(MinimapView::rowHeight(strip, 10), 20.0);
    // Row 0 at the top (y up): from 180 to 199, a 1-point gap below it.
    EXPECT_EQ(MinimapView::barRect(row(1, 0), 0, 10, strip), QRectF(5, 180, 100, 19));
    EXPECT_EQ(MinimapView::barRect(row(0.5, 1), 9, 10, strip), QRectF(5 + 100 * 0.35, 0, 50, 19));
    // An empty line still shows a 1-point bar.
    EXPECT_EQ(MinimapView::barRect(row(0, 0), 3, 10, strip).width(), 1.0);
    // The band over lines 2 to 4 spans 100 to 160.
    EXPECT_EQ(MinimapView::bandRect(2, 4, 10, strip), QRectF(0, 100, 110, 60));
    EXPECT_EQ(MinimapView::bandRect(0, 9, 10, strip), QRectF(0, 0, 110, 200));
}

TEST(MinimapStripGeometry, ThinRowsKeepOnePointBarsAndABandOfThree)
{
    const QSizeF strip(110, 200);
    for (qsizetype index : {qsizetype(0), qsizetype(499), qsizetype(999)}) {
        const QRectF bar = MinimapView::barRect(row(0.2, 0), index, 1000, strip);
        EXPECT_EQ(bar.height(), 1.0);
        EXPECT_DOUBLE_EQ(bar.y(), 200 - 0.2 * static_cast<double>(index + 1));
    }
    // Rows of 3 points or less have no gap; above 3 they do.
    EXPECT_EQ(MinimapView::barRect(row(1, 0), 0, 100, QSizeF(110, 300)).height(), 3.0);
    EXPECT_EQ(MinimapView::barRect(row(1, 0), 0, 75, QSizeF(110, 300)).height(), 3.0);
    // One line's band is 0.2 high: held at 3 points, growing upward from its bottom.
    const QRectF band = MinimapView::bandRect(500, 500, 1000, strip);
    EXPECT_DOUBLE_EQ(band.y(), 200 - 0.2 * 501);
    EXPECT_EQ(band.height(), 3.0);
}

TEST(MinimapStripGeometry, BarColoursFollowTheLineKinds)
{
    ThemePalette palette;
    palette.heading = Color::sRGB(1, 0, 0);
    palette.codeText = Color::sRGB(0, 1, 0);
    palette.link = Color::sRGB(0, 0, 1);
    palette.blockquote = Color::sRGB(1, 1, 0);
    palette.text = Color::sRGB(0, 1, 1);
    EXPECT_EQ(MinimapView::barColor(MinimapLineKind::heading, palette), palette.heading);
    EXPECT_EQ(MinimapView::barColor(MinimapLineKind::code, palette), palette.codeText.withAlpha(0.75));
    EXPECT_EQ(MinimapView::barColor(MinimapLineKind::link, palette), palette.link);
    EXPECT_EQ(MinimapView::barColor(MinimapLineKind::quote, palette), palette.blockquote);
    EXPECT_EQ(MinimapView::barColor(MinimapLineKind::text, palette), palette.text.withAlpha(0.38));
}

TEST(MinimapStripGeometry, ScrubFractionsFromTheTop)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::tuple<double, double, double>> cases = {
        {200, 200, 0},
        {0, 200, 1},
        {100, 200, 0.5},
        {260, 200, 0},
        {-40, 200, 1},
        // A strip of a point or less takes y itself as the fraction from the bottom.
        {0.25, 1, 0.75},
        {0.25, 0, 0.75},
        {nan, 200, 0},
    };
    for (const auto& [y, height, expected] : cases)
        EXPECT_DOUBLE_EQ(MinimapView::scrubFraction(y, height), expected) << "y " << y << " height " << height;
}

TEST(MinimapStrip, PressAndDragReportFractionsUntilRelease)
{
    MinimapView strip;
    strip.resize(110, 200);
    std::vector<double> reported;
    strip.onScrub = [&reported](double fraction) { reported.push_back(fraction); };

    press(&strip, QPointF(50, 0)); // the top edge (widget y grows downward)
    EXPECT_TRUE(strip.isTracking());
    drag(&strip, QPointF(50, 100));
    drag(&strip, QPointF(50, 350)); // dragged out below the strip
    drag(&strip, QPointF(50, -30)); // and above it
    release(&strip, QPointF(50, -30));
    EXPECT_FALSE(strip.isTracking());
    drag(&strip, QPointF(50, 150)); // no press: no scrub
    EXPECT_EQ(reported, (std::vector<double>{0, 0.5, 1, 0}));

    // A right-button press does not scrub; without a callback a press is harmless.
    sendMouse(&strip, QEvent::MouseButtonPress, QPointF(50, 50), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(reported.size(), 4u);
    strip.onScrub = nullptr;
    press(&strip, QPointF(50, 200));
    release(&strip, QPointF(50, 200));
}

TEST(MinimapStrip, VisibleLinesAreStoredOrderedAndOnlyWhenChanged)
{
    MinimapView strip;
    EXPECT_EQ(strip.firstVisibleLine(), 0);
    EXPECT_EQ(strip.lastVisibleLine(), 0);
    strip.setVisibleLines(5, 3);
    EXPECT_EQ(strip.firstVisibleLine(), 5);
    EXPECT_EQ(strip.lastVisibleLine(), 5);
    strip.setVisibleLines(5, 5); // the stored pair: nothing to do
    EXPECT_EQ(strip.lastVisibleLine(), 5);
    strip.setVisibleLines(2, 8);
    EXPECT_EQ(strip.firstVisibleLine(), 2);
    EXPECT_EQ(strip.lastVisibleLine(), 8);
}

TEST(MinimapStrip, UpdateReadsRowsAndHeightFromTheTextView)
{
    ThemePalette palette;
    palette.heading = Color::sRGB(0.5, 0.25, 0);
    MinimapView strip;

    QTextEdit empty;
    strip.updateFrom(&empty, palette);
    EXPECT_TRUE(strip.lines().empty());
    EXPECT_EQ(strip.documentHeight(), 1.0);
    EXPECT_EQ(strip.themePalette(), palette);
    strip.updateFrom(nullptr, ThemePalette());
    EXPECT_EQ(strip.documentHeight(), 1.0);

    QTextEdit source;
    source.resize(400, 300);
    source.setPlainText(QStringLiteral("# One\ntwo\nthree\nfour"));
    layOutUnshown(source);
    strip.updateFrom(&source, palette);
    ASSERT_EQ(strip.lines().size(), 4u);
    EXPECT_DOUBLE_EQ(strip.documentHeight(), strip.lines()[3].rect.bottom() - strip.lines()[0].rect.top());
    // The visible range goes by the rows' rectangles.
    const QRectF second = strip.lines()[1].rect;
    EXPECT_EQ(strip.visibleLineRange(second.adjusted(0, 1, 0, -1)), (MinimapLineRange{1, 1}));

    strip.apply(ThemePalette());
    EXPECT_EQ(strip.themePalette(), ThemePalette());
    EXPECT_EQ(strip.lines().size(), 4u); // theming keeps the rows
}

TEST(MinimapGripRules, ClampsWidthsAndDragsFromTheStartWidth)
{
    const std::vector<std::pair<double, double>> clamps
        = {{120, 120}, {10, 80}, {900, 400}, {80, 80}, {400, 400}, {79.6, 80}, {-5, 80}};
    for (const auto& [width, expected] : clamps)
        EXPECT_EQ(MinimapGrip::clampedWidth(width), expected) << width;
    EXPECT_EQ(MinimapGrip::clampedWidth(MinimapGrip::defaultWidth), MinimapGrip::defaultWidth);

    EXPECT_EQ(MinimapGrip::draggedWidth(110, 500, 470), 140.0); // 30 points to the left
    EXPECT_EQ(MinimapGrip::draggedWidth(110, 500, 100), 400.0); // 400 to the left
    EXPECT_EQ(MinimapGrip::draggedWidth(110, 500, 560), 80.0); // 60 to the right

    // Over the strip's leading edge: 4 points before it, 10 wide, as high as the area.
    EXPECT_EQ(MinimapGrip::placement(590, QRectF(0, 34, 700, 500)), QRectF(586, 34, 10, 500));
    EXPECT_EQ(MinimapGrip::hoverLineRect(300), QRectF(3.5, 0, 1, 300));
}

TEST(MinimapGripDrag, ReportsClampedWidthsWithoutChangingItsOwn)
{
    QWidget window;
    window.resize(800, 400);
    auto* grip = new MinimapGrip(&window);
    grip->setGeometry(600, 0, 10, 400);
    EXPECT_EQ(grip->minimapWidth(), MinimapGrip::defaultWidth);
    std::vector<double> reported;
    grip->onResize = [&reported](double width) { reported.push_back(width); };

    press(grip, QPointF(5, 100));
    drag(grip, QPointF(5 - 30, 100));
    drag(grip, QPointF(5 - 400, 100));
    drag(grip, QPointF(5 + 100, 120));
    release(grip, QPointF(5 + 100, 120));
    EXPECT_EQ(reported, (std::vector<double>{140, 400, 80}));
    EXPECT_EQ(grip->minimapWidth(), MinimapGrip::defaultWidth);

    // The next drag starts from the width the shell wrote.
    grip->setMinimapWidth(200);
    press(grip, QPointF(5, 100));
    drag(grip, QPointF(-5, 100));
    EXPECT_EQ(reported.back(), 210.0);
    // Moves without a held button (no drag) report nothing.
    sendMouse(grip, QEvent::MouseMove, QPointF(-50, 100), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(reported.size(), 4u);
    grip->onResize = nullptr;
    drag(grip, QPointF(-20, 100)); // no callback: harmless
}

TEST(MinimapGripHover, EnteringAndLeavingToggleTheHoverLine)
{
    QWidget area;
    QPalette black = area.palette();
    black.setColor(QPalette::Window, Qt::black);
    area.setPalette(black);
    area.setAutoFillBackground(true);
    area.resize(10, 100);
    auto* grip = new MinimapGrip(&area);
    grip->setGeometry(0, 0, 10, 100);
    const QImage plain = area.grab().toImage();
    EXPECT_FALSE(grip->isHovering());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(grip, &enter);
    EXPECT_TRUE(grip->isHovering());
    const QImage hovered = area.grab().toImage();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(grip, &leave);
    EXPECT_FALSE(grip->isHovering());
    const QImage left = area.grab().toImage();
    EXPECT_EQ(grip->accessibleName(), QStringLiteral("Resize the minimap"));
    EXPECT_EQ(grip->cursor().shape(), Qt::SizeHorCursor);

    // Only while hovered, a line in the grip's middle in the accent colour; nothing else.
    const QColor accent = over(SystemColors::color(SystemColor::controlAccent).withAlpha(0.7), Color::white(0));
    EXPECT_LE(colourDistance(hovered.pixelColor(4, 50), accent), 6);
    for (const QImage* image : {&plain, &hovered, &left}) {
        EXPECT_EQ(image->pixelColor(1, 50), QColor(Qt::black));
        EXPECT_EQ(image->pixelColor(8, 50), QColor(Qt::black));
    }
    EXPECT_EQ(plain.pixelColor(4, 50), QColor(Qt::black));
    EXPECT_EQ(left.pixelColor(4, 50), QColor(Qt::black));
}

} // namespace
