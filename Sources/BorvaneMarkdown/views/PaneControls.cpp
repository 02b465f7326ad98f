/*
 * Builds a row of checkable icon buttons, one for each pane in upperBarPanes, and keeps their look
 * in step with their state. A click goes through buttonPressed, which updates the button and then
 * calls onToggle; setPaneVisible changes the same look from outside without a report. Both end in
 * showState, which takes the tint from the stored palette, so apply only has to replace the
 * palette and run showState again for each button. The static functions map a pane to its names,
 * texts and symbol.
 */
#include "views/PaneControls.h"

#include "platform/Icons.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace BorvaneMarkdown {

namespace ReaderPanes {

QString rawValue(ReaderPane pane)
{
    return caseName(pane);
}

std::optional<ReaderPane> fromRawValue(const QString& text)
{
    // Comparing against rawValue keeps the spellings in one place, caseName, for both directions.
    // The match is case-sensitive, so "Split" gives no pane.
    for (ReaderPane pane : allCases) {
        if (rawValue(pane) == text)
            return pane;
    }
    return std::nullopt;
}

QString caseName(ReaderPane pane)
{
    switch (pane) {
    case ReaderPane::directory:
        return QStringLiteral("directory");
    case ReaderPane::contents:
        return QStringLiteral("contents");
    case ReaderPane::split:
        return QStringLiteral("split");
    case ReaderPane::preview:
        break;
    }
    return QStringLiteral("preview");
}

} // namespace ReaderPanes

PaneControls::PaneControls(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(8, 0, 0, 0);
    for (ReaderPane pane : ReaderPanes::upperBarPanes) {
        auto* made = new QToolButton(this);
        made->setCheckable(true);
        made->setAutoRaise(true);
        made->setToolButtonStyle(Qt::ToolButtonIconOnly);
        made->setIconSize(QSize(16, 16));
        // Without a focus policy, a click on a button leaves the keyboard focus where it was.
        made->setFocusPolicy(Qt::NoFocus);
        made->setAccessibleName(accessibilityLabel(pane));
        made->setToolTip(toolTip(pane));
        // The enum value equals the pane's index in allCases because both have the same order;
        // buttonPressed relies on this to turn the tag back into a pane.
        const int tag = static_cast<int>(pane);
        // clicked, not toggled: setChecked() from setPaneVisible() must not report.
        connect(made, &QToolButton::clicked, this, [this, tag](bool on) { buttonPressed(tag, on); });
        m_buttons.emplace(pane, made);
        layout->addWidget(made, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    // The loop sets no icons. This call gives each button its first one, so it must come after
    // m_buttons is filled.
    apply(m_palette);
}

QToolButton* PaneControls::button(ReaderPane pane) const
{
    // find adds no entry for a pane without a button, so callers must test the result for null.
    const auto found = m_buttons.find(pane);
    return found == m_buttons.end() ? nullptr : found->second;
}

void PaneControls::showState(ReaderPane pane, QToolButton* button, bool on)
{
    button->setChecked(on);
    button->setIcon(symbol(pane, on, tint(m_palette, on).toQColor()));
}

void PaneControls::setPaneVisible(ReaderPane pane, bool visible)
{
    QToolButton* shown = button(pane);
    if (!shown)
        return;
    showState(pane, shown, visible);
    shown->setToolTip(toolTip(pane));
}

void PaneControls::setPaneEnabled(ReaderPane pane, bool enabled)
{
    if (QToolButton* shown = button(pane))
        shown->setEnabled(enabled);
}

void PaneControls::apply(const ThemePalette& palette)
{
    // Stored before the loop because showState reads the tint from m_palette, not from the
    // argument.
    m_palette = palette;
    for (const auto& [pane, shown] : m_buttons)
        showState(pane, shown, shown->isChecked());
}

void PaneControls::buttonPressed(int tag, bool on)
{
    // The check keeps the array index in range. Tag 3, the preview pane, passes: setPaneVisible
    // then finds no button and returns, but onToggle is still called.
    if (tag < 0 || tag >= static_cast<int>(ReaderPanes::allCases.size()))
        return;
    const ReaderPane pane = ReaderPanes::allCases[static_cast<std::size_t>(tag)];
    // This runs before onToggle so that a state the callback sets through setPaneVisible is the
    // last one and stays.
    setPaneVisible(pane, on);
    if (onToggle)
        onToggle(pane);
}

QString PaneControls::symbolName(ReaderPane pane, bool active)
{
    // Only the directory symbol changes its shape with the state; the others show it by tint and
    // by the button's checked look.
    switch (pane) {
    case ReaderPane::directory:
        return active ? QStringLiteral("folder.fill") : QStringLiteral("folder");
    case ReaderPane::contents:
        return QStringLiteral("list.bullet.indent");
    case ReaderPane::split:
        return QStringLiteral("rectangle.split.2x1");
    case ReaderPane::preview:
        break;
    }
    return QStringLiteral("doc.richtext");
}

QString PaneControls::accessibilityLabel(ReaderPane pane)
{
    switch (pane) {
    case ReaderPane::directory:
        return QStringLiteral("Folder listing");
    case ReaderPane::contents:
        return QStringLiteral("Table of contents");
    case ReaderPane::split:
        return QStringLiteral("Split source and preview");
    case ReaderPane::preview:
        break;
    }
    return QStringLiteral("Preview pane");
}

QString PaneControls::toolTip(ReaderPane pane)
{
    switch (pane) {
    case ReaderPane::directory:
        return QStringLiteral("Show or hide the folder listing");
    case ReaderPane::contents:
        return QStringLiteral("Show or hide the table of contents");
    case ReaderPane::split:
        return QStringLiteral("Split the document into source and preview");
    case ReaderPane::preview:
        break;
    }
    return QStringLiteral("Show or hide the preview pane");
}

Color PaneControls::tint(const ThemePalette& palette, bool active)
{
    return active ? palette.text : palette.text.withAlpha(0.55);
}

QIcon PaneControls::symbol(ReaderPane pane, bool active, const QColor& tint)
{
    QIcon image = Icons::icon(symbolName(pane, active), Color::fromQColor(tint));
    // The second lookup keeps the tint of the requested state, so a missing "folder.fill" shows
    // "folder" in the active colour. For the other panes both names are the same.
    if (image.isNull())
        image = Icons::icon(symbolName(pane, false), Color::fromQColor(tint));
    return image;
}

} // namespace BorvaneMarkdown
