/*
 * Holds the look of one listing row and draws it into a rectangle the caller gives. configure()
 * turns a node and a palette into title, colours and icon; paint() then places them with
 * iconRect() and titleRect() and changes nothing in the cell.
 */
#include "views/DirectoryCellView.h"

#include "platform/Font.h"
#include "platform/Icons.h"
#include "platform/SystemColors.h"
#include "views/DirectoryTree.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace BorvaneMarkdown {

namespace {

const QFont& titleFont()
{
    // Built once on the first call; drawing and measuring share it, so the shortened name fits the
    // width it was measured for.
    static const QFont font = Font::system(12).toQFont();
    return font;
}

} // namespace

DirectoryCellView::DirectoryCellView()
    : m_normalTextColor(SystemColors::color(SystemColor::label))
    , m_selectedTextColor(QGuiApplication::palette().color(QPalette::Active, QPalette::HighlightedText))
{
}

// Leaves the background style and selected colour as the previous row set them, so a caller
// reusing the cell sets both itself.
void DirectoryCellView::configure(const DirectoryNode& node, const ThemePalette& palette)
{
    m_title = node.name();
    const bool folder = node.isDirectory();
    m_normalTextColor = palette.text.withAlpha(folder ? 0.95 : 0.8);
    m_iconSymbol = folder ? QStringLiteral("folder.fill") : QStringLiteral("doc.text");
    m_iconTint = folder ? palette.syntaxType.withAlpha(0.8) : palette.text.withAlpha(0.5);
    m_icon = Icons::icon(m_iconSymbol, m_iconTint);
}

QColor DirectoryCellView::titleColor() const
{
    if (m_backgroundStyle == BackgroundStyle::emphasized)
        return m_selectedTextColor;
    return m_normalTextColor.toQColor();
}

QRect DirectoryCellView::iconRect(const QRect& row)
{
    return QRect(row.left() + 2, row.top() + (row.height() - 16) / 2, 16, 16);
}

QRect DirectoryCellView::titleRect(const QRect& row)
{
    // QRect::right() is the last column inside, hence the + 1. For a row at 0 and 200 wide, the
    // icon ends at 17, the name starts at 24 and is 170 wide; a very narrow row gives 0, not a
    // negative width.
    const int left = iconRect(row).right() + 1 + 6;
    return QRect(left, row.top(), std::max(0, row.right() + 1 - 6 - left), row.height());
}

void DirectoryCellView::paint(QPainter& painter, const QRect& row) const
{
    painter.save();
    if (!m_icon.isNull())
        m_icon.paint(&painter, iconRect(row));
    const QRect textRect = titleRect(row);
    painter.setFont(titleFont());
    painter.setPen(titleColor());
    const QString shown = QFontMetrics(titleFont()).elidedText(m_title, Qt::ElideMiddle, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

} // namespace BorvaneMarkdown
