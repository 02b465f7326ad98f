#include "shell/TallDocuments.h"

#include "DialogAnswering.h"
#include "DocumentSessionFixtures.h"

#include "platform/LayoutHeightLimit.h"
#include "rendering/ThemePalette.h"
#include "shell/ReaderWindow.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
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

double laidOutHeight(const QTextEdit& view)
{
    return view.document()->documentLayout()->documentSize().height();
}

double shownPointSize(const QTextEdit& view)
{
    return view.document()->defaultFont().pointSizeF();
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

// A paste that would make the source taller than Qt can lay out (a megabyte of line
// breaks, some 17 M px at the editor's size; Qt's layout looped for ever inside the
// insertion) gets a smaller font first: the text is pasted whole and lays out.
TEST(TallDocuments, PasteTooTallForTheEditorFontGetsASmallerOneFirst)
{
    const QString path = writeDocument(QStringLiteral("short.md"), QByteArray("# a\n"));
    auto delegate = launched({path});
    delegate->setMode(ReaderMode::source);
    QCoreApplication::processEvents();
    const double editorSize = shownPointSize(*delegate->sourceTextView());
    caretToEnd(*delegate);
    const QString pasted(1'000'000, u'\n');
    QApplication::clipboard()->setText(pasted);
    delegate->sourceTextView()->paste();
    EXPECT_LT(shownPointSize(*delegate->sourceTextView()), editorSize);
    EXPECT_LT(laidOutHeight(*delegate->sourceTextView()), qtsBreak);
    EXPECT_TRUE(selected(*delegate).markdown == QStringLiteral("# a\n") + pasted);
}

// Closing a tab with unsaved changes shows its neighbour's source at once. A
// neighbour that fitted at the width it was last shown at (200,000 lines of 100
// characters at 1600 px) but not at the width the window was narrowed to since (261
// px: 10 M px at that font; Qt's layout went past its page break) is shown in a font
// it fits in there too.
TEST(TallDocuments, ClosingATabShowsANeighbourInAFontItFitsAtTheWidthNow)
{
    const QString tall
        = writeDocument(QStringLiteral("tall.md"), QByteArray("word ").repeated(20).append('\n').repeated(200000));
    const QString note = writeDocument(QStringLiteral("note.md"), QByteArray("# note\n"));
    auto delegate = launched({tall, note});
    delegate->window()->resize(1600, 600);
    delegate->setMode(ReaderMode::source);
    QCoreApplication::processEvents();
    type(*delegate, QStringLiteral("more"));
    delegate->window()->resize(261, 600);
    QCoreApplication::processEvents();
    DialogAnswering::ScopedAnswerer dontSave([](QDialog& dialog) -> std::optional<int> {
        return DialogAnswering::clickButton(static_cast<QMessageBox&>(dialog), QStringLiteral("Don't Save"));
    });
    delegate->closeCurrentTab();
    EXPECT_EQ(selected(*delegate).title, QStringLiteral("tall.md"));
    EXPECT_LT(laidOutHeight(*delegate->sourceTextView()), qtsBreak);
}

// Undoing the deletion of a tall text brings it back in the smaller font it needed,
// even after the short text was shown again (switching tabs) where the editor's
// size would fit it.
TEST(TallDocuments, UndoBringsATallTextBackInTheFontItNeeded)
{
    const QString tall = writeDocument(QStringLiteral("tall.md"), QByteArray(1'000'000, '\n'));
    const QString note = writeDocument(QStringLiteral("note.md"), QByteArray("# note\n"));
    auto delegate = launched({note, tall});
    delegate->setMode(ReaderMode::source);
    QCoreApplication::processEvents();
    const QUuid tallID = selected(*delegate).id;
    const double shrunk = shownPointSize(*delegate->sourceTextView());
    delegate->sourceTextView()->selectAll();
    delegate->sourceTextView()->textCursor().removeSelectedText();
    ASSERT_TRUE(selected(*delegate).markdown.isEmpty());
    delegate->selectSession(delegate->sessions().front().id);
    delegate->selectSession(tallID);
    delegate->sourceTextView()->undo();
    EXPECT_EQ(selected(*delegate).markdown.size(), 1'000'000);
    EXPECT_EQ(shownPointSize(*delegate->sourceTextView()), shrunk);
    EXPECT_LT(laidOutHeight(*delegate->sourceTextView()), qtsBreak);
}

// A preview that fits at the window's width but not at a narrow one (60,000
// paragraphs at the largest zoom: about a line each at 1000 px, four at 261) is
// fitted again before Qt lays it out at the narrow width.
TEST(TallDocuments, NarrowingTheWindowRefitsThePreviewFirst)
{
    const QString path
        = writeDocument(QStringLiteral("wide.md"), QByteArray("word word word word word word word\n\n").repeated(60000));
    auto delegate = launched({path});
    delegate->window()->resize(1000, 600);
    delegate->setZoomedFontSize(AppDelegate::maximumFontSize);
    QCoreApplication::processEvents();
    EXPECT_FALSE(delegate->textView()->document()->toPlainText().startsWith(TallDocuments::plainTextNotice));
    delegate->window()->resize(261, 600);
    QCoreApplication::processEvents();
    EXPECT_LT(laidOutHeight(*delegate->textView()), qtsBreak);
}
