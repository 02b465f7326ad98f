#pragma once

#include <QtGlobal>

namespace BorvaneMarkdown {

// A range of UTF-16 code units in a text: every range handed between components
// uses these units, so it indexes a QString, an AttributedString and the
// QTextDocument made from it alike.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    constexpr qsizetype end() const { return location + length; }
    constexpr bool contains(qsizetype position) const { return position >= location && position < end(); }
    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

} // namespace BorvaneMarkdown
