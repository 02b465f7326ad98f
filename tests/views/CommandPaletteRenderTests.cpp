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
