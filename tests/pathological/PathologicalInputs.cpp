/*
 * Builds Markdown documents by repeating small pieces into deep nesting, long runs of unmatched
 * delimiters or sheer bulk, and lists them in one table. Each generator depends only on n, and its
 * row adds a name, a size and a text to look for. The render tests take the rows as parameters,
 * call make with typicalSize and search the rendered text, so a new case needs just a generator
 * and a row.
 */
#include "PathologicalInputs.h"

namespace BorvaneMarkdown::PathologicalInputs {

namespace {

// The piece is read as UTF-8 up to its terminating null, so it cannot itself contain a NUL. An n
// of zero gives an empty string.
QString repeated(const char* piece, int n) { return QString::fromUtf8(piece).repeated(n); }

QString nestedBrackets(int n) { return repeated("[", n) + QStringLiteral("a") + repeated("]", n); }
// For n = 2 this is "[[a](b)](b)". A link may not contain another link, so only the innermost pair
// becomes one and the outer brackets stay text.
QString nestedLinks(int n) { return repeated("[", n) + QStringLiteral("a") + repeated("](b)", n); }
QString nestedQuotes(int n) { return repeated(">", n) + QStringLiteral(" a\n"); }
QString nestedListsOneLine(int n) { return repeated("- ", n) + QStringLiteral("a\n"); }
QString nestedOrderedLists(int n) { return repeated("1. ", n) + QStringLiteral("a\n"); }
// Each item one level deeper than the one before; capped so the text stays linear.
QString staircaseList(int n)
{
    // Item 99 is indented by 198 spaces and item 100 starts again at the margin. At n = 3000 that
    // makes 297,000 spaces of indentation; without the cap it would be about nine million.
    QString text;
    for (int i = 0; i < n; ++i)
        text += QString(2 * (i % 100), u' ') + QStringLiteral("- a\n");
    return text;
}
// For n = 1 this is "*a **a b a** a*": the closers come in the reverse order of the openers, so
// every pair matches.
QString nestedEmphasis(int n) { return repeated("*a **a ", n) + QStringLiteral("b") + repeated(" a** a*", n); }
QString emphasisOpeners(int n) { return repeated("_a ", n); }
QString emphasisClosers(int n) { return repeated("a_ ", n); }
// Each "*" can only open and each "_" can only close, so no pair ever matches while the unmatched
// openers pile up.
QString mismatchedEmphasis(int n) { return repeated("*a_ ", n); }
// The "**" between letters could both open and close, so the multiple-of-three rule applies: its
// length 2 plus the 1 of a closing "*" is 3, and they may not pair.
QString emphasisMultipleOfThree(int n) { return QStringLiteral("a**b") + repeated("c* ", n); }
QString linkOpenersAndEmphasisClosers(int n) { return repeated("[ a_", n); }
QString unclosedLinks(int n) { return repeated("[a](b", n); }
QString unclosedAngleLinks(int n) { return repeated("[a](<b", n); }
QString linkOpeners(int n) { return repeated("[a", n); }
QString linkClosers(int n) { return repeated("a]", n); }
QString bracketParenthesis(int n) { return repeated("[(](", n); }
QString unclosedComments(int n) { return QStringLiteral("</") + repeated("<!--", n); }
QString backtickRuns(int n)
{
    // Run lengths go 2, 3, up to 64, then 1 and round again. A code span closes only at a run of
    // equal length, which here comes 64 runs later.
    QString text;
    for (int i = 1; i <= n; ++i)
        text += QStringLiteral("e") + QString(i % 64 + 1, u'`');
    return text;
}
QString longTable(int n)
{
    return QStringLiteral("| a | b | c |\n| :-- | :-: | --: |\n") + repeated("| x | *y* | `z` |\n", n);
}
// A wide header followed by rows of one cell each: every row is padded to the
// header's width.
QString wideTable(int n) { return repeated("| a ", n) + QStringLiteral("|\n") + repeated("|-", n) + QStringLiteral("|\n") + repeated("x\n", n); }
QString longLine(int n) { return repeated("word *em* ", n) + QStringLiteral("\n"); }
QString identicalLines(int n) { return repeated("The same line of text, again.\n", n); }
QString identicalListItems(int n) { return repeated("- the same item\n", n); }
// U+0001 holds the place until the text is a QString, because a NUL in the literal would end the
// piece early.
QString embeddedNul(int n) { return repeated("a\x01", n).replace(QChar(1), QChar(0)); }
QString autolinks(int n) { return repeated("www.a_b.com/_ ", n); }
QString manyHeadings(int n) { return repeated("# Heading\n", n); }
// Each complete link is followed by an opener that has no closer of its own.
QString wikiLinks(int n) { return repeated("[[a|b]] [[", n); }
QString fences(int n) { return repeated("```swift\nlet x = 1\n```\n", n); }

} // namespace

const std::vector<Case>& cases()
{
    // Names must stay distinct once everything but letters and digits becomes "_", since the tests
    // are named after them. Expected texts must survive rendering: unmatched delimiters remain, as
    // in "_a", while matched ones vanish, so nested emphasis looks only for "b". The wide table's
    // 2000 rows, padded to 2000 columns, already make four million cells.
    static const std::vector<Case> all = {
        {"nested brackets", nestedBrackets, 50000, u"a"},
        {"nested links", nestedLinks, 30000, u"a"},
        {"nested block quotes", nestedQuotes, 50000, u"a"},
        {"nested lists on one line", nestedListsOneLine, 30000, u"a"},
        {"nested ordered lists", nestedOrderedLists, 30000, u"a"},
        {"staircase list", staircaseList, 3000, u"a"},
        {"nested emphasis", nestedEmphasis, 20000, u"b"},
        {"emphasis openers", emphasisOpeners, 50000, u"_a"},
        {"emphasis closers", emphasisClosers, 50000, u"a_"},
        {"mismatched emphasis", mismatchedEmphasis, 50000, u"a"},
        {"emphasis multiple of three", emphasisMultipleOfThree, 50000, u"c"},
        {"link openers and emphasis closers", linkOpenersAndEmphasisClosers, 50000, u"[ a_"},
        {"unclosed links", unclosedLinks, 50000, u"[a](b"},
        {"unclosed angle links", unclosedAngleLinks, 50000, u"[a](<b"},
        {"link openers", linkOpeners, 50000, u"[a"},
        {"link closers", linkClosers, 50000, u"a]"},
        {"brackets and parentheses", bracketParenthesis, 50000, u"[("},
        {"unclosed comments", unclosedComments, 50000, u""},
        {"backtick runs", backtickRuns, 20000, u"e"},
        {"long table", longTable, 20000, u"x"},
        {"wide table", wideTable, 2000, u"x"},
        {"long line", longLine, 50000, u"word em"},
        {"identical lines", identicalLines, 20000, u"The same line of text, again."},
        {"identical list items", identicalListItems, 20000, u"the same item"},
        {"embedded NUL", embeddedNul, 50000, u"a"},
        {"autolinks", autolinks, 30000, u"www.a"},
        {"many headings", manyHeadings, 30000, u"Heading"},
        {"wiki links", wikiLinks, 30000, u"b"},
        {"many fences", fences, 10000, u"let x = 1"},
    };
    return all;
}

} // namespace BorvaneMarkdown::PathologicalInputs
