/*
 * Builds the Settings window, connects its controls to the controller's handlers, and shows and
 * closes it. The constructor makes the hidden window, has buildUI() put both tabs into a stacked
 * layout under the tab control, and only then loads the stored values, since loading needs the
 * controls to exist. The builders create widgets without a parent; the layouts they are added to
 * hand them to m_window, which then owns them. present() can be called any number of times and
 * refreshes the cards and values on each call.
 */
#include "views/Preferences.h"

#include "platform/Font.h"
#include "platform/ProductAddresses.h"
#include "views/ColorWell.h"
#include "views/LinkButton.h"
#include "views/SegmentedControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace BorvaneMarkdown {

namespace {

// The maker's catalogue section of the General tab.
const QString catalogueHeading = QStringLiteral("More from Borvane");
const QString catalogueSentence
    = QStringLiteral("Borvane Markdown is one of a small family of focused desktop applications made by Borvane.");
const QString catalogueTitle = QStringLiteral("Browse the Borvane applications");

// A row of widgets side by side, pushed to the leading edge.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, int spacing = 10)
{
    // The stretch at the end takes all spare width, so the widgets keep their own widths. The
    // layout has no parent yet; the caller must add it to another layout, which then owns it.
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return layout;
}

// One widget `indent` points in from the leading edge.
QHBoxLayout* indented(QWidget* widget, int indent)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(indent, 0, 0, 0);
    layout->addWidget(widget);
    layout->addStretch(1);
    return layout;
}

// A section: a vertical stack of its parts with the given spacing, leading-aligned.
QVBoxLayout* stack(int spacing, int leadingMargin = 0)
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(leadingMargin, 0, 0, 0);
    layout->setSpacing(spacing);
    // With an alignment set, the layout keeps to its preferred size in that corner instead of
    // spreading its parts over spare room. Sections that have to grow change this after calling
    // stack().
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return layout;
}

QCheckBox* checkBox(const QString& title)
{
    auto* box = new QCheckBox(title);
    box->setFont(Font::system(13).toQFont());
    return box;
}

} // namespace

// The theme manager is kept by reference, so it must outlive the controller.
PreferencesWindowController::PreferencesWindowController(ThemeManager& themeManager)
    : m_themeManager(themeManager)
    , m_window(std::make_unique<QWidget>(nullptr, Qt::Window))
{
    m_window->setWindowTitle(QStringLiteral("Settings"));
    m_window->resize(1120, 740);
    m_window->setMinimumSize(940, 620);
    m_window->setFont(Font::system(13).toQFont());
    buildUI();
    loadCurrent();
    m_window->installEventFilter(this);
}

// Members are destroyed in reverse order of declaration, so without the explicit reset
// m_previewDocument would go before m_window.
PreferencesWindowController::~PreferencesWindowController()
{
    // The window first: its text view still shows m_previewDocument, and the old
    // rows awaiting deletion are children of the grid and go with it.
    m_window.reset();
}

// The filter sits on the window alone, so it sees a key press only after the focused control has
// passed it on. Escape together with Shift, Ctrl or another modifier is left alone.
bool PreferencesWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses a control leaves unused travel up to the window. Every change was
    // applied when it was made, so closing keeps it all.
    if (watched == m_window.get() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // This only hides the window as long as Qt::WA_DeleteOnClose stays unset. With it set, Qt
        // would delete a widget that m_window also deletes.
        m_window->close();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void PreferencesWindowController::buildUI()
{
    m_tabControl = new SegmentedControl({QStringLiteral("Appearance"), QStringLiteral("General")});
    connect(m_tabControl, &SegmentedControl::segmentClicked, this, &PreferencesWindowController::tabChanged);

    auto* container = new QWidget;
    m_contentContainer = new QStackedLayout(container);
    m_contentContainer->setContentsMargins(0, 0, 0, 0);
    // Building this tab also fills the card grid, through rebuildThemeCards().
    m_appearanceTab = buildAppearanceTab();
    m_generalTab = buildGeneralTab();
    m_contentContainer->addWidget(m_appearanceTab);
    m_contentContainer->addWidget(m_generalTab);
    m_contentContainer->setCurrentWidget(m_appearanceTab);

    auto* layout = new QVBoxLayout(m_window.get());
    // No side margins here: each tab sets its own.
    layout->setContentsMargins(0, 14, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(m_tabControl, 0, Qt::AlignHCenter);
    layout->addWidget(container, 1);
}

// Segment 1 is "General"; any other value shows "Appearance". The numbers follow the order of
// titles given to the tab control in buildUI().
void PreferencesWindowController::tabChanged()
{
    m_contentContainer->setCurrentWidget(m_tabControl->selectedSegment() == 1 ? m_generalTab : m_appearanceTab);
}

QLabel* PreferencesWindowController::sectionLabel(const QString& text) const
{
    auto* label = new QLabel(text.toUpper());
    // Plain text keeps QLabel from guessing that a text is rich text and reading "<" or "&" in it
    // as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Font::system(11, Font::Weight::semibold).toQFont());
    // The palette's placeholder colour is its secondary text colour; it follows a
    // forced light or dark look.
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel* PreferencesWindowController::explanationLabel(const QString& text) const
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Font::system(11).toQFont());
    label->setForegroundRole(QPalette::PlaceholderText);
    // The width, the wrapping and the font must all be set before the height is asked for, as
    // heightForWidth() depends on the last two and the 520 here must match the 520 there.
    label->setFixedWidth(520);
    // Boxes that align their items give them no height for their width: ask for it.
    label->setMinimumHeight(label->heightForWidth(520));
    return label;
}

QLabel* PreferencesWindowController::rowLabel(const QString& text) const
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Font::system(13).toQFont());
    return label;
}

QWidget* PreferencesWindowController::buildAppearanceTab()
{
    auto* tab = new QWidget;
    m_followSystemCheckbox = checkBox(QStringLiteral("Follow System Appearance"));
    // clicked follows the user's click and not setChecked(), so putting a stored value into the
    // box does not call the handler.
    connect(m_followSystemCheckbox, &QCheckBox::clicked, this, &PreferencesWindowController::followSystemChanged);

    // The cards' widgets reach ThemeCardView::bleed points beyond the cards, so the
    // left column starts that much further out and its other parts that much in.
    constexpr int bleed = ThemeCardView::bleed;
    auto* leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    // The stretch of 1 gives all spare height to the theme grid; the two sections below it keep
    // their own height.
    leftColumn->addWidget(buildThemesSection(), 1);
    leftColumn->addSpacing(18);
    leftColumn->addWidget(buildCustomColoursSection());
    leftColumn->addSpacing(20);
    leftColumn->addWidget(buildDefaultViewSection());

    auto* body = new QHBoxLayout;
    // The cards end up 20 points from the window's edge: the column starts at 20 - bleed, and a
    // card is drawn bleed points inside its widget. The checkbox above is indented by the full 20
    // and so lines up with them.
    body->setContentsMargins(20 - bleed, 0, 0, 0);
    // The same holds on the other side: the card widgets reach bleed points past the last card, so
    // the visible gap to the sample is 26.
    body->setSpacing(26 - bleed);
    body->addLayout(leftColumn);
    body->addWidget(buildSampleSection(), 1);

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 18, 20, 22);
    layout->setSpacing(0);
    layout->addLayout(indented(m_followSystemCheckbox, 20));
    layout->addSpacing(2);
    layout->addLayout(indented(explanationLabel(QStringLiteral(
                                   "When enabled, the light variant of your theme is used in Light Mode and the dark "
                                   "variant in Dark Mode.")),
        40));
    layout->addSpacing(22);
    layout->addLayout(body, 1);

    // Must come after buildThemesSection(), which makes the grid layout the cards go into. The
    // cards stay unmarked until the constructor's loadCurrent().
    rebuildThemeCards();
    return tab;
}

QWidget* PreferencesWindowController::buildThemesSection()
{
    auto* section = new QWidget;
    auto* layout = stack(12);
    section->setLayout(layout);
    QLabel* label = sectionLabel(QStringLiteral("Themes"));
    label->setContentsMargins(ThemeCardView::bleed, 0, 0, 0);
    layout->addWidget(label);

    m_themeGridStack = new QWidget;
    m_themeGridLayout = new QVBoxLayout(m_themeGridStack);
    m_themeGridLayout->setContentsMargins(0, 0, 0, 0);
    // Two stacked rows each add bleed points of empty border, so this leaves 14 between the
    // visible cards. With a bleed of 4, for example, the spacing is 6, and 4 + 6 + 4 = 14. The
    // bleed must not go above 7: a negative spacing makes Qt use the style's default instead.
    m_themeGridLayout->setSpacing(14 - 2 * ThemeCardView::bleed);
    m_themeGridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_themeScroll = new QScrollArea;
    m_themeScroll->setFrameShape(QFrame::NoFrame);
    // Without a horizontal bar, a row of cards wider than the scroll area would be cut off with no
    // way to reach the rest.
    m_themeScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_themeScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_themeScroll->setWidgetResizable(true);
    m_themeScroll->setWidget(m_themeGridStack);
    m_themeScroll->viewport()->setAutoFillBackground(false);
    // setWidget() turns this property on for the widget it is given, so it has to be turned off
    // afterwards. With both fills off, the window's own background shows between the cards.
    m_themeGridStack->setAutoFillBackground(false);
    m_themeScroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    layout->addWidget(m_themeScroll, 1);
    // Drops the top alignment that stack() set, so the layout takes the section's full height and
    // the scroll area can grow with the window.
    layout->setAlignment(Qt::AlignLeft);
    return section;
}

QWidget* PreferencesWindowController::buildSampleSection()
{
    auto* section = new QWidget;
    auto* layout = stack(12);
    // Clears the alignment from stack(): the layout then fills the section both ways, and the text
    // view, with its stretch of 1, gets the room the heading row leaves.
    layout->setAlignment(Qt::Alignment());
    section->setLayout(layout);

    // Here "Rendered" is segment 0 and "Source" segment 1; refreshPreview() tests for 1.
    m_previewModeControl = new SegmentedControl({QStringLiteral("Rendered"), QStringLiteral("Source")});
    connect(m_previewModeControl, &SegmentedControl::segmentClicked, this,
        &PreferencesWindowController::previewModeChanged);
    layout->addLayout(row({sectionLabel(QStringLiteral("Preview")), m_previewModeControl}));

    m_previewTextView = new QTextEdit;
    m_previewTextView->setReadOnly(true);
    // setReadOnly(true) resets the interaction flags, so this must follow it; in the other order,
    // selecting with the keyboard would be lost.
    m_previewTextView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_previewTextView->setFrameShape(QFrame::NoFrame);
    m_previewTextView->setLineWrapMode(QTextEdit::WidgetWidth);
    m_previewTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_previewTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_previewTextView->setMinimumHeight(280);
    m_previewTextView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_previewTextView->setAccessibleName(QStringLiteral("Preview"));
    layout->addWidget(m_previewTextView, 1);
    return section;
}

QWidget* PreferencesWindowController::buildCustomColoursSection()
{
    auto* section = new QWidget;
    // The leading margin equals the cards' bleed, which lines this section up with the visible
    // cards above it.
    auto* layout = stack(8, ThemeCardView::bleed);
    section->setLayout(layout);

    m_backgroundWell = new ColorWell;
    m_backgroundWell->setAccessibleName(QStringLiteral("Background Color"));
    connect(m_backgroundWell, &ColorWell::colorPicked, this, &PreferencesWindowController::backgroundColorChanged);
    // The segments count from 0: automatic, light text, dark text. Reordering the titles changes
    // what each index means to the code that reads or sets the selection.
    m_textStyleControl
        = new SegmentedControl({QStringLiteral("Auto"), QStringLiteral("Light Text"), QStringLiteral("Dark Text")});
    connect(
        m_textStyleControl, &SegmentedControl::segmentClicked, this, &PreferencesWindowController::textStyleChanged);

    layout->addWidget(sectionLabel(QStringLiteral("Custom Theme")));
    layout->addLayout(row({rowLabel(QStringLiteral("Background Color")), m_backgroundWell}));
    layout->addLayout(row({rowLabel(QStringLiteral("Text Style")), m_textStyleControl}));
    return section;
}

QWidget* PreferencesWindowController::buildDefaultViewSection()
{
    auto* section = new QWidget;
    auto* layout = stack(8, ThemeCardView::bleed);
    section->setLayout(layout);

    // The order is the reverse of the sample's mode control: here "Source" is 0 and "Preview" is
    // 1, so an index of one control must not be used for the other.
    m_defaultModeControl = new SegmentedControl({QStringLiteral("Source"), QStringLiteral("Preview")});
    connect(m_defaultModeControl, &SegmentedControl::segmentClicked, this,
        &PreferencesWindowController::defaultModeChanged);
    layout->addWidget(sectionLabel(QStringLiteral("Default Mode")));
    layout->addLayout(row({rowLabel(QStringLiteral("Open markdown files in")), m_defaultModeControl}));
    return section;
}

QWidget* PreferencesWindowController::buildGeneralTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(26);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_softBreaksCheckbox = checkBox(QStringLiteral("Render line breaks inside paragraphs"));
    connect(m_softBreaksCheckbox, &QCheckBox::clicked, this, &PreferencesWindowController::softBreaksChanged);
    QVBoxLayout* rendering = stack(6);
    rendering->addWidget(sectionLabel(QStringLiteral("Rendering")));
    rendering->addWidget(m_softBreaksCheckbox);
    rendering->addWidget(explanationLabel(QStringLiteral(
        "Off by default: a single newline inside a paragraph flows as a space and text reflows to the window width, "
        "as CommonMark specifies. Turn it on to show every newline as a visible break. Hard breaks — two spaces at "
        "the end of a line — always break either way.")));
    layout->addLayout(rendering);

    m_editorFontPopUp = new QComboBox;
    m_editorFontPopUp->setFont(Font::system(13).toQFont());
    m_editorFontPopUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The stored family travels as the item's data and the title is for display only, because the
    // system default's title names a family while its value is empty.
    for (const EditorFontChoice& choice : editorFontChoices())
        m_editorFontPopUp->addItem(choice.title, choice.value);
    // activated comes only from the user's choice, never from setCurrentIndex.
    connect(m_editorFontPopUp, &QComboBox::activated, this, &PreferencesWindowController::editorFontChanged);
    QVBoxLayout* editor = stack(8);
    editor->addWidget(sectionLabel(QStringLiteral("Editor")));
    editor->addLayout(row({rowLabel(QStringLiteral("Editor font:")), m_editorFontPopUp}));
    editor->addWidget(explanationLabel(QStringLiteral(
        "Applies to the source view only. The preview pane's typography is theme-driven and is not affected. Only "
        "monospaced fonts are listed, since the source view relies on a fixed character width.")));
    layout->addLayout(editor);

    m_minimapCheckbox = checkBox(QStringLiteral("Show Minimap"));
    // Both option boxes lead to optionChanged(), which is handed the box itself; the object names
    // give the two distinct identities.
    m_minimapCheckbox->setObjectName(QStringLiteral("minimap"));
    m_vimKeysCheckbox = checkBox(QStringLiteral("Vim Keys (j / k / gg / G)"));
    m_vimKeysCheckbox->setObjectName(QStringLiteral("vimKeys"));
    // The lambda keeps its own copy of the box pointer, since the loop variable is gone by the
    // time of a click. Passing this as the context ends the connection when the controller is
    // destroyed.
    for (QCheckBox* box : {m_minimapCheckbox, m_vimKeysCheckbox})
        connect(box, &QCheckBox::clicked, this, [this, box] { optionChanged(box); });
    QVBoxLayout* view = stack(6);
    view->addWidget(sectionLabel(QStringLiteral("View")));
    view->addWidget(m_minimapCheckbox);
    view->addWidget(m_vimKeysCheckbox);
    layout->addLayout(view);

    m_catalogueButton = new LinkButton(catalogueTitle);
    m_catalogueButton->setFont(Font::system(12).toQFont());
    connect(m_catalogueButton, &LinkButton::clicked, this, &PreferencesWindowController::openCatalogue);
    QVBoxLayout* catalogue = stack(6);
    catalogue->addWidget(sectionLabel(catalogueHeading));
    catalogue->addWidget(explanationLabel(catalogueSentence));
    catalogue->addWidget(m_catalogueButton);
    layout->addLayout(catalogue);
    return tab;
}

void PreferencesWindowController::openCatalogue()
{
    const QUrl address(ProductAddresses::catalogue, QUrl::StrictMode);
    // Strict parsing makes a malformed address invalid, but a text without a scheme, such as
    // "apps/list", is still a valid relative URL, so the scheme is checked separately. When either
    // test fails, the click does nothing.
    if (address.isValid() && !address.scheme().isEmpty())
        QDesktopServices::openUrl(address);
}

void PreferencesWindowController::present()
{
    if (!m_window)
        return;
    // Later calls leave the position alone, so a window the user has moved reopens where it was
    // left.
    if (!m_hasPositionedWindow) {
        const QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            // The available area leaves out panels and taskbars, and its origin matters on a
            // second screen. For an area of 1920 by 1040 at (0, 0) and a window of 1120 by 740,
            // the window goes to (400, 150).
            const QRect area = screen->availableGeometry();
            m_window->move(
                area.x() + (area.width() - m_window->width()) / 2, area.y() + (area.height() - m_window->height()) / 2);
        }
        m_hasPositionedWindow = true;
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // The cards are rebuilt before loadCurrent(), which marks the one in effect; the other way
    // round, the mark would be lost with the old cards.
    rebuildThemeCards();
    loadCurrent();
}

} // namespace BorvaneMarkdown
