#pragma once

#include "platform/Color.h"
#include "rendering/ThemePalette.h"

#include <QIcon>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <optional>

class QToolButton;

namespace BorvaneMarkdown {

// The panes around the document that can be shown or hidden. Case order matters:
// a pane's index in allCases is its button's tag.
enum class ReaderPane { directory, contents, split, preview };

namespace ReaderPanes {

inline constexpr std::array<ReaderPane, 4> allCases
    = {ReaderPane::directory, ReaderPane::contents, ReaderPane::split, ReaderPane::preview};
// The panes with a button in the mode bar, in button order.
inline constexpr std::array<ReaderPane, 3> upperBarPanes
    = {ReaderPane::directory, ReaderPane::contents, ReaderPane::split};

// "directory", "contents", "split", "preview".
QString rawValue(ReaderPane pane);
// The pane of that raw value, exactly; anything else gives none.
std::optional<ReaderPane> fromRawValue(const QString& text);
// The case name, as the self-test prints it.
QString caseName(ReaderPane pane);

} // namespace ReaderPanes

// The toggle buttons at the leading end of the mode bar that show or hide the folder
// listing, the table of contents and the split view. A press reports the pane through
// onToggle; the shell toggles it and sets every button back from its own flags with
// setPaneVisible(), which reports nothing. The preview pane has no button. Main
// thread only.
class PaneControls : public QWidget {
public:
    explicit PaneControls(QWidget* parent = nullptr);

    // A pane button was pressed.
    std::function<void(ReaderPane pane)> onToggle;

    // Turns the pane's button on or off with the symbol and tint of that state; a
    // pane without a button is ignored.
    void setPaneVisible(ReaderPane pane, bool visible);
    // Enables or disables the pane's button; a pane without a button is ignored.
    void setPaneEnabled(ReaderPane pane, bool enabled);
    // Stores the palette and re-tints every button for its state.
    void apply(const ThemePalette& palette);
    const ThemePalette& themePalette() const { return m_palette; }

    // The buttons' action, with the pressed button's tag and its new state (a toggle
    // button has already flipped): the pane of that tag shows the new state, then
    // onToggle reports it. Tags outside 0...3 are ignored.
    void buttonPressed(int tag, bool on);

    // One button per pane of upperBarPanes.
    const std::map<ReaderPane, QToolButton*>& buttons() const { return m_buttons; }
    // The pane's button, or null (preview).
    QToolButton* button(ReaderPane pane) const;

    // The symbol name of the pane's button for the state: "folder" / "folder.fill",
    // "list.bullet.indent", "rectangle.split.2x1", "doc.richtext".
    static QString symbolName(ReaderPane pane, bool active);
    static QString accessibilityLabel(ReaderPane pane);
    static QString toolTip(ReaderPane pane);
    // The tint of a button's symbol: text when on, text at alpha 0.55 when off.
    static Color tint(const ThemePalette& palette, bool active);

private:
    // The symbol of that state, else the pane's "off" symbol.
    static QIcon symbol(ReaderPane pane, bool active, const QColor& tint);
    void showState(ReaderPane pane, QToolButton* button, bool on);

    std::map<ReaderPane, QToolButton*> m_buttons; // the buttons are owned by this
    ThemePalette m_palette;
};

} // namespace BorvaneMarkdown
