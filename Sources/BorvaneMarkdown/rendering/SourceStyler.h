#pragma once

#include "platform/AttributedString.h"
#include "platform/Font.h"
#include "rendering/ThemePalette.h"

#include <QString>

class QTextDocument;

namespace BorvaneMarkdown::SourceStyler {

// Colours raw Markdown for the source editor without parsing it: each line on its
// own (cut at LF; a CR before the LF stays with its line), with one piece of state
// carried between lines, whether the line lies in a fenced code block.
//
// - Fence lines and the lines between them: code style (code colour, monospaced
//   font, code background at alpha 0.35). The fence rule is CodeFence's, so the
//   code lines are exactly the CodeFence::blocks ranges, whose tokens then get their
//   syntax colours (foreground only) when the fence names a known language.
// - Outside a block, by the line trimmed of horizontal white space: "#..." heading
//   (heading colour, bold); ">..." block quote; three or more of "-", "*", "_" a
//   separator; "|...|" of three or more units a table row (text at alpha 0.72).
//   For those last two tests one CR at the line's end is dropped first, so CR LF
//   text is styled as LF text is.
// - Any other line is ordinary: its list marker ("- [ ] ", "- [x] ", "- [X] ",
//   "- ", "* ", "+ ", or digits and ".") after leading spaces and tabs takes the
//   link colour, then the inline patterns of SourcePatterns run over the line alone,
//   in their order, each style laid over what is there: inline code, bold, italic,
//   strikethrough, links (the address between the last "(" and ")" at alpha 0.6) and
//   bare web addresses (underlined).
//
// The fonts: bold and italic are `font` with that trait; the monospaced font is the
// desktop's at the same size, regular weight.
//
// Returns text with exactly the characters of `markdown`; empty text gives empty
// text without attributes. One pass over the lines plus one over the fences: linear
// in the length, whatever the text (see SourcePatterns for pathological lines).
AttributedString attributedSource(const QString& markdown, const ThemePalette& palette, const Font& font);

// Recolours the source editor's document in place: styles the document's own text
// (toRawText(), block breaks as LF) with `attributedSource` and lays the runs onto
// the document as layout formats, block by block, the way QSyntaxHighlighter does.
// Nothing goes through QTextCursor: the text, the caret and selection, the undo
// stack and the modified flag stay as they were, and no signal of an edit is sent.
// Only the stretch from the first to the last block whose formats change is
// re-laid out, in one pass, so an unchanged document is not laid out again.
void restyle(QTextDocument& document, const ThemePalette& palette, const Font& font);

// The second half of `restyle`: lays the runs of `styled` onto `document`, or does
// nothing when its length differs from the document's (the document changed since
// `styled` was made). Returns whether it was applied.
bool applyStyledText(QTextDocument& document, const AttributedString& styled);

} // namespace BorvaneMarkdown::SourceStyler
