#pragma once

#include "platform/ApplicationFolder.h"
#include "rendering/ThemeManager.h"
#include "rendering/ThemePalette.h"
#include "views/MinimapModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTextEdit>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace BorvaneMarkdown::ComponentTestSupport {

// The palette of a built-in theme ("default-dark", "default-light"), read from the
// application's Themes folder.
inline ThemePalette builtInPalette(const QString& id)
{
    const std::optional<QString> resources = ApplicationFolder::resourcesPath();
    EXPECT_TRUE(resources.has_value());
    if (!resources)
        return ThemePalette();
    const QString file = QDir(*resources).filePath(QStringLiteral("Themes/") + id + QStringLiteral(".ravindel-theme"));
    const std::optional<Theme> theme = ThemeManager::loadTheme(QUrl::fromLocalFile(file), id);
    EXPECT_TRUE(theme.has_value()) << file.toStdString();
    return theme ? theme->palette : ThemePalette();
}

// A text view that was never shown has no width for its text: deliver the resize
// events showing it would, so that its document is laid out at its frame.
inline void layOutUnshown(QTextEdit& view)
{
    QResizeEvent frame(view.size(), QSize());
    QCoreApplication::sendEvent(&view, &frame);
    QResizeEvent viewport(view.viewport()->size(), QSize());
    QCoreApplication::sendEvent(view.viewport(), &viewport);
}

// Delivers a mouse event at `position` (widget coordinates) as the window would.
inline void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& position,
    Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPointF scene = widget->mapTo(widget->window(), position);
    QMouseEvent event(type, position, scene, widget->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void press(QWidget* widget, const QPointF& position)
{
    sendMouse(widget, QEvent::MouseButtonPress, position);
}
inline void drag(QWidget* widget, const QPointF& position)
{
    sendMouse(widget, QEvent::MouseMove, position, Qt::NoButton, Qt::LeftButton);
}
inline void release(QWidget* widget, const QPointF& position)
{
    sendMouse(widget, QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::NoButton);
}

// Saves the picture into BORVANE_SNAPSHOT_DIR when it is set, to look at.
inline void saveSnapshot(const QImage& image, const QString& name)
{
    if (const QByteArray folder = qgetenv("BORVANE_SNAPSHOT_DIR"); !folder.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name + QStringLiteral(".png")));
}

inline int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The colour seen when `colour` is drawn over `background`.
inline QColor over(const Color& colour, const Color& background)
{
    const double a = colour.alpha;
    return Color::sRGB(colour.red * a + background.red * (1 - a), colour.green * a + background.green * (1 - a),
        colour.blue * a + background.blue * (1 - a))
        .toQColor();
}

// Whether some pixel of the area is (nearly) the colour.
inline bool containsColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 6)
{
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (colourDistance(image.pixelColor(x, y), colour) <= tolerance)
                return true;
        }
    }
    return false;
}

// Whether some pixel of the area is at least half-way from `background` to `ink`:
// thin antialiased strokes rarely reach their full colour.
inline bool containsInk(const QImage& image, const QRect& area, const QColor& ink, const QColor& background)
{
    const int needed = colourDistance(ink, background) / 2;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (colourDistance(pixel, background) >= needed
                && colourDistance(pixel, ink) < colourDistance(pixel, background))
                return true;
        }
    }
    return false;
}

} // namespace BorvaneMarkdown::ComponentTestSupport

// Readable failures for the model's value types.
namespace BorvaneMarkdown {
inline void PrintTo(const MinimapLineRange& range, std::ostream* out)
{
    *out << "(" << range.first << ", " << range.last << ")";
}
namespace MinimapModel {
inline void PrintTo(const Classification& entry, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(entry.kind) << ", length " << entry.contentLength << ", indent "
         << entry.indent << "}";
}
} // namespace MinimapModel
} // namespace BorvaneMarkdown
