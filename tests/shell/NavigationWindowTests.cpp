/*
 * Drives a launched window through step keys, Go to Line and zoom, then reads back the results as
 * scroll offsets, status text, minimap lines and the stored font size. Each test launches its own
 * delegate on a Markdown text chosen to be long or short enough for the case. Commands go in
 * through the delegate, and results are read from the view that is on show, the preview or the
 * source. Where a mode change or a key takes effect through the event loop, settle() has to run
 * before the check. A ModalAnswers object must exist before goToLine() is called, because it
 * supplies the reply to the prompt.
 */
#include "NavigationFixtures.h"

#include "platform/DocumentGeometry.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/DocumentPositions.h"
#include "shell/DocumentScrollView.h"
#include "shell/FindIndicator.h"
#include "shell/ReaderDocument.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/MinimapView.h"
#include "views/StatusBarView.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::NavigationFixtures;
using Key = ReaderNavigation::Key;

namespace {

TEST(NavigationWindow, TheKeysStepThroughThePreviewAndStopAtItsEnds)
{
    auto delegate = launchedWith(longDocument(12));
    ReaderTextView* preview = delegate->textView();
    const int maximum = preview->verticalScrollBar()->maximum();
    // The start values below need this much room: a scroll bar clamps setValue() to its range, so
    // in a shorter document 500 or 700 would silently become another start.
    ASSERT_GT(maximum, 1000);
    EXPECT_NEAR(maximum, DocumentPositions::documentHeight(*preview) - preview->viewport()->height(), 1);

    // One step is 60 and the result is held between 0 and the maximum: 500 - 60 gives 440, 30 - 60
    // would be -30 and gives 0, and maximum - 30 + 60 gives the maximum.
    const struct {
        const char* name;
        int start;
        Key key;
        int expected;
    } cases[] = {
        {"k at the top", 0, Key::up, 0},
        {"j from the top", 0, Key::down, 60},
        {"k from 30", 30, Key::up, 0},
        {"k from 500", 500, Key::up, 440},
        {"j near the end", maximum - 30, Key::down, maximum},
        {"j at the end", maximum, Key::down, maximum},
        {"G", 100, Key::bottom, maximum},
        {"g g", 700, Key::top, 0},
    };
    for (const auto& c : cases) {
        preview->verticalScrollBar()->setValue(c.start);
        // The key counts as handled even when the view already stands at that end and cannot move.
        EXPECT_TRUE(delegate->handleNavigation(c.key)) << c.name;
        EXPECT_EQ(offsetOf(preview), c.expected) << c.name;
    }
}

TEST(NavigationWindow, EveryKeyKeepsAShortDocumentAtTheTop)
{
    auto delegate = launchedWith("# Short\n\nOne line.\n");
    // The bottom of a document that fits its view is also offset 0, so all four keys share one
    // expected result.
    for (Key key : {Key::down, Key::up, Key::top, Key::bottom}) {
        delegate->handleNavigation(key);
        EXPECT_EQ(offsetOf(delegate->textView()), 0);
    }
}

TEST(NavigationWindow, TheStatusAndTheBandFollowAKeyOneStepLater)
{
    auto delegate = launchedWith(longDocument(12));
    const QString before = delegate->statusBar()->positionLabel()->text();
    const qsizetype firstBefore = delegate->minimap()->firstVisibleLine();
    delegate->handleNavigation(Key::bottom);
    // The label and the band are refreshed from the event loop, so reading them straight after the
    // key could still give the old values.
    settle();
    EXPECT_NE(delegate->statusBar()->positionLabel()->text(), before);
    EXPECT_GT(delegate->minimap()->firstVisibleLine(), firstBefore);
    // Line indexes count from 0, so the last visible line at the bottom is the number of lines
    // minus one.
    EXPECT_EQ(delegate->minimap()->lastVisibleLine(), static_cast<qsizetype>(delegate->minimap()->lines().size()) - 1);
}

TEST(NavigationWindow, GoToLineAsksWithTheLineCountAndShowsTheLineAtTheTop)
{
    const QByteArray text = longDocument(12);
    auto delegate = launchedWith(text);
    delegate->setMode(ReaderMode::source);
    settle();
    // The spaces and the tab around the number are part of the test: the reply must still be read
    // as 40.
    ModalAnswers answers(QStringLiteral(" \t40  "));
    delegate->goToLine();
    ASSERT_EQ(answers.prompts(), 1);
    // Counted from the same text that was launched, so the upper bound in the prompt is checked
    // against the real document and not a fixed number.
    const qsizetype lines = ReaderDocument::lineCount(QString::fromUtf8(text));
    EXPECT_EQ(answers.promptTexts(),
        (QStringList{QStringLiteral("Go to Line"), QStringLiteral("Go to Line"),
            QStringLiteral("Enter a line number between 1 and %1.").arg(lines), QStringLiteral("Go"),
            QStringLiteral("Cancel"), QString()}));
    EXPECT_EQ(answers.fieldSize(), QSize(120, 24));

    QTextDocument& source = *delegate->sourceTextView()->document();
    const TextRange line40 = ReaderDocument::rangeOfSourceLine(40, QString::fromUtf8(text));
    const double top = DocumentGeometry::lineTop(source, line40.location);
    // Guards the next check: with a target near 0, a view that never moved would pass too.
    EXPECT_GT(top, 300);
    // The line's top can be fractional while the view scrolls by whole units, hence the rounding.
    EXPECT_EQ(offsetOf(delegate->sourceTextView()), std::lround(top));
    // The line sits just below the view's inset: the visible part starts one inset above it.
    EXPECT_NEAR(DocumentPositions::visibleRect(*delegate->sourceTextView()).top() + DocumentGeometry::textTop(source),
        DocumentPositions::rangeRect(source, line40).top(), 1);
    // Nothing is selected.
    EXPECT_FALSE(delegate->sourceTextView()->textCursor().hasSelection());
}

TEST(NavigationWindow, GoToLineInThePreviewLandsOnTheLinesPlaceThere)
{
    const QByteArray text = longDocument(12);
    auto delegate = launchedWith(text);
    ASSERT_EQ(delegate->mode(), ReaderMode::preview);
    ASSERT_EQ(delegate->headings().size(), 12U);
    // The heading of section 5: its source line and its place in the preview are anchors.
    const Heading& heading = delegate->headings()[4];
    // Index 4 is the fifth heading. The leading plus sign checks that a signed number is accepted
    // as well.
    ModalAnswers answers(QStringLiteral("+%1").arg(heading.sourceLine));
    delegate->goToLine();
    ASSERT_EQ(answers.prompts(), 1);
    const double previewTop = DocumentGeometry::lineTop(*delegate->textView()->document(), heading.range.location);
    EXPECT_GT(previewTop, 300);
    EXPECT_NEAR(offsetOf(delegate->textView()), previewTop, 1);
    EXPECT_EQ(offsetOf(delegate->sourceTextView()), 0) << "the hidden source view stays";
}

TEST(NavigationWindow, GoToLineDoesNothingForCancelOrANumberItCannotUse)
{
    auto delegate = launchedWith(longDocument(12));
    delegate->setMode(ReaderMode::source);
    settle();
    // A start away from 0 makes a wrong jump in either direction visible.
    delegate->sourceTextView()->verticalScrollBar()->setValue(200);
    // The cases are no reply at all (Cancel), a number past the last line, digits followed by a
    // letter, a number below the first line, and an empty field.
    for (const std::optional<QString>& answer :
        {std::optional<QString>(), std::optional<QString>(QStringLiteral("100000")),
            std::optional<QString>(QStringLiteral("12a")), std::optional<QString>(QStringLiteral("0")),
            std::optional<QString>(QString())}) {
        // Created anew in each pass, so the prompt count starts from zero for every answer.
        ModalAnswers answers(answer);
        delegate->goToLine();
        EXPECT_EQ(answers.prompts(), 1);
        EXPECT_TRUE(answers.messages().isEmpty()) << "no message for " << answer.value_or("Cancel").toStdString();
        EXPECT_EQ(offsetOf(delegate->sourceTextView()), 200);
    }
}

TEST(NavigationWindow, GoToLineReachesTheEmptyLastLine)
{
    auto delegate = launchedWith("first\nsecond\n");
    delegate->setMode(ReaderMode::source);
    settle();
    // Two line breaks make three lines, because the text after the final break counts as a line
    // even though it is empty.
    ASSERT_EQ(ReaderDocument::lineCount(QStringLiteral("first\nsecond\n")), 3);
    // Asks for the offset directly, without the prompt, so the edges of the range can be compared
    // as plain values.
    const std::optional<double> second = delegate->goToLineOffset(2);
    const std::optional<double> last = delegate->goToLineOffset(3);
    ASSERT_TRUE(second && last);
    EXPECT_GT(*last, *second) << "line 3 is the empty line after the final line break";
    QTextDocument& source = *delegate->sourceTextView()->document();
    EXPECT_EQ(*last, DocumentPositions::lineTop(source, source.lastBlock().position()));
    // With three lines the valid numbers are 1 to 3; the neighbours on both sides give no offset
    // instead of being clamped.
    EXPECT_EQ(delegate->goToLineOffset(4), std::nullopt);
    EXPECT_EQ(delegate->goToLineOffset(0), std::nullopt);
}

TEST(NavigationWindow, ZoomStaysWithinItsSizesAndStoresEachOne)
{
    auto delegate = launchedWith("# Zoom\n\nText.\n");
    // Zoom moves by 1 and stays within 9 and 30: 29.5 + 1 is 30.5 and becomes 30, 9.5 - 1 is 8.5
    // and becomes 9. The actual size is 15 from anywhere.
    const struct {
        const char* name;
        double start;
        void (AppDelegate::*command)();
        double expected;
    } cases[] = {
        {"in from 15", 15, &AppDelegate::zoomIn, 16},
        {"in from 30", 30, &AppDelegate::zoomIn, 30},
        {"in from 29.5", 29.5, &AppDelegate::zoomIn, 30},
        {"out from 15", 15, &AppDelegate::zoomOut, 14},
        {"out from 9", 9, &AppDelegate::zoomOut, 9},
        {"out from 9.5", 9.5, &AppDelegate::zoomOut, 9},
        {"actual from 22", 22, &AppDelegate::zoomActual, 15},
        {"actual from 15", 15, &AppDelegate::zoomActual, 15},
    };
    for (const auto& c : cases) {
        delegate->setZoomedFontSize(c.start);
        // Clears what the setup may have stored, so a value found afterwards was written by the
        // command itself, also where the size stays the same, as with 30 to 30.
        SettingsStore::remove(SettingsKeys::fontSize);
        // A render puts a new document into the view, so a changed pointer shows that one took
        // place.
        const QTextDocument* before = delegate->textView()->document();
        (delegate.get()->*c.command)();
        EXPECT_EQ(delegate->fontSize(), c.expected) << c.name;
        const QVariant stored = SettingsStore::value(SettingsKeys::fontSize);
        EXPECT_EQ(stored.typeId(), QMetaType::Double) << c.name;
        EXPECT_EQ(stored.toDouble(), c.expected) << c.name;
        EXPECT_NE(delegate->textView()->document(), before) << "re-rendered: " << c.name;
    }
}

TEST(NavigationWindow, AStoredSizeOutsideTheRangeIsClampedByTheFirstZoom)
{
    // Stored before the launch, since the delegate takes its starting size from the settings.
    SettingsStore::setValue(SettingsKeys::fontSize, 100.0);
    auto delegate = launchedWith("# Zoom\n");
    ASSERT_EQ(delegate->fontSize(), 100);
    // Loading keeps the 100 as it is; only the step limits it: 100 - 1 is 99, which becomes 30.
    delegate->zoomOut();
    EXPECT_EQ(delegate->fontSize(), 30);
}

} // namespace
