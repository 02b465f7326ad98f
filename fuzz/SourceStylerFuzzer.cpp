// The source colouring: the styled text has exactly the input's characters, and
// recolouring the editor's document in place changes only its layout formats. Fed
// in pieces as the editor feeds it: a document is coloured, edited (the second part
// of the input typed in at a position the first byte picks) and recoloured, and must
// then look exactly as a fresh document of the edited text coloured once.

#include "FuzzSupport.h"

#include "rendering/SourceStyler.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace BorvaneMarkdown;

namespace {

const Font& editorFont()
{
    static const Font font = Font::monospaced(13);
    return font;
}

QString editorText(const QTextDocument& document)
{
    return document.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// Every block's layout formats lie inside the block.
void checkFormats(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            FUZZ_CHECK(range.start >= 0 && range.length >= 0);
            FUZZ_CHECK(range.start + range.length <= block.length());
        }
    }
}

void checkSameFormats(const QTextDocument& a, const QTextDocument& b)
{
    FUZZ_CHECK(a.blockCount() == b.blockCount());
    for (QTextBlock x = a.begin(), y = b.begin(); x.isValid() && y.isValid(); x = x.next(), y = y.next())
        FUZZ_CHECK(x.layout()->formats() == y.layout()->formats());
}

// Recolours in place and checks that nothing but the formats changed.
void restyleChecked(QTextDocument& document, const ThemePalette& palette)
{
    const QString before = document.toRawText();
    const int undoSteps = document.availableUndoSteps();
    const bool modified = document.isModified();
    const int revision = document.revision();
    SourceStyler::restyle(document, palette, editorFont());
    FUZZ_CHECK(document.toRawText() == before);
    FUZZ_CHECK(document.availableUndoSteps() == undoSteps);
    FUZZ_CHECK(document.isModified() == modified);
    FUZZ_CHECK(document.revision() == revision);
    checkFormats(document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::ensureGuiApplication();
    if (size < 2)
        return 0;
    const std::size_t baseBytes = std::min<std::size_t>(data[1], size - 2);
    const QString base = Fuzz::text(data + 2, baseBytes);
    const QString typed = Fuzz::text(data + 2 + baseBytes, size - 2 - baseBytes);
    const QString whole = base + typed;
    static const ThemePalette palette;

    const AttributedString styled = SourceStyler::attributedSource(whole, palette, editorFont());
    FUZZ_CHECK(styled.string() == whole);
    Fuzz::checkStyledText(styled);

    QTextDocument document;
    document.setPlainText(base);
    restyleChecked(document, palette);
    QTextCursor cursor(&document);
    cursor.setPosition(static_cast<int>(data[0] * (document.characterCount() - 1) / 255));
    cursor.insertText(typed);
    restyleChecked(document, palette);

    QTextDocument fresh;
    fresh.setPlainText(editorText(document));
    restyleChecked(fresh, palette);
    checkSameFormats(document, fresh);

    // Styled text of another length is refused and leaves the document as it was.
    const AttributedString longer = SourceStyler::attributedSource(editorText(document) + u'x', palette, editorFont());
    FUZZ_CHECK(!SourceStyler::applyStyledText(document, longer));
    checkSameFormats(document, fresh);
    return 0;
}
