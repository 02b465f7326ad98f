// The preview renderer: any text renders, and what comes out is consistent.
// The first byte picks the options, the rest is the Markdown text.

#include "FuzzSupport.h"

#include "platform/TextDocumentConverter.h"
#include "platform/Unicode.h"
#include "rendering/Markdown.h"

#include <QTextDocument>

using namespace BorvaneMarkdown;

namespace {

// A folder that does not exist, so relative pictures never load.
const QUrl& baseURL()
{
    static const QUrl url = QUrl::fromLocalFile(QStringLiteral("/nonexistent-borvane-fuzz/"));
    return url;
}

void checkHeadings(const RenderedDocument& rendered)
{
    const QString& text = rendered.attributed.string();
    qsizetype previousEnd = 0;
    for (const Heading& heading : rendered.headings) {
        FUZZ_CHECK(heading.level >= 1 && heading.level <= 6);
        FUZZ_CHECK(heading.sourceLine >= 1);
        FUZZ_CHECK(heading.range.length >= 1);
        FUZZ_CHECK(Fuzz::isInside(heading.range, text.size()));
        FUZZ_CHECK(heading.range.location >= previousEnd);
        FUZZ_CHECK(heading.title
                   == Unicode::trimmedWhitespace(QStringView(text).mid(heading.range.location, heading.range.length)));
        previousEnd = heading.range.end();
    }
}

// The converter keeps every position: the document has one character per unit of
// the styled text, and its text is the styled text with line breaks as block breaks.
void checkConversion(const AttributedString& styled)
{
    const std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(styled);
    FUZZ_CHECK(document->characterCount() == styled.length() + 1);
    QString expected = styled.string();
    for (QChar& unit : expected) {
        if (unit == u'\n' || unit == u'\r')
            unit = QChar::ParagraphSeparator;
    }
    FUZZ_CHECK(document->toRawText() == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::ensureGuiApplication();
    if (size == 0)
        return 0;
    const bool softBreaksAsLineBreaks = (data[0] & 1) != 0;
    const QString markdown = Fuzz::text(data + 1, size - 1);
    static const ThemePalette palette;

    MarkdownRenderer renderer(baseURL(), 15, palette, softBreaksAsLineBreaks);
    const RenderedDocument rendered = renderer.render(markdown);
    Fuzz::checkStyledText(rendered.attributed);
    checkHeadings(rendered);
    if (markdown.isEmpty())
        FUZZ_CHECK(rendered.attributed.isEmpty() && rendered.headings.empty());
    checkConversion(rendered.attributed);

    // In pieces: the same renderer given the text's first half after the whole text
    // forgets the first render, as a fresh renderer would.
    const QString firstHalf = markdown.left(markdown.size() / 2);
    const RenderedDocument again = renderer.render(firstHalf);
    const RenderedDocument fresh = MarkdownRenderer(baseURL(), 15, palette, softBreaksAsLineBreaks).render(firstHalf);
    FUZZ_CHECK(again.attributed == fresh.attributed);
    FUZZ_CHECK(again.headings == fresh.headings);
    return 0;
}
