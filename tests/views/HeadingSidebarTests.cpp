/*
 * Checks the heading list's row heights, title styling, cell geometry, colours and tooltips
 * against the real title label. The central rule is that a row's height must equal what a label
 * needs at the width its cell will give it, so the tests rebuild that width from column and level,
 * measure a fresh label and compare. Cell tests then size a cell with that height, configure it
 * and read the label's frame, or paint it and look for ink. The long heading, with its accent and
 * joined emoji, is shared as the wrapping sample.
 */
#include "ComponentTestSupport.h"

#include "views/HeadingSidebar.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ComponentTestSupport;

namespace {

const QString shortHeading = QStringLiteral("Borvane Markdown");
const QString longHeading = QStringLiteral(
    "A longer heading with Unicode caf\u00E9 \U0001F469\U0001F3FD\u200D\U0001F4BB and plenty of words to wrap");

// The height the cell's label needs at `width`, as the row height rule measures it.
double measured(const QString& title, int level, double width)
{
    // The label is made without a parent here, so the unique_ptr has to delete it.
    const std::unique_ptr<HeadingTitleLabel> label(HeadingSidebarLayout::makeTitleLabel());
    label->setAttributedText(HeadingSidebarLayout::attributedTitle(title, level));
    return label->sizeForWidth(width).height();
}

// The text a tooltip shows, read the way Qt reads it.
QString shownToolTip(const QWidget& widget)
{
    const QString tip = widget.toolTip();
    // Qt guesses whether a tooltip is markup. Plain text comes back untouched, while markup goes
    // through a document so that tags and entities become the characters a reader sees.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// Pins the sample text: 62 ASCII bytes, 2 for the accented letter and 4 + 4 + 3 + 4 for the emoji
// sequence make 79.
TEST(HeadingSidebarLayout, LongHeadingText)
{
    // Four code points make the technologist, joined by a zero-width joiner.
    EXPECT_EQ(longHeading.toUtf8().size(), 79);
    EXPECT_TRUE(longHeading.contains(QChar(0x200D)));
}

TEST(HeadingSidebarLayout, TitleStyleByLevel)
{
    // 0 and 9 lie outside the heading levels 1 to 6: 0 takes the medium weight of the top two
    // levels, 9 the regular weight of the deeper ones.
    for (int level : {0, 1, 2, 3, 6, 9}) {
        const AttributedString title = HeadingSidebarLayout::attributedTitle(QStringLiteral("Title"), level);
        const TextAttributes& attributes = title.attributes(0);
        ASSERT_TRUE(attributes.font.has_value());
        EXPECT_EQ(*attributes.font, Font::system(12, level < 3 ? Font::Weight::medium : Font::Weight::regular))
            << level;
        ASSERT_TRUE(attributes.paragraphStyle.has_value());
        EXPECT_EQ(attributes.paragraphStyle->lineSpacing, 2.0);
        // The title carries no colour of its own, so the label's text colour, which changes with
        // selection, can apply.
        EXPECT_FALSE(attributes.foreground.has_value());
        // A single run means the attributes read at position 0 hold for the whole title.
        EXPECT_EQ(title.runs().size(), 1u);
    }
}

TEST(HeadingSidebarLayout, IndentsByClampedLevel)
{
    // The indent is 10 + 12 * (level - 1) with the level clamped to 1...6, so level 3 gives 34 and
    // level 9 gives 70, as level 6 does.
    const std::vector<std::pair<int, double>> cases
        = {{-3, 10}, {0, 10}, {1, 10}, {2, 22}, {3, 34}, {6, 70}, {7, 70}, {9, 70}};
    for (const auto& [level, indent] : cases)
        EXPECT_EQ(HeadingSidebarLayout::titleIndent(level), indent) << level;
}

TEST(HeadingSidebarLayout, RowHeightsMeasureTheTitleAtTheCellsWidth)
{
    EXPECT_EQ(HeadingSidebarLayout::rowHeight(shortHeading, 1, 220), 30.0);
    EXPECT_EQ(HeadingSidebarLayout::rowHeight(QString(), 1, 220), 30.0);
    for (double column : {100.0, 140.0, 220.0, 340.0, 600.0}) {
        for (int level = 1; level <= 6; ++level) {
            // 20 is the level 1 indent of 10 plus 10 kept free on the right. Level 6 in a
            // 140-point column leaves 140 - 20 - 60 = 60; in a 100-point column it would leave 20,
            // so the minimum of 24 applies.
            const double width = std::max(column - 20 - 12 * (level - 1), 24.0);
            // The 12 covers 6 points above and 6 below the label. Rounding up keeps a fractional
            // text height from being cut off, and 30 wins while the text needs 18 points or less.
            const double expected = std::max(std::ceil(measured(longHeading, level, width)) + 12, 30.0);
            EXPECT_EQ(HeadingSidebarLayout::rowHeight(longHeading, level, column), expected)
                << column << " level " << level;
        }
    }
    // Narrow columns wrap the long heading over more lines.
    EXPECT_GT(
        HeadingSidebarLayout::rowHeight(longHeading, 6, 140), HeadingSidebarLayout::rowHeight(longHeading, 6, 340));
    EXPECT_GT(
        HeadingSidebarLayout::rowHeight(longHeading, 1, 140), HeadingSidebarLayout::rowHeight(longHeading, 1, 600));
    // At this width the long heading fits on one line, so the height falls back to the minimum.
    EXPECT_EQ(HeadingSidebarLayout::rowHeight(longHeading, 1, 2000), 30.0);
}

// The row height as it was first measured: a fresh title label per row, given the
// row's title and asked for its size at the cell's width.
double rowHeightThroughALabel(const QString& title, int level, double columnWidth)
{
    // Takes the indent from the layout itself, so out-of-range levels are clamped here too; a
    // plain 12 * (level - 1) would be wrong for levels 0 and 7.
    const double width = std::max(columnWidth - HeadingSidebarLayout::titleIndent(level) - 10, 24.0);
    return std::max(std::ceil(measured(title, level, width)) + 12, 30.0);
}

TEST(HeadingSidebarLayout, RowHeightsAreTheOnesATitleLabelMeasures)
{
    const struct {
        const char* name;
        QString title;
    } titles[] = {
        {"short", shortHeading},
        {"empty", QString()},
        {"long, wrapping", longHeading},
        {"one word longer than any line", QString(90, u'w')},
        {"emoji", QStringLiteral("\U0001F680 Launch \U0001F468\u200D\U0001F469\u200D\U0001F467 family \u2764\uFE0F")},
        {"right to left",
            QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u0645\u0631\u062D\u0628\u0627 "
                           "\u0628\u0627\u0644\u0639\u0627\u0644\u0645 and some words")},
        {"mixed scripts",
            QStringLiteral("\u65E5\u672C\u8A9E\u306E\u898B\u51FA\u3057 \u0420\u0443\u0441\u0441\u043A\u0438\u0439 "
                           "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC")},
        {"spaces only", QStringLiteral("     ")},
    };
    for (const auto& entry : titles) {
        for (int level = 0; level <= 7; ++level) {
            // The 60-point column is narrower than the level 6 indent alone: 60 - 70 - 10 is
            // negative, so the 24-point minimum decides.
            for (double column : {60.0, 100.0, 140.0, 220.0, 340.0, 600.0}) {
                EXPECT_EQ(HeadingSidebarLayout::rowHeight(entry.title, level, column),
                    rowHeightThroughALabel(entry.title, level, column))
                    << entry.name << ", level " << level << ", column " << column;
            }
        }
    }
}

// Counts the widgets made while it lives, whatever their parent.
class WidgetCreationCounter : public QObject {
public:
    // A filter on the application object sees events before their receivers do, which is how
    // widgets without a known parent are counted. The application must exist before a counter is
    // made.
    WidgetCreationCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~WidgetCreationCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every widget is sent this event as it is made.
        if (event->type() == QEvent::Create && watched->isWidgetType())
            ++m_count;
        // Returning true would swallow the event; the counter must only watch.
        return false;
    }

private:
    int m_count = 0;
};

TEST(HeadingSidebarLayout, MeasuringRowsMakesNoWidgets)
{
    {
        // The counter itself sees widgets being made.
        WidgetCreationCounter counter;
        const std::unique_ptr<HeadingTitleLabel> label(HeadingSidebarLayout::makeTitleLabel());
        ASSERT_EQ(counter.count(), 1);
    }
    // A fresh counter starts at zero, so the label made in the block above is not included.
    WidgetCreationCounter counter;
    for (int row = 0; row < 50; ++row)
        HeadingSidebarLayout::rowHeight(longHeading, row % 6 + 1, 220);
    EXPECT_EQ(counter.count(), 0);
}

TEST(HeadingSidebarLayout, OutOfRangeLevelsIndentLikeTheNearestLevel)
{
    for (double column : {140.0, 220.0}) {
        EXPECT_EQ(HeadingSidebarLayout::rowHeight(longHeading, 0, column),
            HeadingSidebarLayout::rowHeight(longHeading, 1, column));
        EXPECT_EQ(HeadingSidebarLayout::rowHeight(longHeading, 9, column),
            HeadingSidebarLayout::rowHeight(longHeading, 6, column));
    }
    // Level 6 in a 100-point column measures at the 24-point minimum, not at 20.
    EXPECT_EQ(HeadingSidebarLayout::rowHeight(longHeading, 6, 100),
        std::max(std::ceil(measured(longHeading, 6, 24)) + 12, 30.0));
    // Level 6 leaves 20 points in a 100-point column and 0 in an 80-point one; both are raised to
    // 24, so the heights agree.
    EXPECT_EQ(
        HeadingSidebarLayout::rowHeight(longHeading, 6, 100), HeadingSidebarLayout::rowHeight(longHeading, 6, 80));
}

TEST(HeadingTitleLabel, WrapsAtWordsAndBreaksWordsTooLongForALine)
{
    HeadingTitleLabel label;
    label.setAttributedText(HeadingSidebarLayout::attributedTitle(longHeading, 1));
    const QSizeF oneLine = label.sizeForWidth(5000);
    const QSizeF wrapped = label.sizeForWidth(120);
    EXPECT_GT(wrapped.height(), 2 * oneLine.height());
    EXPECT_LE(wrapped.width(), 120.0);
    // Line spacing: n lines take n line heights and n - 1 gaps of 2 points.
    const double lineHeight = oneLine.height();
    // Solves n * h + (n - 1) * 2 = H for n. With h = 15 and H = 49, (49 + 2) / (15 + 2) gives 3
    // lines; a result that is not whole means the spacing is off.
    const double lines = (wrapped.height() + 2) / (lineHeight + 2);
    EXPECT_NEAR(lines, std::round(lines), 1e-6);

    // Sixty letters without a space offer no word boundary, so the line must break inside the
    // word, and the stored text must stay free of inserted breaks.
    label.setAttributedText(HeadingSidebarLayout::attributedTitle(QString(60, u'w'), 1));
    const QSizeF broken = label.sizeForWidth(60);
    EXPECT_LE(broken.width(), 60.0);
    EXPECT_GT(broken.height(), 3 * lineHeight);
    EXPECT_EQ(label.text(), QString(60, u'w'));
    EXPECT_EQ(label.heightForWidth(60), static_cast<int>(std::ceil(broken.height())));
}

struct CellCase {
    int width;
    int level;
};

class HeadingCellLayout : public ::testing::TestWithParam<CellCase> { };

TEST_P(HeadingCellLayout, LabelSitsInsideItsRowAndShowsAllText)
{
    const auto [width, level] = GetParam();
    // The cast loses nothing: a row height is a rounded-up number plus 12, or 30.
    const int height = static_cast<int>(HeadingSidebarLayout::rowHeight(longHeading, level, width));
    HeadingSidebarCell cell;
    cell.resize(width, height);
    cell.configure(longHeading, level, ThemePalette());
    // The frame is read right after configure, with no event processing between, so configure
    // itself has to place the label.
    const QRect frame = cell.titleLabel()->geometry();
    const int indent = static_cast<int>(HeadingSidebarLayout::titleIndent(level));
    EXPECT_EQ(frame, QRect(indent, 6, std::max(width - indent - 10, 0), height - 12));
    EXPECT_EQ(cell.titleLabel()->text(), longHeading);
    // A 100-point cell at level 6 has a 20-point label, but its height was measured at 24, so the
    // text may need more room and is not checked.
    if (width - indent - 10 >= 24) // the label has the width the height was measured at
        EXPECT_LE(std::ceil(cell.titleLabel()->sizeForWidth(frame.width()).height()), frame.height());
}

INSTANTIATE_TEST_SUITE_P(WidthsAndLevels, HeadingCellLayout,
    ::testing::Values(CellCase{140, 1}, CellCase{140, 3}, CellCase{140, 6}, CellCase{220, 1}, CellCase{220, 2},
        CellCase{220, 6}, CellCase{340, 1}, CellCase{340, 4}, CellCase{340, 6}, CellCase{100, 6}, CellCase{60, 6},
        CellCase{140, 0}, CellCase{140, 9}),
    [](const ::testing::TestParamInfo<CellCase>& info) {
        // Test names must be unique and made of letters, digits and underscores, so "W140L6" works
        // while a negative level would not.
        return "W" + std::to_string(info.param.width) + "L" + std::to_string(info.param.level);
    });

TEST(HeadingCell, LowAndNarrowCellsNeverGiveNegativeSizes)
{
    HeadingSidebarCell cell;
    cell.configure(shortHeading, 6, ThemePalette());
    cell.resize(50, 8);
    // Qt holds back resize events for a widget that is not shown, so the layout is requested
    // directly. Width 50 - 70 - 10 and height 8 - 12 are both negative and must end at 0.
    cell.updateLayout();
    EXPECT_EQ(cell.titleLabel()->geometry(), QRect(70, 6, 0, 0));
}

TEST(HeadingCell, ConfigureSetsLevelTooltipAndColours)
{
    ThemePalette palette;
    palette.text = Color::sRGB(0.2, 0.4, 0.6);
    HeadingSidebarCell cell;
    EXPECT_EQ(cell.headingLevel(), 1);
    cell.resize(220, 30);
    cell.configure(QStringLiteral("Lists"), 3, palette);
    EXPECT_EQ(cell.headingLevel(), 3);
    EXPECT_EQ(shownToolTip(*cell.titleLabel()), QStringLiteral("Lists"));
    EXPECT_EQ(cell.titleLabel()->attributedText(), HeadingSidebarLayout::attributedTitle(QStringLiteral("Lists"), 3));
    EXPECT_EQ(cell.normalTextColor(), palette.text.withAlpha(0.92).toQColor());
    EXPECT_EQ(cell.titleLabel()->textColor(), cell.normalTextColor());
    EXPECT_EQ(cell.titleLabel()->x(), 34);

    cell.setEmphasized(true);
    // The selected colour comes from the widget's own Qt palette, not from the theme palette
    // passed to configure.
    EXPECT_EQ(cell.titleLabel()->textColor(), cell.palette().color(QPalette::HighlightedText));
    cell.configure(QStringLiteral("Other"), 1, palette); // a selected row keeps its selected colour
    EXPECT_EQ(cell.titleLabel()->textColor(), cell.palette().color(QPalette::HighlightedText));
    cell.setEmphasized(false);
    EXPECT_EQ(cell.titleLabel()->textColor(), palette.text.withAlpha(0.92).toQColor());
    // Configuring again at level 1 moved the label back from 34 to 10, so a reused cell keeps no
    // old indent.
    EXPECT_EQ(cell.titleLabel()->x(), 10);
    EXPECT_EQ(HeadingSidebarLayout::cellIdentifier, QStringLiteral("headingCell"));
}

TEST(HeadingCell, TheTooltipShowsMarkupInATitleAsWritten)
{
    // Holds what HTML would alter: tags, a bare ampersand and a double space that would collapse
    // into one.
    const QString title = QStringLiteral("<b>Bold</b> & <img src=\"/etc/hosts\">  spaced");
    HeadingSidebarCell cell;
    cell.configure(title, 2, ThemePalette());
    EXPECT_EQ(shownToolTip(*cell.titleLabel()), title);
}

TEST(HeadingCell, PaintsTheWholeTitleInItsColour)
{
    ThemePalette palette;
    palette.text = Color::sRGB(1, 0, 0);
    QWidget row;
    QPalette white = row.palette();
    white.setColor(QPalette::Window, Qt::white);
    row.setPalette(white);
    row.setAutoFillBackground(true);
    const int height = static_cast<int>(HeadingSidebarLayout::rowHeight(longHeading, 2, 160));
    row.resize(160, height);
    // The row owns the cell and deletes it when the test ends.
    auto* cell = new HeadingSidebarCell(&row);
    cell->setGeometry(0, 0, 160, height);
    cell->configure(longHeading, 2, palette);
    const QImage image = row.grab().toImage();
    // The text is 92% opaque, so its solid strokes on white are a slightly lightened red rather
    // than the pure palette colour.
    const QColor ink = over(palette.text.withAlpha(0.92), Color::white(1));
    const QRect label = cell->titleLabel()->geometry();
    // Text in the first and in the last line of the wrapped title, none outside the label.
    EXPECT_TRUE(containsInk(image, QRect(label.x(), label.y(), label.width(), 14), ink, Qt::white));
    // QRect's bottom is the last row inside the rectangle, so starting 13 above it makes a
    // 14-pixel band that ends exactly at the label's edge.
    EXPECT_TRUE(containsInk(image, QRect(label.x(), label.bottom() - 13, label.width(), 14), ink, Qt::white));
    EXPECT_FALSE(containsInk(image, QRect(0, 0, label.x(), height), ink, Qt::white));
    EXPECT_FALSE(containsInk(image, QRect(0, 0, 160, 6), ink, Qt::white));
}

} // namespace
