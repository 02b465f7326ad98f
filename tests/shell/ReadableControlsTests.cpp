#include "ReadableContrast.h"
#include "PaneFixtures.h"
#include "ShellFixtures.h"

#include "platform/Appearance.h"
#include "platform/Contrast.h"
#include "platform/ModalDialogs.h"
#include "rendering/ThemeManager.h"
#include "shell/FindBar.h"
#include "shell/GoToLinePrompt.h"
#include "shell/ModeBarView.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/CommandPalette.h"
#include "views/DirectoryCellView.h"
#include "views/DirectoryHeaderView.h"
#include "views/DirectoryPanel.h"
#include "views/LinkButton.h"
#include "views/Preferences.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"
#include "views/ThemeCardView.h"
#include "views/ZoomControlBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using ReadableContrast::readableRatio;
using ReadableContrast::Reading;

namespace {

// The word Readable gives the find bars a match, and the three headings give the outline the two
// rows that are measured.
const QByteArray documentText = "# Readable controls\n\nSome text to find.\n\n## Second heading\n\nMore text.\n\n"
                                "## Third heading\n\nThe end.\n";

// One built-in theme, shown with Follow System Appearance unticked (the look forced to
// the theme's own) or ticked (the desktop's look, light here).
struct Look {
    const char* themeId;
    bool followSystem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Look. A
// failing run then names its parameter, such as "dusk on its own".
void PrintTo(const Look& look, std::ostream* out)
{
    *out << look.themeId << (look.followSystem ? " following the system" : " on its own");
}

// A text area of some control and how it measures.
struct Sample {
    std::string name;
    Reading reading;
};

// The area of a widget where its text is: inside its frame and clear of its edges.
QRect inner(const QWidget* widget, int inset = 4)
{
    // With the default inset, a widget of 100 by 30 gives an area of 92 by 22 that starts at (4,
    // 4).
    return widget->rect().adjusted(inset, inset, -inset, -inset);
}

// GoogleTest allows only letters, digits and underscores in a parameter's name, so hyphens are
// replaced: default-dark while following becomes default_dark_following. The suffix also keeps the
// names unique where a theme appears twice.
std::string lookName(const ::testing::TestParamInfo<Look>& info)
{
    QString name = QString::fromLatin1(info.param.themeId) + (info.param.followSystem ? "_following" : "_own");
    return name.replace(u'-', u'_').toStdString();
}

class ReadableControls : public ::testing::TestWithParam<Look> {
protected:
    void SetUp() override
    {
        const QString folder = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("notes"));
        const QString path = writeDocument(QStringLiteral("notes/Readable.md"), documentText);
        const QString other = writeDocument(QStringLiteral("notes/Other.md"), "# Other\n");
        m_delegate = launched({other, path});
        settle();
        ThemeManager& themes = ThemeManager::shared();
        themes.selectTheme(QString::fromLatin1(GetParam().themeId));
        ASSERT_TRUE(themes.selectedTheme().has_value());
        // Unticking the box keeps the chosen theme's own appearance.
        themes.setAppearanceOverride(GetParam().followSystem ? ThemeManager::AppearanceOverride::system
                : themes.selectedTheme()->appearance == Theme::Appearance::dark
                ? ThemeManager::AppearanceOverride::dark
                : ThemeManager::AppearanceOverride::light);
        m_delegate->directoryPanel()->show(QUrl::fromLocalFile(folder));
        if (!m_delegate->directoryVisible())
            m_delegate->toggleDirectoryPanel();
        m_delegate->window()->resize(1400, 900);
        m_delegate->window()->show();
        settle();
        switchTheLookAndBack();
    }

    void TearDown() override
    {
        // The delegate goes first, so that its windows are gone when the appearance changes. The
        // override has to be reset because the shared manager outlives the test.
        m_delegate.reset();
        ThemeManager::shared().setAppearanceOverride(ThemeManager::AppearanceOverride::system);
    }

    // Users change the look while the program runs: every control measured here has
    // been through a switch to the other look and back, so none may keep a colour of
    // the look it was first shown in.
    void switchTheLookAndBack()
    {
        ThemeManager& themes = ThemeManager::shared();
        const ThemeManager::AppearanceOverride shown = themes.appearanceOverride();
        const bool dark = Appearance::isDarkInEffect();
        themes.selectTheme(dark ? QStringLiteral("default-light") : QStringLiteral("default-dark"));
        themes.setAppearanceOverride(
            dark ? ThemeManager::AppearanceOverride::light : ThemeManager::AppearanceOverride::dark);
        settle();
        ASSERT_NE(Appearance::isDarkInEffect(), dark);
        themes.selectTheme(QString::fromLatin1(GetParam().themeId));
        themes.setAppearanceOverride(shown);
        settle();
        ASSERT_EQ(Appearance::isDarkInEffect(), dark);
    }

    // Reads the widget at once, so it must already have its final text and state. The area is in
    // the widget's own coordinates; an empty one, the default, means the inner area. A null widget
    // fails the test and adds no sample, but only this function is left, not the calling test.
    void measure(const std::string& name, QWidget* widget, const QRect& area = QRect())
    {
        ASSERT_NE(widget, nullptr) << name;
        m_samples.push_back({name, ReadableContrast::read(widget, area.isEmpty() ? inner(widget) : area)});
    }

    // Reports each sample below the limit instead of stopping at the first. An empty list passes,
    // so a test whose measuring might not run has to check the number of samples itself.
    void expectAllReadable() const
    {
        for (const Sample& sample : m_samples) {
            EXPECT_GE(sample.reading.ratio, readableRatio)
                << sample.name << ": " << ::testing::PrintToString(sample.reading);
        }
    }

    std::unique_ptr<AppDelegate> m_delegate;
    // In the order of measuring; the check of the selected segment relies on the newest sample
    // being last.
    std::vector<Sample> m_samples;
};

TEST_P(ReadableControls, FindBarsOverBothTextViews)
{
    for (ReaderTextView* view : {m_delegate->sourceTextView(), m_delegate->textView()}) {
        const std::string which = view == m_delegate->textView() ? "preview " : "source ";
        // The bar is fetched only after this action, since a view may have none until the find
        // interface is asked for.
        view->performTextFinderAction(FindBar::showFindInterface);
        FindBar* bar = view->findBar();
        ASSERT_NE(bar, nullptr);
        bar->searchField()->setText(QStringLiteral("Readable"));
        settle();
        QLineEdit* field = bar->searchField();
        // Cuts more from the right than from the left: a field of 200 by 28 is read over 164 by
        // 18, starting at (6, 5).
        measure(which + "find field", field, field->rect().adjusted(6, 5, -30, -5));
        for (QToolButton* button : {bar->previousButton(), bar->nextButton(), bar->doneButton()})
            measure(which + "find button " + button->text().toStdString(), button);
    }
    expectAllReadable();
}

// The source view's characters take the colouring's colours, but its insertion
// point is drawn in the view's text colour: it must show on the theme's background.
TEST_P(ReadableControls, SourceInsertionPointShowsOnTheBackground)
{
    // An insertion point blinks and may be missing from any single picture, so the palette is
    // compared and nothing is grabbed.
    const QPalette look = m_delegate->sourceTextView()->palette();
    EXPECT_GE(ReadableContrast::ratio(look.color(QPalette::Text), look.color(QPalette::Base)), readableRatio)
        << look.color(QPalette::Text).name().toStdString() << " on " << look.color(QPalette::Base).name().toStdString();
}

// The line along the mode bar's bottom edge is a divider like the window's others:
// its bottom row in the theme's separator colour, the row above it still the bar's
// background, all the way across. Only the window as it shows tells: the line's
// own palette says nothing of how the style draws it.
void expectModeBarSeparator(const AppDelegate& delegate, const std::string& when)
{
    const ThemePalette theme = ThemeManager::shared().effectivePalette();
    const ModeBarView* bar = delegate.modeBar();
    const QImage window = delegate.window()->grab().toImage();
    const QPoint origin = bar->mapTo(delegate.window(), QPoint());
    const int bottom = origin.y() + bar->height() - 1;
    const struct {
        const char* name;
        int y;
        QColor expected;
    } rows[] = {
        {"separator row", bottom, Contrast::over(theme.separator, theme.toolbarBackground).toQColor()},
        {"row above it", bottom - 1, theme.toolbarBackground.toQColor()},
    };
    for (const auto& row : rows) {
        int wrong = 0;
        std::optional<QPoint> first;
        for (int x = origin.x(); x < origin.x() + bar->width(); ++x) {
            if (window.pixelColor(x, row.y).rgb() != row.expected.rgb()) {
                ++wrong;
                first = first.value_or(QPoint(x, row.y));
            }
        }
        EXPECT_EQ(wrong, 0) << when << ", " << row.name << " of the mode bar: " << wrong << " of " << bar->width()
                            << " pixels are not " << row.expected.name().toStdString() << ", the first at x "
                            << (first ? first->x() : -1) << " is "
                            << (first ? window.pixelColor(*first).name().toStdString() : std::string());
    }
}

TEST_P(ReadableControls, ModeBarSeparatorInTheThemesSeparatorColour)
{
    expectModeBarSeparator(*m_delegate, GetParam().themeId);
    PaneFixtures::keepSnapshot(*m_delegate,
        QStringLiteral("mode-bar-%1%2.png")
            .arg(QString::fromLatin1(GetParam().themeId), GetParam().followSystem ? "-following" : ""));
    // Every other built-in theme chosen while the window shows.
    ThemeManager& themes = ThemeManager::shared();
    const std::vector<Theme> builtIn = themes.themes();
    for (const Theme& theme : builtIn) {
        if (theme.id == QString::fromLatin1(GetParam().themeId))
            continue;
        themes.selectTheme(theme.id);
        settle();
        expectModeBarSeparator(*m_delegate, "switched to " + theme.id.toStdString());
    }
}

TEST_P(ReadableControls, CommandPaletteStatusBarTabBarListingAndOutline)
{
    m_delegate->showCommandPalette();
    CommandPaletteController* palette = m_delegate->paletteController();
    ASSERT_NE(palette, nullptr);
    // The query must leave at least two commands, because rows 0 and 1 are measured below.
    palette->searchField()->setText(QStringLiteral("to"));
    palette->refilter();
    settle();
    measure("palette search", palette->searchField());
    measure("palette line", palette->subtitleLabel(), palette->subtitleLabel()->rect());
    QListView* rows = palette->tableView();
    // visualRect() answers in the viewport's coordinates, so the viewport is the widget to read,
    // not the list.
    for (int row = 0; row < 2; ++row)
        measure("palette row " + std::to_string(row), rows->viewport(),
            rows->visualRect(rows->model()->index(row, 0)).adjusted(2, 2, -2, -2));
    palette->dismiss(false);

    StatusBarView* status = m_delegate->statusBar();
    measure("status statistics", status->statsLabel(), status->statsLabel()->rect());
    measure("status position", status->positionLabel(), status->positionLabel()->rect());
    measure("zoom percentage", status->zoomControl()->label(), status->zoomControl()->label()->rect());

    TabBarView* tabs = m_delegate->tabBar();
    // One tab for each document opened in SetUp(); the loop below indexes both.
    ASSERT_EQ(tabs->lastLayout().tabRects.size(), 2u);
    // The tabs are areas of a single widget, so their places come from its last layout. A tab 180
    // wide is read over 150, leaving out 10 on the left and 20 on the right.
    for (std::size_t tab = 0; tab < 2; ++tab)
        measure("tab " + std::to_string(tab), tabs,
            tabs->lastLayout().tabRects[tab].rect.toRect().adjusted(10, 4, -20, -4));

    DirectoryPanel* listing = m_delegate->directoryPanel();
    measure("listing title", listing->header()->titleLabel(), listing->header()->titleLabel()->rect());
    QTreeView* files = listing->outlineView();
    ASSERT_GE(files->model()->rowCount(files->rootIndex()), 2);
    for (int row = 0; row < 2; ++row) {
        // The listing's rows hang below the view's root index, so the index has to be asked for
        // with that parent.
        const QModelIndex index = files->model()->index(row, 0, files->rootIndex());
        measure(
            "listing row " + std::to_string(row), files->viewport(), files->visualRect(index).adjusted(24, 1, -2, -1));
    }

    QTableWidget* outline = m_delegate->outlineView();
    ASSERT_GE(outline->rowCount(), 2);
    // Selecting the second row makes the loop below measure selected text as well.
    outline->selectRow(1);
    settle();
    for (int row = 0; row < 2; ++row)
        measure("outline row " + std::to_string(row), outline->viewport(),
            outline->visualRect(outline->model()->index(row, 0)).adjusted(2, 1, -2, -1));
    expectAllReadable();
}

// The listing marks the document shown beside it. Its name keeps the normal text
// colour once the focus has left the listing, so the row's selection must be one
// that text reads on, with the focus in the listing or in the document.
TEST_P(ReadableControls, ListingSelectedRowWithTheFocusInTheListingOrTheDocument)
{
    DirectoryPanel* listing = m_delegate->directoryPanel();
    listing->clickRow(int(listing->visibleEntryNames().indexOf(QStringLiteral("Readable.md"))));
    settle();
    QTreeView* files = listing->outlineView();
    const QModelIndexList selected = files->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    ASSERT_EQ(selected.first().data().toString(), QStringLiteral("Readable.md"));
    const QRect name = DirectoryCellView::titleRect(files->visualRect(selected.first())).adjusted(0, 1, 0, -1);
    m_delegate->window()->activateWindow();
    files->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_TRUE(files->hasFocus());
    measure("selected listing row, the listing focused", files->viewport(), name);
    m_delegate->activeTextView()->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_FALSE(files->hasFocus());
    measure("selected listing row, the document focused", files->viewport(), name);
    expectAllReadable();
}

TEST_P(ReadableControls, GoToLinePrompt)
{
    // The prompt is modal, so it can only be measured from inside the answerer, while goToLine()
    // is still running. The previous answerer is kept and put back afterwards, because the setting
    // is not tied to this test.
    const ModalDialogs::Answerer previous = ModalDialogs::setAnswerer([this](QDialog& dialog) {
        auto* prompt = dynamic_cast<GoToLinePrompt*>(&dialog);
        EXPECT_NE(prompt, nullptr);
        if (!prompt)
            return int(QDialog::Rejected);
        // Lays the dialog out, so that the rectangles read below have their real sizes.
        prompt->adjustSize();
        prompt->field()->setText(QStringLiteral("12"));
        measure("prompt message", prompt->messageLabel(), prompt->messageLabel()->rect());
        measure("prompt explanation", prompt->informativeLabel(), prompt->informativeLabel()->rect());
        measure("prompt field", prompt->field());
        measure("prompt Go", prompt->goButton());
        measure("prompt Cancel", prompt->cancelButton());
        return int(QDialog::Rejected);
    });
    m_delegate->goToLine();
    ModalDialogs::setAnswerer(previous);
    // Message, explanation, field and two buttons. Had the answerer not run, the list would be
    // empty and the final check would pass without having measured anything.
    ASSERT_EQ(m_samples.size(), 5u);
    expectAllReadable();
}

// The settings window has no themed surface: it shows the look that unticking
// Follow System Appearance forces to the theme's (while following, the desktop's).
class ReadableSettings : public ReadableControls {
protected:
    // The check boxes of the tab shown now: their titles, and their squares, which
    // are no text but must stand out from the window (a ratio of 3, as for any
    // control's outline) in their outer two points, clear of the mark.
    void measureCheckBoxes(QWidget* tab)
    {
        const auto checkBoxes = tab->findChildren<QCheckBox*>();
        // Without this, a tab in which no check box is found would pass unnoticed.
        ASSERT_FALSE(checkBoxes.isEmpty());
        for (QCheckBox* box : checkBoxes) {
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            measure("check box " + box->text().toStdString(), box, text);
            const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            // The square's coordinates index this picture directly, which holds while one point is
            // one pixel.
            const QImage image = box->grab().toImage();
            const QColor window = box->palette().color(QPalette::Window);
            // 1 is the lowest contrast ratio there is. The loop keeps the highest one found, so a
            // single outline pixel that stands out is enough.
            double edge = 1;
            for (int y = square.top(); y <= square.bottom(); ++y) {
                for (int x = square.left(); x <= square.right(); ++x) {
                    // Skips the inside, where the mark is drawn: of a square of 16 by 16, the
                    // inner 12 by 12 is left out and 112 edge pixels are compared.
                    if (square.adjusted(2, 2, -2, -2).contains(x, y))
                        continue;
                    edge = std::max(edge, ReadableContrast::ratio(image.pixelColor(x, y), window));
                }
            }
            EXPECT_GE(edge, 3.0) << "the square of " << box->text().toStdString() << ": " << edge;
        }
    }
};

TEST_P(ReadableSettings, EveryControlOfBothTabs)
{
    m_delegate->showPreferences();
    PreferencesWindowController* settings = m_delegate->prefsController();
    ASSERT_NE(settings, nullptr);
    settle();
    ASSERT_NO_FATAL_FAILURE(switchTheLookAndBack());
    QWidget* window = settings->window();
    measureCheckBoxes(settings->appearanceTab());
    for (auto* control : {settings->tabControl(), settings->textStyleControl(), settings->defaultModeControl(),
             settings->previewModeControl()}) {
        for (int segment = 0; segment < control->segmentCount(); ++segment) {
            QAbstractButton* button = control->segmentButton(segment);
            measure("segment " + button->text().toStdString(), button);
            // The selected segment is filled with a strong accent, not a washed-out one.
            if (button->isChecked()) {
                const QColor face = m_samples.back().reading.ground;
                EXPECT_GE(face.hsvSaturationF(), 0.5)
                    << "segment " << button->text().toStdString() << ": " << face.name().toStdString();
            }
        }
    }
    for (ThemeCardView* card : settings->themeCards())
        measure("card name " + card->theme().name.toStdString(), card,
            ThemeCardView::nameRect().translated(ThemeCardView::bleed, ThemeCardView::bleed).toRect());
    measure("font pop-up", settings->editorFontPopUp(), settings->editorFontPopUp()->rect().adjusted(6, 5, -24, -5));
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->isVisibleTo(window))
            measure("label " + label->text().left(30).toStdString(), label, label->rect());
    }
    settings->tabControl()->segmentButton(1)->click();
    settle();
    // The link on the window behind it, as it shows: its own drawing may keep a
    // colour of another look.
    LinkButton* link = settings->catalogueButton();
    measure(
        "catalogue link", settings->generalTab(), QRect(link->mapTo(settings->generalTab(), QPoint()), link->size()));
    measureCheckBoxes(settings->generalTab());
    for (QLabel* label : settings->generalTab()->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            measure("general label " + label->text().left(30).toStdString(), label, label->rect());
    }
    expectAllReadable();
}

// The two following looks put a theme under the desktop's appearance instead of its own. A run is
// listed as, for example, BuiltInThemes/ReadableControls.GoToLinePrompt/dusk_own.
INSTANTIATE_TEST_SUITE_P(BuiltInThemes, ReadableControls,
    ::testing::Values(Look{"default-dark", false}, Look{"default-light", false}, Look{"dusk", false},
        Look{"dawn", false}, Look{"glacier", false}, Look{"default-dark", true}, Look{"glacier", true}),
    lookName);
// No following looks here, as they would only show the desktop's appearance in this window.
INSTANTIATE_TEST_SUITE_P(BuiltInThemes, ReadableSettings,
    ::testing::Values(Look{"default-dark", false}, Look{"default-light", false}, Look{"dusk", false},
        Look{"dawn", false}, Look{"glacier", false}),
    lookName);

} // namespace
