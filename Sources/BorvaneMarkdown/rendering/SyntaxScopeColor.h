#pragma once

#include "platform/Color.h"
#include "rendering/SyntaxHighlighter.h"
#include "rendering/ThemePalette.h"

#include <optional>

namespace BorvaneMarkdown {

// The palette colour that paints tokens of `scope` (keyword syntaxKeyword, string
// syntaxString, ...); nothing for plain tokens, which keep the code colour. The
// preview's code blocks and the source view's fenced code both colour by it.
std::optional<Color> syntaxScopeColor(SyntaxScope scope, const ThemePalette& palette);

} // namespace BorvaneMarkdown
