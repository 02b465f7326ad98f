#pragma once

#include <QPalette>

#include <optional>

namespace BorvaneMarkdown::Appearance {

// Light or dark, as the desktop asks for it and as the application shows itself.

// The desktop's own preference: the portal's "color-scheme" setting over D-Bus,
// else the lightness of the palette the application started with. It never looks
// at an appearance the application forced on itself. Without a session bus (as in
// CI) it answers at once from the fall-back.
bool systemPrefersDark();

// The appearance the application forces on itself, if any.
std::optional<bool> forcedDark();

// The widget palette of the dark (true) or light (false) look, as force() installs
// it; a themed panel starts from it so that its controls match its own colours.
QPalette lookPalette(bool dark);

// Forces the dark (true) or light (false) look with the Fusion style and a matching
// palette; nullopt restores the style and palette the application started with.
// Needs a QApplication.
void force(std::optional<bool> dark);

// The appearance in effect: the forced one, else the desktop's preference.
bool isDarkInEffect();

} // namespace BorvaneMarkdown::Appearance
