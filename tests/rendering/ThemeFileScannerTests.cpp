/*
 * Compares the hand-written theme file scanners with regular expressions that define the same
 * grammar. Seeded random texts built from near-miss pieces go through both ThemeParser and the
 * reference scan, and the two maps must be equal in printable form. Hand-picked cases then fix the
 * results a reader would find surprising, and inputs of about a megabyte check that the scanners
 * do not slow down quadratically. A change to the accepted grammar has to be made in the reference
 * patterns as well as in the scanners.
 */
#include "rendering/ThemeFileScanner.h"

#include "platform/Unicode.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace BorvaneMarkdown;

namespace {

// The reference: the two patterns run by a backtracking engine in the scanning loop
// the parser is specified with. "\s" is spelled out as the White_Space property so
// the reference means what the hand-written scanners mean.
const QString space = QStringLiteral("[\\t-\\r\\x{85}\\p{Z}]");

// Collects key and value from each match in turn, going on where the last one ended. A repeated
// key keeps its last value, because insert replaces. With metadata set, a key ending in " theme"
// in any case is stored as "Theme", so "Ravindel Theme" and "My  theme" share one entry.
QHash<QString, QString> referenceScan(const QString& text, const QString& pattern, bool metadata)
{
    // The replacement is made in the pattern's text, so a pattern must not use "\s" inside a
    // bracket class, where the brackets would nest.
    const QRegularExpression expression(QString(pattern).replace(QStringLiteral("\\s"), space));
    EXPECT_TRUE(expression.isValid());
    QHash<QString, QString> map;
    qsizetype position = 0;
    while (position < text.size()) {
        const QRegularExpressionMatch match = expression.match(text, position);
        // An empty match would leave the position where it is and loop for ever.
        if (!match.hasMatch() || match.capturedLength(0) == 0)
            break;
        QString key = match.captured(1);
        // Trims horizontal white space only; a line break captured in the value stays.
        QString value = Unicode::trimmedHorizontalWhitespace(match.captured(2)).toString();
        if (metadata) {
            key = Unicode::trimmedHorizontalWhitespace(key).toString();
            if (key.toLower().endsWith(QStringLiteral(" theme")))
                key = QStringLiteral("Theme");
        }
        if (!metadata || !key.isEmpty())
            map.insert(key, value);
        position = match.capturedEnd(0);
    }
    return map;
}

QHash<QString, QString> referenceMetadata(const QString& text)
{
    // The key starts with an ASCII letter and holds only letters and spaces. The value may span
    // lines but not contain "*", so it cannot run past its own comment.
    return referenceScan(text, QStringLiteral("/\\*\\s*([A-Za-z][A-Za-z ]*?)\\s*:\\s*([^*]*?)\\s*\\*/"), true);
}

QHash<QString, QString> referenceProperties(const QString& text)
{
    // The value needs at least one character. For "--a: \n;" the white space run first takes both
    // characters, then gives back the line break, which becomes the value.
    return referenceScan(text, QStringLiteral("(--[A-Za-z0-9\\-]+)\\s*:\\s*([^;]+);"), false);
}

QString pick(QRandomGenerator& random, const QStringList& choices)
{
    // The index is drawn from 0 up to the size, exclusive, so choices must not be empty.
    return choices[random.bounded(int(choices.size()))];
}

// Texts made of near-miss pieces: well-formed pieces from `parts` (each a list of
// choices, concatenated in order), noise from `noise`, then a few random edits, so
// that matches, partial matches and failed openings all occur often.
QString randomText(QRandomGenerator& random, const std::vector<QStringList>& parts, const QStringList& noise)
{
    QString text;
    // The upper bound is exclusive: 1 to 3 pieces, each with 0 to 2 bits of noise before it.
    const int pieces = random.bounded(1, 4);
    for (int piece = 0; piece < pieces; ++piece) {
        for (int i = random.bounded(3); i > 0; --i)
            text += pick(random, noise);
        for (const QStringList& part : parts)
            text += pick(random, part);
    }
    // Edits work on whole scalars: a lone surrogate is no text a file can hold.
    QList<uint> scalars = text.toUcs4();
    // Up to two edits, each a removal, an insertion or a replacement at a random place. The loop
    // also stops when removals have emptied the text, as there is then no index to draw.
    for (int edit = random.bounded(3); edit > 0 && !scalars.isEmpty(); --edit) {
        const int at = random.bounded(int(scalars.size()));
        const QList<uint> inserted = pick(random, noise).toUcs4();
        switch (random.bounded(3)) {
        case 0: scalars.remove(at); break;
        case 1: scalars.insert(at, inserted.value(0, u'x')); break;
        default: scalars[at] = inserted.value(0, u'x'); break;
        }
    }
    text = QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()), scalars.size());
    return text;
}

std::string show(const QString& text)
{
    // Works on UTF-16 units, so an emoji shows as two escapes and invisible spaces can be told
    // apart in a failure message.
    QString shown;
    for (QChar c : text)
        shown += c.unicode() < 0x20 || c.unicode() > 0x7E
            ? QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0')
            : QString(c);
    return shown.toStdString();
}

// A sorted, printable form of a map, so a failure shows both sides.
std::map<std::string, std::string> printable(const QHash<QString, QString>& map)
{
    // QHash has no fixed order; a std::map lets equal contents compare and print alike.
    std::map<std::string, std::string> result;
    for (auto entry = map.constBegin(); entry != map.constEnd(); ++entry)
        result.emplace(show(entry.key()), show(entry.value()));
    return result;
}

} // namespace

TEST(ThemeFileScanner, MetadataMatchesTheCommentPatternExactly)
{
    // This list hides the file-level pattern string of the same name inside the test.
    const QStringList space = {QString(), QStringLiteral(" "), QStringLiteral("\t \n"), QStringLiteral("\u00A0"),
                               QStringLiteral("\u2028"), QStringLiteral("\u000B"), QStringLiteral("  ")};
    // "1a" and the accented letter cannot start a key, so they make openings that must fail, while
    // "My  theme " ends up under "Theme".
    const QStringList key = {QStringLiteral("a"), QStringLiteral("Ravindel Theme"), QStringLiteral("My  theme "),
                             QStringLiteral("Pair"), QStringLiteral("a b"), QStringLiteral("1a"), QStringLiteral("\u00E9")};
    const QStringList value = {QString(), QStringLiteral("x"), QStringLiteral("a b\nc"), QStringLiteral("x*y"),
                               QStringLiteral(":"), QStringLiteral("/"), QStringLiteral("\U0001F600")};
    // The wrong separators and the closers "*" and "* /" leave comments unfinished, which tests
    // where scanning resumes after a failure.
    const std::vector<QStringList> parts = {{QStringLiteral("/*")}, space, key, space,
                                            {QStringLiteral(":"), QStringLiteral(";"), QString()}, space, value, space,
                                            {QStringLiteral("*/"), QStringLiteral("*"), QStringLiteral("* /")}};
    const QStringList noise = {QStringLiteral("/*"), QStringLiteral("*/"), QStringLiteral("/"), QStringLiteral("*"),
                               QStringLiteral(":"), QStringLiteral(" "), QStringLiteral("\n"), QStringLiteral("a"),
                               QStringLiteral("\u3000"), QStringLiteral("\U0001F600")};
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(1234);
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomText(random, parts, noise);
        // Stops at the first difference and prints the text that caused it.
        ASSERT_EQ(printable(ThemeParser::parseMetadata(text)), printable(referenceMetadata(text))) << show(text);
    }
}

TEST(ThemeFileScanner, PropertiesMatchTheDeclarationPatternExactly)
{
    const QStringList space = {QString(), QStringLiteral(" "), QStringLiteral("\t\n "), QStringLiteral("\u3000"),
                               QStringLiteral("\u0085"), QStringLiteral("\n")};
    // An empty name leaves a bare "--", which is no key, while "-" gives "---", which is one.
    const QStringList name = {QStringLiteral("a"), QStringLiteral("qz-text"), QStringLiteral("-"), QString(),
                              QStringLiteral("--x"), QStringLiteral("Q7-"), QStringLiteral("_b")};
    // "--a: b" looks like a declaration, yet inside an open value it is plain text up to the next
    // ";".
    const QStringList value = {QString(), QStringLiteral("#fff"), QStringLiteral("a b\n"), QStringLiteral("x:y"),
                               QStringLiteral("--a: b"), QStringLiteral("\U0001F600"), QStringLiteral(" ")};
    const std::vector<QStringList> parts = {{QStringLiteral("--"), QStringLiteral("-")}, name, space,
                                            {QStringLiteral(":"), QStringLiteral(";"), QString()}, space, value, space,
                                            {QStringLiteral(";"), QString()}};
    const QStringList noise = {QStringLiteral("--"), QStringLiteral("-"), QStringLiteral(":"), QStringLiteral(";"),
                               QStringLiteral(" "), QStringLiteral("\n"), QStringLiteral("a"), QStringLiteral("#"),
                               QStringLiteral("/*")};
    QRandomGenerator random(5678);
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomText(random, parts, noise);
        ASSERT_EQ(printable(ThemeParser::parseCustomProperties(text)), printable(referenceProperties(text))) << show(text);
    }
}

TEST(ThemeFileScanner, HandPickedCases)
{
    using Map = QHash<QString, QString>;
    // The key "Ravindel Theme" ends in " theme" when lower-cased, so it is stored as "Theme".
    EXPECT_EQ(ThemeParser::parseMetadata(QStringLiteral("/* Ravindel Theme: broken */")),
              (Map{{QStringLiteral("Theme"), QStringLiteral("broken")}}));
    // Spaces inside the key are kept as written; white space around key and value, line breaks
    // included, belongs to the pattern and is dropped.
    EXPECT_EQ(ThemeParser::parseMetadata(QStringLiteral("/*Key  Name \t:\n value\n*/")),
              (Map{{QStringLiteral("Key  Name"), QStringLiteral("value")}}));
    // No colon, a "*" in the value, a key not starting with a letter: not metadata.
    EXPECT_TRUE(ThemeParser::parseMetadata(QStringLiteral("/* note */ /* a: b*c */ /* 1a: b */")).isEmpty());
    // A failed opening does not hide a later comment.
    EXPECT_EQ(ThemeParser::parseMetadata(QStringLiteral("/* a: b * /* Pair: dusk */")),
              (Map{{QStringLiteral("Pair"), QStringLiteral("dusk")}}));

    // Here the line break after "z" stays, unlike in metadata: a property's value runs up to the
    // ";" and only horizontal white space is trimmed from it.
    EXPECT_EQ(ThemeParser::parseCustomProperties(QStringLiteral("--a-b: x y ;--c:\n\tz\n;")),
              (Map{{QStringLiteral("--a-b"), QStringLiteral("x y")}, {QStringLiteral("--c"), QStringLiteral("z\n")}}));
    // Only white space before the ";": the last of it is the value.
    EXPECT_EQ(ThemeParser::parseCustomProperties(QStringLiteral("--a: \n;--b:  ;--c:;")),
              (Map{{QStringLiteral("--a"), QStringLiteral("\n")}, {QStringLiteral("--b"), QString()}}));
}

// Inputs that drive a backtracking engine into quadratic work. Each is a megabyte
// or more, so quadratic scanning would not finish in any reasonable time.
TEST(ThemeFileScanner, HostileInputsAreScannedInLinearTime)
{
    const qsizetype size = 1 << 20;
    const QString unterminated = QStringLiteral("/* a:") + QString(size, u' ');
    // The blanks could belong to the space before the value, the value itself or the space after
    // it; trying each division is what makes backtracking costly.
    EXPECT_TRUE(ThemeParser::parseMetadata(unterminated).isEmpty());
    EXPECT_TRUE(ThemeParser::parseMetadata(QStringLiteral("/* a") + QString(size, u' ') + QStringLiteral("x")).isEmpty());
    // Many openings and no close: rescanning the rest of the text from each one would be
    // quadratic.
    EXPECT_TRUE(ThemeParser::parseMetadata(QStringLiteral("/*a:").repeated(size / 4)).isEmpty());
    EXPECT_TRUE(ThemeParser::parseMetadata(QStringLiteral("/*").repeated(size / 2)).isEmpty());
    // The repeated piece is 9 characters long; all copies share the key "a", so the map holds one
    // entry.
    EXPECT_EQ(ThemeParser::parseMetadata(QStringLiteral("/*a: b */").repeated(size / 9)).value(QStringLiteral("a")),
              QStringLiteral("b"));

    // Each dash could start a name, but no colon ever follows.
    EXPECT_TRUE(ThemeParser::parseCustomProperties(QString(size, u'-')).isEmpty());
    // No ";" exists, so a search for the end of the value from each "--a:" would run through the
    // whole text every time.
    EXPECT_TRUE(ThemeParser::parseCustomProperties(QStringLiteral("--a:").repeated(size / 4)).isEmpty());
    EXPECT_TRUE(ThemeParser::parseCustomProperties(QStringLiteral("--a") + QString(size, u'\t')).isEmpty());
    // The last blank is the value, as it needs one character, and trimming then leaves it empty.
    EXPECT_EQ(ThemeParser::parseCustomProperties(QStringLiteral("--a:") + QString(size, u' ') + u';')
                  .value(QStringLiteral("--a")),
              QString());
}
