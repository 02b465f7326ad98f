/*
 * Walks a text by grapheme clusters for the tokenizers. The constructor splits the text once;
 * after that a move only changes m_index, and look-ahead reads characters relative to it without
 * moving. A caller notes position(), advances past what it matches, turns the stretch into UTF-16
 * units with rangeFrom and hands it to appendToken. The scanner holds a view, not a copy, so the
 * text must outlive it and the views it returns.
 */
#include "rendering/SyntaxScanner.h"

#include "platform/Unicode.h"

#include <algorithm>

namespace BorvaneMarkdown::SyntaxHighlighter {

namespace {

// The scanners ask these for almost every character: ASCII is answered without ICU.
bool isAsciiLetter(char32_t scalar)
{
    return (scalar >= 'a' && scalar <= 'z') || (scalar >= 'A' && scalar <= 'Z');
}

bool isAsciiDigit(char32_t scalar)
{
    return scalar >= '0' && scalar <= '9';
}

bool isOneUnit(QStringView character, char16_t unit)
{
    return character.size() == 1 && character[0] == unit;
}

} // namespace

Scanner::Scanner(QStringView text)
    : m_text(text)
    , m_clusters(Unicode::graphemeClusters(text))
{
}

// Positions at or past the end map to the text's length, so a range running to the end gets its
// last cluster whole. With "e" plus a combining acute and then "x", positions 0, 1 and 2 give 0, 2
// and 3.
qsizetype Scanner::utf16Offset(qsizetype index) const
{
    if (index >= characterCount())
        return m_text.size();
    return m_clusters[static_cast<std::size_t>(std::max<qsizetype>(0, index))].location;
}

bool Scanner::startsWith(QStringView marker) const
{
    for (qsizetype i = 0; i < marker.size(); ++i) {
        if (!is(marker[i].unicode(), i))
            return false;
    }
    return true;
}

bool Scanner::isLetter(qsizetype offset) const
{
    const QStringView c = character(offset);
    if (c.isEmpty())
        return false;
    const char32_t scalar = Unicode::firstScalar(c);
    return scalar < 0x80 ? isAsciiLetter(scalar) : Unicode::isAlphabetic(scalar);
}

bool Scanner::isNumeric(qsizetype offset) const
{
    const QStringView c = character(offset);
    if (c.isEmpty())
        return false;
    const char32_t scalar = Unicode::firstScalar(c);
    return scalar < 0x80 ? isAsciiDigit(scalar) : Unicode::isNumeric(scalar);
}

bool Scanner::isWhitespace(qsizetype offset) const
{
    const QStringView c = character(offset);
    if (c.isEmpty())
        return false;
    const char32_t scalar = Unicode::firstScalar(c);
    return scalar < 0x80 ? (scalar == ' ' || (scalar >= '\t' && scalar <= '\r')) : Unicode::isWhitespace(scalar);
}

bool Scanner::isHexDigit(qsizetype offset) const
{
    return Unicode::isHexDigitCharacter(character(offset));
}

bool Scanner::isLineBreak(qsizetype offset) const
{
    const QStringView c = character(offset);
    return isOneUnit(c, u'\n') || c == u"\r\n";
}

bool Scanner::isSpaceTabOrLineBreak(qsizetype offset) const
{
    const QStringView c = character(offset);
    return isOneUnit(c, u' ') || isOneUnit(c, u'\t') || isOneUnit(c, u'\r') || isLineBreak(offset);
}

void Scanner::advance(qsizetype count)
{
    if (count > 0)
        m_index = std::min(characterCount(), m_index + count);
}

void Scanner::advanceToEndOfLine()
{
    while (!atEnd() && !isLineBreak())
        advance();
}

bool Scanner::isAtWordBoundary() const
{
    return m_index == 0 || isSpaceTabOrLineBreak(-1);
}

QStringView Scanner::nextNonSpace() const
{
    for (qsizetype offset = 0; m_index + offset < characterCount(); ++offset) {
        if (!isSpaceTabOrLineBreak(offset))
            return character(offset);
    }
    return {};
}

// 'a' passes the first test and '\n' the second; 'a followed by a space fails both.
bool Scanner::looksLikeCharacterLiteral() const
{
    if (!character(1).isEmpty() && is(u'\'', 2))
        return true;
    return is(u'\\', 1) && !character(2).isEmpty() && is(u'\'', 3);
}

bool Scanner::isFirstOnLine() const
{
    for (qsizetype offset = -1; m_index + offset >= 0; --offset) {
        // This test must come first: a line break is also white space, and the walk would
        // otherwise go on into earlier lines.
        if (isLineBreak(offset))
            return true;
        if (!isWhitespace(offset))
            return false;
    }
    return true;
}

void Scanner::scanNumber()
{
    auto digitOrUnderscore = [](const Scanner& s) { return s.isNumeric() || s.is(u'_'); };
    if (is(u'0')) {
        const QStringView prefix = character(1);
        if (prefix.size() == 1 && QStringView(u"xXbBoO").contains(prefix[0])) {
            advance(2);
            // Hexadecimal digits are taken after all three prefixes, so "0b1F" passes whole.
            advanceWhile([](const Scanner& s) { return s.isHexDigit() || s.is(u'_'); });
            return;
        }
    }
    advanceWhile(digitOrUnderscore);
    // The digit after the dot is required, so "1..5" stops after "1".
    if (is(u'.') && isNumeric(1)) {
        advance();
        advanceWhile(digitOrUnderscore);
    }
    if (is(u'e') || is(u'E')) {
        // "2em" moves onto "m", finds no digit and returns to just after "2"; "3e-2" passes whole.
        const qsizetype beforeExponent = m_index;
        advance();
        if (is(u'+') || is(u'-'))
            advance();
        if (isNumeric())
            advanceWhile(digitOrUnderscore);
        else
            moveTo(beforeExponent);
    }
}

void Scanner::scanQuotedString(char16_t quote, bool stopsAtNewline, bool backslashEscapes)
{
    advance();
    while (!atEnd()) {
        if (is(quote)) {
            advance();
            return;
        }
        // Passing two characters keeps an escaped quote from closing the string; an escaped line
        // break is passed too, even with stopsAtNewline.
        if (backslashEscapes && is(u'\\')) {
            advance(2);
            continue;
        }
        // Read before advancing, because afterwards the current character is the next one.
        const bool lineBreak = isLineBreak();
        advance();
        if (stopsAtNewline && lineBreak)
            return;
    }
}

// `start` must not lie after the position, or the length is negative; appendToken drops such a
// range.
TextRange Scanner::rangeFrom(qsizetype start) const
{
    const qsizetype begin = utf16Offset(start);
    return {begin, utf16Offset(m_index) - begin};
}

QStringView Scanner::textFrom(qsizetype start) const
{
    const TextRange range = rangeFrom(start);
    return m_text.mid(range.location, range.length);
}

void appendToken(std::vector<SyntaxToken>& tokens, TextRange range, SyntaxScope scope)
{
    if (range.length >= 1 && scope != SyntaxScope::plain)
        tokens.push_back({range, scope});
}

} // namespace BorvaneMarkdown::SyntaxHighlighter
