/*
 * Moves values between the controls of the settings window, SettingsStore and the ThemeManager.
 * loadCurrent reads the stored values into the controls and ends in syncSelection, which marks the
 * card of the theme in effect and redraws the sample. Handlers go the other way: they store the
 * value or call the theme manager first and sync afterwards, because the sync reads the stored
 * values back. m_syncCount tells the theme handlers whether that sync already ran inside the
 * manager call.
 */
#include "views/Preferences.h"

#include "platform/Font.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "views/AppSettings.h"
#include "views/ColorWell.h"
#include "views/SegmentedControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown {

namespace {


// The order is that of the segments Auto, Light Text and Dark Text, so a segment's index is also
// the index of its stored text: segment 2 stores dark.
const QStringList textStyles = {QStringLiteral("auto"), QStringLiteral("light"), QStringLiteral("dark")};

constexpr int cardsPerRow = 4;
// The cards' widgets stand this far apart so the cards themselves are 14 apart.
constexpr int cardGap = 14 - 2 * ThemeCardView::bleed;
// Four card widgets and three gaps. With w for cardWidth and b for bleed this is 4w + 8b + 3 * (14
// - 2b) = 4w + 42 + 2b, so only the outermost bleeds add to the cards and their gaps of 14.
constexpr int rowWidth
    = cardsPerRow * (ThemeCardView::cardWidth + 2 * ThemeCardView::bleed) + (cardsPerRow - 1) * cardGap;

// The stored text; a missing key or a value of another kind reads as nothing.
std::optional<QString> storedText(const QString& key)
{
    const QVariant value = SettingsStore::value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void postOptionsChange()
{
    NotificationCenter::shared().post(PreferencesWindowController::optionsDidChangeNotification);
}

} // namespace

QString PreferencesWindowController::hexText(const Color& color)
{
    auto byte = [](double component) {
        // Out-of-range (and NaN) components would otherwise give more than two digits.
        const double clamped = component >= 0 ? std::min(component, 1.0) : 0.0;
        // Rounded to a whole number and padded to two digits: 0.5 gives 127.5, rounds to 128 and
        // reads 80, while 0.02 gives 5.1 and reads 05.
        return QStringLiteral("%1").arg(std::lround(clamped * 255), 2, 16, QLatin1Char('0')).toUpper();
    };
    return u'#' + byte(color.red) + byte(color.green) + byte(color.blue);
}

// The first entry is the system default and carries an empty value, which is also what loadCurrent
// assumes when no font name is stored. In the other entries the family name is both title and
// value.
std::vector<PreferencesWindowController::EditorFontChoice> PreferencesWindowController::editorFontChoices()
{
    std::vector<EditorFontChoice> choices;
    const QString systemFamily = QFontInfo(Font::monospaced(13).toQFont()).family();
    choices.push_back({systemFamily.isEmpty() ? QStringLiteral("System Default")
                                              : QStringLiteral("System Default (%1)").arg(systemFamily),
        QString()});
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family) || QFontDatabase::isPrivateFamily(family)
            || !QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin))
            continue;
        // fontconfig's generic alias: the system default under another name.
        if (family.compare(QStringLiteral("Monospace"), Qt::CaseInsensitive) == 0)
            continue;
        choices.push_back({family, family});
    }
    return choices;
}

// Needs buildUI to have run, as the controls set here are used without a null check. Filling the
// check boxes and the font list stores nothing again: they are wired to clicked and activated,
// which setChecked and setCurrentIndex do not emit.
void PreferencesWindowController::loadCurrent()
{
    m_followSystemCheckbox->setChecked(m_themeManager.appearanceOverride() == ThemeManager::AppearanceOverride::system);
    m_defaultModeControl->setSelectedSegment(storedText(SettingsKeys::defaultView) == QStringLiteral("source") ? 0 : 1);
    m_softBreaksCheckbox->setChecked(AppSettings::boolValue(SettingsKeys::softBreaksAsLineBreaks, false));
    m_minimapCheckbox->setChecked(AppSettings::boolValue(SettingsKeys::minimapVisible, true));
    m_vimKeysCheckbox->setChecked(AppSettings::boolValue(SettingsKeys::vimKeys, true));

    const QString fontName = storedText(SettingsKeys::editorFontName).value_or(QString());
    // An empty name matches entry 0 and a font that is not in the list matches none, so both show
    // the system default. In the second case the stored name stays until the user picks an entry.
    int fontIndex = 0;
    for (int index = 0; index < m_editorFontPopUp->count(); ++index) {
        if (m_editorFontPopUp->itemData(index).toString() == fontName) {
            fontIndex = index;
            break;
        }
    }
    m_editorFontPopUp->setCurrentIndex(fontIndex);
    syncSelection();
}

Theme PreferencesWindowController::themeInEffect() const
{
    return ThemeManager::resolvedTheme(
        m_themeManager.selectedTheme(), m_themeManager.themes(), m_themeManager.effectiveAppearance());
}

void PreferencesWindowController::syncSelection()
{
    ++m_syncCount;
    const QString shownID = themeInEffect().id;
    for (ThemeCardView* card : m_themeCards)
        card->setSelected(card->theme().id == shownID);

    if (m_textStyleControl) {
        const qsizetype segment = textStyles.indexOf(storedText(SettingsKeys::textStyle).value_or(QStringLiteral("auto")));
        m_textStyleControl->setSelectedSegment(segment < 0 ? 0 : static_cast<int>(segment));
    }
    if (m_backgroundWell) {
        // A stored text that is not a colour leaves the well as it is.
        if (const std::optional<Color> stored = ThemeParser::color(storedText(SettingsKeys::customBackgroundHex)))
            m_backgroundWell->setColor(*stored);
    }
    refreshPreview();
}

// Replaces all rows with new ones for the manager's current themes: six themes give a row of four
// and a row of two. The new cards get their marks from syncSelection, so callers must let one
// follow.
void PreferencesWindowController::rebuildThemeCards()
{
    if (!m_themeGridStack)
        return;
    // A card's click can lead here through the shell's re-render while that card is
    // still handling the click: old rows are only hidden now and deleted later.
    for (QWidget* oldRow : m_themeRows) {
        m_themeGridLayout->removeWidget(oldRow);
        oldRow->hide();
        oldRow->deleteLater();
    }
    // The retired cards leave the list at once, so that syncSelection no longer reaches widgets
    // that await deletion.
    m_themeRows.clear();
    m_themeCards.clear();

    const QPointer<PreferencesWindowController> controller(this);
    QHBoxLayout* rowLayout = nullptr;
    for (const Theme& theme : m_themeManager.themes()) {
        if (!rowLayout || rowLayout->count() == cardsPerRow) {
            auto* row = new QWidget(m_themeGridStack);
            rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(cardGap);
            rowLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_themeGridLayout->addWidget(row, 0, Qt::AlignLeft);
            m_themeRows.push_back(row);
        }
        auto* card = new ThemeCardView(theme);
        // The callback keeps its own copy of the theme, so it does not depend on the manager's
        // list, and the guarded pointer makes a click do nothing once the controller is gone.
        card->onClick = [controller, theme] {
            if (controller)
                controller->chooseTheme(theme);
        };
        rowLayout->addWidget(card, 0, Qt::AlignTop);
        m_themeCards.push_back(card);
    }

    // Four cards side by side, and room for the scroll bar that many themes bring.
    const QScrollBar* scrollBar = m_themeScroll->verticalScrollBar();
    m_themeScroll->setFixedWidth(
        rowWidth + scrollBar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollBar));
}

void PreferencesWindowController::chooseTheme(const Theme& theme)
{
    // If the count was 7 before select and is 8 after it, a sync ran inside the call and a second
    // one would only render the sample again.
    const unsigned syncsBefore = m_syncCount;
    m_themeManager.select(theme);
    // While a document is open the shell's re-render has already refreshed us.
    if (m_syncCount == syncsBefore)
        syncSelection();
}

void PreferencesWindowController::followSystemChanged()
{
    using Override = ThemeManager::AppearanceOverride;
    // Read before the override changes: unticking the box pins the appearance now on screen, so a
    // dark theme shown under the system setting gives the dark override.
    const Theme shown = themeInEffect();
    const unsigned syncsBefore = m_syncCount;
    if (m_followSystemCheckbox->isChecked())
        m_themeManager.setAppearanceOverride(Override::system);
    else
        m_themeManager.setAppearanceOverride(
            shown.appearance == Theme::Appearance::dark ? Override::dark : Override::light);
    // With no document open nothing else refreshes the marks and the sample.
    if (m_syncCount == syncsBefore)
        syncSelection();
}

void PreferencesWindowController::backgroundColorChanged()
{
    // Stored before the sync, which reads this text back into the well and would otherwise bring
    // the previous colour back.
    SettingsStore::setValue(SettingsKeys::customBackgroundHex, hexText(m_backgroundWell->color()));
    // The marks too: a custom background can change the appearance in effect.
    syncSelection();
    postOptionsChange();
}

void PreferencesWindowController::textStyleChanged()
{
    const int segment = m_textStyleControl->selectedSegment();
    SettingsStore::setValue(SettingsKeys::textStyle, textStyles.value(segment, textStyles.first()));
    // The marks too: light or dark text changes the appearance in effect.
    syncSelection();
    postOptionsChange();
}

// Only stores the choice; unlike the other stored options here it posts no notification.
void PreferencesWindowController::defaultModeChanged()
{
    SettingsStore::setValue(SettingsKeys::defaultView,
        m_defaultModeControl->selectedSegment() == 1 ? QStringLiteral("preview") : QStringLiteral("source"));
}

void PreferencesWindowController::previewModeChanged()
{
    refreshPreview();
}

void PreferencesWindowController::softBreaksChanged()
{
    SettingsStore::setValue(SettingsKeys::softBreaksAsLineBreaks, m_softBreaksCheckbox->isChecked());
    postOptionsChange();
}

void PreferencesWindowController::editorFontChanged()
{
    const int index = m_editorFontPopUp->currentIndex();
    SettingsStore::setValue(SettingsKeys::editorFontName, index >= 0 ? m_editorFontPopUp->itemData(index).toString() : QString());
    postOptionsChange();
}

// Serves several check boxes, told apart by the object names set in buildGeneralTab. A null sender
// or an unknown name stores nothing and posts nothing.
void PreferencesWindowController::optionChanged(const QAbstractButton* sender)
{
    const QString identifier = sender ? sender->objectName() : QString();
    if (identifier == QStringLiteral("minimap"))
        SettingsStore::setValue(SettingsKeys::minimapVisible, sender->isChecked());
    else if (identifier == QStringLiteral("vimKeys"))
        SettingsStore::setValue(SettingsKeys::vimKeys, sender->isChecked());
    else
        return;
    postOptionsChange();
}

} // namespace BorvaneMarkdown
