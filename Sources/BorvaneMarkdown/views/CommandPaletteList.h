#pragma once

#include "platform/AttributedString.h"
#include "rendering/ThemePalette.h"
#include "views/CommandFilter.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <vector>

namespace BorvaneMarkdown {

// The palette's listed rows as a one-column list model: row i is the i-th filtered
// command; the display text is its title.
class CommandListModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct Row {
        QString title;
        std::vector<TextRange> highlights; // UTF-16 ranges of the title, see CommandFilter::titleHighlights
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every row (a model reset).
    void setRows(const std::vector<FilteredCommand>& rows);
    // The row's title and highlights; `row` must be inside the model.
    const Row& row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<Row> m_rows;
};

// Draws a row 28 points high: the title in the 13-point system font in the palette's
// text colour, matched characters in its heading colour, 14 points inside the row's
// edges, centred vertically and cut off with an ellipsis when too long. The selected
// row sits on the palette's selection colour.
class CommandRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 28;
    static constexpr int textInset = 14;

    using QStyledItemDelegate::QStyledItemDelegate;

    void setPalette(const ThemePalette& palette) { m_palette = palette; }

    // The styled text of a row's cell, as paint() draws it before any cutting off.
    // `index` must come from a CommandListModel.
    AttributedString cellText(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ThemePalette m_palette;
};

} // namespace BorvaneMarkdown
