#include "platform/Font.h"

#include <QFontDatabase>

namespace BorvaneMarkdown {

Font Font::system(double points, Weight weight)
{
    Font font;
    font.design = Design::system;
    font.pointSize = points;
    font.weight = weight;
    return font;
}

Font Font::monospaced(double points, Weight weight)
{
    Font font = system(points, weight);
    font.design = Design::monospaced;
    return font;
}

Font Font::named(const QString& family, double points)
{
    Font font = system(points);
    if (!family.isEmpty()) {
        font.design = Design::named;
        font.family = family;
    }
    return font;
}

Font Font::withBoldTrait() const
{
    Font font = *this;
    font.weight = Weight::bold;
    return font;
}

Font Font::withItalicTrait() const
{
    Font font = *this;
    font.italic = true;
    return font;
}

Font Font::withSize(double points) const
{
    Font font = *this;
    font.pointSize = points;
    return font;
}

QFont Font::toQFont() const
{
    QFont font;
    switch (design) {
    case Design::system: font = QFontDatabase::systemFont(QFontDatabase::GeneralFont); break;
    case Design::monospaced:
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setStyleHint(QFont::Monospace);
        break;
    case Design::named: font = QFont(family); break;
    }
    font.setPointSizeF(Units::qtPointSize(pointSize));
    font.setWeight(static_cast<QFont::Weight>(static_cast<int>(weight)));
    font.setItalic(italic);
    return font;
}

namespace Units {

bool hasFontFamily(const QString& family) { return QFontDatabase::hasFamily(family); }

} // namespace Units

} // namespace BorvaneMarkdown
