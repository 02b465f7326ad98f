#pragma once

#include "platform/TextRange.h"

#include <QStringView>

#include <unicode/uversion.h>

#include <array>
#include <memory>
#include <vector>

U_NAMESPACE_BEGIN
class RegexMatcher;
U_NAMESPACE_END

namespace BorvaneMarkdown::SourcePatterns {

// The inline patterns of the source colouring, in the order their styles are laid on
// (a later one wins where two overlap). G below is a grave accent.
// clang-format off
enum class Pattern {
    inlineCode, // G+[^G\n]+G+
    bold,       // \*\*[^*\n]+\*\*
    italic,     // (?<![*\w])\*[^*\n]+\*(?![*])|(?<![\w])_[^_\n]+_(?![\w])
    strike,     // ~~[^~\n]+~~
    link,       // !?\[[^\]\n]*\]\([^)\n]*\)
    autolink,   // <?https?://[^\s)>]+>?
};
// clang-format on
inline constexpr std::size_t patternCount = 6;

// Matches the patterns against one line at a time with ICU's regular expressions,
// so "\w", "\s" and look-around mean what ICU says ("\w" takes in combining marks,
// ZWJ and ZWNJ). The engine sees only the line: look-behind at its start and
// look-ahead at its end find nothing beyond it.
//
// The patterns are compiled once per process (thread-safe); a matcher holds its own
// match state, so make one per styling call and use it on one thread.
//
// Some lines make a pattern backtrack quadratically (a long run of "[" with no
// "](...)" after it). Each pattern therefore gets a work budget per line,
// proportional to the line's length and far above what real text needs; past it the
// pattern stops on that line, keeping the matches found so far. ICU counts the work
// in steps of its own engine, so the cut-off is the same on every machine.
class LineMatcher {
public:
    LineMatcher();
    ~LineMatcher();
    LineMatcher(const LineMatcher&) = delete;
    LineMatcher& operator=(const LineMatcher&) = delete;

    // The ranges (UTF-16, relative to `line`) of every match of `pattern` in `line`,
    // left to right, each starting where the previous one ended or later. Empty when
    // the pattern did not compile. The result stays valid until the next call.
    const std::vector<TextRange>& matches(Pattern pattern, QStringView line);

private:
    std::array<std::unique_ptr<icu::RegexMatcher>, patternCount> m_matchers;
    std::vector<TextRange> m_found;
};

} // namespace BorvaneMarkdown::SourcePatterns
