#pragma once

#include <QString>

namespace BorvaneMarkdown::BenchmarkInputs {

// Markdown of about `bytes` UTF-8 bytes, made of whole lines: the CommonMark
// reference document of the shared corpus, repeated, when the corpus is there;
// otherwise generated text with every kind of line the source colouring knows
// (headings, paragraphs with inline styles, lists, quotes, tables, separators and
// fenced code in several languages). The same text on every call.
QString largeMarkdown(qsizetype bytes);

// Where largeMarkdown() takes its lines from, the label of every row that measures it:
// "corpus", or "generated (no corpus)" when the corpus file is missing.
QString largeMarkdownOrigin();

// One line saying which input the rows measured, naming the missing corpus file when
// the benchmarks fell back to generated text.
QString largeMarkdownNote();

// A folder of the run's own, removed at its end.
QString scratchFolder();
// `text` in UTF-8 as the file `name` in scratchFolder(); its path, empty when it could
// not be written.
QString scratchFile(const QString& text, const QString& name);

// `lines` lines of `width` "[" characters, each followed by "]x": every line makes
// the link pattern backtrack quadratically.
QString hostileMarkdown(int lines, int width);

} // namespace BorvaneMarkdown::BenchmarkInputs
