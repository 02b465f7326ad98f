#include "shell/TallDocuments.h"

#include "DocumentSessionFixtures.h"

#include "platform/LayoutHeightLimit.h"
#include "rendering/ThemePalette.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::DocumentSessionFixtures;

namespace {

// Qt lays a document out without hanging only below this height.
constexpr double qtsBreak = 8'388'607;

RenderedDocument linesOf(int count, double points)
{
    TextAttributes large;
    large.font = Font::system(points);
    QStringList lines;
    for (int index = 0; index < count; ++index)
        lines.append(QStringLiteral("a"));
    return RenderedDocument{AttributedString(lines.join(u'\n'), large), {}};
}

} // namespace

// A preview that fits is the render; one taller than Qt can lay out (100,000 lines of
// 80 points, 9.4 M px: Qt's layout looped for ever on it) is its Markdown as plain
// text under the notice, in a size that lays out.
TEST(TallDocuments, PreviewTooTallToTypesetIsPlainTextThatLaysOut)
{
    const ThemePalette palette;
    const auto shortOne = TallDocuments::previewDocument(linesOf(100, 80), QStringLiteral("# a"), 15, palette, 800);
    EXPECT_EQ(shortOne->blockCount(), 100);

    const QString markdown = QStringLiteral("# a\n").repeated(100000);
    const auto tall = TallDocuments::previewDocument(linesOf(100000, 80), markdown, 15, palette, 800);
    EXPECT_TRUE(tall->toPlainText().startsWith(TallDocuments::plainTextNotice));
    EXPECT_TRUE(tall->toPlainText().endsWith(markdown));
    tall->setTextWidth(800);
    EXPECT_LT(tall->documentLayout()->documentSize().height(), qtsBreak);
}

// A source of a million empty lines (a megabyte of line breaks) at the editor's size
// is some 17 M px tall: it is shown in a smaller font, in which it lays out, its text intact.
TEST(TallDocuments, SourceTooTallForTheEditorFontGetsASmallerOne)
{
    QTextDocument source;
    const Font editorFont = Font::monospaced(13);
    source.setPlainText(QStringLiteral("a\n").repeated(20));
    EXPECT_EQ(TallDocuments::sourceFont(source, editorFont, 800), editorFont);

    const QString text = QString(1'000'000, u'\n');
    source.setPlainText(text);
    const std::optional<Font> font = TallDocuments::sourceFont(source, editorFont, 800);
    ASSERT_TRUE(font);
    EXPECT_LT(font->pointSize, editorFont.pointSize);
    source.setDefaultFont(font->toQFont());
    source.setTextWidth(800);
    EXPECT_LT(source.documentLayout()->documentSize().height(), qtsBreak);
    EXPECT_TRUE(source.toPlainText() == text);
}

// In the window: 60,000 headings at the largest zoom make a preview of 9.8 M px, past
// Qt's first break, where switching to the source (the scroll map lays the preview
// out) could loop for ever. The preview is plain text, and the source stays editable.
TEST(TallDocuments, WindowShowsATallDocumentAndKeepsItsSourceEditable)
{
    const QString path = writeDocument(QStringLiteral("tall.md"), QByteArray("# a\n\n").repeated(60000));
    auto delegate = launched({path});
    delegate->setZoomedFontSize(AppDelegate::maximumFontSize);
    delegate->setMode(ReaderMode::source);
    QCoreApplication::processEvents();
    EXPECT_TRUE(delegate->textView()->document()->toPlainText().startsWith(TallDocuments::plainTextNotice));
    caretToEnd(*delegate);
    type(*delegate, QStringLiteral("b"));
    EXPECT_TRUE(selected(*delegate).markdown.endsWith(QStringLiteral("# a\n\nb")));
}
