#pragma once

#include "platform/Color.h"

namespace BorvaneMarkdown {

// The one styling record: every renderer, themed view and the source colouring take
// their colours from a palette, and every theme carries one.
struct ThemePalette {
    Color background;
    Color text;
    Color heading;
    Color link;
    Color codeBackground;
    Color codeText;
    Color blockquote;
    Color separator;
    Color selectionBackground;
    Color toolbarBackground;
    Color sidebarBackground;
    Color minimapBackground;
    Color lineNumberColor;
    Color syntaxKeyword;
    Color syntaxString;
    Color syntaxComment;
    Color syntaxFunction;
    Color syntaxType;
    Color syntaxNumber;
    bool isDark = true;

    // The default palette: the desktop colours for the appearance in effect when it
    // is made, with isDark true (it suits both appearances).
    ThemePalette();

    friend bool operator==(const ThemePalette&, const ThemePalette&) = default;
};

} // namespace BorvaneMarkdown
