#pragma once

#include "rendering/ThemePalette.h"
#include "rendering/ThemeParser.h"

namespace BorvaneMarkdown::PaletteTestSupport {

// A palette of fixed colours (from the built-in default themes, with a heading
// colour that stands out), so drawn pixels do not depend on the desktop.
inline ThemePalette fixedPalette(bool dark)
{
    auto hex = [](const char* text) { return *ThemeParser::color(QString::fromLatin1(text)); };
    ThemePalette palette;
    palette.background = hex(dark ? "#1B1F27" : "#FCFCFD");
    palette.text = hex(dark ? "#D5DAE3" : "#1F2430");
    palette.heading = hex(dark ? "#FFCB6B" : "#B3370E");
    palette.selectionBackground = hex(dark ? "#2E4A6E" : "#CCE0F7");
    palette.isDark = dark;
    return palette;
}

} // namespace BorvaneMarkdown::PaletteTestSupport
