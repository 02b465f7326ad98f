#include "platform/Font.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace BorvaneMarkdown {

namespace {

QFont desktopFixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    return font;
}

// Latin families, those fontconfig calls fixed-pitch first: the likeliest to draw at
// one width, so the search rarely measures more than a few.
QStringList latinFamiliesFixedPitchFirst()
{
    QStringList fixed;
    QStringList others;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin))
        (QFontDatabase::isFixedPitch(family) ? fixed : others).append(family);
    return fixed + others;
}

// The desktop's fixed font, unless its letters have different widths (its monospace
// missing or misconfigured): then an installed family that draws them at one. Decided
// once; the installed fonts do not change while the program runs.
QFont monospacedFont()
{
    static const QString family = Units::monospacedFamily(desktopFixedFont(), latinFamiliesFixedPitchFirst());
    QFont font = desktopFixedFont();
    if (font.family() != family)
        font.setFamily(family);
    return font;
}

} // namespace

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
    case Design::monospaced: font = monospacedFont(); break;
    case Design::named: font = QFont(family); break;
    }
    font.setPointSizeF(Units::qtPointSize(pointSize));
    font.setWeight(static_cast<QFont::Weight>(static_cast<int>(weight)));
    font.setItalic(italic);
    return font;
}

namespace Units {

bool hasFontFamily(const QString& family) { return QFontDatabase::hasFamily(family); }

bool drawsAtOneWidth(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal narrow = metrics.horizontalAdvance(u'i');
    return narrow > 0 && metrics.horizontalAdvance(u'W') == narrow && metrics.horizontalAdvance(u'm') == narrow;
}

QString monospacedFamily(const QFont& desktopFixed, const QStringList& installed)
{
    if (drawsAtOneWidth(desktopFixed))
        return desktopFixed.family();
    for (const QString& family : installed) {
        QFont candidate = desktopFixed;
        candidate.setFamily(family);
        if (drawsAtOneWidth(candidate))
            return family;
    }
    return desktopFixed.family();
}

} // namespace Units

} // namespace BorvaneMarkdown
