#pragma once

namespace BorvaneMarkdown::ApplicationIdentity {

// The name the application goes by; settings and data folders are named after it
// (~/.config/BorvaneMarkdown/, ~/.local/share/BorvaneMarkdown/).
inline constexpr char applicationName[] = "BorvaneMarkdown";

// The name of the launcher entry (borvane-markdown.desktop) and of the icon
// installed beside it in the desktop's icon theme.
inline constexpr char desktopName[] = "borvane-markdown";

// Names the application before the QApplication is made, with no organisation so
// the folders above carry the application's name alone, and with the launcher
// entry's name, which desktops match windows to.
void install();

// Gives every window the application's icon, the resource "borvane-markdown.svg";
// false (no icon) when the resource is missing or cannot be drawn. Needs the
// QApplication.
bool installWindowIcon();

} // namespace BorvaneMarkdown::ApplicationIdentity
