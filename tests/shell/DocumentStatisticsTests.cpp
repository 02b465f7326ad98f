/*
 * Checks the numbers in the status bar, first as plain counts from DocumentStatistics, then as
 * text on the labels of a running window. The counts come from the selected document's text, while
 * the line and percentage follow the scroll offset of whichever view is active. For that reason
 * the later cases scroll the source and the preview apart, then switch views and expect the label
 * to change with them.
 */
#include "DocumentSessionFixtures.h"

#include "shell/DocumentStatistics.h"
#include "shell/ReaderWindow.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"

#include <QLabel>
#include <QScrollBar>

#include <functional>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::DocumentSessionFixtures;

namespace {

struct CountCase {
    const char* name;
    QString text;
    qint64 words;
    qint64 characters;
};

TEST(DocumentStatistics, CountsWordsAndUserPerceivedCharacters)
{
    const CountCase cases[] = {
        {"empty", QString(), 0, 0},
        {"one word", QStringLiteral("word"), 1, 4},
        {"blanks and line breaks only", QStringLiteral("  \n\t \r\n\n"), 0, 7},
        {"words between blanks", QStringLiteral("  two  words "), 2, 13},
        {"a CR LF pair is one character", QStringLiteral("a\r\nb"), 2, 3},
        {"a letter with a combining mark", QStringLiteral("Cafe\u0301 au lait"), 3, 12},
        {"a no-break space parts words", QStringLiteral("a\u00A0b"), 2, 3},
        {"an ideographic space parts words", QStringLiteral("日本\u3000語"), 2, 4},
        {"a next-line character parts words", QStringLiteral("a\u0085b"), 2, 3},
        {"a zero-width space is no white space", QStringLiteral("a\u200Bb"), 1, 3},
        {"an emoji family is one character", QStringLiteral("👨‍👩‍👧 hi"), 2, 4},
        {"two flags are two characters", QStringLiteral("🇫🇷🇩🇪"), 1, 2},
        {"a combining mark after a blank joins it", QStringLiteral("a \u0301b"), 2, 3},
        {"ASCII meets other text", QStringLiteral("x→y z"), 2, 5},
    };
    for (const CountCase& c : cases) {
        const DocumentStatistics counted = DocumentStatistics::of(c.text);
        EXPECT_EQ(counted.words, c.words) << c.name;
        EXPECT_EQ(counted.characters, c.characters) << c.name;
    }
}

// A started minute counts in full: 220 words take 1 minute, 221 take 2. No words give 0, which the
// status bar shows as "< 1 min".
TEST(DocumentStatistics, ReadsAtTwoHundredAndTwentyWordsAMinuteRoundedUp)
{
    const struct {
        qint64 words;
        qint64 minutes;
    } cases[] = {{0, 0}, {1, 1}, {219, 1}, {220, 1}, {221, 2}, {440, 2}, {441, 3}, {22000, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(DocumentStatistics::minutes(c.words), c.minutes) << c.words;
}

// Each word is "w" and one digit, so lengths are easy to foresee: 220 words have 440 characters
// and 219 blanks, 659 in all. The remainder by 10 keeps later words from growing longer.
QString words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("w%1").arg(i % 10));
    return list.join(u' ');
}

struct StatusCase {
    const char* name;
    QString text;
    QString statistics;
    QString position;
};

TEST(DocumentStatistics, TheStatusBarShowsTheSelectedDocument)
{
    // An empty text has 0 lines, but any other has one more than its line breaks: "one\n" has 2.
    const StatusCase cases[] = {
        {"empty", QString(), QStringLiteral("0 words · 0 characters · 0 lines · < 1 min read"),
            QStringLiteral("Ln 0/0 · 0%")},
        {"one line", QStringLiteral("one two"), QStringLiteral("2 words · 7 characters · 1 lines · 1 min read"),
            QStringLiteral("Ln 1/1 · 0%")},
        {"a final line break adds a line", QStringLiteral("one\n"),
            QStringLiteral("1 words · 4 characters · 2 lines · 1 min read"), QStringLiteral("Ln 1/2 · 0%")},
        {"220 words", words(220), QStringLiteral("220 words · 659 characters · 1 lines · 1 min read"),
            QStringLiteral("Ln 1/1 · 0%")},
        {"221 words", words(221), QStringLiteral("221 words · 662 characters · 1 lines · 2 min read"),
            QStringLiteral("Ln 1/1 · 0%")},
    };
    auto delegate = launched();
    int opened = 0;
    // The documents stay open from case to case. Each new one becomes the selected document, and
    // the labels must show its numbers and not a sum.
    for (const StatusCase& c : cases) {
        const QString path = writeDocument(QStringLiteral("status-%1.md").arg(++opened), c.text.toUtf8());
        ASSERT_TRUE(delegate->openDocument(QUrl::fromLocalFile(path))) << c.name;
        EXPECT_EQ(delegate->statusBar()->statsLabel()->text(), c.statistics) << c.name;
        EXPECT_EQ(delegate->statusBar()->positionLabel()->text(), c.position) << c.name;
    }
}

TEST(DocumentStatistics, ThePositionFollowsTheActiveViewAndStaysWithinTheLines)
{
    QByteArray text;
    for (int i = 1; i <= 400; ++i)
        text += "Line " + QByteArray::number(i) + "\n";
    // 400 lines that each end in a break make 401, the last one empty.
    const QString path = writeDocument(QStringLiteral("long.md"), text);
    auto delegate = launched({path});
    delegate->window()->resize(1000, 600);
    delegate->setMode(ReaderMode::source);
    // The scroll range is known only after the layout, and the steps below are taken from its
    // maximum.
    settle();
    QScrollBar* bar = delegate->sourceTextView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    EXPECT_EQ(delegate->statusBar()->positionLabel()->text(), QStringLiteral("Ln 1/401 · 0%"));
    bar->setValue(bar->maximum() / 2);
    const QString middle = delegate->statusBar()->positionLabel()->text();
    EXPECT_NE(middle, QStringLiteral("Ln 1/401 · 0%"));
    // At the very end the line never passes the count, nor the percent 100.
    bar->setValue(bar->maximum());
    const QString end = delegate->statusBar()->positionLabel()->text();
    // The exact line at the end depends on font and window height, so only its limits are checked:
    // above 300 and not beyond 401.
    const QRegularExpression format(QStringLiteral("^Ln (\\d+)/401 · (\\d+)%$"));
    const QRegularExpressionMatch match = format.match(end);
    ASSERT_TRUE(match.hasMatch()) << end.toStdString();
    EXPECT_LE(match.captured(1).toInt(), 401);
    EXPECT_GT(match.captured(1).toInt(), 300);
    EXPECT_LE(match.captured(2).toInt(), 100);

    // The preview's position is its own.
    delegate->setMode(ReaderMode::preview);
    // A scroll bar signals only a change of value. Going to 40 and back makes sure that the return
    // to 0 is one.
    delegate->textView()->verticalScrollBar()->setValue(40);
    delegate->textView()->verticalScrollBar()->setValue(0);
    EXPECT_EQ(delegate->statusBar()->positionLabel()->text(), QStringLiteral("Ln 1/401 · 0%"));
}

TEST(DocumentStatistics, ThePositionFollowsEveryChangeOfTheActiveView)
{
    QByteArray text;
    // Two breaks for each of the 400 lines give 800, so the count is 801.
    for (int i = 1; i <= 400; ++i)
        text += "Line " + QByteArray::number(i) + "\n\n";
    auto delegate = launched({writeDocument(QStringLiteral("long.md"), text)});
    delegate->window()->resize(1000, 600);
    settle();
    ASSERT_EQ(delegate->mode(), ReaderMode::preview);
    const QLabel* position = delegate->statusBar()->positionLabel();
    const QString top = QStringLiteral("Ln 1/801 · 0%");
    // The preview read down to its middle; the source stays at its top.
    QScrollBar* preview = delegate->textView()->verticalScrollBar();
    preview->setValue(preview->maximum() / 2);
    const QString middle = position->text();
    ASSERT_NE(middle, top);
    // The views must stand at different places, or the label could not tell which one it follows:
    // `top` means the source, `middle` the preview.
    ASSERT_EQ(delegate->sourceTextView()->verticalScrollBar()->value(), 0);

    struct Step {
        const char* name;
        std::function<void()> act;
        QString expected;
    };
    // The order matters, as each step starts from the layout the one before it left. Leaving
    // distraction-free mode, for example, can bring back a split only because the split was open
    // when the mode began.
    const Step steps[] = {
        {"the switch shows the source", [&] { delegate->tabSegment()->segmentButton(0)->click(); }, top},
        {"the switch shows the preview", [&] { delegate->tabSegment()->segmentButton(1)->click(); }, middle},
        {"the split makes the source active", [&] { delegate->toggleSplitView(); }, top},
        {"distraction-free mode shows the preview alone", [&] { delegate->toggleDistractionFree(); }, middle},
        {"leaving it brings the split back", [&] { delegate->toggleDistractionFree(); }, top},
        {"closing the split", [&] { delegate->toggleSplitView(); }, middle},
        {"the preview pane makes the source active", [&] { delegate->togglePreviewPane(); }, top},
        {"closing the preview pane", [&] { delegate->togglePreviewPane(); }, middle},
    };
    for (const Step& step : steps) {
        step.act();
        // At once, and still after the layout pass.
        EXPECT_EQ(position->text(), step.expected) << step.name;
        // The layout pass may move a scroll bar or change its range, so a label that was right at
        // once could still go wrong here.
        settle();
        EXPECT_EQ(position->text(), step.expected) << step.name << ", after the layout";
    }
}

} // namespace
