/*
 * Splits HTML source into scoped ranges in one forward pass: comments, tag and attribute names,
 * and attribute values, while text between tags yields no token. run() chooses comment() or tag()
 * by what follows "<", and tag() hands over to value() after "=". They share one scanner: a range
 * starts at a noted position and add() closes it where the scanner then stands, so add() must come
 * after the advance.
 */
#include "rendering/SyntaxHighlighter.h"
#include "rendering/SyntaxScanner.h"

namespace BorvaneMarkdown::SyntaxHighlighter {

namespace {

bool isTagNamePart(const Scanner& s)
{
    return s.isLetter() || s.isNumeric() || s.is(u'-') || s.is(u'_');
}

class HtmlTokenizer {
public:
    explicit HtmlTokenizer(QStringView code)
        : m_scanner(code)
    {
    }

    std::vector<SyntaxToken> run()
    {
        Scanner& s = m_scanner;
        while (!s.atEnd()) {
            if (s.startsWith(u"<!--"))
                comment();
            else if (s.is(u'<') && (s.isLetter(1) || s.is(u'/', 1)))
                tag();
            else
                s.advance(); // text, entities, "<!DOCTYPE", "<?xml", a lone "<"
        }
        // Moving the list out leaves the tokenizer spent, so one object serves one run.
        return std::move(m_tokens);
    }

private:
    void add(qsizetype start, SyntaxScope scope) { appendToken(m_tokens, m_scanner.rangeFrom(start), scope); }

    void comment()
    {
        const qsizetype start = m_scanner.position();
        m_scanner.advance(4);
        // Markup inside a comment is passed over, and an unclosed comment runs to the end of the
        // text.
        while (!m_scanner.atEnd() && !m_scanner.startsWith(u"-->"))
            m_scanner.advance();
        m_scanner.advance(3);
        add(start, SyntaxScope::comment);
    }

    void tag()
    {
        Scanner& s = m_scanner;
        s.advance();
        if (s.is(u'/'))
            s.advance();
        const qsizetype nameStart = s.position();
        // A colon ends the name: "<svg:rect>" gives "svg" here and ":rect" as an attribute name
        // below, both in the type scope.
        s.advanceWhile(isTagNamePart);
        add(nameStart, SyntaxScope::type);
        while (!s.atEnd()) {
            if (s.is(u'>')) {
                s.advance();
                return;
            }
            if (s.is(u'/') || s.isWhitespace()) {
                s.advance();
            } else if (s.is(u'=')) {
                s.advance();
                value();
            } else {
                // An attribute name: everything up to white space, "=", ">" or "/".
                const qsizetype start = s.position();
                s.advanceWhile(
                    [](const Scanner& c) { return !c.isWhitespace() && !c.is(u'=') && !c.is(u'>') && !c.is(u'/'); });
                add(start, SyntaxScope::type);
            }
        }
    }

    void value()
    {
        Scanner& s = m_scanner;
        const qsizetype start = s.position();
        if (s.is(u'"') || s.is(u'\'')) {
            // Markup has no backslash escapes: in title="C:\" the second quote closes.
            s.scanQuotedString(s.character()[0].unicode(), true, false);
        } else {
            // "/" belongs to an unquoted value, so href=/a/b stays one string.
            s.advanceWhile([](const Scanner& c) { return !c.isWhitespace() && !c.is(u'>'); });
        }
        add(start, SyntaxScope::string);
    }

    Scanner m_scanner;
    std::vector<SyntaxToken> m_tokens;
};

} // namespace

std::vector<SyntaxToken> htmlTokens(QStringView code)
{
    if (code.isEmpty())
        return {};
    return HtmlTokenizer(code).run();
}

} // namespace BorvaneMarkdown::SyntaxHighlighter
