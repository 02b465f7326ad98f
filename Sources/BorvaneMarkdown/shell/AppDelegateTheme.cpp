#include "shell/AppDelegate.h"

#include "platform/Appearance.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "rendering/ThemeManager.h"
#include "rendering/ThemeParser.h"
#include "shell/ModeBarView.h"
#include "shell/ReaderTextView.h"
#include "views/AppSettings.h"
#include "views/CommandPalette.h"
#include "views/DirectoryPanel.h"
#include "views/MinimapView.h"
#include "views/Preferences.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"

#include <QPointer>
#include <QTableWidget>
#include <QToolButton>

namespace BorvaneMarkdown {

namespace {

std::optional<QString> storedText(const QString& key)
{
    const QVariant value = SettingsStore::value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void setBackground(QWidget* widget, const Color& color)
{
    QPalette look = widget->palette();
    look.setColor(QPalette::Base, color.toQColor());
    look.setColor(QPalette::Window, color.toQColor());
    widget->setPalette(look);
    widget->setAutoFillBackground(true);
}

} // namespace

void AppDelegate::applyTheme()
{
    ThemeManager& themes = ThemeManager::shared();
    const ThemeManager::AppearanceOverride override = themes.appearanceOverride();
    if (override == ThemeManager::AppearanceOverride::system) {
        Appearance::force(std::nullopt);
        themes.reload();
    }
    m_palette = themes.effectivePalette();

    const QString textStyle = storedText(SettingsKeys::textStyle).value_or(QStringLiteral("auto"));
    const bool forced = ThemeParser::color(storedText(SettingsKeys::customBackgroundHex)).has_value()
        || textStyle == u"light" || textStyle == u"dark" || override != ThemeManager::AppearanceOverride::system;
    Appearance::force(forced ? std::optional<bool>(m_palette.isDark) : std::nullopt);

    // The application palette of the look just set comes first; the theme's colours
    // go on top of it.
    for (ReaderTextView* view : {m_textView, m_sourceTextView}) {
        QPalette look = view->palette();
        look.setColor(QPalette::Base, m_palette.background.toQColor());
        look.setColor(QPalette::Highlight, m_palette.selectionBackground.toQColor());
        look.setColor(QPalette::HighlightedText, m_palette.text.toQColor());
        if (view == m_textView)
            look.setColor(QPalette::Text, m_palette.text.toQColor());
        view->setPalette(look);
    }
    setBackground(m_sidebarScroll, m_palette.sidebarBackground);
    setBackground(m_outlineView, m_palette.sidebarBackground);
    m_directoryPanel->apply(m_palette);
    m_paneControls->apply(m_palette);
    showMinimapButtonState();
    m_tabBar->apply(m_palette);
    m_statusBar->apply(m_palette);
    m_minimap->apply(m_palette);
    setBackground(m_modeBar, m_palette.toolbarBackground);

    m_tabSegment->setSelectedSegment(static_cast<int>(m_mode));
    if (m_paletteController)
        m_paletteController->apply(m_palette);
    render();
}

void AppDelegate::applyEditorFont()
{
    const QString name = storedText(SettingsKeys::editorFontName).value_or(QString());
    m_editorFont = !name.isEmpty() && Units::hasFontFamily(name) ? Font::named(name, 13) : Font::monospaced(13);
    m_sourceTextView->setFont(m_editorFont.toQFont());
    if (const DocumentSession* session = selectedSession())
        applySourceStyling(session->markdown);
}

void AppDelegate::optionsDidChange()
{
    m_softBreaksAsLineBreaks = AppSettings::boolValue(SettingsKeys::softBreaksAsLineBreaks, false);
    m_minimapVisible = AppSettings::boolValue(SettingsKeys::minimapVisible, true);
    m_vimKeysEnabled = AppSettings::boolValue(SettingsKeys::vimKeys, true);
    setMinimapOpen(m_minimapVisible && !m_distractionFree);
    m_minimapButton->setChecked(m_minimapVisible);
    applyEditorFont();
    applyTheme();
}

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
    }
    m_prefsController->present();
}

} // namespace BorvaneMarkdown
