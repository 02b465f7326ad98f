#pragma once

#include "rendering/ThemePalette.h"
#include "views/DirectoryCellView.h"

#include <QStyledItemDelegate>

namespace BorvaneMarkdown {

// Paints the folder listing's rows through one DirectoryCellView, configured for
// each row's node in the listing's current palette. Needs a DirectoryTreeModel.
class DirectoryCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit DirectoryCellDelegate(QObject* parent = nullptr);

    // The colours of rows painted from now on.
    void setPalette(const ThemePalette& palette) { m_palette = palette; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ThemePalette m_palette;
    mutable DirectoryCellView m_cell; // reused for every row painted
};

} // namespace BorvaneMarkdown
