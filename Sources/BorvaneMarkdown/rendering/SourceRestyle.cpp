#include "rendering/SourceStyler.h"

#include "platform/TextDocumentConverter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace BorvaneMarkdown::SourceStyler {

namespace {

using FormatRanges = QList<QTextLayout::FormatRange>;

// The layout format of a run's attributes. Layout formats are merged over the
// document's own character formats, so a property a run leaves unset would let an
// older colouring show through: the background is set to none explicitly. (Every
// run has a font, which sets strikethrough and underline, and a foreground.)
class LayoutFormats {
public:
    const QTextCharFormat& format(const TextAttributes& attributes)
    {
        // A source text uses a few dozen distinct attribute sets, and neighbouring
        // runs repeat them: the last one found is tried first.
        if (m_last < m_entries.size() && m_entries[m_last].first == attributes)
            return m_entries[m_last].second;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].first == attributes) {
                m_last = i;
                return m_entries[i].second;
            }
        }
        QTextCharFormat format = TextDocumentConverter::charFormat(attributes);
        if (!attributes.background)
            format.setBackground(QBrush());
        m_entries.emplace_back(attributes, format);
        m_last = m_entries.size() - 1;
        return m_entries.back().second;
    }

private:
    std::vector<std::pair<TextAttributes, QTextCharFormat>> m_entries;
    std::size_t m_last = 0;
};

} // namespace

void restyle(QTextDocument& document, const ThemePalette& palette, const Font& font)
{
    // toPlainText() would turn no-break spaces into spaces; the raw text keeps every
    // character and gives block breaks as U+2029.
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    applyStyledText(document, attributedSource(text, palette, font));
}

bool applyStyledText(QTextDocument& document, const AttributedString& styled)
{
    // The document counts one block break more than it holds: the last one.
    if (styled.length() != document.characterCount() - 1)
        return false;
    LayoutFormats formats;
    // The changed blocks are laid out again as one stretch, from the first to the
    // last. Each call lays a shown document out again from its position on, so one
    // call per run of changed blocks is quadratic in a document whose colours all
    // change between unchanged empty lines (a new palette or font).
    qsizetype dirtyStart = -1;
    qsizetype dirtyEnd = -1;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const qsizetype start = block.position();
        const qsizetype end = start + block.length() - 1; // without its block break
        FormatRanges ranges;
        // The runs are looked up where they are, not copied out: a large document has
        // tens of thousands of them.
        for (qsizetype position = start; position < end;) {
            TextRange run;
            const TextAttributes& attributes = styled.attributes(position, &run);
            const qsizetype to = std::min(run.end(), end);
            ranges.append(
                {static_cast<int>(position - start), static_cast<int>(to - position), formats.format(attributes)});
            position = to;
        }
        QTextLayout* layout = block.layout();
        if (layout->formats() == ranges)
            continue;
        layout->setFormats(ranges);
        if (dirtyStart < 0)
            dirtyStart = start;
        dirtyEnd = start + block.length();
    }
    if (dirtyStart >= 0)
        document.markContentsDirty(static_cast<int>(dirtyStart), static_cast<int>(dirtyEnd - dirtyStart));
    return true;
}

} // namespace BorvaneMarkdown::SourceStyler
