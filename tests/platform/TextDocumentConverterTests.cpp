/*
 * Checks how an AttributedString becomes a QTextDocument. The base rule is that each UTF-16 unit
 * keeps its index, so a position in the string is also a position in the document. On top of that,
 * character formats are compared run by run, paragraph styles block by block, and attachments as
 * inline objects that a handler on the document's layout measures. Expected character formats come
 * from charFormat, called directly with the run's attributes, while block and picture sizes are
 * worked out by hand.
 */
#include "platform/TextDocumentConverter.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextObjectInterface>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

// A cursor's charFormat describes the character before it, so the cursor has to stop at position +
// 1 to describe the one at position. That place must still lie inside the document.
QTextCharFormat formatAt(QTextDocument& document, qsizetype position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(static_cast<int>(position));
    cursor.setPosition(static_cast<int>(position) + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat(); // the format of the selected character
}

// Qt stores a block break as U+2029. CR and LF are mapped one by one, so CR LF becomes two breaks
// and later positions do not shift. U+2028 and U+2029 themselves stay as they are.
QChar expectedDocumentCharacter(QChar c)
{
    return (c == u'\n' || c == u'\r') ? QChar::ParagraphSeparator : c;
}

// Gathers what could shift a position or lose a format: surrogate pairs joined into one emoji, CR
// LF, a lone CR, both Unicode separators and a no-break space. link and struck are copies of body
// and differ from it only in what is set afterwards; code starts empty and so has no foreground.
AttributedString mixedSample()
{
    AttributedString text;
    TextAttributes body;
    body.font = Font::system(15);
    body.foreground = Color::sRGB(0.1, 0.2, 0.3);
    TextAttributes link = body;
    link.link = QUrl(QStringLiteral("https://example.org/a b"));
    link.underline = 1;
    TextAttributes code;
    code.font = Font::monospaced(14.25);
    code.background = Color::sRGB(0.9, 0.9, 0.9);
    code.kern = -0.4;
    TextAttributes struck = body;
    struck.strikethrough = 1;
    text.append(QStringLiteral("Caf\u00e9 \U0001F469\U0001F3FD\u200D\U0001F4BB "), body);
    text.append(QStringLiteral("link"), link);
    text.append(QStringLiteral("\ncode\r\nline"), code);
    text.append(QString::fromUtf16(u"\u2028sep\u2029par\rend\n"), struck);
    // QTextDocument::toPlainText would turn the no-break space into an ordinary one, which is why
    // the comparison reads characterAt.
    text.append(QStringLiteral("\u00a0tail"), body);
    return text;
}

} // namespace

TEST(TextDocumentConverter, EveryRunKeepsItsPositionAndFormat)
{
    const AttributedString text = mixedSample();
    const std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(text);
    // An assertion, since the loop below uses string positions as document positions and means
    // nothing if the lengths differ.
    ASSERT_EQ(document->characterCount() - 1, text.length()); // the document adds one final separator

    for (const AttributedString::Run& run : text.runs()) {
        const QTextCharFormat expected = TextDocumentConverter::charFormat(run.attributes);
        for (qsizetype i = run.range.location; i < run.range.end(); ++i) {
            const QChar actualChar = document->characterAt(static_cast<int>(i));
            // Stops at the first wrong character: after a shift, each later format would be
            // compared with the wrong neighbour.
            ASSERT_EQ(actualChar, expectedDocumentCharacter(text.string().at(i))) << "position " << i;
            const QChar c = text.string().at(i);
            if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
                continue; // a block break carries the block's format
            const QTextCharFormat actual = formatAt(*document, i);
            EXPECT_EQ(actual.foreground(), expected.foreground()) << "position " << i;
            EXPECT_EQ(actual.background(), expected.background()) << "position " << i;
            EXPECT_EQ(actual.font().family(), expected.font().family()) << "position " << i;
            EXPECT_DOUBLE_EQ(actual.font().pointSizeF(), expected.font().pointSizeF()) << "position " << i;
            EXPECT_EQ(actual.anchorHref(), expected.anchorHref()) << "position " << i;
            EXPECT_EQ(actual.fontStrikeOut(), expected.fontStrikeOut()) << "position " << i;
            EXPECT_EQ(actual.fontUnderline(), expected.fontUnderline()) << "position " << i;
            EXPECT_DOUBLE_EQ(actual.fontLetterSpacing(), expected.fontLetterSpacing()) << "position " << i;
        }
    }
}

TEST(TextDocumentConverter, BlocksTakeTheParagraphStyleOfTheirFirstCharacter)
{
    ParagraphStyle quote;
    quote.headIndent = 20;
    quote.firstLineHeadIndent = 14;
    quote.paragraphSpacing = 8;
    quote.paragraphSpacingBefore = 18;
    quote.lineHeightMultiple = 1.45;
    quote.tabStops = {{20, TextAlignment::left}, {90, TextAlignment::right}};
    TextAttributes styled;
    styled.paragraphStyle = quote;

    AttributedString text;
    text.append(QStringLiteral("plain\n"), {});
    text.append(QStringLiteral("quoted\nsecond"), styled);
    const std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(text);
    // The line feed after "plain" still belongs to the unstyled run, so block 0 has no style,
    // while "quoted" and "second" are blocks 1 and 2 with the same one.
    ASSERT_EQ(document->blockCount(), 3);

    const QTextBlockFormat first = document->findBlockByNumber(0).blockFormat();
    EXPECT_DOUBLE_EQ(first.leftMargin(), 0);
    for (int number : {1, 2}) {
        const QTextBlockFormat format = document->findBlockByNumber(number).blockFormat();
        EXPECT_DOUBLE_EQ(format.leftMargin(), 20);
        // Qt counts the text indent from the left margin, so 14 - 20 gives -6.
        EXPECT_DOUBLE_EQ(format.textIndent(), -6); // first line 6 points left of the others
        EXPECT_DOUBLE_EQ(format.bottomMargin(), 8);
        EXPECT_DOUBLE_EQ(format.topMargin(), 18);
        EXPECT_EQ(format.lineHeightType(), QTextBlockFormat::ProportionalHeight);
        // Qt takes a proportional height in percent: 1.45 becomes 145.
        EXPECT_DOUBLE_EQ(format.lineHeight(), 145);
        ASSERT_EQ(format.tabPositions().size(), 2);
        EXPECT_EQ(format.tabPositions().at(1).type, QTextOption::RightTab);
        // The stop set at 90 arrives as 90 - 14 = 76.
        EXPECT_DOUBLE_EQ(format.tabPositions().at(1).position, 76); // from the first line's 14-point indent
    }
}

TEST(TextDocumentConverter, AParagraphCarriesAtMostTheBoundOfTabStops)
{
    ParagraphStyle style;
    // Three times the bound, at 0, 10, 20 and so on, so the position of the last kept stop tells
    // which part of the list survived.
    for (int i = 0; i < 3 * ParagraphStyle::maximumTabStops; ++i)
        style.tabStops.append(TabStop{10.0 * i, TextAlignment::left});
    const QList<QTextOption::Tab> tabs = TextDocumentConverter::blockFormat(style).tabPositions();
    ASSERT_EQ(tabs.size(), ParagraphStyle::maximumTabStops);
    EXPECT_DOUBLE_EQ(tabs.last().position, 10.0 * (ParagraphStyle::maximumTabStops - 1)); // the first ones kept
}

TEST(TextDocumentConverter, AttachmentsBecomeInlineObjectsOfTheirSize)
{
    auto attachment = std::make_shared<TextAttachment>();
    // The image is 4 by 4 while the attachment asks for 120 by 60, so the expected size cannot
    // come from the pixels.
    attachment->image = QImage(4, 4, QImage::Format_ARGB32);
    attachment->image.fill(Qt::red);
    attachment->size = QSizeF(120, 60);
    TextAttributes picture;
    picture.attachment = attachment;

    AttributedString text(QStringLiteral("a"));
    text.append(QString(QChar::ObjectReplacementCharacter), picture);
    text.append(QStringLiteral("\uFFFCb"), {}); // a bare U+FFFC stays a plain character
    const std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(text);
    ASSERT_EQ(document->characterCount() - 1, text.length());

    // The text is "a", the attachment, a bare U+FFFC and "b", at positions 0 to 3. Positions 1 and
    // 2 hold the same character and are told apart by their format alone.
    const QTextCharFormat object = formatAt(*document, 1);
    EXPECT_EQ(object.objectType(), TextDocumentConverter::attachmentObjectType);
    EXPECT_EQ(object.property(TextDocumentConverter::sizeProperty).toSizeF(), QSizeF(120, 60));
    EXPECT_NE(formatAt(*document, 2).objectType(), TextDocumentConverter::attachmentObjectType);
    // Without a registered handler the layout has nothing that could measure or draw the object.
    EXPECT_NE(document->documentLayout()->handlerForObject(TextDocumentConverter::attachmentObjectType), nullptr);

    document->setTextWidth(400);
    EXPECT_GE(document->size().height(), 60); // the object is laid out at its height
}

namespace {

// A picture that scales to the line width fits between the text's inset on each side,
// however the inset was given.
TEST(TextDocumentConverterTest, ScalesAPictureToTheWidthBetweenTheInsets)
{
    TextAttributes attributes;
    auto attachment = std::make_shared<TextAttachment>();
    attachment->image = QImage(1000, 500, QImage::Format_RGB32);
    attachment->size = QSizeF(1000, 500);
    attachment->scalesToLineWidth = true;
    attributes.attachment = attachment;
    std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(
        AttributedString(QString(QChar::ObjectReplacementCharacter), attributes));
    // Comes before the frame format is read and changed, because Qt applies the document margin to
    // the root frame as well and would otherwise overwrite the two margins of 40.
    document->setDocumentMargin(0);
    QTextFrameFormat inset = document->rootFrame()->frameFormat();
    inset.setLeftMargin(40);
    inset.setRightMargin(40);
    document->rootFrame()->setFrameFormat(inset);
    document->setTextWidth(400);

    // The document holds a single character, so the first fragment is the picture, and its format
    // carries what the handler needs.
    const QTextCharFormat format = document->firstBlock().begin().fragment().charFormat();
    QTextObjectInterface* handler = document->documentLayout()->handlerForObject(format.objectType());
    ASSERT_TRUE(handler);
    // The line has 400 - 40 - 40 = 320 left. The picture is twice as wide as high, so scaling 1000
    // by 500 to that width gives a height of 160.
    EXPECT_EQ(handler->intrinsicSize(document.get(), 0, format), QSizeF(320, 160));
}

} // namespace
