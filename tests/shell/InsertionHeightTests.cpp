#include "platform/Font.h"
#include "platform/LayoutHeightLimit.h"
#include "shell/InsertionHeight.h"
#include "shell/ReaderTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace BorvaneMarkdown;
using Step = ReaderTextView::TallerLayout;

namespace {

constexpr double limit = LayoutHeightLimit::maximumHeight;

// Large letters, so that a text near the limit is some 30,000 lines, not a million;
// a monospaced font, so that a run of one letter wraps where the estimate has it.
QFont largeFont()
{
    QFont font = Font::monospaced(13).toQFont();
    font.setPixelSize(200);
    return font;
}

double lineHeightIn(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).lineSpacing());
}

// One paste: the shown text, the range it replaces and what is pasted. The paste is
// `bulk` followed by short lines, as many as bring the text to the height asked for.
struct PasteCase {
    const char* name;
    QString shown;
    qsizetype replacedStart; // from the end of the shown text when negative
    qsizetype replacedEnd;
    QString bulk;
};

qsizetype positionIn(const QString& text, qsizetype position)
{
    return position < 0 ? text.size() + position : position;
}

QString pasted(const PasteCase& paste, int shortLines)
{
    return paste.bulk + QStringLiteral("a\n").repeated(shortLines);
}

// A shown source view in the large font, whose width holds a whole number of letters
// (so that Qt's wrapping agrees with the estimate's) and, unless asked otherwise, no
// scroll bar changes; and an owner that writes down what it was asked and lets every
// step go on.
struct PastingView {
    explicit PastingView(Qt::ScrollBarPolicy scrollBar = Qt::ScrollBarAlwaysOn)
    {
        view.setAcceptRichText(false);
        view.setVerticalScrollBarPolicy(scrollBar);
        view.resize(1100, 600);
        view.show();
        view.document()->setDefaultFont(largeFont());
        view.onTallerLayout = [this](Step step, const LayoutHeightLimit::HeightInFont& heightIn, double width) {
            if (step == Step::insertion)
                asked = {heightIn(largeFont()), heightIn(smallerFont())};
            narrowestAsked = std::min(narrowestAsked.value_or(width), width);
            return true;
        };
    }

    static QFont smallerFont()
    {
        QFont font = largeFont();
        font.setPixelSize(90);
        return font;
    }

    void show(const QString& text)
    {
        view.setPlainText(text);
        const double space = view.viewport()->width();
        const double letter = QFontMetricsF(largeFont()).averageCharWidth();
        const double letters = std::floor((space - 2) / letter);
        // Qt's layout rounds the inset to whole pixels. The document's own margin (4)
        // above and below, as a document has it by default.
        view.setTextContainerInset(QSizeF(std::floor((space - letters * letter) / 2), 4));
    }

    // The estimates the owner was given, in the large font and in a smaller one.
    struct Asked {
        double inLargeFont = 0;
        double inSmallerFont = 0;
    };
    ReaderTextView view;
    std::optional<Asked> asked; // for an insertion
    std::optional<double> narrowestAsked; // the narrowest width of any step asked about
};

// The estimate of the text the paste makes, as a document holding it is estimated.
double estimateAfter(const PasteCase& paste, int shortLines, double width)
{
    QTextDocument result;
    result.setPlainText(paste.shown);
    QTextCursor replaced(&result);
    replaced.setPosition(positionIn(paste.shown, paste.replacedStart));
    replaced.setPosition(positionIn(paste.shown, paste.replacedEnd), QTextCursor::KeepAnchor);
    replaced.insertText(pasted(paste, shortLines));
    return LayoutHeightLimit::estimatedHeight(result, width, largeFont());
}

} // namespace

// A paste is checked before Qt lays it out, from what is known, with no copy of the
// document. The check must decide as the text it makes would be decided: the owner
// is asked exactly when that text is estimated past the limit, and is given its
// estimate, in any font, to within the lines where the paste joins the text. Each
// case is pasted to twenty lines over the limit and to twenty lines under it.
TEST(InsertionHeight, AsksExactlyWhenTheTextItMakesIsPastTheLimit)
{
    const double width = [] {
        PastingView measuring;
        measuring.show(QString());
        return measuring.view.textWidth();
    }();
    const double lineHeight = lineHeightIn(largeFont());
    const double smallerLineHeight = lineHeightIn(PastingView::smallerFont());
    // Lines that wrap thousands of times each, as many as make most of the limit.
    const QString wrappedLine = QString(20'000, u'x') + u'\n';
    QTextDocument oneWrappedLine;
    oneWrappedLine.setPlainText(wrappedLine);
    const double wrappedLineHeight = LayoutHeightLimit::estimatedHeight(oneWrappedLine, width, largeFont());
    const QString wrapped = wrappedLine.repeated(static_cast<int>(0.75 * limit / wrappedLineHeight));
    const PasteCase cases[] = {
        {"many short lines", QStringLiteral("kept"), -1, -1, QString()},
        {"a few long wrapped lines", QStringLiteral("kept"), -1, -1, wrapped},
        // The block the selection starts in keeps its first part, hundreds of lines,
        // which the paste's first line joins.
        {"a selection from the end of a long paragraph", QString(6000, u'x') + QStringLiteral("\nb"), -4, -1,
            QString()},
        {"a selection of many lines", QStringLiteral("c\n").repeated(10000), 2, -2, QString()},
    };
    for (const PasteCase& paste : cases) {
        // Each short line adds one line of the same height.
        const double first = estimateAfter(paste, 1, width);
        ASSERT_NEAR(estimateAfter(paste, 2, width) - first, lineHeight, 1) << paste.name;
        for (const double target : {limit + 20 * lineHeight, limit - 20 * lineHeight}) {
            const int shortLines = 1 + static_cast<int>(std::lround((target - first) / lineHeight));
            ASSERT_GT(shortLines, 0) << paste.name;
            PastingView pasting;
            pasting.show(paste.shown);
            ASSERT_DOUBLE_EQ(pasting.view.textWidth(), width);
            QTextCursor selection(pasting.view.document());
            selection.setPosition(positionIn(paste.shown, paste.replacedStart));
            selection.setPosition(positionIn(paste.shown, paste.replacedEnd), QTextCursor::KeepAnchor);
            pasting.view.setTextCursor(selection);
            QApplication::clipboard()->setText(pasted(paste, shortLines));
            pasting.view.paste();

            const QTextDocument& result = *pasting.view.document();
            const double after = LayoutHeightLimit::estimatedHeight(result, width, largeFont());
            ASSERT_NEAR(after, target, lineHeight) << paste.name << ": the text pasted is not the one meant";
            EXPECT_EQ(pasting.asked.has_value(), after > limit)
                << paste.name << ", " << after - limit << " px past the limit";
            if (!pasting.asked)
                continue;
            // The ends of the paste count a line or two apart from the text they join.
            EXPECT_NEAR(pasting.asked->inLargeFont, after + 1.5 * lineHeight, 1.5 * lineHeight) << paste.name;
            const double afterInSmallerFont
                = LayoutHeightLimit::estimatedHeight(result, width, PastingView::smallerFont());
            EXPECT_NEAR(
                pasting.asked->inSmallerFont, afterInSmallerFont + 1.5 * smallerLineHeight, 1.5 * smallerLineHeight)
                << paste.name;
        }
    }
}

// A paste that brings the scroll bar in narrows the text inside Qt's insertion, and
// that narrowing is not estimated again: the paste is estimated at the width the
// scroll bar leaves. A text short of the limit at the width before and past it at
// the width after is caught.
TEST(InsertionHeight, IsEstimatedAtTheWidthItsScrollBarLeaves)
{
    PastingView pasting(Qt::ScrollBarAsNeeded);
    pasting.show(QStringLiteral("kept"));
    pasting.view.moveCursor(QTextCursor::End);
    const double widthBefore = pasting.view.textWidth();
    // Wrapped lines, whose lines grow with the narrowing, make most of the text.
    const QString wrappedLine = QString(20'000, u'x') + u'\n';
    QTextDocument asItWouldBe;
    const auto estimateBefore = [&](const QString& text) {
        asItWouldBe.setPlainText(QStringLiteral("kept") + text);
        return LayoutHeightLimit::estimatedHeight(asItWouldBe, widthBefore, largeFont());
    };
    QString text = wrappedLine.repeated(static_cast<int>(0.6 * limit / estimateBefore(wrappedLine)));
    text += QStringLiteral("a\n").repeated(
        static_cast<int>((limit - 20'000 - estimateBefore(text)) / lineHeightIn(largeFont())));
    ASSERT_LT(estimateBefore(text), limit);

    QApplication::clipboard()->setText(text);
    pasting.view.paste();
    ASSERT_LT(pasting.view.textWidth(), widthBefore) << "the scroll bar did not narrow the text";
    ASSERT_GT(
        LayoutHeightLimit::estimatedHeight(*pasting.view.document(), pasting.view.textWidth(), largeFont()), limit);
    ASSERT_TRUE(pasting.narrowestAsked);
    EXPECT_LE(*pasting.narrowestAsked, pasting.view.textWidth());
}

// The data is read as Qt's insertion reads it: Markdown when that is its first
// format, HTML only in a view that takes rich text, else the plain text; each
// estimate is that of the text Qt makes of it, give or take the line it joins.
TEST(InsertionHeight, ReadsTheDataAsQtsInsertionDoes)
{
    const QString html = QStringLiteral("<p style=\"font-size:60px\">big</p>").repeated(200);
    const struct {
        const char* name;
        QString markdown; // the first format when set
        QString html;
        QString text;
        bool acceptsRichText;
    } cases[] = {
        {"plain text", QString(), QString(), QStringLiteral("line\n").repeated(200), false},
        {"Markdown first", QStringLiteral("# a\n").repeated(200), QString(), QStringLiteral("a"), false},
        {"HTML in a view that takes rich text", QString(), html, QStringLiteral("big"), true},
        {"HTML in a view that does not", QString(), html, QStringLiteral("big"), false},
    };
    QFont font;
    font.setPixelSize(13);
    QFont largest = font;
    largest.setPixelSize(60);
    // Where the paste joins the text: two lines at most, of the largest letters here.
    const double joinedLines = 2 * lineHeightIn(largest);
    for (const auto& data : cases) {
        ReaderTextView view;
        view.setAcceptRichText(data.acceptsRichText);
        view.resize(600, 400);
        view.show();
        view.document()->setDefaultFont(font);
        view.setPlainText(QStringLiteral("kept"));
        view.moveCursor(QTextCursor::End);
        auto* source = new QMimeData;
        if (!data.markdown.isEmpty())
            source->setData(QStringLiteral("text/markdown"), data.markdown.toUtf8());
        if (!data.html.isEmpty())
            source->setHtml(data.html);
        source->setText(data.text);
        QApplication::clipboard()->setMimeData(source);

        const QTextCursor caret = view.textCursor();
        const InsertionHeight insertion(*view.document(), TextRange{caret.position(), 0},
            *QApplication::clipboard()->mimeData(), data.acceptsRichText, caret.charFormat(), view.textWidth());
        ASSERT_FALSE(insertion.insertsNothing()) << data.name;
        const double estimate = insertion.estimatedHeight(font);
        view.paste();
        const double after = LayoutHeightLimit::estimatedHeight(*view.document(), view.textWidth(), font);
        EXPECT_GE(estimate, after) << data.name;
        EXPECT_LE(estimate, after + joinedLines) << data.name;
    }
}
