#pragma once

#include "platform/Color.h"
#include "rendering/ThemePalette.h"

#include <QColor>
#include <QIcon>
#include <QRect>
#include <QString>

class QPainter;

namespace BorvaneMarkdown {

class DirectoryNode;

// One row of the folder listing: the entry's symbol and its name. The listing's
// delegate keeps one and configures it for every row it paints, so a row keeps
// nothing of an earlier entry beyond what configure() overwrites. It takes no
// mouse events: every click in a row belongs to the outline.
class DirectoryCellView {
public:
    enum class BackgroundStyle { normal, emphasized };

    // Row height of the listing, in points.
    static constexpr int rowHeight = 22;

    DirectoryCellView();

    // Shows the entry in the palette's colours: the name in `text` at alpha 0.95 for
    // a folder and 0.8 for a file; "folder.fill" tinted `syntaxType` at 0.8 for a
    // folder, "doc.text" tinted `text` at 0.5 for a file.
    void configure(const DirectoryNode& node, const ThemePalette& palette);

    BackgroundStyle backgroundStyle() const { return m_backgroundStyle; }
    // Emphasised (a selected row in an active listing) draws the name in
    // selectedTextColor(), otherwise in normalTextColor().
    void setBackgroundStyle(BackgroundStyle style) { m_backgroundStyle = style; }

    // The listing's selected-text colour, which goes with the selection drawn
    // behind the row; the desktop's until set.
    const QColor& selectedTextColor() const { return m_selectedTextColor; }
    void setSelectedTextColor(const QColor& color) { m_selectedTextColor = color; }

    const QString& title() const { return m_title; }
    const QString& iconSymbol() const { return m_iconSymbol; }
    const Color& iconTint() const { return m_iconTint; }
    // The name's colour when the row is not emphasised; the desktop's label colour
    // until the first configure().
    const Color& normalTextColor() const { return m_normalTextColor; }
    // The colour the name is drawn in now.
    QColor titleColor() const;

    // Where the 16 x 16 icon and the name go in a row's rectangle.
    static QRect iconRect(const QRect& row);
    static QRect titleRect(const QRect& row);

    // Draws the icon and the name, the name shortened in the middle when too long.
    void paint(QPainter& painter, const QRect& row) const;

private:
    QString m_title;
    QString m_iconSymbol;
    Color m_iconTint;
    QIcon m_icon;
    Color m_normalTextColor;
    QColor m_selectedTextColor;
    BackgroundStyle m_backgroundStyle = BackgroundStyle::normal;
};

} // namespace BorvaneMarkdown
