/*
 * Draws a listing row in two layers: the style's selection and hover panel first, then the icon
 * and name from one DirectoryCellView on top. The cell is shared between rows, so paint() sets its
 * node, background style and selected colour again before each drawing.
 */
#include "views/DirectoryCellDelegate.h"

#include "views/DirectoryTreeModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace BorvaneMarkdown {

DirectoryCellDelegate::DirectoryCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void DirectoryCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // An index from some other model, a proxy included, fails the cast; the row then stays blank,
    // backdrop and all.
    const auto* model = qobject_cast<const DirectoryTreeModel*>(index.model());
    const DirectoryNode* node = model ? model->node(index) : nullptr;
    if (!node)
        return;

    // The row's selection and hover backdrop as the style draws it, without text.
    QStyleOptionViewItem backdrop = option;
    initStyleOption(&backdrop, index);
    backdrop.text.clear();
    backdrop.icon = QIcon();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &backdrop, painter, option.widget);

    // A selected row in a window that is not active counts as normal, so its name keeps the colour
    // configure() chose.
    const bool emphasized = (option.state & QStyle::State_Selected) && (option.state & QStyle::State_Active);
    m_cell.configure(*node, m_palette);
    m_cell.setBackgroundStyle(
        emphasized ? DirectoryCellView::BackgroundStyle::emphasized : DirectoryCellView::BackgroundStyle::normal);
    m_cell.setSelectedTextColor(option.palette.color(QPalette::Active, QPalette::HighlightedText));
    m_cell.paint(*painter, option.rect);
}

QSize DirectoryCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(DirectoryCellView::rowHeight);
    return size;
}

} // namespace BorvaneMarkdown
