#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace BorvaneMarkdown {

// A font as the styled-text model sees it: a design (the desktop's proportional or
// monospaced font, or a named family), a size in points, a weight and the italic
// trait. Sizes are points of the layout: one point is one device-independent pixel on
// screen and one point on paper, so a 15-point body font is 15 px at 96 dpi.
struct Font {
    enum class Design { system, monospaced, named };
    enum class Weight { regular = 400, medium = 500, semibold = 600, bold = 700 };

    Design design = Design::system;
    QString family; // only for Design::named
    double pointSize = 13;
    Weight weight = Weight::regular;
    bool italic = false;

    static Font system(double points, Weight weight = Weight::regular);
    static Font boldSystem(double points) { return system(points, Weight::bold); }
    static Font monospaced(double points, Weight weight = Weight::regular);
    // The desktop fonts here already draw digits at one width, so this is the system font.
    static Font monospacedDigitSystem(double points, Weight weight = Weight::regular)
    {
        return system(points, weight);
    }
    // A font of the given family; an empty family gives the system font.
    static Font named(const QString& family, double points);

    bool isBold() const { return weight >= Weight::bold; }
    Font withBoldTrait() const;
    Font withItalicTrait() const;
    Font withSize(double points) const;

    // The QFont that draws and measures this font; the same one is used for both.
    QFont toQFont() const;

    friend bool operator==(const Font&, const Font&) = default;
};

namespace Units {

// Qt point size for a size in layout points (Qt turns points into pixels at 96 dpi
// times 72, so a layout point is 72/96 of a Qt point).
constexpr double qtPointSize(double points) { return points * 72.0 / 96.0; }

// Whether a font family of that name is installed.
bool hasFontFamily(const QString& family);

// Whether the font draws narrow and wide letters at one advance. Measured, because
// fontconfig leaves the spacing of some monospaced files unset.
bool drawsAtOneWidth(const QFont& font);

// The family for monospaced text: the desktop's fixed font's own when it draws at one
// width, else the first of `installed` that does, else the desktop's after all.
QString monospacedFamily(const QFont& desktopFixed, const QStringList& installed);

} // namespace Units

} // namespace BorvaneMarkdown
