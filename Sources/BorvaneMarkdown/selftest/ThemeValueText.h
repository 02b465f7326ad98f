/*
 * Gives Theme::Appearance the name and case texts that NamedEnum asks for, so failed checks can
 * write optionals and vectors of it.
 */
#pragma once

#include "rendering/ThemeParser.h"
#include "selftest/ValueText.h"

namespace BorvaneMarkdown::SelfTestValues {

// "Optional(BorvaneMarkdown.Theme.Appearance.dark)" in a failed check's line.
template <> struct EnumName<Theme::Appearance> {
    static constexpr const char* typeName = "Theme.Appearance";
    static QString caseName(Theme::Appearance value) { return Theme::appearanceText(value); }
};

} // namespace BorvaneMarkdown::SelfTestValues
