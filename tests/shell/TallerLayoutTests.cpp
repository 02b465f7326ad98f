#include "platform/LayoutHeightLimit.h"
#include "shell/ReaderTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace BorvaneMarkdown;
using Step = ReaderTextView::TallerLayout;

namespace {

struct Asked {
    Step step;
    double width;
    double height; // of the text the view would lay out, in the view's font
};

// A shown view whose owner writes down each question and answers `answer`, and,
// for a narrowing, shows a short text instead, as an owner that refits does.
struct AskingView {
    explicit AskingView(bool answer)
    {
        view.resize(1100, 400);
        view.show();
        view.onTallerLayout = [this, answer](Step step, const LayoutHeightLimit::HeightInFont& heightIn, double width) {
            asked.push_back({step, width, heightIn(view.document()->defaultFont())});
            if (step == Step::narrowing)
                view.setPlainText(QStringLiteral("short"));
            return answer;
        };
    }
    ReaderTextView view;
    std::vector<Asked> asked;
};

} // namespace

// Narrowing asks before Qt lays the text out again, with the new width, once the
// text would pass the limit there: 100,000 paragraphs of 100 characters at 20 px,
// about a line each at 1100 px but four at 300. Widening and a text that stays short
// do not ask.
TEST(TallerLayout, NarrowingAsksBeforeTheTextWouldPassTheLimit)
{
    AskingView shown(true);
    QFont font = shown.view.font();
    font.setPixelSize(20);
    shown.view.document()->setDefaultFont(font);
    shown.view.setPlainText(QStringLiteral("word ").repeated(20).append(u'\n').repeated(100000));
    ASSERT_LE(LayoutHeightLimit::estimatedHeight(*shown.view.document(), shown.view.textWidth(), font),
        LayoutHeightLimit::maximumHeight);
    shown.view.resize(1200, 400);
    EXPECT_TRUE(shown.asked.empty());

    shown.view.resize(300, 400);
    ASSERT_EQ(shown.asked.size(), 1u);
    EXPECT_EQ(shown.asked[0].step, Step::narrowing);
    // The new width, less a scroll bar at most.
    EXPECT_LE(shown.asked[0].width, 300);
    EXPECT_GT(shown.asked[0].width, 250);
    EXPECT_EQ(shown.view.toPlainText(), QStringLiteral("short"));

    shown.view.resize(200, 400);
    EXPECT_EQ(shown.asked.size(), 1u);
}

// A paste that would pass the limit (a megabyte of line breaks, some 17 M px at
// 13 px) asks first with the text as it would be, and a refusal changes nothing; a
// short paste goes on unasked.
TEST(TallerLayout, InsertionAsksFirstAndARefusalChangesNothing)
{
    AskingView shown(false);
    QFont font = shown.view.font();
    font.setPixelSize(13);
    shown.view.document()->setDefaultFont(font);
    shown.view.setPlainText(QStringLiteral("kept"));
    shown.view.selectAll();

    const QString pasted(1'000'000, u'\n');
    QApplication::clipboard()->setText(pasted);
    shown.view.paste();
    ASSERT_EQ(shown.asked.size(), 1u);
    EXPECT_EQ(shown.asked[0].step, Step::insertion);
    // The paste replaces all there was: the height is that of the pasted text alone,
    // give or take the line the paste ends in.
    QTextDocument asItWouldBe;
    asItWouldBe.setDefaultFont(font);
    asItWouldBe.setPlainText(pasted);
    const double expected = LayoutHeightLimit::estimatedHeight(asItWouldBe, shown.view.textWidth(), font);
    EXPECT_GE(shown.asked[0].height, expected);
    EXPECT_LE(shown.asked[0].height, expected + 2 * std::ceil(QFontMetricsF(font).lineSpacing()));
    EXPECT_EQ(shown.view.toPlainText(), QStringLiteral("kept"));

    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    shown.view.paste();
    EXPECT_EQ(shown.asked.size(), 1u);
    EXPECT_EQ(shown.view.toPlainText(), QStringLiteral("pasted"));
}
