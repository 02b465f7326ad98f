/*
 * Turns styled text into a QTextDocument by walking its runs once, cutting them at block breaks
 * and attachments, and inserting the pieces through one cursor. A picture travels as custom
 * properties on the format of a single object character; the handler registered with the
 * document's layout reads them back to measure and paint it. The text goes in first, and the
 * layout with its handler comes last.
 */
#include "platform/TextDocumentConverter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextObjectInterface>

#include <algorithm>
#include <utility>
#include <vector>

namespace BorvaneMarkdown::TextDocumentConverter {

namespace {

// Points between default tab stops when a paragraph names none.
constexpr double defaultTabInterval = 28;

// Qt's layout calls this for each character whose format has the attachment object type:
// intrinsicSize() when lines are laid out, drawObject() when they are painted. It holds no state,
// so one handler serves all pictures of a document. Q_INTERFACES is required, since
// registerHandler() finds the interface by qobject_cast.
class AttachmentHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override
    {
        TextAttachment attachment;
        attachment.image = format.property(imageProperty).value<QImage>();
        attachment.size = format.property(sizeProperty).toSizeF();
        attachment.scalesToLineWidth = format.property(scalesProperty).toBool();
        attachment.naturalSize = format.property(naturalSizeProperty).toSizeF();
        // This is -1 until the document is given a width; attachmentSize() then falls back to the
        // attachment's own size.
        double lineWidth = document->textWidth();
        if (lineWidth > 0) {
            // The root frame's margins are the text's inset (a text view sets each side
            // on its own, which documentMargin() does not report).
            const QTextFrameFormat frame = document->rootFrame()->frameFormat();
            const QTextBlockFormat block = document->findBlock(position).blockFormat();
            // A width of 600 with frame margins of 20 on both sides and a block left margin of 30
            // leaves 530. Border and padding count twice, once for each side.
            lineWidth -= frame.leftMargin() + frame.rightMargin() + 2 * (frame.border() + frame.padding())
                + block.leftMargin() + block.rightMargin();
        }
        return attachmentSize(attachment, lineWidth);
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override
    {
        // A null image still takes up its measured size but paints nothing; any other is stretched
        // to fill the rectangle.
        const QImage image = format.property(imageProperty).value<QImage>();
        if (!image.isNull())
            painter->drawImage(rect, image);
    }
};

// AlignAbsolute keeps left and right literal, where Qt would otherwise mirror them in
// right-to-left paragraphs. Natural alignment is meant to follow the text direction, so it goes
// without.
Qt::Alignment qtAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::left: return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignment::center: return Qt::AlignHCenter;
    case TextAlignment::right: return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlignment::justified: return Qt::AlignJustify;
    case TextAlignment::natural: return Qt::AlignLeading;
    }
    return Qt::AlignLeading;
}

QTextOption::TabType qtTabType(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::center: return QTextOption::CenterTab;
    case TextAlignment::right: return QTextOption::RightTab;
    default: return QTextOption::LeftTab;
    }
}

// insertText() would split at these characters too, but it would take CR LF as one break and know
// nothing of the next paragraph's style, so toTextDocument() cuts the text here first.
bool isBlockBreak(QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; }

// The attributes must hold an attachment; toTextDocument() checks that before it calls.
QTextCharFormat objectFormat(const TextAttributes& attributes)
{
    QTextCharFormat format = charFormat(attributes);
    format.setObjectType(attachmentObjectType);
    format.setProperty(imageProperty, attributes.attachment->image);
    format.setProperty(sizeProperty, attributes.attachment->size);
    format.setProperty(scalesProperty, attributes.attachment->scalesToLineWidth);
    format.setProperty(naturalSizeProperty, attributes.attachment->naturalSize);
    return format;
}

const ParagraphStyle& paragraphStyleAt(const AttributedString& text, qsizetype position)
{
    static const ParagraphStyle plain;
    // The position equals the length for empty text and after a final break, whose empty last
    // block gets the plain style.
    if (position >= text.length())
        return plain;
    const std::optional<ParagraphStyle>& style = text.attributes(position).paragraphStyle;
    return style ? *style : plain;
}

// The formats of recent runs and paragraphs. A document repeats a handful of
// styles (body text, headings, code) thousands of times; reusing one format object
// spares building its font and lets Qt's format table find it by its cached hash.
template <typename Key, typename Format, Format (*make)(const Key&)> class RecentFormats {
public:
    // The returned reference holds only until the next call on the same object, since a miss may
    // move the entries or overwrite one.
    const Format& operator()(const Key& key)
    {
        for (const auto& [known, format] : m_entries) {
            if (known == key)
                return format;
        }
        if (m_entries.size() < capacity) {
            m_entries.emplace_back(key, make(key));
            return m_entries.back().second;
        }
        // When full, misses overwrite the slots in rotation, from 1 up to 15 and then 0, however
        // recently a slot was used.
        m_next = (m_next + 1) % capacity;
        m_entries[m_next] = {key, make(key)};
        return m_entries[m_next].second;
    }

private:
    static constexpr std::size_t capacity = 16;
    std::vector<std::pair<Key, Format>> m_entries;
    std::size_t m_next = 0;
};

} // namespace

QTextCharFormat charFormat(const TextAttributes& attributes)
{
    QTextCharFormat format;
    // FontPropertiesAll also writes letter spacing, strike-out and underline, so the font must be
    // set before the kern and the two line styles below.
    if (attributes.font)
        format.setFont(attributes.font->toQFont(), QTextCharFormat::FontPropertiesAll);
    if (attributes.foreground)
        format.setForeground(attributes.foreground->toQColor());
    if (attributes.background)
        format.setBackground(attributes.background->toQColor());
    if (attributes.kern) {
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(*attributes.kern);
    }
    if (attributes.link) {
        format.setAnchor(true);
        format.setAnchorHref(attributes.link->toString(QUrl::FullyEncoded));
    }
    if (attributes.strikethrough)
        format.setFontStrikeOut(true);
    if (attributes.underline)
        format.setFontUnderline(true);
    return format;
}

QTextBlockFormat blockFormat(const ParagraphStyle& style)
{
    QTextBlockFormat format;
    format.setLeftMargin(style.headIndent);
    // Qt counts the first line's indent from the left margin: a head indent of 20 with a
    // first-line indent of 0 gives -20, a hanging first line.
    format.setTextIndent(style.firstLineHeadIndent - style.headIndent);
    // A negative tail indent of -30 becomes a right margin of 30; zero or a positive one sets no
    // margin.
    if (style.tailIndent < 0)
        format.setRightMargin(-style.tailIndent);
    format.setTopMargin(style.paragraphSpacingBefore);
    format.setBottomMargin(style.paragraphSpacing);
    // Qt takes the proportional height in percent, so a multiple of 1.5 is passed as 150.
    if (style.lineHeightMultiple > 0)
        format.setLineHeight(style.lineHeightMultiple * 100, QTextBlockFormat::ProportionalHeight);
    else if (style.lineSpacing != 0)
        format.setLineHeight(style.lineSpacing, QTextBlockFormat::LineDistanceHeight);
    format.setAlignment(qtAlignment(style.alignment));
    if (!style.tabStops.empty()) {
        // Stops beyond the maximum are dropped. With a first-line indent of 20, a stop at 100 is
        // stored as 80.
        const qsizetype count = std::min(style.tabStops.size(), ParagraphStyle::maximumTabStops);
        QList<QTextOption::Tab> tabs;
        tabs.reserve(count);
        // Stops are measured from the text's leading edge; Qt measures them from where
        // the line starts, which for the first line is the first-line indent. Lines
        // with tabs (table rows) are first lines.
        for (const TabStop& stop : style.tabStops.first(count))
            tabs.append(QTextOption::Tab(stop.location - style.firstLineHeadIndent, qtTabType(stop.alignment)));
        format.setTabPositions(tabs);
    }
    return format;
}

QSizeF attachmentSize(const TextAttachment& attachment, double lineWidth)
{
    const QSizeF natural = attachment.naturalSize.isEmpty() ? QSizeF(attachment.image.size()) : attachment.naturalSize;
    if (!attachment.scalesToLineWidth || natural.width() <= 0 || lineWidth <= 0)
        return attachment.size;
    // A picture 800 by 400 on a line of 400 gets scale 0.5 and is drawn at 400 by 200; on a line
    // of 1000 the cap of 1 keeps it from growing.
    const double scale = std::min(lineWidth / natural.width(), 1.0);
    return QSizeF(natural.width() * scale, natural.height() * scale);
}

void registerAttachmentHandler(QTextDocument* document)
{
    // Asking for the layout creates it if there is none yet. The handler is registered with this
    // layout, so a document given another one needs registering again.
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    if (layout->handlerForObject(attachmentObjectType))
        return;
    // The document is the handler's parent and deletes it.
    layout->registerHandler(attachmentObjectType, new AttachmentHandler(document));
}

std::unique_ptr<QTextDocument> toTextDocument(const AttributedString& text)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    QTextOption option = document->defaultTextOption();
    option.setTabStopDistance(defaultTabInterval);
    document->setDefaultTextOption(option);

    const QString& string = text.string();
    RecentFormats<TextAttributes, QTextCharFormat, charFormat> charFormats;
    RecentFormats<ParagraphStyle, QTextBlockFormat, blockFormat> blockFormats;
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    // A new document already has one block, so the first paragraph's format is set on it instead
    // of inserting a block.
    cursor.setBlockFormat(blockFormats(paragraphStyleAt(text, 0)));

    for (const AttributedString::Run& run : text.runs()) {
        const QTextCharFormat& format = charFormats(run.attributes);
        // In a run "ab", LF, "cd", the piece "ab" goes in when the LF is met, the next piece
        // starts after it, and "cd" is inserted once the loop ends.
        qsizetype pieceStart = run.range.location;
        for (qsizetype i = run.range.location; i < run.range.end(); ++i) {
            const QChar c = string.at(i);
            const bool breaksBlock = isBlockBreak(c);
            // An object character without an attachment stays in the piece as ordinary text.
            const bool isObject = c == QChar::ObjectReplacementCharacter && run.attributes.attachment;
            if (!breaksBlock && !isObject)
                continue;
            if (i > pieceStart)
                cursor.insertText(string.mid(pieceStart, i - pieceStart), format);
            // The new block holds the paragraph after the break, so its style is read at i + 1,
            // even when that lies in the next run.
            if (breaksBlock)
                cursor.insertBlock(blockFormats(paragraphStyleAt(text, i + 1)), format);
            else
                cursor.insertText(QString(QChar::ObjectReplacementCharacter), objectFormat(run.attributes));
            pieceStart = i + 1;
        }
        if (run.range.end() > pieceStart)
            cursor.insertText(string.mid(pieceStart, run.range.end() - pieceStart), format);
    }
    cursor.endEditBlock();
    // The layout is made only now: one that exists while the text goes in lays the
    // whole document out again at the end of the edit, at no useful width. Made
    // after, it lays out lazily, once the view gives the document its width.
    registerAttachmentHandler(document.get());
    return document;
}

} // namespace BorvaneMarkdown::TextDocumentConverter

#include "TextDocumentConverter.moc"
