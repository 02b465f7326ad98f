/*
 * Splits source code into coloured tokens. HTML, CSS and YAML go to tokenizers of their own; other
 * languages share one rule-driven tokenizer, steered by the language's spec. Its rules share a
 * single scanner that only moves forward: a rule either declines before moving, or consumes its
 * text and appends what it found, so tokens come out in text order.
 */
#include "rendering/SyntaxHighlighter.h"

#include "rendering/LanguageSpec.h"
#include "rendering/SyntaxScanner.h"

namespace BorvaneMarkdown::SyntaxHighlighter {

namespace {

// ASCII letters and the underscore only; a character of more than one UTF-16 unit fails the size
// test.
bool isIdentifierStart(const Scanner& s)
{
    const QStringView c = s.character();
    return c.size() == 1 && (c[0] == u'_' || (c[0] >= u'a' && c[0] <= u'z') || (c[0] >= u'A' && c[0] <= u'Z'));
}

// A character outside ASCII ends an identifier ("naïve" is "na", "ï", "ve").
bool isIdentifierPart(const Scanner& s)
{
    return isIdentifierStart(s) || (s.character().size() == 1 && s.character()[0] >= u'0' && s.character()[0] <= u'9');
}

// Wider than isIdentifierPart: whatever the scanner counts as a letter or number belongs to the
// word. Directive and attribute names are read with it.
bool isWordPart(const Scanner& s)
{
    return s.isLetter() || s.isNumeric() || s.is(u'_');
}

// One tokenizer run: the rules in their order, each trying the current character.
class CodeTokenizer {
public:
    CodeTokenizer(QStringView code, const LanguageSpec& rules)
        : m_rules(rules)
        , m_scanner(code)
    {
    }

    std::vector<SyntaxToken> run()
    {
        // The order of the rules decides who gets a character: comments come before strings, so a
        // quote inside a comment opens nothing, and a line comment marked "#" wins over a
        // directive.
        while (!m_scanner.atEnd()) {
            const qsizetype before = m_scanner.position();
            if (m_scanner.isWhitespace())
                m_scanner.advance();
            else if (!lineComment() && !blockComment() && !directive() && !bracketAttribute() && !attribute()
                && !string() && !number() && !identifier())
                m_scanner.advance();
            // Every rule consumes what it matches; should one ever not, pass the character.
            if (m_scanner.position() == before)
                m_scanner.advance();
        }
        // The tokens are moved out and the scanner stands at the end, so an object is good for one
        // run.
        return std::move(m_tokens);
    }

private:
    // The range ends where the scanner stands now, so a rule must note its start before advancing
    // and call this after.
    void add(qsizetype start, SyntaxScope scope) { appendToken(m_tokens, m_scanner.rangeFrom(start), scope); }

    bool lineComment()
    {
        for (QStringView marker : m_rules.lineComments) {
            if (!m_scanner.startsWith(marker))
                continue;
            // Declining here also skips the remaining markers; the later rules still get to try
            // the character.
            if (m_rules.lineCommentNeedsWordBoundary && !m_scanner.isAtWordBoundary())
                return false;
            const qsizetype start = m_scanner.position();
            m_scanner.advanceToEndOfLine();
            add(start, SyntaxScope::comment);
            return true;
        }
        return false;
    }

    bool blockComment()
    {
        for (const BlockCommentSpec& comment : m_rules.blockComments) {
            if (!m_scanner.startsWith(comment.open))
                continue;
            const qsizetype start = m_scanner.position();
            m_scanner.advanceAfter(comment.open);
            while (!m_scanner.atEnd() && !m_scanner.startsWith(comment.close))
                m_scanner.advance();
            if (!m_scanner.atEnd())
                m_scanner.advanceAfter(comment.close);
            add(start, SyntaxScope::comment);
            return true;
        }
        return false;
    }

    // "#include <x>" gives a keyword over "include" and nothing else on the line.
    bool directive()
    {
        if (!m_rules.supportsPreprocessor || !m_scanner.is(u'#') || !m_scanner.isFirstOnLine())
            return false;
        m_scanner.advance();
        // Blanks may follow the "#": "#  define" colours "define" alone.
        m_scanner.advanceWhile([](const Scanner& s) { return s.is(u' ') || s.is(u'\t'); });
        const qsizetype start = m_scanner.position();
        m_scanner.advanceWhile(isWordPart);
        add(start, SyntaxScope::keyword);
        m_scanner.advanceToEndOfLine();
        return true;
    }

    // "#[derive(Debug)]": each identifier inside the brackets is a function.
    bool bracketAttribute()
    {
        if (!m_rules.supportsBracketAttributes || !m_scanner.is(u'#') || !m_scanner.is(u'[', 1))
            return false;
        m_scanner.advance(2);
        // The first "]" ends the attribute, whatever brackets were opened inside.
        while (!m_scanner.atEnd() && !m_scanner.is(u']')) {
            if (m_scanner.isLetter() || m_scanner.is(u'_')) {
                const qsizetype start = m_scanner.position();
                m_scanner.advanceWhile(isWordPart);
                add(start, SyntaxScope::function);
            } else {
                m_scanner.advance();
            }
        }
        m_scanner.advance();
        return true;
    }

    // "@MainActor" is a function without its "@"; "@interface" a keyword.
    bool attribute()
    {
        if (!m_rules.supportsAttributes || !m_scanner.is(u'@') || !(m_scanner.isLetter(1) || m_scanner.is(u'_', 1)))
            return false;
        m_scanner.advance();
        const qsizetype start = m_scanner.position();
        m_scanner.advanceWhile(isWordPart);
        // The word is looked up without its "@", since start was taken after it.
        add(start, m_rules.keywords->contains(m_scanner.textFrom(start)) ? SyntaxScope::keyword : SyntaxScope::function);
        return true;
    }

    bool string()
    {
        const StringSpec* literal = m_rules.stringSpec(m_scanner);
        if (!literal || (literal->characterLiteralOnly && !m_scanner.looksLikeCharacterLiteral()))
            return false;
        const qsizetype start = m_scanner.position();
        m_scanner.advanceAfter(literal->open);
        while (!m_scanner.atEnd()) {
            // Tested before the closer, so an escaped quote does not end the string: "a\"b" is one
            // token of six characters.
            if (literal->backslashEscapes && m_scanner.is(u'\\')) {
                m_scanner.advance(2);
            } else if (m_scanner.startsWith(literal->close)) {
                m_scanner.advanceAfter(literal->close);
                break;
            } else if (!literal->allowsNewline && m_scanner.isLineBreak()) {
                // The line break is left for the main loop, and the unclosed string still becomes
                // a token.
                break;
            } else {
                m_scanner.advance();
            }
        }
        add(start, SyntaxScope::string);
        return true;
    }

    bool number()
    {
        // The digit in "x2" never gets here, because the identifier rule has already consumed it
        // with the "x".
        if (!m_scanner.isNumeric())
            return false;
        const qsizetype start = m_scanner.position();
        m_scanner.scanNumber();
        add(start, SyntaxScope::number);
        return true;
    }

    bool identifier()
    {
        if (!isIdentifierStart(m_scanner))
            return false;
        const qsizetype start = m_scanner.position();
        m_scanner.advanceWhile(isIdentifierPart);
        // The scanner is already past the word here, so scope is handed the position that follows
        // it.
        add(start, scope(m_scanner.textFrom(start), m_rules, m_scanner));
        return true;
    }

    // Held by reference: the spec must outlive the run.
    const LanguageSpec& m_rules;
    Scanner m_scanner;
    std::vector<SyntaxToken> m_tokens;
};

} // namespace

// Ranges count from the start of `code`; a caller colouring a larger text adds the block's own
// position, as SourceStyler does, and relies on the tokens being ordered and apart.
std::vector<SyntaxToken> tokens(const QString& code, SyntaxLanguage language)
{
    if (code.isEmpty())
        return {};
    switch (language) {
    case SyntaxLanguage::html:
        return htmlTokens(code);
    case SyntaxLanguage::css:
        return cssTokens(code);
    case SyntaxLanguage::yaml:
        return yamlTokens(code);
    default:
        return codeTokens(code, language);
    }
}

std::vector<SyntaxToken> codeTokens(QStringView code, SyntaxLanguage language)
{
    if (code.isEmpty())
        return {};
    return CodeTokenizer(code, spec(language)).run();
}

} // namespace BorvaneMarkdown::SyntaxHighlighter
