#pragma once

#include "rendering/SyntaxScanner.h"

#include <vector>

namespace BorvaneMarkdown::SyntaxHighlighter {

// Whether the CSS text after a position opens a nested rule: scanning forward and
// counting parentheses ("(" adds one, ")" takes one away, never below zero), the
// first "{", ";" or "}" met at depth zero is a "{"; the end of the text is no.
//
// The CSS tokenizer asks this after every property name. Scanning forward each
// time is quadratic on a long block, so the answers for every position are worked
// out once, in one backward pass: O(n) time and one byte per character.
class NestedRuleTable {
public:
    // Over the characters of `scanner`'s text (its position does not matter).
    explicit NestedRuleTable(const Scanner& scanner);

    // The answer for the text from `position` (a character position) on.
    bool isNestedRule(qsizetype position) const;

private:
    std::vector<bool> m_answers;
};

} // namespace BorvaneMarkdown::SyntaxHighlighter
