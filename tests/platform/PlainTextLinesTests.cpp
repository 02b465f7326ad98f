#include "platform/LayoutHeightLimit.h"
#include "platform/PlainTextLines.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

struct Text {
    const char* name;
    QString text;
    qsizetype lines;
};

// The blocks Qt's insertion makes of `text`, estimated as any document is.
double documentEstimate(const QString& text, double width, const QFont& font)
{
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    return LayoutHeightLimit::estimatedHeight(document.begin(), QTextBlock(), width, font);
}

} // namespace

// A text's lines end where Qt's insertion breaks blocks, and their estimate is that
// of the document Qt makes of the text: short and wrapped lines, every line break,
// and lines longer than the ones counted in place.
TEST(PlainTextLines, EstimateIsThatOfTheDocumentQtMakesOfTheText)
{
    const Text texts[] = {
        {"empty", QString(), 1},
        {"one line", QStringLiteral("words"), 1},
        {"a final line break", QStringLiteral("words\n"), 2},
        {"LF, CR, CR LF and U+2029", QStringLiteral("a\nb\rc\r\nd\u2029e"), 5},
        {"CR LF LF", QStringLiteral("a\r\n\nb"), 3},
        {"empty lines", QString(1000, u'\n'), 1001},
        {"long and short lines", (QString(5000, u'x') + QStringLiteral("\nshort\n") + QString(300, u'y')).repeated(3),
            7},
    };
    QFont font;
    font.setPixelSize(13);
    for (const Text& text : texts) {
        const PlainTextLines lines(text.text);
        EXPECT_EQ(lines.lineCount(), text.lines) << text.name;
        for (const double width : {300.0, 2000.0}) {
            EXPECT_DOUBLE_EQ(lines.estimatedHeight(width, font), documentEstimate(text.text, width, font))
                << text.name << " at " << width;
        }
    }
}

// U+2028 stays in its block, but Qt starts a new line at it: its lines count apart,
// as if it broke the block, which is never lower than the block they make.
TEST(PlainTextLines, LineSeparatorsStartLines)
{
    QFont font;
    font.setPixelSize(13);
    const QString separated = QString(200, u'x') + u'\u2028' + QString(200, u'y');
    const PlainTextLines lines(separated);
    EXPECT_EQ(lines.lineCount(), 2);
    EXPECT_DOUBLE_EQ(
        lines.estimatedHeight(300, font), documentEstimate(QString(separated).replace(u'\u2028', u'\n'), 300, font));
    EXPECT_GE(lines.estimatedHeight(300, font), documentEstimate(separated, 300, font));
}
