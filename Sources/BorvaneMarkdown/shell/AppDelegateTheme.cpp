/*
 * Turns the stored settings and the chosen theme into m_palette, m_editorFont and a few flags,
 * then hands them to the views. A settings change runs through optionsDidChange(), which reads the
 * flags, sets the font and ends in applyTheme(); that repaints the views around the text and
 * finishes with render(), which draws the texts themselves. Choosing or importing a theme paints
 * nothing directly: the theme manager's change notification leads back to applyTheme(). The theme
 * menu and the preferences window reach the shell through guarded pointers, so their callbacks do
 * nothing to a shell that is gone.
 */
#include "shell/AppDelegate.h"

#include "platform/Appearance.h"
#include "platform/ModalDialogs.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "rendering/ThemeManager.h"
#include "rendering/ThemeParser.h"
#include "shell/BoundedRenderer.h"
#include "shell/FilePanel.h"
#include "shell/ModeBarView.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "shell/ThemeMenu.h"
#include "views/AppSettings.h"
#include "views/CommandPalette.h"
#include "views/DirectoryPanel.h"
#include "views/MinimapView.h"
#include "views/Preferences.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTableWidget>
#include <QToolButton>

#include <variant>

namespace BorvaneMarkdown {

namespace {

// Only a value stored as a string counts. A missing key gives an invalid variant and a stored
// number keeps its own type, so both yield nullopt and the caller's default applies; an empty
// string is still returned as a value.
std::optional<QString> storedText(const QString& key)
{
    const QVariant value = SettingsStore::value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Item and text views paint with Base, plain widgets with Window, so both roles get the colour.
// The widget's other palette roles stay as they were.
void setBackground(QWidget* widget, const Color& color)
{
    QPalette look = widget->palette();
    look.setColor(QPalette::Base, color.toQColor());
    look.setColor(QPalette::Window, color.toQColor());
    widget->setPalette(look);
    widget->setAutoFillBackground(true);
}

} // namespace

// The text views, panels and bars must exist by now, as they are used unchecked; the command
// palette and the theme menu may still be missing.
void AppDelegate::applyTheme()
{
    ThemeManager& themes = ThemeManager::shared();
    const ThemeManager::AppearanceOverride override = themes.appearanceOverride();
    // The forced look is dropped before the reload, so one left by an earlier call is not in place
    // while the themes load.
    if (override == ThemeManager::AppearanceOverride::system) {
        Appearance::force(std::nullopt);
        themes.reload();
    }
    m_palette = themes.effectivePalette();

    const QString textStyle = storedText(SettingsKeys::textStyle).value_or(QStringLiteral("auto"));
    // The look is forced when a custom background parses, the text style is light or dark, or the
    // override is not the system's. With style "auto", an unreadable background and the system
    // override, nothing is forced; a valid background with a dark palette forces dark.
    const bool forced = ThemeParser::color(storedText(SettingsKeys::customBackgroundHex)).has_value()
        || textStyle == u"light" || textStyle == u"dark" || override != ThemeManager::AppearanceOverride::system;
    Appearance::force(forced ? std::optional<bool>(m_palette.isDark) : std::nullopt);

    // The application palette of the look just set comes first; the theme's colours
    // go on top of it.
    // The source's characters take the source colouring's colours; its text colour
    // still draws the insertion point, which must show on the theme's background.
    for (ReaderTextView* view : {m_textView, m_sourceTextView}) {
        QPalette look = view->palette();
        look.setColor(QPalette::Base, m_palette.background.toQColor());
        look.setColor(QPalette::Highlight, m_palette.selectionBackground.toQColor());
        look.setColor(QPalette::HighlightedText, m_palette.text.toQColor());
        look.setColor(QPalette::Text, m_palette.text.toQColor());
        view->setPalette(look);
        view->setFindBarPalette(m_palette);
    }
    setBackground(m_sidebarScroll, m_palette.sidebarBackground);
    // The palette copied below already holds this background; a copy taken earlier would put the
    // old one back.
    setBackground(m_outlineView, m_palette.sidebarBackground);
    // The selected heading stands on the theme's selection, not the desktop's accent,
    // which need not suit the theme's text.
    QPalette outline = m_outlineView->palette();
    outline.setColor(QPalette::Highlight, m_palette.selectionBackground.toQColor());
    outline.setColor(QPalette::HighlightedText, m_palette.text.toQColor());
    m_outlineView->setPalette(outline);
    m_directoryPanel->apply(m_palette);
    m_paneControls->apply(m_palette);
    showMinimapButtonState();
    m_tabBar->apply(m_palette);
    m_statusBar->apply(m_palette);
    m_minimap->apply(m_palette);
    setBackground(m_modeBar, m_palette.toolbarBackground);
    m_modeBar->setSeparatorColor(m_palette.separator);

    m_tabSegment->setSelectedSegment(static_cast<int>(m_mode));
    if (m_paletteController)
        m_paletteController->apply(m_palette);
    // The menu is filled again so that its chosen entry follows the theme now selected.
    rebuildThemeMenuIfNeeded();
    // Last, because the texts carry their colours in their own formats: render() builds them anew
    // from the m_palette set above.
    render();
}

// An empty or unknown family falls back to the monospaced font, at 13 points either way. The
// view's font alone would not change text already coloured, whose formats name a font, so the open
// document is styled again; that step may settle on a smaller size for a tall text.
void AppDelegate::applyEditorFont()
{
    const QString name = storedText(SettingsKeys::editorFontName).value_or(QString());
    m_editorFont = !name.isEmpty() && Units::hasFontFamily(name) ? Font::named(name, 13) : Font::monospaced(13);
    m_sourceTextView->setFont(m_editorFont.toQFont());
    if (const DocumentSession* session = selectedSession())
        applySourceStyling(session->markdown);
}

// The flags and the font are set before applyTheme(), whose render() reads them.
void AppDelegate::optionsDidChange()
{
    m_softBreaksAsLineBreaks = AppSettings::boolValue(SettingsKeys::softBreaksAsLineBreaks, false);
    m_minimapVisible = AppSettings::boolValue(SettingsKeys::minimapVisible, true);
    m_vimKeysEnabled = AppSettings::boolValue(SettingsKeys::vimKeys, true);
    // Distraction-free mode keeps the strip closed without touching m_minimapVisible, which goes
    // on holding the user's setting.
    setMinimapOpen(m_minimapVisible && !m_distractionFree);
    // The symbol goes with the state: a button checked off must not keep showing
    // the open strip.
    showMinimapButtonState();
    applyEditorFont();
    applyTheme();
}

// With no theme selected, chosenID stays empty. The callbacks live as long as the menu's items,
// hence the guarded pointer.
void AppDelegate::rebuildThemeMenu(QMenu* menu)
{
    if (!menu)
        return;
    const ThemeManager& themes = ThemeManager::shared();
    std::optional<QString> chosenID;
    if (themes.selectedTheme())
        chosenID = themes.selectedTheme()->id;
    const QPointer<AppDelegate> self(this);
    ThemeMenu::fill(
        *menu, themes.themes(), chosenID,
        [self](const QAction* item) {
            if (self)
                self->selectTheme(item);
        },
        [self] {
            if (self)
                self->importTheme();
        });
}

void AppDelegate::rebuildThemeMenuIfNeeded()
{
    if (QMenu* menu = themeMenu())
        rebuildThemeMenu(menu);
}

// An item whose data is not a string is ignored.
void AppDelegate::selectTheme(const QAction* item)
{
    // The theme manager posts the change, which comes back here as applyTheme().
    if (item && item->data().typeId() == QMetaType::QString)
        ThemeManager::shared().selectTheme(item->data().toString());
}

void AppDelegate::importTheme()
{
    QFileDialog panel(m_window.get());
    panel.setOption(QFileDialog::DontUseNativeDialog, true);
    FilePanel::present(panel, QStringLiteral("Import Theme"), QStringLiteral("Choose an .ravindel-theme file"));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setNameFilter(QStringLiteral("Ravindel themes (*.ravindel-theme)"));
    // Cancelling, or accepting without a file, ends here with no alert.
    if (ModalDialogs::run(panel) != QDialog::Accepted || panel.selectedUrls().isEmpty())
        return;

    // A success re-themes the window (through the change notification) before the
    // alert comes up.
    const ThemeManager::ImportResult result = ThemeManager::shared().importTheme(panel.selectedUrls().first());
    QMessageBox alert(m_window.get());
    alert.setTextFormat(Qt::PlainText);
    if (const auto* error = std::get_if<ThemeManager::ImportError>(&result)) {
        alert.setText(QStringLiteral("Could not import theme"));
        // Setting this text creates the label looked up below, so the lookup has to follow both
        // branches.
        alert.setInformativeText(error->description());
    } else {
        // Whatever is not an error must be a theme here: std::get throws on any other alternative.
        const Theme& theme = std::get<Theme>(result);
        alert.setText(QStringLiteral("Theme imported"));
        alert.setInformativeText(
            theme.name + QStringLiteral(" by ") + theme.author + QStringLiteral(" is now available."));
    }
    // The informative text carries a theme's own name and author, or a path: the
    // box's rich-text guess must not read markup into it.
    if (auto* label = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    ModalDialogs::run(alert);
}

// The window controller is made on first use and then kept; until then refreshPreferences() has
// nothing to refresh. Its callbacks look up the selected document on each call, so they follow a
// change of tab and hold no pointer to a session.
void AppDelegate::showPreferences()
{
    if (!m_prefsController) {
        m_prefsController = std::make_unique<PreferencesWindowController>();
        m_prefsController->previewProvider
            = [self = QPointer<AppDelegate>(this)]() -> std::optional<PreferencesWindowController::PreviewSource> {
            if (!self)
                return std::nullopt;
            const DocumentSession* session = self->selectedSession();
            if (!session)
                return std::nullopt;
            return PreferencesWindowController::PreviewSource{session->markdown, session->baseURL};
        };
        // The sample shows the selected document: it renders within the preview's
        // time limit too.
        m_prefsController->sampleRenderer
            = [self = QPointer<AppDelegate>(this)](
                  const PreferencesWindowController::PreviewSource& source, const ThemePalette& palette) {
                  // The sample has a fixed size of 13 and ignores the line-break option: a reader
                  // set to 20 points still gets a sample at 13. It shares the preview's renderer,
                  // so a busy one leaves the sample as plain text.
                  BoundedRenderer::Result result;
                  if (self)
                      result = self->previewRenderer().render(
                          RenderRequest{source.markdown, source.baseURL, 13, palette, false});
                  return result.outcome == BoundedRenderer::Outcome::rendered
                      ? std::move(result.document.attributed)
                      : BoundedRenderer::plainText(source.markdown, 13, palette);
              };
    }
    m_prefsController->present();
}

} // namespace BorvaneMarkdown
