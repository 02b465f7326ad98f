/*
 * Draws widgets off screen at fixed sizes with `QWidget::grab()`, once per default theme, and
 * compares pixels of the result with colours worked out from that theme's palette. Each test gives
 * a widget its colours and state, grabs it, saves a snapshot and only then checks pixels, so a
 * failing check still leaves an image to look at. Translucent colours are first blended with the
 * surface beneath them, because the grabbed pixels hold the mixed result. Most areas to check come
 * from the widgets' own geometry, which has to be shifted into the coordinates of the grabbed
 * parent.
 */
#include "ComponentTestSupport.h"

#include "platform/Appearance.h"
#include "views/HeadingSidebar.h"
#include "views/MinimapGrip.h"
#include "views/MinimapView.h"
#include "views/PaneControls.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"
#include "views/ZoomControlBar.h"

#include <QLabel>

#include <QEnterEvent>
#include <QMouseEvent>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ComponentTestSupport;

namespace {

// The minimap test leans on this text: its first line must stay a heading, and it must give more
// than 20 rows. It has 25 lines now, blank ones included.
const QString markdownSample = QStringLiteral(
    "# Borvane Markdown\n\nA reader and editor for Markdown documents, with a preview, an outline and a minimap "
    "that shows the whole source at a glance.\n\n## Getting started\n\nOpen a document from the File menu or drop "
    "it on the window.\n\n> Quotes are marked in the quote colour.\n\nLinks such as [the guide](README.md) and "
    "[[wiki links]] stand out.\n\n```swift\nlet reader = Reader()\nreader.open(\"notes.md\")\n```\n\n"
    "### Lists\n\n- one\n- two\n  - nested\n- three\n\nThe end of the sample.");

// The two default themes, each with the look (light or dark controls) the shell forces for it.
class ComponentRendering : public ::testing::TestWithParam<const char*> {
protected:
    QString themeId() const { return QString::fromLatin1(GetParam()); }
    ThemePalette palette() const { return builtInPalette(themeId()); }
    // The theme is part of the name so that the two runs keep separate images: "tab-bar" becomes
    // "tab-bar-default-dark" or "tab-bar-default-light".
    QString snapshotName(const char* view) const { return QString::fromLatin1(view) + u'-' + themeId(); }
};

TEST_P(ComponentRendering, TabBarDrawsPillsLabelsCrossAndPlus)
{
    const ThemePalette colours = palette();
    TabBarView bar;
    bar.resize(800, 34);
    bar.apply(colours);
    const QUuid readme = QUuid::createUuid();
    const QUuid notes = QUuid::createUuid();
    // Order matters here: the checks below use index 0 as the hovered pill and index 1 as the
    // selected one.
    bar.setTabs({{readme, std::nullopt, QStringLiteral("README.md"), false},
        {notes, std::nullopt, QStringLiteral("Notes.md"), true},
        {QUuid::createUuid(), std::nullopt, QStringLiteral("A very long document title that cannot fit in its pill.md"),
            false}});
    bar.setSelectedID(notes);
    bar.grab(); // lays out, so the pointer below finds a pill
    const QRectF readmePill = bar.lastLayout().tabRects[0].rect;
    // No button is held, so this is a plain hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, readmePill.center(), bar.mapToGlobal(readmePill.center()), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the hover is already in place when the bar is
    // grabbed again.
    QCoreApplication::sendEvent(&bar, &move);
    const QImage image = bar.grab().toImage();
    saveSnapshot(image, snapshotName("tab-bar"));

    // Stops the test on a mismatch, since the pixel positions below assume one image pixel per
    // widget unit. A device pixel ratio of 2 would give 1600 by 68.
    ASSERT_EQ(image.size(), QSize(800, 34));
    EXPECT_LE(colourDistance(image.pixelColor(3, 3), colours.toolbarBackground.toQColor()), 2);
    const QRectF selected = bar.lastLayout().tabRects[1].rect;
    // The selected pill is filled with the background, inside its outline, left of its label.
    EXPECT_LE(colourDistance(image.pixelColor(QPointF(selected.left() + 5, selected.center().y()).toPoint()),
                  colours.background.toQColor()),
        2);
    // Its cross, its label in full text colour, the hovered pill's tint and the plus glyph.
    const QPointF cross = TabBarView::closeGlyphCentre(selected);
    // The cross is drawn over the selected pill's fill, so its colour is blended with the
    // background and not with the toolbar colour.
    EXPECT_TRUE(containsInk(image, QRectF(cross - QPointF(4, 4), QSizeF(8, 8)).toRect(),
        over(colours.text.withAlpha(0.45), colours.background), colours.background.toQColor()));
    // The insets keep the search away from the pill's ends. The tolerance is wider than for flat
    // fills because the edges of letters mix with what lies behind them.
    EXPECT_TRUE(containsColour(image, selected.adjusted(13, 0, -19, 0).toRect(), colours.text.toQColor(), 12));
    // An unselected pill has no fill of its own, so the hover tint is blended straight onto the
    // toolbar colour.
    EXPECT_LE(colourDistance(image.pixelColor(QPointF(readmePill.left() + 5, readmePill.center().y()).toPoint()),
                  over(colours.text.withAlpha(0.08), colours.toolbarBackground)),
        3);
    EXPECT_TRUE(containsInk(image, bar.lastLayout().newTabRect.toRect(),
        over(colours.text.withAlpha(0.55), colours.toolbarBackground), colours.toolbarBackground.toQColor()));
}

TEST_P(ComponentRendering, StatusBarDrawsStatisticsPositionAndZoom)
{
    const ThemePalette colours = palette();
    StatusBarView bar;
    bar.resize(600, 24);
    bar.apply(colours);
    bar.setStatistics(194, 1171, 57, 1);
    bar.setPosition(12, 57, 0.205);
    bar.setFontSize(18);
    const QImage image = bar.grab().toImage();
    saveSnapshot(image, snapshotName("status-bar"));

    ASSERT_EQ(image.size(), QSize(600, 24));
    EXPECT_LE(colourDistance(image.pixelColor(2, 2), colours.sidebarBackground.toQColor()), 2);
    const QColor label = over(colours.text.withAlpha(0.7), colours.sidebarBackground);
    // geometry() is relative to the parent widget, so these areas fit the image only while the
    // labels and the zoom control are direct children of the bar.
    EXPECT_TRUE(containsColour(image, bar.statsLabel()->geometry(), label, 12));
    EXPECT_TRUE(containsColour(image, bar.positionLabel()->geometry(), label, 12));
    EXPECT_TRUE(containsColour(image, bar.zoomControl()->geometry(), label, 12));
}

TEST_P(ComponentRendering, PaneButtonsShowTheirStatesInTheirTints)
{
    const ThemePalette colours = palette();
    QWidget modeBar;
    QPalette look = Appearance::lookPalette(colours.isDark);
    look.setColor(QPalette::Window, colours.toolbarBackground.toQColor());
    modeBar.setPalette(look);
    // A plain QWidget paints its Window colour only with this set, and the faint tint expected
    // below is blended with that colour.
    modeBar.setAutoFillBackground(true);
    modeBar.resize(240, 38);
    // Owned by modeBar, which deletes it at the end of the test.
    auto* controls = new PaneControls(&modeBar);
    controls->setGeometry(0, 4, 240, 30);
    controls->apply(colours);
    // Only two panes are switched on; contents is left alone to show the off state.
    controls->setPaneVisible(ReaderPane::directory, true);
    controls->setPaneVisible(ReaderPane::split, true);
    const QImage image = modeBar.grab().toImage();
    saveSnapshot(image, snapshotName("pane-buttons"));

    // The symbols are drawn in their tints: text when on, text at alpha 0.55 when off
    // (over the bar, as an unchecked button draws no bevel).
    for (ReaderPane pane : {ReaderPane::directory, ReaderPane::split}) {
        // The button's geometry is relative to controls, which sits 4 pixels down in the grabbed
        // bar, so a button at y 0 is looked for at y 4.
        const QRect area = controls->button(pane)->geometry().translated(controls->pos());
        EXPECT_TRUE(containsColour(image, area, colours.text.toQColor(), 8))
            << ReaderPanes::caseName(pane).toStdString();
    }
    const QRect contents = controls->button(ReaderPane::contents)->geometry().translated(controls->pos());
    const QColor faint = over(PaneControls::tint(colours, false), colours.toolbarBackground);
    EXPECT_TRUE(containsColour(image, contents, faint, 8));
    // Full text colour must be absent, or a button wrongly drawn as on could pass.
    EXPECT_FALSE(containsColour(image, contents, colours.text.toQColor(), 8));
}

TEST_P(ComponentRendering, OutlineRowsWrapLongHeadings)
{
    const ThemePalette colours = palette();
    const struct {
        int level;
        QString title;
    } headings[] = {
        {1, QStringLiteral("Borvane Markdown")},
        {2, QStringLiteral("Getting started")},
        {3, QStringLiteral("Headings and text styles")},
        {6,
            QStringLiteral("A longer heading with Unicode caf\u00E9 \U0001F469\U0001F3FD\u200D\U0001F4BB and plenty of "
                           "words to wrap")},
    };
    const int width = 220;
    QWidget sidebar;
    QPalette look = sidebar.palette();
    look.setColor(QPalette::Window, colours.sidebarBackground.toQColor());
    sidebar.setPalette(look);
    sidebar.setAutoFillBackground(true);
    int y = 0;
    std::vector<HeadingSidebarCell*> cells;
    for (const auto& heading : headings) {
        // The height is worked out before the cell exists, from the same title, level and width
        // the cell then gets, so the row has room for its wrapped lines.
        const int height = static_cast<int>(HeadingSidebarLayout::rowHeight(heading.title, heading.level, width));
        auto* cell = new HeadingSidebarCell(&sidebar);
        cell->setGeometry(0, y, width, height);
        cell->configure(heading.title, heading.level, colours);
        cells.push_back(cell);
        y += height + 2;
    }
    // grab() covers only the widget's own rectangle, so the sidebar must first grow to the summed
    // row heights, gaps of 2 included.
    sidebar.resize(width, y);
    const QImage image = sidebar.grab().toImage();
    saveSnapshot(image, snapshotName("outline-rows"));

    const QColor title = over(colours.text.withAlpha(0.92), colours.sidebarBackground);
    for (HeadingSidebarCell* cell : cells) {
        const QRect label = cell->titleLabel()->geometry().translated(cell->pos());
        EXPECT_TRUE(containsColour(image, label, title, 12));
        // Nothing is drawn left of the title's indent.
        EXPECT_FALSE(
            containsColour(image, QRect(cell->x(), cell->y(), label.x() - cell->x(), cell->height()), title, 12));
    }
    EXPECT_GT(cells.back()->height(), 30); // the long heading wraps
}

TEST_P(ComponentRendering, MinimapDrawsRowsBandAndHoveredGrip)
{
    const ThemePalette colours = palette();
    QTextEdit source;
    source.resize(600, 800);
    source.setPlainText(markdownSample);
    // The editor is never shown, so its text has to be laid out here, before the minimap reads
    // from it.
    layOutUnshown(source);

    QWidget area;
    QPalette look = area.palette();
    look.setColor(QPalette::Window, colours.background.toQColor());
    area.setPalette(look);
    area.setAutoFillBackground(true);
    area.resize(150, 300);
    auto* minimap = new MinimapView(&area);
    // Leaves 40 pixels free on the left for the grip; the pixel checks below add the same 40 to
    // every x within the strip.
    minimap->setGeometry(40, 0, 110, 300);
    minimap->updateFrom(&source, colours);
    minimap->setVisibleLines(4, 12);
    auto* grip = new MinimapGrip(&area);
    grip->setGeometry(MinimapGrip::placement(40, QRectF(0, 0, 150, 300)).toRect());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // Sent directly because no real pointer enters the widget.
    QCoreApplication::sendEvent(grip, &enter);
    ASSERT_TRUE(grip->isHovering());
    const QImage image = area.grab().toImage();
    saveSnapshot(image, snapshotName("minimap"));

    // Must match the minimap's size set above, as the expected rectangles are computed from it.
    const QSizeF strip(110, 300);
    const qsizetype count = static_cast<qsizetype>(minimap->lines().size());
    // Guards the access to row 0 and makes sure that rows 4 to 12 exist.
    ASSERT_GT(count, 20);
    // Row 0 is the heading, drawn at the top; the band covers rows 4 to 12.
    const QRectF heading = MinimapView::barRect(minimap->lines()[0], 0, count, strip);
    // The computed rectangles measure y upwards from the bottom while the image counts down from
    // the top, hence the subtraction: a centre at y 290 is read at image row 10.
    const QPointF headingPixel(40 + heading.center().x(), 300 - heading.center().y());
    EXPECT_LE(colourDistance(image.pixelColor(headingPixel.toPoint()), colours.heading.toQColor()), 3);
    const QRectF band = MinimapView::bandRect(4, 12, count, strip);
    // x 104 is 6 pixels short of the strip's right edge, where the band is expected to show
    // without a text bar over it.
    const QPoint bandPixel(40 + 104, static_cast<int>(300 - band.center().y()));
    EXPECT_LE(colourDistance(image.pixelColor(bandPixel),
                  over(colours.selectionBackground.withAlpha(0.18), colours.minimapBackground)),
        3);
    // Same column but 5 pixels above the bottom, beyond the band, so the plain minimap background
    // must show.
    EXPECT_LE(colourDistance(image.pixelColor(40 + 104, 295), colours.minimapBackground.toQColor()), 2);
    // The grip's accent line stands 4 points left of the strip... and the hairline at its edge.
    EXPECT_GT(colourDistance(image.pixelColor(40, 295), colours.minimapBackground.toQColor()), 2);
}

INSTANTIATE_TEST_SUITE_P(DefaultThemes, ComponentRendering, ::testing::Values("default-dark", "default-light"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        // Test names may not contain hyphens, so the theme ids cannot be used as they are. The
        // std::string makes == compare text and not pointers. Any other id would also be called
        // "Light", so a third theme needs its own name here.
        return std::string(info.param) == "default-dark" ? "Dark" : "Light";
    });

} // namespace
