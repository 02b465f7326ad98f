/*
 * Splits CSS into coloured tokens in a single forward scan. Each step looks at the current
 * character, consumes one construct and may append a token; three flags carry the context from
 * step to step. They decide whether a name is a selector or property, or a value word, and whether
 * a colon starts a value. Inside a block that needs a look ahead, answered by a table built once
 * for the whole text.
 */
#include "rendering/CssNestedRules.h"
#include "rendering/SyntaxHighlighter.h"
#include "rendering/SyntaxScanner.h"

#include <optional>

namespace BorvaneMarkdown::SyntaxHighlighter {

namespace {

// Also used to read at-rule names and id selectors, so a hyphenated word stays one token.
bool isNamePart(const Scanner& s)
{
    return s.isLetter() || s.isNumeric() || s.is(u'-') || s.is(u'_');
}

// A letter or "_"; or a "-" followed by a letter or another "-" ("-webkit-", "--x").
bool isCSSNameStart(const Scanner& s)
{
    return s.isLetter() || s.is(u'_') || (s.is(u'-') && (s.isLetter(1) || s.is(u'-', 1)));
}

// A sign or dot counts only with a digit right after it: ".5" is a number, while the dot of
// ".main" is stepped over and "main" read as a name.
bool isNumberStart(const Scanner& s)
{
    return s.isNumeric() || ((s.is(u'-') || s.is(u'+') || s.is(u'.')) && s.isNumeric(1));
}

class CssTokenizer {
public:
    explicit CssTokenizer(QStringView code)
        : m_scanner(code)
    {
    }

    // Moves the tokens out, so a tokenizer is good for one run.
    std::vector<SyntaxToken> run()
    {
        scanToEnd(m_scanner, [this] { step(); });
        return std::move(m_tokens);
    }

private:
    void add(qsizetype start, SyntaxScope scope) { appendToken(m_tokens, m_scanner.rangeFrom(start), scope); }

    // The order of the tests matters: numbers come before names, and block and declaration marks
    // update the flags before the next name is judged.
    void step()
    {
        Scanner& s = m_scanner;
        if (s.isWhitespace()) {
            s.advance();
        } else if (s.startsWith(u"/*")) {
            const qsizetype start = s.position();
            s.advance(2);
            while (!s.atEnd() && !s.startsWith(u"*/"))
                s.advance();
            s.advance(2);
            add(start, SyntaxScope::comment);
        } else if (s.is(u'@')) {
            s.advance();
            // Taken after the "@", so the token covers the word alone; "!" and "#" are left out in
            // the same way.
            const qsizetype start = s.position();
            s.advanceWhile(isNamePart);
            add(start, SyntaxScope::keyword);
        } else if (s.is(u'{')) {
            s.advance();
            m_inBlock = true;
            m_inValue = m_nestedRule = false;
        } else if (s.is(u'}')) {
            s.advance();
            m_inBlock = m_inValue = m_nestedRule = false;
        } else if (s.is(u';')) {
            s.advance();
            m_inValue = m_nestedRule = false;
        } else if (s.is(u':')) {
            s.advance();
            // Outside a block, or in a nested rule's selector, the colon belongs to something like
            // "a:hover". Starting a value there would leave "hover" uncoloured.
            if (m_inBlock && !m_nestedRule)
                m_inValue = true;
        } else if (s.is(u'!')) {
            s.advance();
            const qsizetype start = s.position();
            s.advanceWhile([](const Scanner& c) { return c.isLetter(); });
            add(start, SyntaxScope::keyword);
        } else if (s.is(u'"') || s.is(u'\'')) {
            const qsizetype start = s.position();
            s.scanQuotedString(s.character()[0].unicode(), true);
            add(start, SyntaxScope::string);
        } else if (s.is(u'#')) {
            hash();
        } else if (isNumberStart(s)) {
            const qsizetype start = s.position();
            if (s.is(u'-') || s.is(u'+'))
                s.advance();
            s.advanceWhile([](const Scanner& c) { return c.isNumeric(); });
            // The dot is taken only when a digit follows. "1.5em" reads "1", ".5" and then the
            // unit as one token; ".5" finds no digits in the first loop and starts here.
            if (s.is(u'.') && s.isNumeric(1)) {
                s.advance();
                s.advanceWhile([](const Scanner& c) { return c.isNumeric(); });
            }
            s.advanceWhile([](const Scanner& c) { return c.isLetter() || c.is(u'%'); });
            add(start, SyntaxScope::number);
        } else if (isCSSNameStart(s)) {
            name();
        } else {
            s.advance();
        }
    }

    // "#fff" and "#ff000080" are colours; "#main" and "#abcdef123" id selectors.
    void hash()
    {
        m_scanner.advance();
        const qsizetype start = m_scanner.position();
        m_scanner.advanceWhile([](const Scanner& c) { return c.isHexDigit(); });
        // Counted before the rest of the name is read. "#main" has 0 hex digits and "#abcdef123"
        // has 9, so both go on as names; "#fff" has 3 and stops here.
        const qsizetype digits = m_scanner.position() - start;
        if (digits >= 3 && digits <= 8) {
            add(start, SyntaxScope::number);
            return;
        }
        m_scanner.advanceWhile(isNamePart);
        add(start, SyntaxScope::type);
    }

    // The flags pick the scope. In "b { color: red; }", "b" lies outside a block and "color"
    // before a value, so both get the type scope; "red" is a value word with no "(" after it and
    // gets no token.
    void name()
    {
        const qsizetype start = m_scanner.position();
        m_scanner.advanceWhile(isNamePart);
        if (!m_inBlock) {
            add(start, SyntaxScope::type); // a selector or an at-rule's prelude
        } else if (!m_inValue) {
            add(start, SyntaxScope::type); // a property name, or a nested rule's selector
            // Asked from just after the name. In "a:hover { }" the first mark ahead is "{", so the
            // flag is set and the colon starts no value; in "color: red;" it is ";", so the flag
            // stays off. Once set, it holds until the next "{", "}" or ";", and no further lookup
            // is needed.
            if (!m_nestedRule && nestedRules().isNestedRule(m_scanner.position()))
                m_nestedRule = true;
        } else if (m_scanner.nextNonSpace() == u"(") {
            add(start, SyntaxScope::function); // "url(", "rgba(", "var("
        }
    }

    const NestedRuleTable& nestedRules()
    {
        // Built only when a name in a block first needs it, so text without blocks never pays for
        // it. It covers the whole text and uses the scanner's own character positions, so it stays
        // valid as the scan moves on.
        if (!m_nestedRules)
            m_nestedRules.emplace(m_scanner);
        return *m_nestedRules;
    }

    Scanner m_scanner;
    std::vector<SyntaxToken> m_tokens;
    std::optional<NestedRuleTable> m_nestedRules; // made on first use
    // Between a "{" and the next "}" (not counted: one "}" ends every open block).
    bool m_inBlock = false;
    // After a declaration's ":", until its end.
    bool m_inValue = false;
    // The name just read in a block begins a nested rule: a ":" after it is a selector's.
    bool m_nestedRule = false;
};

} // namespace

std::vector<SyntaxToken> cssTokens(QStringView code)
{
    if (code.isEmpty())
        return {};
    return CssTokenizer(code).run();
}

} // namespace BorvaneMarkdown::SyntaxHighlighter
