/*
 * Renders toolbar symbols by name through symbolImage and inspects the pixels, since a non-null
 * icon alone does not prove that something was drawn. The cases cover tint and opacity, scaling
 * and the disabled look, and names that must give a null icon.
 */
#include "ComponentTestSupport.h"

#include "views/SymbolImages.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

const char* const symbols[] = {"folder", "folder.fill", "list.bullet.indent", "rectangle.split.2x1", "doc.richtext",
    "sidebar.right", "sidebar.squares.right", "minus.magnifyingglass", "plus.magnifyingglass"};

TEST(SymbolImages, EveryUsedSymbolIsDrawnInItsTint)
{
    const QColor tint(200, 40, 10, 153); // alpha 0.6
    for (const char* name : symbols) {
        const QIcon icon = symbolImage(QString::fromLatin1(name), tint);
        ASSERT_FALSE(icon.isNull()) << name;
        // ARGB32 stores colour that is not multiplied by alpha, so a half-transparent pixel can
        // still be compared with the tint.
        const QImage image = icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 0)
                    continue;
                ++inked;
                // The tint's alpha is 153; one step more is allowed for rounding.
                EXPECT_LE(pixel.alpha(), 154) << name;
                if (pixel.alpha() > 100) { // colour is exact where coverage is high
                    EXPECT_NEAR(pixel.red(), 200, 3) << name;
                    EXPECT_NEAR(pixel.green(), 40, 3) << name;
                }
            }
        }
        // The limits rule out both a nearly blank picture and a solid 16 x 16 square.
        EXPECT_GT(inked, 20) << name;
        EXPECT_LT(inked, 16 * 16) << name;
    }
}

TEST(SymbolImages, DrawnAtAnySizeAndFainterWhenDisabled)
{
    const QIcon icon = symbolImage(QStringLiteral("folder.fill"), Qt::black);
    const QImage large = icon.pixmap(QSize(64, 64)).toImage();
    EXPECT_EQ(large.size(), QSize(64, 64));
    EXPECT_EQ(large.pixelColor(32, 40).alpha(), 255); // inside the filled folder
    const QImage disabled = icon.pixmap(QSize(64, 64), QIcon::Disabled).toImage();
    EXPECT_LT(disabled.pixelColor(32, 40).alpha(), 128);
}

TEST(SymbolImages, UnknownAndUnsafeNamesGiveNoImage)
{
    // Several of these contain "folder", which is drawn above, so a valid part does not make a
    // name valid. Path parts, a dot at either end and a space all give a null icon.
    for (const char* name : {"", "no.such.symbol", "../Themes/default-dark", "folder/../folder", ".folder", "folder.",
             "folder svg", "/etc/passwd"})
        EXPECT_TRUE(symbolImage(QString::fromLatin1(name), Qt::black).isNull()) << name;
}

} // namespace
