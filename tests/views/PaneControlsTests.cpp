/*
 * Checks the pane toggle buttons and the pane names they rest on, first as plain tables and then
 * on live widgets. The table tests call static functions only, while the widget tests each build
 * their own PaneControls, so no state passes between tests. Icons are compared pixel by pixel with
 * a freshly drawn symbol in the expected tint, which is how a test sees both the on/off state and
 * the palette. Clicks and buttonPressed() must reach the onToggle callback, whereas
 * setPaneVisible() and setPaneEnabled() must change the buttons silently.
 */
#include "ComponentTestSupport.h"

#include "views/PaneControls.h"
#include "platform/Icons.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ComponentTestSupport;

namespace {

// Only the text colour is set, because the expected tints derive from it: the colour itself for a
// pane that is on, and the same colour at alpha 0.55 for one that is off.
ThemePalette distinctPalette()
{
    ThemePalette palette;
    palette.text = Color::sRGB(0.8, 0.1, 0.2);
    return palette;
}

// QIcon has no equality of its own, so both sides are drawn at 16 by 16 and converted to one
// format. QImage's comparison can then fail only on size or pixels.
QImage picture(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Whether the button shows exactly the named symbol in the given tint.
bool shows(const QToolButton* button, const QString& symbol, const Color& tint)
{
    return picture(button->icon()) == picture(Icons::icon(symbol, tint));
}

TEST(ReaderPanes, RawValuesCaseOrderAndTheLeadingGroup)
{
    EXPECT_EQ(ReaderPanes::allCases.size(), 4u);
    // Each pane must survive the trip to its raw text and back, so two panes sharing a raw value
    // would fail here.
    for (ReaderPane pane : ReaderPanes::allCases)
        EXPECT_EQ(ReaderPanes::fromRawValue(ReaderPanes::rawValue(pane)), std::optional<ReaderPane>(pane));
    EXPECT_EQ(ReaderPanes::fromRawValue(QStringLiteral("split")), std::optional<ReaderPane>(ReaderPane::split));
    EXPECT_EQ(ReaderPanes::rawValue(ReaderPane::directory), QStringLiteral("directory"));
    EXPECT_EQ(ReaderPanes::rawValue(ReaderPane::preview), QStringLiteral("preview"));
    // Matching is exact: a capital letter, a leading space, empty text and an unknown word all
    // give no pane rather than a default one.
    for (const char* text : {"Split", "", " split", "panes"})
        EXPECT_FALSE(ReaderPanes::fromRawValue(QString::fromLatin1(text)).has_value()) << text;
    // Copied into vectors so that order and length are compared together. Preview is absent from
    // this group, which is why the widget tests expect three buttons and not four.
    EXPECT_EQ(std::vector<ReaderPane>(ReaderPanes::upperBarPanes.begin(), ReaderPanes::upperBarPanes.end()),
        (std::vector<ReaderPane>{ReaderPane::directory, ReaderPane::contents, ReaderPane::split}));
}

TEST(PaneControlsTable, SymbolsLabelsAndTooltips)
{
    const struct {
        ReaderPane pane;
        const char* off;
        const char* on;
        const char* label;
        const char* tip;
    } table[] = {
        {ReaderPane::directory, "folder", "folder.fill", "Folder listing", "Show or hide the folder listing"},
        {ReaderPane::contents, "list.bullet.indent", "list.bullet.indent", "Table of contents",
            "Show or hide the table of contents"},
        {ReaderPane::split, "rectangle.split.2x1", "rectangle.split.2x1", "Split source and preview",
            "Split the document into source and preview"},
        {ReaderPane::preview, "doc.richtext", "doc.richtext", "Preview pane", "Show or hide the preview pane"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(PaneControls::symbolName(row.pane, false), QString::fromLatin1(row.off));
        EXPECT_EQ(PaneControls::symbolName(row.pane, true), QString::fromLatin1(row.on));
        EXPECT_EQ(PaneControls::accessibilityLabel(row.pane), QString::fromLatin1(row.label));
        EXPECT_EQ(PaneControls::toolTip(row.pane), QString::fromLatin1(row.tip));
        // The names above are only text. This makes sure that each one also yields a drawable
        // icon, which a comparison of strings cannot show.
        EXPECT_FALSE(Icons::icon(QString::fromLatin1(row.off), Color::white(0)).isNull()) << row.off;
        EXPECT_FALSE(Icons::icon(QString::fromLatin1(row.on), Color::white(0)).isNull()) << row.on;
    }
}

TEST(PaneControlsButtons, ThreeButtonsInOrderStartingOff)
{
    PaneControls controls;
    ASSERT_EQ(controls.buttons().size(), 3u);
    // Preview has a symbol, a label and a tooltip in the table but no button, so callers must
    // expect null for it.
    EXPECT_EQ(controls.button(ReaderPane::preview), nullptr);
    auto* layout = qobject_cast<QHBoxLayout*>(controls.layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->spacing(), 4);
    EXPECT_EQ(layout->contentsMargins(), QMargins(8, 0, 0, 0));
    // Advances with the pane loop, tying the position in the layout to the order of upperBarPanes.
    int index = 0;
    for (ReaderPane pane : ReaderPanes::upperBarPanes) {
        QToolButton* button = controls.button(pane);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(layout->itemAt(index++)->widget(), button);
        EXPECT_TRUE(button->isCheckable());
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(button->accessibleName(), PaneControls::accessibilityLabel(pane));
        EXPECT_EQ(button->toolTip(), PaneControls::toolTip(pane));
        // No palette has been applied yet, so the tint must be the one for a default ThemePalette.
        EXPECT_TRUE(shows(button, PaneControls::symbolName(pane, false), PaneControls::tint(ThemePalette(), false)));
    }
}

TEST(PaneControlsButtons, PressingReportsThePaneAndShowsItsNewState)
{
    PaneControls controls;
    const ThemePalette palette = distinctPalette();
    controls.apply(palette);
    std::vector<ReaderPane> reported;
    controls.onToggle = [&reported](ReaderPane pane) { reported.push_back(pane); };
    QToolButton* folder = controls.button(ReaderPane::directory);

    // click() flips a checkable button before reporting, so the first press turns the pane on and
    // the second turns it off again.
    folder->click();
    EXPECT_TRUE(folder->isChecked());
    EXPECT_TRUE(shows(folder, QStringLiteral("folder.fill"), palette.text));
    folder->click();
    EXPECT_FALSE(folder->isChecked());
    EXPECT_TRUE(shows(folder, QStringLiteral("folder"), palette.text.withAlpha(0.55)));
    controls.button(ReaderPane::split)->click();
    // The folder appears twice because turning off is reported as well. The callback receives only
    // the pane, not its new state.
    EXPECT_EQ(reported, (std::vector<ReaderPane>{ReaderPane::directory, ReaderPane::directory, ReaderPane::split}));

    controls.onToggle = nullptr;
    controls.button(ReaderPane::contents)->click(); // no callback: harmless
    EXPECT_TRUE(controls.button(ReaderPane::contents)->isChecked());
}

TEST(PaneControlsButtons, SettingStatesReportsNothingAndKeepsTintsMatching)
{
    PaneControls controls;
    const ThemePalette palette = distinctPalette();
    controls.apply(palette);
    std::vector<ReaderPane> reported;
    controls.onToggle = [&reported](ReaderPane pane) { reported.push_back(pane); };

    for (ReaderPane pane : ReaderPanes::upperBarPanes) {
        // Covers both changes of state and ends with the pane on. The palette step after the loops
        // relies on that, as it expects the folder still to be on.
        for (bool visible : {true, false, true}) {
            controls.setPaneVisible(pane, visible);
            QToolButton* button = controls.button(pane);
            EXPECT_EQ(button->isChecked(), visible);
            EXPECT_TRUE(shows(button, PaneControls::symbolName(pane, visible), PaneControls::tint(palette, visible)))
                << ReaderPanes::caseName(pane).toStdString() << " " << visible;
            EXPECT_EQ(button->toolTip(), PaneControls::toolTip(pane));
        }
    }
    EXPECT_TRUE(reported.empty());

    // A new palette re-tints every button for the state it is in.
    ThemePalette next = palette;
    next.text = Color::sRGB(0.1, 0.7, 0.3);
    // One pane is switched off before the new palette arrives, so apply() has to tint a mix: the
    // folder at full strength and the contents button at alpha 0.55.
    controls.setPaneVisible(ReaderPane::contents, false);
    controls.apply(next);
    EXPECT_TRUE(shows(controls.button(ReaderPane::directory), QStringLiteral("folder.fill"), next.text));
    EXPECT_TRUE(
        shows(controls.button(ReaderPane::contents), QStringLiteral("list.bullet.indent"), next.text.withAlpha(0.55)));
    EXPECT_EQ(controls.themePalette(), next);
}

TEST(PaneControlsButtons, ThePreviewPaneAndForeignTagsAreIgnored)
{
    PaneControls controls;
    std::vector<ReaderPane> reported;
    controls.onToggle = [&reported](ReaderPane pane) { reported.push_back(pane); };
    // Snapshots the checked and enabled flags of all buttons, so a call meant to be ignored is
    // also caught if it changes the wrong button.
    const auto states = [&controls] {
        std::vector<std::pair<bool, bool>> seen;
        for (const auto& [pane, button] : controls.buttons())
            seen.emplace_back(button->isChecked(), button->isEnabled());
        return seen;
    };
    const auto before = states();
    controls.setPaneVisible(ReaderPane::preview, true);
    controls.setPaneEnabled(ReaderPane::preview, false);
    // The tags -1 and 4 lie just outside the valid range on either side, and 1000 lies far outside
    // it. None may alter a button or reach the callback.
    controls.buttonPressed(-1, true);
    controls.buttonPressed(4, true);
    controls.buttonPressed(1000, false);
    EXPECT_EQ(states(), before);
    EXPECT_TRUE(reported.empty());

    // Tags inside 0...3 name their pane.
    controls.buttonPressed(1, true);
    // Nothing was clicked here: buttonPressed() itself has to check the button as well as report
    // the pane.
    EXPECT_TRUE(controls.button(ReaderPane::contents)->isChecked());
    EXPECT_EQ(reported, std::vector<ReaderPane>{ReaderPane::contents});
}

TEST(PaneControlsButtons, EnablingAndDisablingAPane)
{
    PaneControls controls;
    std::vector<ReaderPane> reported;
    controls.onToggle = [&reported](ReaderPane pane) { reported.push_back(pane); };
    controls.setPaneEnabled(ReaderPane::split, false);
    EXPECT_FALSE(controls.button(ReaderPane::split)->isEnabled());
    controls.button(ReaderPane::split)->click(); // a disabled button cannot be pressed
    EXPECT_TRUE(reported.empty());
    controls.setPaneEnabled(ReaderPane::split, true);
    EXPECT_TRUE(controls.button(ReaderPane::split)->isEnabled());
    // Disabling and enabling apply to one button at a time, so the folder button is unaffected by
    // the changes to split.
    EXPECT_TRUE(controls.button(ReaderPane::directory)->isEnabled());
}

} // namespace
