#pragma once

#include "platform/Contrast.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <ostream>

namespace BorvaneMarkdown::ReadableContrast {

inline double ratio(const QColor& a, const QColor& b)
{
    return Contrast::ratio(Color::fromQColor(a), Color::fromQColor(b));
}

// What a piece of text on screen measures: its ground is the commonest colour of
// the area, its ink the pixel that stands out most from that ground. Glyph stems
// reach the ink's full colour in any font, so no font is assumed.
struct Reading {
    QColor ground;
    QColor ink;
    double ratio = 1;
};

inline void PrintTo(const Reading& reading, std::ostream* out)
{
    *out << reading.ink.name().toStdString() << " on " << reading.ground.name().toStdString() << " = " << reading.ratio;
}

inline Reading read(const QImage& image, const QRect& area)
{
    const QRect inside = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    }
    Reading reading;
    int most = 0;
    for (auto entry = counts.cbegin(); entry != counts.cend(); ++entry) {
        if (entry.value() > most) {
            most = entry.value();
            reading.ground = QColor::fromRgb(entry.key());
        }
    }
    for (auto entry = counts.cbegin(); entry != counts.cend(); ++entry) {
        const double measured = ratio(QColor::fromRgb(entry.key()), reading.ground);
        if (measured > reading.ratio) {
            reading.ratio = measured;
            reading.ink = QColor::fromRgb(entry.key());
        }
    }
    return reading;
}

// The reading of a widget as it draws itself (with its children), inside `area` of
// its own coordinates; the whole widget when the area is empty.
inline Reading read(QWidget* widget, const QRect& area = QRect())
{
    const QImage image = widget->grab().toImage();
    return read(image, area.isEmpty() ? image.rect() : area);
}

using Contrast::readableRatio;

} // namespace BorvaneMarkdown::ReadableContrast
