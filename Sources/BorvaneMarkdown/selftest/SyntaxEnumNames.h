/*
 * Specialises EnumName for the two highlighter enumerations, so that checkEqual can print their
 * values.
 */
#pragma once

#include "rendering/SyntaxHighlighter.h"
#include "rendering/SyntaxLanguage.h"
#include "selftest/ValueText.h"

#include <array>

// How the report names the code highlighter's enumerations in a failed equality
// check: "Optional(BorvaneMarkdown.SyntaxLanguage.swift)".

template <> struct BorvaneMarkdown::SelfTestValues::EnumName<BorvaneMarkdown::SyntaxLanguage> {
    static constexpr const char* typeName = "SyntaxLanguage";
    static QString caseName(SyntaxLanguage language) { return rawValue(language); }
};

template <> struct BorvaneMarkdown::SelfTestValues::EnumName<BorvaneMarkdown::SyntaxScope> {
    static constexpr const char* typeName = "SyntaxScope";
    static QString caseName(SyntaxScope scope)
    {
        // Indexed by the enumerator's numeric value without a bounds check, so the names must
        // follow the declaration order of SyntaxScope, and a new scope needs an entry here at the
        // same position.
        static constexpr std::array<const char*, 7> names
            = {"plain", "keyword", "string", "comment", "function", "type", "number"};
        return QString::fromLatin1(names[static_cast<std::size_t>(scope)]);
    }
};
