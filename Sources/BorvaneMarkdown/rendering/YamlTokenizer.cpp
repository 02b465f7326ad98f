/*
 * Splits YAML source into coloured tokens in one pass from left to right. yamlTokens() builds a
 * tokenizer for the text, whose run() repeats step() until the scanner reaches the end. Each step
 * looks at the current character, moves the shared scanner past one construct and, where it has a
 * colour, records the range it covered. Text without a colour is passed over and leaves no token.
 */
#include "rendering/SyntaxHighlighter.h"
#include "rendering/SyntaxScanner.h"
#include "rendering/SyntaxTables.h"

namespace BorvaneMarkdown::SyntaxHighlighter {

namespace {

bool isAnchorPart(const Scanner& s)
{
    return s.isLetter() || s.isNumeric() || s.is(u'-') || s.is(u'_');
}
bool isWordPart(const Scanner& s)
{
    return s.isLetter() || s.isNumeric() || s.is(u'_') || s.is(u'-');
}
bool isNumeric(const Scanner& s)
{
    return s.isNumeric();
}

class YamlTokenizer {
public:
    explicit YamlTokenizer(QStringView code)
        : m_scanner(code)
        , m_keywords(SyntaxTables::keywords(SyntaxLanguage::yaml))
    {
    }

    std::vector<SyntaxToken> run()
    {
        scanToEnd(m_scanner, [this] { step(); });
        // Moves the list out, so a tokenizer is good for one run.
        return std::move(m_tokens);
    }

private:
    // The token reaches from start to the scanner's present position, so the scanner must be moved
    // past the text before this is called.
    void add(qsizetype start, SyntaxScope scope) { appendToken(m_tokens, m_scanner.rangeFrom(start), scope); }

    void step()
    {
        Scanner& s = m_scanner;
        const qsizetype start = s.position();
        if (s.isWhitespace()) {
            s.advance();
        } else if (s.is(u'#') && (s.position() == 0 || s.isSpaceTabOrLineBreak(-1))) {
            s.advanceToEndOfLine(); // "a#b" is no comment
            add(start, SyntaxScope::comment);
        } else if (s.is(u'"')) {
            s.scanQuotedString(u'"', false);
            add(start, SyntaxScope::string);
        } else if (s.is(u'\'')) {
            singleQuoted();
            add(start, SyntaxScope::string);
        } else if (s.is(u'&') || s.is(u'*')) {
            s.advance();
            // The name starts after the sign, so "&" or "*" itself stays out of the token.
            const qsizetype name = s.position();
            s.advanceWhile(isAnchorPart);
            // A "-" counts as part of a number only with a digit right after it, so "- 5" leaves
            // the dash to the last branch, while "1-2" gives "1" and "-2".
            add(name, SyntaxScope::type);
        } else if (s.isNumeric() || (s.is(u'-') && s.isNumeric(1))) {
            if (s.is(u'-'))
                s.advance();
            s.advanceWhile(isNumeric);
            // A dot without a digit after it is left alone: "3.x" gives the number "3", and
            // "1.2.3" gives "1.2" and then "3".
            if (s.is(u'.') && s.isNumeric(1)) {
                s.advance();
                s.advanceWhile(isNumeric);
            }
            add(start, SyntaxScope::number);
        } else if (s.isLetter() || s.is(u'_')) {
            s.advanceWhile(isWordPart);
            // The key test comes first, so a keyword used as a key is coloured as a key. Other
            // plain words get no token.
            if (isYAMLKey())
                add(start, SyntaxScope::type);
            else if (m_keywords.contains(s.textFrom(start)))
                add(start, SyntaxScope::keyword);
        } else {
            s.advance();
        }
    }

    // A single-quoted scalar has no backslash escape: a doubled quote stands for one
    // quote, and any other quote closes it ('C:\' is complete, 'it''s' is one string).
    void singleQuoted()
    {
        Scanner& s = m_scanner;
        s.advance();
        // An unclosed quote runs on to the end of the text, across line breaks.
        while (!s.atEnd()) {
            if (s.is(u'\'')) {
                if (!s.is(u'\'', 1)) {
                    s.advance();
                    return;
                }
                // Both quotes of a doubled pair are passed together; otherwise the second would be
                // taken for the closing one.
                s.advance(2);
            } else {
                s.advance();
            }
        }
    }

    // Whether the word just passed is a mapping key: spaces (not tabs), then a ":"
    // that ends the text or is followed by a space, tab or line break.
    bool isYAMLKey() const
    {
        qsizetype offset = 0;
        while (m_scanner.is(u' ', offset))
            ++offset;
        if (!m_scanner.is(u':', offset))
            return false;
        return m_scanner.character(offset + 1).isEmpty() || m_scanner.isSpaceTabOrLineBreak(offset + 1);
    }

    Scanner m_scanner;
    // A reference, not a copy: the word set must outlive the tokenizer.
    const SyntaxTables::WordSet& m_keywords;
    std::vector<SyntaxToken> m_tokens;
};

} // namespace

std::vector<SyntaxToken> yamlTokens(QStringView code)
{
    if (code.isEmpty())
        return {};
    return YamlTokenizer(code).run();
}

} // namespace BorvaneMarkdown::SyntaxHighlighter
