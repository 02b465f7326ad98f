/*
 * Looks up a scope's colour in the palette given with each call, caching nothing.
 */
#include "rendering/SyntaxScopeColor.h"

namespace BorvaneMarkdown {

std::optional<Color> syntaxScopeColor(SyntaxScope scope, const ThemePalette& palette)
{
    // clang-format off
    switch (scope) {
    case SyntaxScope::keyword: return palette.syntaxKeyword;
    case SyntaxScope::string: return palette.syntaxString;
    case SyntaxScope::comment: return palette.syntaxComment;
    case SyntaxScope::function: return palette.syntaxFunction;
    case SyntaxScope::type: return palette.syntaxType;
    case SyntaxScope::number: return palette.syntaxNumber;
    // The switch names each scope and has no default, so compilers that check enum switches can
    // report a newly added one.
    case SyntaxScope::plain: return std::nullopt;
    }
    // clang-format on
    return std::nullopt;
}

} // namespace BorvaneMarkdown
