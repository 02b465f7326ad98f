/*
 * Turns filtered commands into list rows and paints them. The model copies each title together
 * with its highlight ranges. At painting, the delegate looks the row up through its index, colours
 * the ranges, shortens the text to the row's width and draws it as one line. Colours come from the
 * delegate's palette at that moment, so the stored rows hold none.
 */
#include "views/CommandPaletteList.h"

#include "platform/TextDocumentConverter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace BorvaneMarkdown {

namespace {

const Font& titleFont()
{
    static const Font font = Font::system(13);
    return font;
}

// The cell text cut to `width` with a trailing ellipsis (in `textColor`), keeping the
// colours of the characters that remain.
AttributedString fitted(const AttributedString& text, const QFont& font, qreal width, const Color& textColor)
{
    const QFontMetricsF metrics(font);
    // A title that fits keeps its runs untouched; only a wider one is rebuilt below.
    if (text.isEmpty() || metrics.horizontalAdvance(text.string()) <= width)
        return text;
    const QString elided = metrics.elidedText(text.string(), Qt::ElideRight, width);
    // A width too small even for the ellipsis leaves nothing to show, and paint() then skips the
    // text.
    if (elided.isEmpty())
        return AttributedString();
    // The kept part is a prefix of the title; anything else Qt might answer is drawn
    // in the plain text colour.
    constexpr QChar ellipsis = u'\u2026';
    // For "Settings" cut to "Sett…", the five units minus the ellipsis are a prefix of the title,
    // so kept is 4: four characters keep their colours and "…" is appended plain. With kept 0 the
    // whole shortened string is appended plain.
    const qsizetype kept
        = elided.endsWith(ellipsis) && text.string().startsWith(elided.chopped(1)) ? elided.size() - 1 : 0;
    AttributedString result = text.substring({0, kept});
    TextAttributes plain;
    plain.font = titleFont();
    plain.foreground = textColor;
    result.append(elided.mid(kept), plain);
    return result;
}

} // namespace

void CommandListModel::setRows(const std::vector<FilteredCommand>& rows)
{
    // The rows may change only between the begin and end calls, which tell attached views to drop
    // their old indexes.
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const FilteredCommand& entry : rows)
        m_rows.push_back({entry.command.title, CommandFilter::titleHighlights(entry)});
    endResetModel();
}

int CommandListModel::rowCount(const QModelIndex& parent) const
{
    // Rows hang off the invalid root index only; a valid parent is a row, and rows have no
    // children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CommandListModel::data(const QModelIndex& index, int role) const
{
    // row() reads the vector without a bounds check, so foreign or out-of-range indexes must be
    // stopped here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row(index.row()).title;
    default:
        return QVariant();
    }
}

AttributedString CommandRowDelegate::cellText(const QModelIndex& index) const
{
    const auto* model = qobject_cast<const CommandListModel*>(index.model());
    // An index from another kind of model gives empty text, so paint() draws at most the selection
    // colour for it.
    if (!model || !model->checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
        return AttributedString();
    const CommandListModel::Row& row = model->row(index.row());
    TextAttributes base;
    base.font = titleFont();
    base.foreground = m_palette.text;
    AttributedString text(row.title, base);
    TextAttributes matched;
    matched.foreground = m_palette.heading;
    for (const TextRange& range : row.highlights)
        text.addAttributes(range, matched);
    return text;
}

void CommandRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, m_palette.selectionBackground.toQColor());
    const QFont font = titleFont().toQFont();
    const QRectF textRect = QRectF(option.rect).adjusted(textInset, 0, -textInset, 0);
    const AttributedString text = fitted(cellText(index), font, textRect.width(), m_palette.text);
    if (!text.isEmpty()) {
        QList<QTextLayout::FormatRange> formats;
        for (const AttributedString::Run& run : text.runs())
            formats.append({static_cast<int>(run.range.location), static_cast<int>(run.range.length),
                TextDocumentConverter::charFormat(run.attributes)});
        QTextLayout layout(text.string(), font, painter->device());
        layout.setFormats(formats);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(textRect.width());
        layout.endLayout();
        const qreal top = textRect.top() + (textRect.height() - line.height()) / 2;
        layout.draw(painter, QPointF(textRect.left(), top));
    }
    painter->restore();
}

QSize CommandRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), rowHeight);
}

} // namespace BorvaneMarkdown
