#include "rendering/SourcePatterns.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace BorvaneMarkdown::SourcePatterns {

namespace {

// In Pattern's order.
constexpr std::array<const char16_t*, patternCount> patternSources = {
    u"`+[^`\\n]+`+",
    u"\\*\\*[^*\\n]+\\*\\*",
    u"(?<![*\\w])\\*[^*\\n]+\\*(?![*])|(?<![\\w])_[^_\\n]+_(?![\\w])",
    u"~~[^~\\n]+~~",
    u"!?\\[[^\\]\\n]*\\]\\([^)\\n]*\\)",
    u"<?https?://[^\\s)>]+>?",
};

// Line length (UTF-16 units) per step of ICU's match engine in a pattern's budget,
// beyond one step that every line gets. A step is about 10,000 operations of the
// engine; the hungriest pattern over the CommonMark reference document joined into
// one line needs one step per 40,000 units, so real text stays far below the budget,
// while a quadratic line is cut after about a millisecond per thousand units.
constexpr qsizetype unitsPerStep = 512;

using CompiledPatterns = std::array<std::unique_ptr<icu::RegexPattern>, patternCount>;

// A pattern that fails to compile stays null, and its step does nothing.
const CompiledPatterns& compiledPatterns()
{
    static const CompiledPatterns compiled = [] {
        CompiledPatterns patterns;
        for (std::size_t i = 0; i < patternCount; ++i) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError error;
            std::unique_ptr<icu::RegexPattern> pattern(
                icu::RegexPattern::compile(icu::UnicodeString(patternSources[i]), 0, error, status));
            if (U_SUCCESS(status))
                patterns[i] = std::move(pattern);
        }
        return patterns;
    }();
    return compiled;
}

} // namespace

LineMatcher::LineMatcher()
{
    const CompiledPatterns& patterns = compiledPatterns();
    for (std::size_t i = 0; i < patternCount; ++i) {
        if (!patterns[i])
            continue;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(patterns[i]->matcher(status));
        if (U_SUCCESS(status))
            m_matchers[i] = std::move(matcher);
    }
}

LineMatcher::~LineMatcher() = default;

const std::vector<TextRange>& LineMatcher::matches(Pattern pattern, QStringView line)
{
    m_found.clear();
    icu::RegexMatcher* matcher = m_matchers[static_cast<std::size_t>(pattern)].get();
    if (!matcher || line.isEmpty())
        return m_found;
    // A read-only alias of the line: nothing is copied, and the engine's text ends
    // where the line ends.
    const icu::UnicodeString text(false, line.utf16(), static_cast<int32_t>(line.size()));
    matcher->reset(text);
    UErrorCode status = U_ZERO_ERROR;
    matcher->setTimeLimit(static_cast<int32_t>(1 + line.size() / unitsPerStep), status);
    // A time-out or a full backtracking stack ends the loop through the status.
    while (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_FAILURE(status))
            break;
        m_found.push_back({start, end - start});
    }
    // The engine keeps a pointer to the alias: leave it on a text that outlives us.
    static const icu::UnicodeString none;
    matcher->reset(none);
    return m_found;
}

} // namespace BorvaneMarkdown::SourcePatterns
