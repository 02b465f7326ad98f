#pragma once

#include <QFont>
#include <QStringView>

#include <vector>

namespace BorvaneMarkdown {

// The lines of a plain text as a text view's insertion makes them, held as how many
// lines there are of each length. That is all the height estimate of plain text
// needs (LayoutHeightLimit), so the text's height can be estimated in any font at
// any width without a document: a megabyte of text has at most some 1,400
// different line lengths.
//
// Lines end where QTextCursor::insertText makes a block break (LF, CR, CR LF,
// U+2029) and at U+2028, which stays in its block but always starts a new line there.
class PlainTextLines {
public:
    PlainTextLines() = default;
    // One pass over `text`; an empty text is one empty line, as in a document.
    explicit PlainTextLines(QStringView text);

    qsizetype lineCount() const { return m_lineCount; }

    // The estimated height of the lines laid out `width` wide, all in `font`, each in
    // a block of Qt's default format: what LayoutHeightLimit::estimatedHeight gives
    // a document holding the text (a line that U+2028 ends as a block of its own,
    // which is never lower). Costs a step per different line length.
    double estimatedHeight(double width, const QFont& font) const;

private:
    struct Lengths {
        qsizetype length = 0;
        qsizetype lines = 0; // of that length
    };
    std::vector<Lengths> m_lengths; // by length, shortest first
    qsizetype m_lineCount = 0;
};

} // namespace BorvaneMarkdown
