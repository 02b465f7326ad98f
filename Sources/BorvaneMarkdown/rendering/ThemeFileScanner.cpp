#include "rendering/ThemeFileScanner.h"

#include "platform/Unicode.h"

#include <algorithm>

namespace BorvaneMarkdown::ThemeParser {

// Both scanners reproduce what a backtracking regular-expression engine finds for
// their patterns, without its cost: a pattern engine can spend quadratic time on an
// unterminated comment followed by a long run of white space. Every step below
// moves forward, and the searches for the closing "*" or ";" remember their last
// answer, so a text is walked a bounded number of times.

namespace {

// White_Space code units. Every such character lies in the BMP, so a surrogate
// half is never one and unit-wise scanning agrees with scalar-wise matching.
bool isSpace(QChar unit) { return Unicode::isWhitespace(unit.unicode()); }

bool isAsciiLetter(QChar unit)
{
    const char16_t c = unit.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isPropertyNameCharacter(QChar unit)
{
    const char16_t c = unit.unicode();
    return isAsciiLetter(unit) || (c >= u'0' && c <= u'9') || c == u'-';
}

qsizetype skipSpace(const QString& text, qsizetype position)
{
    while (position < text.size() && isSpace(text[position]))
        ++position;
    return position;
}

// The first position at or after `from` holding `target`, or the text's length when
// there is none. Callers ask with positions that never decrease, so the search
// resumes from its previous answer instead of starting over.
class ForwardFinder {
public:
    ForwardFinder(const QString& text, QChar target)
        : m_text(text)
        , m_target(target)
    {
    }

    qsizetype from(qsizetype position)
    {
        if (m_found < position) {
            const qsizetype found = m_text.indexOf(m_target, position);
            m_found = found < 0 ? m_text.size() : found;
        }
        return m_found;
    }

private:
    const QString& m_text;
    QChar m_target;
    qsizetype m_found = -1;
};

// The text between `start` and `end` with White_Space removed from both ends, as the
// lazy value group and the white space around it leave it.
QString strippedOfSpace(const QString& text, qsizetype start, qsizetype end)
{
    while (start < end && isSpace(text[start]))
        ++start;
    while (end > start && isSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString trimmedHorizontally(const QString& text)
{
    return Unicode::trimmedHorizontalWhitespace(text).toString();
}

} // namespace

QHash<QString, QString> parseMetadata(const QString& text)
{
    QHash<QString, QString> metadata;
    ForwardFinder star(text, u'*');
    const qsizetype length = text.size();
    qsizetype position = 0;
    while (position < length) {
        const qsizetype open = text.indexOf(QStringLiteral("/*"), position);
        if (open < 0)
            break;
        position = open + 1; // where the search goes on when this opening does not match

        // The white space after "/*" is taken whole: the key must start with a letter.
        const qsizetype keyStart = skipSpace(text, open + 2);
        if (keyStart >= length || !isAsciiLetter(text[keyStart]))
            continue;
        // The lazy key ends after its last letter; the spaces behind it belong to the
        // white space before the colon.
        qsizetype keyEnd = keyStart + 1;
        qsizetype scan = keyStart + 1;
        while (scan < length && (isAsciiLetter(text[scan]) || text[scan] == u' ')) {
            if (text[scan] != u' ')
                keyEnd = scan + 1;
            ++scan;
        }
        const qsizetype colon = skipSpace(text, scan);
        if (colon >= length || text[colon] != u':')
            continue;
        // The value holds no "*", so the comment must close at the first "*" after
        // the colon.
        const qsizetype close = star.from(colon + 1);
        if (close + 1 >= length || text[close + 1] != u'/')
            continue;

        QString key = trimmedHorizontally(text.mid(keyStart, keyEnd - keyStart));
        const QString value = trimmedHorizontally(strippedOfSpace(text, colon + 1, close));
        if (key.toLower().endsWith(QStringLiteral(" theme")))
            key = QStringLiteral("Theme");
        if (!key.isEmpty())
            metadata.insert(key, value);
        position = close + 2;
    }
    return metadata;
}

QHash<QString, QString> parseCustomProperties(const QString& text)
{
    QHash<QString, QString> properties;
    ForwardFinder semicolon(text, u';');
    const qsizetype length = text.size();
    qsizetype position = 0;
    while (position < length) {
        const qsizetype dashes = text.indexOf(QStringLiteral("--"), position);
        if (dashes < 0)
            break;
        // The greedy name takes the whole run of name characters; a colon can only
        // follow its end.
        qsizetype nameEnd = dashes + 2;
        while (nameEnd < length && isPropertyNameCharacter(text[nameEnd]))
            ++nameEnd;
        // Every later "--" inside this run shares its end and so fails the same way:
        // going on from the run's end keeps a long run of hyphens linear.
        position = std::max(nameEnd, dashes + 1);
        if (nameEnd == dashes + 2)
            continue;
        const qsizetype colon = skipSpace(text, nameEnd);
        if (colon >= length || text[colon] != u':')
            continue;
        const qsizetype valueArea = colon + 1;
        const qsizetype end = semicolon.from(valueArea);
        if (end >= length || end == valueArea) // no ";", or nothing before it
            continue;
        // The value needs one character: when only white space stands before the
        // ";", the last of it is the value.
        const qsizetype valueStart = std::min(skipSpace(text, valueArea), end - 1);

        properties.insert(text.mid(dashes, nameEnd - dashes),
                          trimmedHorizontally(text.mid(valueStart, end - valueStart)));
        position = end + 1;
    }
    return properties;
}

} // namespace BorvaneMarkdown::ThemeParser
