#pragma once

namespace BorvaneMarkdown::ApplicationIdentity {

// The name the application goes by; settings and data folders are named after it
// (~/.config/BorvaneMarkdown/, ~/.local/share/BorvaneMarkdown/).
inline constexpr char applicationName[] = "BorvaneMarkdown";

// Names the application before the QApplication is made, with no organisation so
// the folders above carry the application's name alone.
void install();

} // namespace BorvaneMarkdown::ApplicationIdentity
