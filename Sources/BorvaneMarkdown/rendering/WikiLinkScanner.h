#pragma once

#include "platform/TextRange.h"

#include <QStringView>

#include <optional>
#include <vector>

namespace BorvaneMarkdown {

// One "[[target]]" or "[[target|label]]" in a text; ranges are UTF-16 units.
struct WikiLinkMatch {
    TextRange whole;
    TextRange target;
    std::optional<TextRange> label;
};

namespace WikiLinkScanner {

// Every wiki link of `text`, left to right, non-overlapping: the matches of
// \[\[([^\]|]+?)(?:\|([^\]]+?))?\]\] found by a linear scan. A backtracking
// engine takes quadratic time on many "[[" with no "]]"; this never does.
std::vector<WikiLinkMatch> matches(QStringView text);

} // namespace WikiLinkScanner

} // namespace BorvaneMarkdown
