/*
 * Tests the theme cards in the preferences window: their layout in the grid, the click and
 * accessibility behaviour of one card, and how a click reaches the theme manager. The window is
 * driven by a manager from the fixtures; a click selects a theme there, and the card marks come
 * back through loadCurrent. Rebuilding the grid replaces the card objects, so a pointer to a card
 * must be fetched again afterwards. Tests that read positions first call present and then settle,
 * because sizes are only final after several event rounds.
 */
#include "PreferencesFixtures.h"

#include "views/ColorWell.h"
#include "views/Preferences.h"
#include "views/SegmentedControl.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::PreferencesFixtures;
using Controller = PreferencesWindowController;

namespace {

// Each card's rectangle (the 108 x 94 card, not its widget) in the grid's coordinates.
QRect cardGeometry(const ThemeCardView* card, const QWidget* grid)
{
    // The card is smaller than its widget, which leaves a margin around it, so the inner rectangle
    // is moved by the widget's place in the grid.
    return ThemeCardView::cardRect().translated(card->mapTo(grid, QPoint(0, 0)));
}

// Lets the layouts settle (a scroll area learns its content's size a few event
// rounds after it changed) and the event loop delete what waits for it.
void settle(Controller& controller)
{
    controller.window()->layout()->activate();
    for (int round = 0; round < 4; ++round)
        QApplication::processEvents();
    // processEvents does not deliver deferred deletes when no event loop is running, so they are
    // sent explicitly. Cards replaced by a rebuild are still alive until this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns a list rather than one id so that two marked cards, or none, show up in a comparison.
QStringList markedIDs(const Controller& controller)
{
    QStringList ids;
    for (const ThemeCardView* card : controller.themeCards()) {
        if (card->isSelected())
            ids.append(card->theme().id);
    }
    return ids;
}

// Gives nullptr when no card has the id. The result is valid only until the next rebuild of the
// grid.
ThemeCardView* cardFor(const Controller& controller, const QString& id)
{
    for (ThemeCardView* card : controller.themeCards()) {
        if (card->theme().id == id)
            return card;
    }
    return nullptr;
}

// The parameter is the number of themes and the expected number of cards in each row, from top to
// bottom.
class GridRows : public ::testing::TestWithParam<std::pair<int, std::vector<int>>> { };

} // namespace

TEST_P(GridRows, LaysTheCatalogueOutInRowsOfFour)
{
    const auto& [count, rowSizes] = GetParam();
    auto themes = managerWithThemes(count);
    // Stops here if the fixture did not supply the requested number, so a later failure points at
    // the grid.
    ASSERT_EQ(static_cast<int>(themes->themes().size()), count);
    Controller controller(*themes);
    controller.present();
    settle(controller);

    const std::vector<ThemeCardView*>& cards = controller.themeCards();
    ASSERT_EQ(static_cast<int>(cards.size()), count);
    QWidget* grid = controller.themeGridStack();
    // std::map keeps its keys sorted, so iterating visits rows from top to bottom. Cards arrive in
    // catalogue order, and the spacing check below relies on that order being left to right within
    // a row.
    std::map<int, std::vector<QRect>> rows; // by top edge
    for (std::size_t index = 0; index < cards.size(); ++index) {
        EXPECT_EQ(cards[index]->theme().id, themes->themes()[index].id) << "catalogue order";
        EXPECT_FALSE(cards[index]->isHidden());
        rows[cardGeometry(cards[index], grid).top()].push_back(cardGeometry(cards[index], grid));
    }
    std::vector<int> sizes;
    for (const auto& [top, row] : rows)
        sizes.push_back(static_cast<int>(row.size()));
    EXPECT_EQ(sizes, rowSizes);

    // Cards 108 x 94, 14 apart both ways, every row starting at the same left edge,
    // and a full row visible without clipping.
    const QRect viewport(QPoint(0, 0), controller.themeScroll()->viewport()->size());
    int rowIndex = 0;
    // -1 means no row has been seen yet; the first row sets the left edge that the others must
    // share.
    int firstLeft = -1;
    int previousTop = -1;
    for (const auto& [top, row] : rows) {
        if (previousTop >= 0)
            EXPECT_EQ(top - previousTop, ThemeCardView::viewHeight + 14);
        previousTop = top;
        if (firstLeft < 0)
            firstLeft = row.front().left();
        EXPECT_EQ(row.front().left(), firstLeft) << "row " << rowIndex;
        for (std::size_t index = 0; index < row.size(); ++index) {
            EXPECT_EQ(row[index].size(), QSize(108, 94));
            // QRect::right() is the last pixel inside, one less than the edge, so 1 is subtracted
            // to get the empty space between two cards.
            if (index > 0)
                EXPECT_EQ(row[index].left() - row[index - 1].right() - 1, 14);
            const QRect inViewport
                = row[index].translated(grid->mapTo(controller.themeScroll()->viewport(), QPoint(0, 0)));
            // The bleed around a card must be visible too, so the first and last card of a row
            // need that much room beyond their own edges.
            EXPECT_GE(inViewport.left() - ThemeCardView::bleed, viewport.left());
            EXPECT_LE(inViewport.right() + ThemeCardView::bleed, viewport.right());
        }
        ++rowIndex;
    }
    // The search covers the grid's whole child tree and so finds cards that the controller no
    // longer lists.
    EXPECT_EQ(grid->findChildren<ThemeCardView*>().size(), cards.size()) << "no card left over";
}

// The counts cover an empty catalogue, one exactly full row, one card over (5 gives 4 + 1) and two
// full rows with one over (9 gives 4 + 4 + 1). With no themes the loops do not run and both lists
// of sizes are empty.
INSTANTIATE_TEST_SUITE_P(Preferences, GridRows,
    ::testing::Values(std::pair{0, std::vector<int>{}}, std::pair{4, std::vector<int>{4}},
        std::pair{5, std::vector<int>{4, 1}}, std::pair{9, std::vector<int>{4, 4, 1}}),
    [](const ::testing::TestParamInfo<GridRows::ParamType>& info) {
        // The suffix must be unique and made of letters and digits; the count gives names such as
        // Themes5.
        return "Themes" + std::to_string(info.param.first);
    });

TEST(Preferences, ManyThemesScrollAndStillFitFourAcross)
{
    // Thirty themes make eight rows, seven full ones and one of two, which is more than the scroll
    // area can show.
    auto themes = managerWithThemes(30);
    Controller controller(*themes);
    controller.present();
    settle(controller);
    const QScrollArea* scroll = controller.themeScroll();
    // Set BORVANE_SNAPSHOT_DIR to look at the picture.
    if (const QByteArray folder = qgetenv("BORVANE_SNAPSHOT_DIR"); !folder.isEmpty())
        controller.window()->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("settings-many-themes.png"));
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    // Four cards, the three gaps between them and the bleed at both ends. The viewport excludes
    // the vertical scroll bar, so this proves that the bar does not take space from the fourth
    // card.
    const int fourAcross = 4 * ThemeCardView::cardWidth + 3 * 14 + 2 * ThemeCardView::bleed;
    EXPECT_GE(scroll->viewport()->width(), fourAcross);
    // The sections below the grid keep their place inside the window.
    const QRect well = controller.backgroundWell()->geometry().translated(
        controller.backgroundWell()->parentWidget()->mapTo(controller.window(), QPoint(0, 0)));
    EXPECT_LE(well.bottom(), controller.window()->height());
    EXPECT_GE(well.top(), scroll->mapTo(controller.window(), QPoint(0, scroll->height())).y());
}

TEST(Preferences, RebuiltCardsAreUnmarkedUntilTheNextSync)
{
    auto themes = builtInManager();
    Controller controller(*themes);
    ASSERT_EQ(markedIDs(controller).size(), 1);
    // New cards start without a mark, and only loadCurrent sets one. Code that rebuilds the grid
    // must call loadCurrent after it, in that order.
    controller.rebuildThemeCards();
    EXPECT_TRUE(markedIDs(controller).isEmpty());
    controller.loadCurrent();
    EXPECT_EQ(markedIDs(controller).size(), 1);
}

// The shell answers a theme change by re-rendering, which rebuilds the grid while the
// clicked card is still inside its mouse handler.
TEST(Preferences, ClickingACardInALiveWindowSelectsItsTheme)
{
    auto themes = builtInManager();
    // Done before the observer exists, so it cannot add to the rebuild count checked at the end.
    themes->setAppearanceOverride(ThemeManager::AppearanceOverride::light);
    Controller controller(*themes);
    int rebuilds = 0;
    Observer shell(ThemeManager::didChangeNotification, [&] {
        ++rebuilds;
        controller.rebuildThemeCards();
        controller.loadCurrent();
    });
    controller.present();
    settle(controller);

    // Neighbouring ids differ, so each click is a real change of theme, and the last one returns
    // to an earlier choice.
    for (const QString& id : {QStringLiteral("glacier"), QStringLiteral("dawn"), QStringLiteral("glacier")}) {
        ThemeCardView* card = cardFor(controller, id);
        ASSERT_NE(card, nullptr);
        // QPointer turns null when the object is destroyed, which lets the test see when the
        // deletion happens without touching a dead card.
        const QPointer<ThemeCardView> clicked(card);
        QTest::mouseClick(card, Qt::LeftButton, {}, ThemeCardView::cardRect().center());
        ASSERT_TRUE(themes->selectedTheme().has_value());
        EXPECT_EQ(themes->selectedTheme()->id, id);
        EXPECT_EQ(markedIDs(controller), QStringList{id});
        EXPECT_EQ(cardFor(controller, id)->isSelected(), true);
        // The clicked card lives until the event loop deletes it; the grid shows new ones.
        EXPECT_NE(cardFor(controller, id), card);
        ASSERT_FALSE(clicked.isNull());
        EXPECT_FALSE(clicked->isVisible());
        settle(controller);
        EXPECT_TRUE(clicked.isNull());
    }
    // One rebuild per click: neither rebuildThemeCards nor loadCurrent may post another theme
    // change, or the observer would run again.
    EXPECT_EQ(rebuilds, 3);
}

TEST(Preferences, ClickingACardMarksTheThemeInEffect)
{
    auto themes = builtInManager();
    themes->setAppearanceOverride(ThemeManager::AppearanceOverride::system);
    // Light text puts the dark appearance in effect: the light theme's dark pair shows.
    SettingsStore::setValue(QStringLiteral("BorvaneMarkdown.textStyle"), QStringLiteral("light"));
    Controller controller(*themes);
    controller.present();
    settle(controller);
    QTest::mouseClick(
        cardFor(controller, QStringLiteral("default-light")), Qt::LeftButton, {}, ThemeCardView::cardRect().center());
    // The selection keeps the clicked theme, while the mark follows the theme actually shown, so
    // the two ids differ here.
    EXPECT_EQ(themes->selectedTheme()->id, QStringLiteral("default-light"));
    EXPECT_EQ(markedIDs(controller), QStringList{QStringLiteral("default-dark")});
}

TEST(Preferences, OnlyALeftButtonReleaseIsAClick)
{
    const Theme theme = themeWithID(*builtInManager(), QStringLiteral("dusk"));
    ThemeCardView card(theme);
    card.show();
    int clicks = 0;
    card.onClick = [&] { ++clicks; };
    const QPoint inside = ThemeCardView::cardRect().center();
    // mouseClick sends a press and a release, so these two cover complete clicks with the other
    // buttons.
    QTest::mouseClick(&card, Qt::RightButton, {}, inside);
    QTest::mouseClick(&card, Qt::MiddleButton, {}, inside);
    EXPECT_EQ(clicks, 0);
    // A release without a press on the card, and a press in the ring's margin, do nothing.
    QTest::mouseRelease(&card, Qt::LeftButton, {}, inside);
    // The point (1, 1) belongs to the widget but lies in the margin outside cardRect, so the press
    // there does not arm the card.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks, 0);
    // A right release during a left press is not the click either.
    QTest::mousePress(&card, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&card, Qt::RightButton, {}, inside);
    EXPECT_EQ(clicks, 0);
    // The right release left the left press pending, so this release completes the click.
    QTest::mouseRelease(&card, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks, 1);
    // Where the release happens does not matter.
    QTest::mousePress(&card, Qt::LeftButton, {}, inside);
    // Only the press has to be on the card. A release far outside still counts, unlike on the tab
    // bar.
    QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(500, 500));
    EXPECT_EQ(clicks, 2);
}

TEST(Preferences, ACardIsAnAccessibleButtonNamedAfterItsTheme)
{
    Theme theme = themeWithID(*builtInManager(), QStringLiteral("dusk"));
    theme.name = QStringLiteral("Harbour");
    ThemeCardView card(theme);
    // Qt owns the returned interface and keeps it for the widget, so the test does not delete it.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&card);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Harbour"));
    EXPECT_EQ(element->text(QAccessible::Help), QStringLiteral("Use the Harbour reading theme."));
    EXPECT_FALSE(element->state().checked);
    card.setSelected(true);
    // The same interface object is asked again, so the state is read from the card each time and
    // not stored when the interface was created.
    EXPECT_TRUE(element->state().checked);

    // Pressing without a callback answers no and does nothing.
    EXPECT_FALSE(card.accessibilityPerformPress());
    QAccessibleActionInterface* actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    int presses = 0;
    card.onClick = [&] { ++presses; };
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(card.accessibilityPerformPress());
    EXPECT_EQ(presses, 2);
}

TEST(Preferences, ACardWhoseWindowIsGoneDoesNothing)
{
    auto themes = builtInManager();
    auto controller = std::make_unique<Controller>(*themes);
    ThemeCardView* card = controller->themeCards().front();
    // The callback is copied because the card may not be used once its controller is destroyed;
    // the copy outlives both.
    const std::function<void()> click = card->onClick;
    // Calling an empty std::function would throw, so the test first makes sure the controller
    // installed one.
    ASSERT_TRUE(click);
    controller.reset();
    // The state is recorded after the controller is gone, so anything its destruction might store
    // is not blamed on the click.
    const std::optional<Theme> before = themes->selectedTheme();
    const QByteArray stored = settingsBytes();
    PostCount themeChanges(ThemeManager::didChangeNotification);
    // The callback must notice that its controller no longer exists and return without effect: no
    // notification, the same selection and identical stored settings.
    click();
    EXPECT_EQ(themeChanges.count(), 0);
    EXPECT_EQ(themes->selectedTheme(), before);
    EXPECT_EQ(settingsBytes(), stored);
}
