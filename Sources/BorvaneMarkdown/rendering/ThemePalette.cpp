/*
 * Fills a default palette with the platform's system colours, for use where no theme supplies its
 * own. The appearance is looked up once, at construction, and passed to each colour lookup, so the
 * colours come from one light or dark set and are not picked again when the desktop changes later.
 */
#include "rendering/ThemePalette.h"

#include "platform/Appearance.h"
#include "platform/SystemColors.h"

namespace BorvaneMarkdown {

ThemePalette::ThemePalette()
{
    const bool dark = Appearance::isDarkInEffect();
    auto system = [dark](SystemColor which) { return SystemColors::color(which, dark); };
    background = system(SystemColor::textBackground);
    text = system(SystemColor::label);
    heading = system(SystemColor::label);
    link = system(SystemColor::link);
    // Code shares the page's background and is set apart by its dimmer text colour alone.
    codeBackground = system(SystemColor::textBackground);
    codeText = system(SystemColor::secondaryLabel);
    blockquote = system(SystemColor::secondaryLabel);
    separator = system(SystemColor::separator);
    selectionBackground = system(SystemColor::selectedTextBackground);
    toolbarBackground = system(SystemColor::windowBackground);
    sidebarBackground = system(SystemColor::windowBackground);
    minimapBackground = system(SystemColor::windowBackground);
    lineNumberColor = system(SystemColor::tertiaryLabel);
    syntaxKeyword = system(SystemColor::systemPurple);
    syntaxString = system(SystemColor::systemGreen);
    syntaxComment = system(SystemColor::secondaryLabel);
    syntaxFunction = system(SystemColor::systemBlue);
    syntaxType = system(SystemColor::systemOrange);
    syntaxNumber = system(SystemColor::systemBlue);
    isDark = true;
}

} // namespace BorvaneMarkdown
