/*
 * Checks DocumentGeometry's measurements against Qt's own for the same laid-out text. Most tests
 * turn one styled sample into a QTextDocument, set its margin and text width, and only then
 * measure, because both settings change where lines break and lie. Tops and heights are compared
 * in the text's own coordinates, which start below the document margin. The line width is checked
 * on a plain document whose root frame has uneven margins, a border and padding.
 */
#include "platform/DocumentGeometry.h"

#include "platform/TextDocumentConverter.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>

using namespace BorvaneMarkdown;

namespace {

// The 145 characters form four blocks: a 123-character paragraph, the heading at 124, an empty
// block and the last words at 135. Only the heading is given a paragraph style of its own.
AttributedString sample()
{
    TextAttributes body;
    body.font = Font::system(15);
    TextAttributes heading;
    heading.font = Font::boldSystem(28);
    ParagraphStyle spaced;
    spaced.paragraphSpacingBefore = 18;
    spaced.paragraphSpacing = 8;
    heading.paragraphStyle = spaced;
    AttributedString text(QStringLiteral("A first paragraph that is long enough to wrap onto a second line at the "
                                         "width these tests lay it out at, and maybe a third.\n"),
        body);
    text.append(QStringLiteral("A heading\n"), heading);
    text.append(QStringLiteral("\nLast words"), body);
    return text;
}

// Where a text view itself puts the caret for a position, in the text's coordinates.
double caretTop(QTextEdit& view, int position)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(position);
    // cursorRect answers in viewport coordinates. The scroll offset turns that into document
    // coordinates, and taking off the margin puts zero at the top of the text.
    return view.cursorRect(cursor).top() + view.verticalScrollBar()->value() - view.document()->documentMargin();
}

TEST(DocumentGeometryTest, LineTopsAgreeWithTheTextViewWhateverItsMargin)
{
    for (double margin : {0.0, 4.0, 31.0}) {
        QTextEdit view;
        view.setGeometry(0, 0, 420, 300);
        view.setDocument(TextDocumentConverter::toTextDocument(sample()).release());
        // setDocument does not take ownership, so the released document gets the view as its
        // parent and is deleted with it.
        view.document()->setParent(&view);
        view.document()->setDocumentMargin(margin);
        view.document()->setTextWidth(400 + 2 * margin);
        QTextDocument& document = *view.document();
        EXPECT_EQ(DocumentGeometry::textTop(document), margin);
        const QString text = sample().string();
        // 0, 50 and 90 all fall in the wrapped first paragraph, the other two at the start of
        // later blocks.
        for (int position : {0, 50, 90, static_cast<int>(text.indexOf(QStringLiteral("A heading"))),
                 static_cast<int>(text.indexOf(QStringLiteral("Last")))}) {
            EXPECT_NEAR(DocumentGeometry::lineTop(document, position), caretTop(view, position), 0.01)
                << "margin " << margin << " position " << position;
        }
    }
}

TEST(DocumentGeometryTest, MeasuresLinesFromTheTopOfTheText)
{
    const std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(sample());
    document->setDocumentMargin(12);
    document->setTextWidth(424);
    const std::vector<LineBox> lines = DocumentGeometry::lines(*document);
    ASSERT_GE(lines.size(), 5u); // the wrapped paragraph, the heading, the empty line, the last words
    EXPECT_EQ(lines.front().top, 0);
    EXPECT_EQ(lines.front().glyphs.location, 0);
    // Lines tile the text, the block break riding with each block's last line, and
    // follow each other downwards.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].glyphs.location, lines[i - 1].glyphs.end()) << i;
        EXPECT_GE(lines[i].top, lines[i - 1].bottom) << i;
        EXPECT_GT(lines[i].bottom, lines[i].top) << i;
    }
    EXPECT_EQ(lines.back().glyphs.end(), DocumentGeometry::textLength(*document));
    for (const LineBox& line : lines)
        EXPECT_EQ(DocumentGeometry::lineTop(*document, line.glyphs.location), line.top);
    // Like the line tops, the used height leaves out the margin of 12.
    EXPECT_EQ(DocumentGeometry::usedHeight(*document), lines.back().bottom);
    // The paragraph spacing before the heading lies above its line's top.
    const qsizetype heading = sample().string().indexOf(QStringLiteral("A heading"));
    const auto headingLine = std::find_if(
        lines.begin(), lines.end(), [&](const LineBox& line) { return line.glyphs.location == heading; });
    // Both checks must stop the test here: end() cannot be dereferenced, and begin() has no
    // previous line.
    ASSERT_NE(headingLine, lines.end());
    ASSERT_NE(headingLine, lines.begin());
    EXPECT_GE(headingLine->top - std::prev(headingLine)->bottom, 18);
}

TEST(DocumentGeometryTest, EmptyDocumentsAndPositionsOutsideTheText)
{
    QTextDocument empty;
    empty.setDocumentMargin(20);
    EXPECT_EQ(DocumentGeometry::textLength(empty), 0);
    EXPECT_EQ(DocumentGeometry::lineTop(empty, 0), 0);
    EXPECT_EQ(DocumentGeometry::lineTop(empty, 57), 0);
    EXPECT_EQ(DocumentGeometry::usedHeight(empty), 0);
    // An empty document still has one line, although its used height is zero.
    EXPECT_EQ(DocumentGeometry::lines(empty).size(), 1u);

    const std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(sample());
    document->setTextWidth(300);
    const qsizetype length = DocumentGeometry::textLength(*document);
    EXPECT_EQ(length, sample().length());
    EXPECT_EQ(DocumentGeometry::lineTop(*document, -40), 0);
    // Positions are clamped to the text: 1145 is answered like 144, the last character, and -40
    // like the first line.
    EXPECT_EQ(DocumentGeometry::lineTop(*document, length + 1000), DocumentGeometry::lineTop(*document, length - 1));
    // Shows that the comparison above was not merely zero with zero.
    EXPECT_GT(DocumentGeometry::lineTop(*document, length - 1), 0);
}

} // namespace

// The width lines are laid out at is the one Qt gives them, whatever the root frame's
// margins, border and padding, whole or not; without a text width nothing wraps.
TEST(DocumentGeometryTest, LineWidthIsTheOneQtLaysLinesOutAt)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("words ").repeated(200));
    // No text width has been set yet, and -1 stands for that.
    EXPECT_EQ(DocumentGeometry::lineWidth(document), -1);

    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setLeftMargin(30);
    frame.setRightMargin(12.5);
    frame.setBorder(2);
    frame.setPadding(1.6);
    document.rootFrame()->setFrameFormat(frame);
    // From 500 go the margins of 30 and 12.5, then border and padding once for each side, 4 and
    // 3.2, which leaves about 450.3.
    document.setTextWidth(500);
    // Qt lays text out on demand. Asking for the size forces it, so that the first block has lines
    // to read.
    document.documentLayout()->documentSize();
    const QTextLayout& layout = *document.begin().layout();
    ASSERT_GT(layout.lineCount(), 1);
    // A QTextLine's width is the room it was given, not the extent of its words.
    EXPECT_DOUBLE_EQ(DocumentGeometry::lineWidth(document), layout.lineAt(0).width());
}
