/*
 * Draws the symbol icons into images and reads the pixels back to check shape, colour, fading, the
 * disabled look and sharpness. inkOf() sums an image up in an Ink, which the first test compares
 * with limits for each known symbol, while the later tests look at single pixels of the filled
 * folder. Names that are not known symbols must give a null icon.
 */
#include "platform/Icons.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

struct Ink {
    // Counts each pixel with any alpha above zero, faint edges included.
    int opaquePixels = 0;
    int strongestAlpha = 0;
    // Stays true when no pixel is strong enough to be compared, so it means something only
    // together with a high strongestAlpha.
    bool allInTint = true;
};

// How much of the image is drawn, and whether every drawn pixel has the tint's hue.
Ink inkOf(const QImage& image, const QColor& tint)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++ink.opaquePixels;
            ink.strongestAlpha = std::max(ink.strongestAlpha, pixel.alpha());
            if (pixel.alpha() > 200) { // fainter edge pixels lose precision to premultiplying
                // Three steps in each channel leave room for the rounding of colours stored
                // premultiplied and converted back.
                ink.allInTint = ink.allInTint && std::abs(pixel.red() - tint.red()) <= 3
                    && std::abs(pixel.green() - tint.green()) <= 3 && std::abs(pixel.blue() - tint.blue()) <= 3;
            }
        }
    }
    return ink;
}

} // namespace

TEST(Icons, EveryKnownSymbolIsDrawnInItsTint)
{
    const QStringList symbols = {"folder.fill", "folder", "doc.text", "square.and.pencil", "folder.badge.plus",
        "arrow.up.arrow.down", "folder.badge.gearshape", "list.bullet.indent", "rectangle.split.2x1", "doc.richtext",
        "sidebar.right", "sidebar.squares.right", "minus.magnifyingglass", "plus.magnifyingglass"};
    const Color tint = Color::sRGB(0.2, 0.6, 0.4);
    for (const QString& symbol : symbols) {
        ASSERT_TRUE(Icons::contains(symbol)) << symbol.toStdString();
        const QIcon icon = Icons::icon(symbol, tint);
        ASSERT_FALSE(icon.isNull()) << symbol.toStdString();
        const QImage image = icon.pixmap(QSize(32, 32)).toImage();
        ASSERT_EQ(image.size(), QSize(32, 32));
        const Ink ink = inkOf(image, tint.toQColor());
        // Of the 1024 pixels, more than 40 must be touched, so a blank or nearly blank drawing
        // fails, and a full square fails the next check.
        EXPECT_GT(ink.opaquePixels, 40) << symbol.toStdString();
        EXPECT_LT(ink.opaquePixels, 32 * 32) << symbol.toStdString(); // a shape, not a filled square
        EXPECT_EQ(ink.strongestAlpha, 255) << symbol.toStdString();
        EXPECT_TRUE(ink.allInTint) << symbol.toStdString();

        // The tint's alpha fades the whole drawing.
        const QImage faded = Icons::icon(symbol, tint.withAlpha(0.5)).pixmap(QSize(32, 32)).toImage();
        // Half of 255 is 127.5, so 127, 128 and 129 all pass. The full tint is given to inkOf()
        // because only the alpha should differ.
        EXPECT_NEAR(inkOf(faded, tint.toQColor()).strongestAlpha, 128, 1) << symbol.toStdString();
    }
}

TEST(Icons, DisabledButtonsShowTheirSymbolFainter)
{
    const QIcon icon = Icons::icon(QStringLiteral("folder.fill"), Color::white(0));
    EXPECT_EQ(icon.pixmap(QSize(64, 64)).toImage().pixelColor(32, 40).alpha(), 255); // inside the filled folder
    EXPECT_LT(icon.pixmap(QSize(64, 64), QIcon::Disabled).toImage().pixelColor(32, 40).alpha(), 128);
}

TEST(Icons, UnknownNamesAnswerANullIcon)
{
    // Some of these are near misses: FOLDER differs from a known symbol in case alone, and
    // folder/../folder would lead back to one if it were resolved as a path.
    for (const char* name : {"", "no.such.symbol", "../Themes/dawn", "Icons/folder", "FOLDER", "folder/../folder",
             ".folder", "folder.", "/etc/passwd"}) {
        EXPECT_FALSE(Icons::contains(QString::fromUtf8(name))) << name;
        EXPECT_TRUE(Icons::icon(QString::fromUtf8(name), Color::white(0)).isNull()) << name;
    }
}

TEST(Icons, DrawsSharplyAtTheDevicePixelRatio)
{
    const QIcon icon = Icons::icon(QStringLiteral("folder.fill"), Color::sRGB(1, 0, 0));
    QImage canvas(QSize(32, 32), QImage::Format_ARGB32_Premultiplied);
    // At a ratio of 2 the 32 pixels span 16 points, so the rectangle painted below fills the
    // canvas. An icon drawn at 16 pixels and scaled up would show blurred edges.
    canvas.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, and the corner check below needs a transparent start.
    canvas.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // pixels are read.
        QPainter painter(&canvas);
        icon.paint(&painter, QRect(0, 0, 16, 16));
    }
    // The filled folder covers the middle of its 16-point square on all 32 pixels.
    EXPECT_EQ(canvas.pixelColor(16, 18).rgba(), QColor(255, 0, 0).rgba());
    EXPECT_EQ(canvas.pixelColor(0, 0).alpha(), 0);
}
