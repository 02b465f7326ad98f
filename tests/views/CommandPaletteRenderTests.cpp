#include "PaletteTestSupport.h"

#include "views/CommandPalette.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace BorvaneMarkdown;
using PaletteTestSupport::fixedPalette;

namespace {

int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whether some pixel of the rectangle is (nearly) the colour: glyph stems reach it.
bool contains(const QImage& image, const QRect& area, const QColor& color)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (distance(image.pixelColor(x, y), color) <= 24)
                return true;
        }
    }
    return false;
}

ReaderCommand command(const QString& title, const QString& category)
{
    ReaderCommand made;
    made.title = title;
    made.category = category;
    return made;
}

class PaletteRendering : public ::testing::TestWithParam<bool> { };

TEST_P(PaletteRendering, DrawsTheOpenPaletteInThePaletteColours)
{
    const bool dark = GetParam();
    const ThemePalette palette = fixedPalette(dark);
    CommandPaletteController controller;
    controller.apply(palette);
    controller.present({command(QStringLiteral("Toggle Minimap"), QStringLiteral("View")),
                           command(QStringLiteral("Show Minimap Grip"), QStringLiteral("View")),
                           command(QStringLiteral("Theme: Borvane Dark"), QStringLiteral("Theme"))},
        nullptr);
    controller.searchField()->setText(QStringLiteral("mi"));
    controller.refilter();
    const QImage image = controller.panel()->grab().toImage();
    controller.dismiss(false);

    // Set BORVANE_SNAPSHOT_DIR to look at the pictures.
    if (const QByteArray folder = qgetenv("BORVANE_SNAPSHOT_DIR"); !folder.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(folder)).filePath(dark ? "palette-dark.png" : "palette-light.png"));

    ASSERT_EQ(image.size() / image.devicePixelRatio(), QSize(560, 380));
    EXPECT_LE(distance(image.pixelColor(4, 4), palette.background.toQColor()), 2);
    // The list starts 72 points down (16 + 26 + 4 + 16 + 10); its rows are 28 high,
    // the first one selected. Left of the 14-point text inset there is no text.
    EXPECT_LE(distance(image.pixelColor(6, 72 + 14), palette.selectionBackground.toQColor()), 2);
    EXPECT_LE(distance(image.pixelColor(6, 100 + 14), palette.background.toQColor()), 2);
    // Row 0 draws its title in the text colour with the matched "M" and "i" in the
    // heading colour; the search text is in the text colour.
    EXPECT_TRUE(contains(image, QRect(14, 72, 300, 28), palette.heading.toQColor()));
    EXPECT_TRUE(contains(image, QRect(14, 72, 300, 28), palette.text.toQColor()));
    EXPECT_TRUE(contains(image, QRect(18, 16, 100, 26), palette.text.toQColor()));
    EXPECT_FALSE(contains(image, QRect(18, 16, 100, 26), palette.heading.toQColor()));
}

INSTANTIATE_TEST_SUITE_P(Looks, PaletteRendering, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

} // namespace

// The panel floats over a document of the same background: a one-point edge in the
// separator colour runs round all four sides, over the list's rows too.
TEST_P(PaletteRendering, HasAOnePointEdgeInTheSeparatorColour)
{
    const bool dark = GetParam();
    ThemePalette palette = fixedPalette(dark);
    palette.separator = *ThemeParser::color(QString::fromLatin1(dark ? "#5A6B85" : "#9DB0C4"));
    CommandPaletteController controller;
    controller.apply(palette);
    controller.present({command(QStringLiteral("Toggle Minimap"), QStringLiteral("View"))}, nullptr);
    const QImage image = controller.panel()->grab().toImage();
    controller.dismiss(false);

    const QColor edge = palette.separator.toQColor();
    const int right = CommandPaletteController::panelWidth - 1;
    const int bottom = CommandPaletteController::panelHeight - 1;
    // Down both sides (the selected first row is at 72 to 100), along the top and bottom.
    for (const int y : {0, 30, 86, 200, bottom}) {
        EXPECT_LE(distance(image.pixelColor(0, y), edge), 2) << "left, y " << y;
        EXPECT_LE(distance(image.pixelColor(right, y), edge), 2) << "right, y " << y;
    }
    for (const int x : {0, 40, 280, right}) {
        EXPECT_LE(distance(image.pixelColor(x, 0), edge), 2) << "top, x " << x;
        EXPECT_LE(distance(image.pixelColor(x, bottom), edge), 2) << "bottom, x " << x;
    }
    // One point only: inside it the panel shows its background and the selected row.
    EXPECT_LE(distance(image.pixelColor(1, 4), palette.background.toQColor()), 2);
    EXPECT_LE(distance(image.pixelColor(1, 86), palette.selectionBackground.toQColor()), 2);
}
