#include "shell/InsertionHeight.h"

#include "platform/DocumentGeometry.h"
#include "platform/LayoutHeightLimit.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <optional>

namespace BorvaneMarkdown {

namespace {

// The rich text Qt's insertion makes of `source`, in the order it reads the formats:
// Markdown when that is the first format, HTML when the view takes rich text; none
// when it inserts the plain text.
std::optional<QTextDocumentFragment> richFragment(const QMimeData& source, bool acceptsRichText)
{
    if (!source.formats().isEmpty() && source.formats().constFirst() == u"text/markdown")
        return QTextDocumentFragment::fromMarkdown(QString::fromUtf8(source.data(QStringLiteral("text/markdown"))));
    if (acceptsRichText && source.hasHtml())
        return QTextDocumentFragment::fromHtml(source.html());
    return std::nullopt;
}

} // namespace

InsertionHeight::InsertionHeight(QTextDocument& document, TextRange replaced, const QMimeData& source,
    bool acceptsRichText, const QTextCharFormat& insertionFormat, double width)
    : m_document(document)
    , m_insertionFormat(insertionFormat)
    , m_width(width)
{
    const QTextBlock first = document.findBlock(static_cast<int>(replaced.location));
    m_endReplaced = document.findBlock(static_cast<int>(replaced.end()));
    m_firstReplaced = first == m_endReplaced ? m_endReplaced : first.next();

    if (const std::optional<QTextDocumentFragment> rich = richFragment(source, acceptsRichText)) {
        m_insertsNothing = rich->isEmpty();
        m_richText = std::make_unique<QTextDocument>();
        QTextCursor(m_richText.get()).insertFragment(*rich);
        return;
    }
    const QString text = source.text();
    m_insertsNothing = text.isEmpty();
    m_plainText = PlainTextLines(text);
}

InsertionHeight::~InsertionHeight() = default;

double InsertionHeight::estimatedHeight(const QFont& font) const
{
    return keptHeight(font) + insertedHeight(font);
}

double InsertionHeight::keptHeight(const QFont& font) const
{
    if (font == m_document.defaultFont() && qFuzzyCompare(DocumentGeometry::lineWidth(m_document), m_width)) {
        // The document is laid out so already, short of the limit.
        QAbstractTextDocumentLayout& layout = *m_document.documentLayout();
        const auto topOf = [&layout](const QTextBlock& block) { return layout.blockBoundingRect(block).top(); };
        const double removed = m_firstReplaced == m_endReplaced ? 0 : topOf(m_endReplaced) - topOf(m_firstReplaced);
        return layout.documentSize().height() - removed;
    }
    return LayoutHeightLimit::estimatedHeight(m_document, m_width, font)
        - LayoutHeightLimit::estimatedHeight(m_firstReplaced, m_endReplaced, m_width, font);
}

double InsertionHeight::insertedHeight(const QFont& font) const
{
    if (m_richText)
        return LayoutHeightLimit::estimatedHeight(m_richText->begin(), QTextBlock(), m_width, font);
    // Qt gives plain text the insertion's character format.
    return m_plainText.estimatedHeight(m_width, m_insertionFormat.font().resolve(font));
}

} // namespace BorvaneMarkdown
