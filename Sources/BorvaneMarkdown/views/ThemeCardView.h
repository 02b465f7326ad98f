#pragma once

#include "rendering/ThemeParser.h"

#include <QRectF>
#include <QWidget>

#include <functional>

namespace BorvaneMarkdown {

// A theme's miniature in the settings window: a 108 x 74 swatch in the theme's own
// colours (background, four colour chips, three sample lines) above its name, and,
// while selected, a ring and a check badge in the accent colour. Only the name and
// the marks follow the desktop; everything else is the card's theme, whatever theme
// the window shows. A left click (press on the card, release anywhere) or an
// accessibility press calls onClick.
//
// The card is 108 x 94 points; the widget adds `bleed` points on every side so the
// ring, which reaches 2.5 points beyond the card, is not cut off. Geometry below is
// in the card's own coordinates (origin at its top left, y downward).
class ThemeCardView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 108; // the swatch's width
    static constexpr int cardHeight = 74; // the swatch's height
    static constexpr int viewHeight = 94; // the swatch and the 18-point name strip below it
    static constexpr int bleed = 3;

    explicit ThemeCardView(const Theme& theme, QWidget* parent = nullptr);

    const Theme& theme() const { return m_theme; }

    // Set by the grid; unset at first.
    std::function<void()> onClick;

    // Whether the ring and badge are drawn; set by the settings window only.
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);

    // Calls onClick when set; answers whether there was one to call.
    bool accessibilityPerformPress();

    // The card's rectangle within the widget.
    static QRect cardRect() { return QRect(bleed, bleed, cardWidth, viewHeight); }
    // The swatch, the name's box and the badge, in card coordinates.
    static QRectF swatchRect() { return QRectF(0, 2, cardWidth, cardHeight); }
    static QRectF nameRect() { return QRectF(0, 78, cardWidth, 16); }
    static QRectF badgeRect() { return QRectF(92, 55, 15, 15); }
    // The i-th of the four colour chips (heading, link, code text, blockquote).
    static QRectF chipRect(int index) { return QRectF(11 + 22 * index, 10, 19, 11); }

    // "Use the " + name + " reading theme."
    static QString helpText(const QString& themeName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Theme m_theme;
    bool m_isSelected = false;
    bool m_leftPressed = false;
};

} // namespace BorvaneMarkdown
