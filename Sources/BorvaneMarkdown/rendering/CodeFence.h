#pragma once

#include "platform/TextRange.h"
#include "rendering/SyntaxLanguage.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace BorvaneMarkdown {

// One fenced code block found in a text.
struct CodeBlock {
    // The opening fence line without its fence characters, trimmed of horizontal
    // white space; empty when the fence names nothing. A trailing CR stays.
    QString info;
    // Everything from just after the opening line's LF to the start of the closing
    // line, so it keeps the LF of its last line; an unclosed block runs to the end.
    QString code;
    // Where `code` lies in the scanned text, in UTF-16 units: `code` is exactly the
    // text at this range.
    TextRange range;

    friend bool operator==(const CodeBlock&, const CodeBlock&) = default;
};

// Fenced code blocks on the raw text, line by line. The scan follows only fence
// lines, not Markdown's container rules: a fence indented by any amount of
// horizontal white space counts (inside a list item too), a fence behind a block
// quote marker ("> ~~~") does not. Pairing the blocks with the parsed tree is the
// caller's business.
namespace CodeFence {

enum class FenceMarker { backtick, tilde };

// The marker of a fence line, given the line trimmed of horizontal white space
// (Unicode::trimmedHorizontalWhitespace): three grave accents, else "~~~", compared
// code unit by code unit; what follows the three characters does not matter.
// Nothing for any other line. The source colouring's line pass uses the same rule,
// so its code lines and these blocks are the same.
std::optional<FenceMarker> fenceMarker(QStringView trimmedLine);

// Every fenced block of `markdown`, in the order of their opening lines. A line
// (cut at LF; a CR before the LF stays with its line) whose trimmed form begins
// with three grave accents or "~~~" is a fence line; inside a block only a fence
// line of the same marker closes it, whatever follows the marker. Blocks do not
// nest. Empty when there are no fences. O(n).
std::vector<CodeBlock> blocks(const QString& markdown);

// The info string of an opening fence line already trimmed of horizontal white
// space: the leading run of grave accents and tildes (any mix, any number) is
// removed and the rest trimmed at both ends. "~~~~  python title=x " gives
// "python title=x"; "~~~" gives "".
QString info(QStringView fenceLine);

} // namespace CodeFence

} // namespace BorvaneMarkdown
