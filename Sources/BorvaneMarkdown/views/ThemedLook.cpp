/*
 * Builds the palette in layers: it starts from the look chosen by theme.isDark and overwrites the
 * roles for surface, text, placeholder and selection, so the remaining roles keep that look's
 * colours.
 */
#include "views/ThemedLook.h"

#include "platform/Appearance.h"
#include "platform/Contrast.h"

namespace BorvaneMarkdown::ThemedLook {

QPalette palette(const ThemePalette& theme, const Color& surface)
{
    const QColor ground = surface.toQColor();
    const QColor text = theme.text.toQColor();
    QPalette look = Appearance::lookPalette(theme.isDark);
    // Without a colour group, setColor() covers active, inactive and disabled alike.
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        look.setColor(role, ground);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        look.setColor(role, text);
    look.setColor(QPalette::PlaceholderText, Contrast::readableTint(theme.text, 0.4, surface).toQColor());
    look.setColor(QPalette::Highlight, theme.selectionBackground.toQColor());
    look.setColor(QPalette::HighlightedText, text);
    return look;
}

} // namespace BorvaneMarkdown::ThemedLook
