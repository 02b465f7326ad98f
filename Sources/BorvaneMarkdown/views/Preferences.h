#pragma once

#include "platform/AttributedString.h"
#include "platform/Color.h"
#include "rendering/ThemeManager.h"
#include "views/ThemeCardView.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QTextDocument;
class QTextEdit;
class QVBoxLayout;
class QWidget;

namespace BorvaneMarkdown {

class ColorWell;
class LinkButton;
class SegmentedControl;

// The Settings window: an "Appearance" tab (theme cards, "Follow System
// Appearance", the custom background colour and text style, the default view of
// new documents, and a live sample of the current document in the current colours)
// and a "General" tab (line breaks, editor font, minimap, vim keys). Every control
// writes its setting the moment the user changes it, and most then post
// optionsDidChangeNotification; theme choice and the appearance override go through
// the theme manager, which posts its own notification. Showing stored values in
// the controls (loadCurrent) never writes or posts.
//
// The shell makes one controller on first use and keeps it; closing the window only
// hides it. After every render of a selected document the shell calls
// rebuildThemeCards() and loadCurrent(). Main thread only.
class PreferencesWindowController final : public QObject {
    Q_OBJECT

public:
    // The document the sample shows: its Markdown text and the folder its relative
    // links and pictures are resolved against.
    struct PreviewSource {
        QString markdown;
        QUrl baseURL;

        friend bool operator==(const PreviewSource&, const PreviewSource&) = default;
    };
    using PreviewProvider = std::function<std::optional<PreviewSource>()>;
    // Styles the sample's Markdown in a palette at the sample's 13 points.
    using SampleRenderer = std::function<AttributedString(const PreviewSource& source, const ThemePalette& palette)>;

    // One entry of the editor font pop-up: the title shown and the family stored
    // under "BorvaneMarkdown.editorFontName" (empty: the system's monospaced font).
    struct EditorFontChoice {
        QString title;
        QString value;

        friend bool operator==(const EditorFontChoice&, const EditorFontChoice&) = default;
    };

    // Posted on the shared notification centre after a control stored an option
    // the shell applies (colour, text style, line breaks, editor font, minimap, vim keys).
    static inline const QString optionsDidChangeNotification = QStringLiteral("BorvaneMarkdown.optionsDidChange");

    // Builds the hidden window and both tabs over the theme manager (the shell's is
    // the shared one), then loadCurrent().
    explicit PreferencesWindowController(ThemeManager& themeManager = ThemeManager::shared());
    ~PreferencesWindowController() override;
    PreferencesWindowController(const PreferencesWindowController&) = delete;
    PreferencesWindowController& operator=(const PreferencesWindowController&) = delete;

    // Shows the window and brings it to the front, centred on the screen the first
    // time only; then rebuildThemeCards() and loadCurrent().
    void present();
    // Rebuilds the card grid from the catalogue, rows of four; the new cards are
    // unmarked until the next syncSelection() (loadCurrent() runs one). Old cards are
    // deleted later from the event loop, so a card's own click may lead here.
    void rebuildThemeCards();
    // Puts every control into the state of the stored settings and the theme
    // manager, marks the card of the theme in effect and refreshes the sample.
    void loadCurrent();

    // Answers the selected document for the sample, or nothing; unset at first.
    PreviewProvider previewProvider;
    // How the sample's Markdown is rendered; unset, by a MarkdownRenderer on the spot.
    SampleRenderer sampleRenderer;

    // Whether the window has been centred by a presentation.
    bool hasPositionedWindow() const { return m_hasPositionedWindow; }

    // The sample's own text, for when there is neither a document nor a readable
    // guide: its lines joined by line feeds, no final line break.
    static QString builtInSampleText();
    // What the sample shows: the provided document; else the guide at `guidePath`
    // when it is a regular file that reads as UTF-8 (with its folder); else the
    // built-in text with the folder "/tmp".
    static PreviewSource sampleSource(
        const std::optional<PreviewSource>& provided, const std::optional<QString>& guidePath);
    // The editor font pop-up's entries: "System Default (<family>)" storing the
    // empty text, then every fixed-pitch family installed that writes Latin script,
    // by name.
    static std::vector<EditorFontChoice> editorFontChoices();
    // "#RRGGBB" of the colour, upper-case, each component clamped to 0...1 before it
    // is scaled to 255 and rounded half away from zero; alpha dropped.
    static QString hexText(const Color& color);

    // The window and its controls, for the shell and for tests.
    QWidget* window() const { return m_window.get(); }
    SegmentedControl* tabControl() const { return m_tabControl; }
    QWidget* appearanceTab() const { return m_appearanceTab; }
    QWidget* generalTab() const { return m_generalTab; }
    QCheckBox* followSystemCheckbox() const { return m_followSystemCheckbox; }
    const std::vector<ThemeCardView*>& themeCards() const { return m_themeCards; }
    QWidget* themeGridStack() const { return m_themeGridStack; }
    QScrollArea* themeScroll() const { return m_themeScroll; }
    QTextEdit* previewTextView() const { return m_previewTextView; }
    ColorWell* backgroundWell() const { return m_backgroundWell; }
    SegmentedControl* textStyleControl() const { return m_textStyleControl; }
    SegmentedControl* defaultModeControl() const { return m_defaultModeControl; }
    SegmentedControl* previewModeControl() const { return m_previewModeControl; }
    QCheckBox* softBreaksCheckbox() const { return m_softBreaksCheckbox; }
    QComboBox* editorFontPopUp() const { return m_editorFontPopUp; }
    QCheckBox* minimapCheckbox() const { return m_minimapCheckbox; }
    QCheckBox* vimKeysCheckbox() const { return m_vimKeysCheckbox; }
    LinkButton* catalogueButton() const { return m_catalogueButton; }

protected:
    // Escape that no control of the window took closes the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUI();
    QWidget* buildAppearanceTab();
    QWidget* buildGeneralTab();
    QWidget* buildThemesSection();
    QWidget* buildSampleSection();
    QWidget* buildCustomColoursSection();
    QWidget* buildDefaultViewSection();
    QLabel* sectionLabel(const QString& text) const;
    QLabel* explanationLabel(const QString& text) const;
    QLabel* rowLabel(const QString& text) const;

    void syncSelection();
    void refreshPreview();
    // The theme shown now: the selection resolved for the appearance in effect.
    Theme themeInEffect() const;
    void chooseTheme(const Theme& theme);

    void tabChanged();
    void followSystemChanged();
    void backgroundColorChanged();
    void textStyleChanged();
    void defaultModeChanged();
    void previewModeChanged();
    void softBreaksChanged();
    void editorFontChanged();
    void optionChanged(const QAbstractButton* sender);
    void openCatalogue();

    ThemeManager& m_themeManager;
    std::unique_ptr<QWidget> m_window; // parentless top-level window; owns every widget below
    SegmentedControl* m_tabControl = nullptr;
    QStackedLayout* m_contentContainer = nullptr;
    QWidget* m_appearanceTab = nullptr;
    QWidget* m_generalTab = nullptr;
    QCheckBox* m_followSystemCheckbox = nullptr;
    std::vector<ThemeCardView*> m_themeCards;
    std::vector<QWidget*> m_themeRows;
    QWidget* m_themeGridStack = nullptr;
    QVBoxLayout* m_themeGridLayout = nullptr;
    QScrollArea* m_themeScroll = nullptr;
    QTextEdit* m_previewTextView = nullptr;
    std::unique_ptr<QTextDocument> m_previewDocument; // shown by m_previewTextView
    ColorWell* m_backgroundWell = nullptr;
    SegmentedControl* m_textStyleControl = nullptr;
    SegmentedControl* m_defaultModeControl = nullptr;
    SegmentedControl* m_previewModeControl = nullptr;
    QCheckBox* m_softBreaksCheckbox = nullptr;
    QComboBox* m_editorFontPopUp = nullptr;
    QCheckBox* m_minimapCheckbox = nullptr;
    QCheckBox* m_vimKeysCheckbox = nullptr;
    LinkButton* m_catalogueButton = nullptr;
    bool m_hasPositionedWindow = false;
    // Counts syncSelection() runs, so an action can tell whether the shell's
    // response to a notification has already refreshed the window.
    unsigned m_syncCount = 0;
};

} // namespace BorvaneMarkdown
