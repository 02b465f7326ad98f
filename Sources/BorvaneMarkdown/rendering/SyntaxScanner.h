#pragma once

#include "platform/TextRange.h"
#include "rendering/SyntaxHighlighter.h"

#include <QStringView>

#include <vector>

namespace BorvaneMarkdown::SyntaxHighlighter {

// The tokenizers' cursor: a text and a position in it, counted in user-perceived
// characters (extended grapheme clusters, from ICU); ranges come out in UTF-16
// units. "The character at offset k" is the k-th character after the position (0 is
// the current one). Markers and quotes compared here are ASCII, and a character
// equals one only when it is that single unit: "/" followed by a combining mark is
// not a "/".
//
// Line breaks: an LF, and a CR LF pair, which is one character. The pair is a line
// break wherever the rules look for one, so a comment or a one-line string ends
// before it as it ends before an LF.
class Scanner {
public:
    explicit Scanner(QStringView text);

    qsizetype position() const { return m_index; }
    bool atEnd() const { return m_index >= characterCount(); }
    qsizetype characterCount() const { return static_cast<qsizetype>(m_clusters.size()); }

    // The character at `offset`, or an empty view before the start or past the end.
    QStringView character(qsizetype offset = 0) const { return characterAt(m_index + offset); }
    // The character at a position (not an offset), or an empty view outside the text.
    QStringView characterAt(qsizetype position) const
    {
        if (position < 0 || position >= characterCount())
            return {};
        const TextRange& cluster = m_clusters[static_cast<std::size_t>(position)];
        return m_text.mid(cluster.location, cluster.length);
    }
    // Whether the character at `offset` is exactly `unit`.
    bool is(char16_t unit, qsizetype offset = 0) const
    {
        const QStringView c = character(offset);
        return c.size() == 1 && c[0] == unit;
    }
    // Whether the characters from the position on are those of the ASCII `marker`.
    bool startsWith(QStringView marker) const;

    // Character classes, judged by the character's first scalar (a letter with
    // combining marks is a letter): Unicode Alphabetic, a Unicode numeric type,
    // White_Space (line breaks included). False past the end.
    bool isLetter(qsizetype offset = 0) const;
    bool isNumeric(qsizetype offset = 0) const;
    bool isWhitespace(qsizetype offset = 0) const;
    // 0-9, a-f, A-F or a full-width form of one.
    bool isHexDigit(qsizetype offset = 0) const;
    // An LF or a CR LF pair.
    bool isLineBreak(qsizetype offset = 0) const;
    // A space, a tab, a CR, an LF or a CR LF pair.
    bool isSpaceTabOrLineBreak(qsizetype offset = 0) const;

    // Moves forward by `count` characters, stopping at the end; below 1 does nothing.
    void advance(qsizetype count = 1);
    // Moves forward by as many characters as the ASCII `marker` has.
    void advanceAfter(QStringView marker) { advance(marker.size()); }
    // Moves back to a position passed before (to undo a look-ahead).
    void moveTo(qsizetype position) { m_index = position; }
    // Moves to the next line break (not passing it) or the end.
    void advanceToEndOfLine();
    // Passes characters while `accepts(scanner)` holds for the current one.
    template <typename Predicate> void advanceWhile(Predicate accepts)
    {
        while (!atEnd() && accepts(*this))
            advance();
    }

    // At the start of the text, or after a space, tab, CR, LF or CR LF pair.
    bool isAtWordBoundary() const;
    // The first character at or after the position that is not a space, tab, CR,
    // LF or CR LF pair; empty when only those remain.
    QStringView nextNonSpace() const;
    // On an apostrophe: followed by one character, or by a backslash and one
    // character, and then by an apostrophe.
    bool looksLikeCharacterLiteral() const;
    // Whether every character between the position and the start of its line (the
    // previous line break, or the start of the text) is white space. Costs the
    // white space it looks back over.
    bool isFirstOnLine() const;

    // On a numeric character: passes one number. "0x", "0b" or "0o" (either case)
    // and a run of hexadecimal digits and "_"; or digits and "_", an optional
    // fraction (a "." followed by a digit) and an optional exponent ("e" or "E",
    // an optional sign, digits); an "e" with no digits after it is not passed.
    void scanNumber();
    // On an opening quote: passes the quoted text through the same quote. With
    // `stopsAtNewline` a line break ends it too and belongs to it; with
    // `backslashEscapes` a backslash passes the character after it.
    void scanQuotedString(char16_t quote, bool stopsAtNewline, bool backslashEscapes = true);

    // The UTF-16 range from the character at `start` (a position) to the position.
    TextRange rangeFrom(qsizetype start) const;
    // The text from the character at `start` to the position.
    QStringView textFrom(qsizetype start) const;

private:
    qsizetype utf16Offset(qsizetype index) const;

    QStringView m_text;
    std::vector<TextRange> m_clusters;
    qsizetype m_index = 0;
};

// Appends a token over `range` unless it is empty or `scope` is plain.
void appendToken(std::vector<SyntaxToken>& tokens, TextRange range, SyntaxScope scope);

// Calls `step` until the scanner reaches the end of the code. Every rule consumes
// what it matches; should one ever not, one character is passed, so the loop always
// makes progress.
template <typename Step> void scanToEnd(Scanner& scanner, Step step)
{
    while (!scanner.atEnd()) {
        const qsizetype before = scanner.position();
        step();
        if (scanner.position() == before)
            scanner.advance();
    }
}

} // namespace BorvaneMarkdown::SyntaxHighlighter
