/*
 * Checks how theme text becomes a Theme or a ParseError, and how an id becomes a display name.
 * Most tests build a complete theme with ThemeTestFiles::themeText, change one detail of it, and
 * pass it through one of two helpers: parsed() keeps the success side of the parser's variant,
 * error() keeps the failure side. A parse must pass three gates in order, namely non-empty text, a
 * `:root` and a full set of properties, before metadata and colours matter. The expected values
 * therefore also record how lenient the parser is about comments, duplicates, missing semicolons
 * and bad colours.
 */
#include "rendering/Theme.h"

#include "ThemeTestFiles.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using ThemeParser::ParseError;

namespace {

// GoogleTest messages are written to a std::ostream, which takes a std::string but has no operator
// for QString.
std::string str(const QString& text) { return text.toStdString(); }

// Runs the parser without a source URL and copies the theme out of the local result, so the
// returned value outlives it. A parse error becomes nullopt, which is why callers check
// has_value() before they use the arrow operator.
std::optional<Theme> parsed(const QString& text, const QString& id = QStringLiteral("sample"))
{
    ThemeParser::ParseResult result = ThemeParser::parse(text, id, std::nullopt);
    if (Theme* theme = std::get_if<Theme>(&result))
        return *theme;
    return std::nullopt;
}

// The counterpart of parsed(): a successful parse becomes nullopt. Comparing the result with an
// optional error thus reports a mismatch when the text unexpectedly parses, where reading the
// error directly would fail.
std::optional<ParseError> error(const QString& text)
{
    const ThemeParser::ParseResult result = ThemeParser::parse(text, QStringLiteral("sample"), std::nullopt);
    if (const ParseError* failure = std::get_if<ParseError>(&result))
        return *failure;
    return std::nullopt;
}

// Removes whole lines, so the property to drop must start its own line, indentation aside. A name
// that is not found leaves the text as it was.
QString withoutProperty(const QString& text, const QString& name)
{
    QStringList lines = text.split(u'\n');
    // The colon is part of the match so that a name does not also remove longer names that begin
    // with it.
    lines.removeIf([&](const QString& line) { return line.trimmed().startsWith(name + u':'); });
    return lines.join(u'\n');
}

} // namespace

// The missing properties are reported together in one error, in the order of propertyNames() and
// not in the order they were removed. Below, --qz-heading is taken out first and --qz-text second,
// yet the message lists --qz-text first.
TEST(ThemeParser, ErrorsComeInOrderEmptyThenRootThenMissingProperties)
{
    struct Case {
        QString text;
        ParseError expected;
    };
    const QString complete = ThemeTestFiles::themeText({});
    const Case cases[] = {
        {QString(), ParseError::empty()},
        {QStringLiteral(" \t\n\r\n\u00A0\u2028 "), ParseError::empty()},
        // Empty is decided before anything else, the root block before the properties.
        {QStringLiteral("/* Theme: x */ --qz-text: #fff;"), ParseError::noRootBlock()},
        {QString(complete).replace(QStringLiteral(":root"), QStringLiteral(":ROOT")), ParseError::noRootBlock()},
        {QStringLiteral(":root {}"), ParseError::unreadable(QStringLiteral("missing ")
                                                            + ThemeTestFiles::propertyNames().join(QStringLiteral(", ")))},
        {withoutProperty(withoutProperty(complete, QStringLiteral("--qz-heading")), QStringLiteral("--qz-text")),
         ParseError::unreadable(QStringLiteral("missing --qz-text, --qz-heading"))},
        {withoutProperty(complete, QStringLiteral("--qz-syntax-number")),
         ParseError::unreadable(QStringLiteral("missing --qz-syntax-number"))},
    };
    // The expected error is wrapped in an optional to give both sides the same type; a text that
    // parses then shows up as nullopt in the failure output.
    for (const Case& c : cases)
        EXPECT_EQ(error(c.text), std::optional<ParseError>(c.expected)) << str(c.text);

    // The self-test's incomplete sample names the eighteen other properties in order.
    const std::optional<ParseError> incomplete =
        error(QStringLiteral("/* Ravindel Theme: broken */\n:root {\n    --qz-background: #101010;\n}"));
    ASSERT_TRUE(incomplete.has_value());
    // mid(1) drops the first name, --qz-background, which is the one property the sample declares.
    // This relies on propertyNames() starting with it.
    const QStringList names = ThemeTestFiles::propertyNames();
    EXPECT_EQ(incomplete->description(), QStringLiteral("The theme file could not be read: missing ")
                                             + names.mid(1).join(QStringLiteral(", ")));
}

// The first two sentences are fixed, while unreadable() puts its reason after a common prefix.
// That is why the missing-property errors above pass just "missing ..." and the full sentence
// appears in description().
TEST(ThemeParser, ErrorSentences)
{
    EXPECT_EQ(ParseError::empty().description(), QStringLiteral("The theme file is empty."));
    EXPECT_EQ(ParseError::noRootBlock().description(), QStringLiteral("The theme file has no `:root { \u2026 }` block."));
    EXPECT_EQ(ParseError::unreadable(QStringLiteral("not a valid Ravindel theme file")).description(),
              QStringLiteral("The theme file could not be read: not a valid Ravindel theme file"));
}

// After the replacement the declarations sit in a `body` block and `:root` stands in a comment.
// The parse still succeeds, so the parser neither skips comments when it looks for `:root` nor
// ties the properties to that block.
TEST(ThemeParser, RootInsideACommentOrAnywhereCounts)
{
    QString text = ThemeTestFiles::themeText({});
    text.replace(QStringLiteral(":root {"), QStringLiteral("/* :root */ body {"));
    EXPECT_TRUE(parsed(text).has_value());
}

// Metadata is read from comments of the form "Key: value", and the id supplies the name when no
// usable one is given. Values are trimmed at both ends but keep inner whitespace, so "\n
// Two\tLines \n" becomes "Two\tLines".
TEST(ThemeParser, MetadataGivesNameAppearanceAuthorVersionAndPair)
{
    struct Case {
        QStringList headers;
        QString id;
        QString name;
        Theme::Appearance appearance;
        QString author;
        QString version;
        // Tells two states apart: nullopt when there is no Pair header, and a present but empty
        // string when the header has a blank value. A blank theme name, by contrast, counts as no
        // name.
        std::optional<QString> pair;
    };
    using A = Theme::Appearance;
    // The appearance is settled before the name is judged. "Dark" with no Appearance header meets
    // the default dark and is replaced by "Night Owl V2", whereas "Dark" together with
    // "Appearance: Light" differs from the appearance and stays.
    const Case cases[] = {
        {{QStringLiteral("Ravindel Theme: Borvane Dark"), QStringLiteral("Author: Borvane Markdown"),
          QStringLiteral("Version: 2.1"), QStringLiteral("Appearance: dark"), QStringLiteral("Pair: default-light")},
         QStringLiteral("default-dark"), QStringLiteral("Borvane Dark"), A::dark, QStringLiteral("Borvane Markdown"),
         QStringLiteral("2.1"), QStringLiteral("default-light")},
        // Defaults: the humanised id, dark, "Unknown", "1.0", no pair.
        {{}, QStringLiteral("night-owl_v2"), QStringLiteral("Night Owl V2"), A::dark, QStringLiteral("Unknown"),
         QStringLiteral("1.0"), std::nullopt},
        {{QStringLiteral("Appearance: LIGHT")}, QStringLiteral("x"), QStringLiteral("X"), A::light,
         QStringLiteral("Unknown"), QStringLiteral("1.0"), std::nullopt},
        {{QStringLiteral("Appearance: sepia")}, QStringLiteral("x"), QStringLiteral("X"), A::dark,
         QStringLiteral("Unknown"), QStringLiteral("1.0"), std::nullopt},
        // A name equal to the appearance's own word gives way to the humanised id.
        {{QStringLiteral("Ravindel Theme: Dark")}, QStringLiteral("night-owl_v2"), QStringLiteral("Night Owl V2"),
         A::dark, QStringLiteral("Unknown"), QStringLiteral("1.0"), std::nullopt},
        {{QStringLiteral("Ravindel Theme: Dark"), QStringLiteral("Appearance: Light")}, QStringLiteral("x"),
         QStringLiteral("Dark"), A::light, QStringLiteral("Unknown"), QStringLiteral("1.0"), std::nullopt},
        {{QStringLiteral("Theme: "), QStringLiteral("Pair: ")}, QStringLiteral("glacier"), QStringLiteral("Glacier"),
         A::dark, QStringLiteral("Unknown"), QStringLiteral("1.0"), QString()},
        // Any key ending in " theme" names the theme; a later one wins.
        {{QStringLiteral("My Own THEME: First"), QStringLiteral("Theme: Second")}, QStringLiteral("x"),
         QStringLiteral("Second"), A::dark, QStringLiteral("Unknown"), QStringLiteral("1.0"), std::nullopt},
        // Keys are case-sensitive; comments with a "*" in the value are not metadata.
        {{QStringLiteral("author: lower"), QStringLiteral("Version: 1*2"), QStringLiteral("Author:\n  Two\tLines \n")},
         QStringLiteral("x"), QStringLiteral("X"), A::dark, QStringLiteral("Two\tLines"), QStringLiteral("1.0"),
         std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Theme> theme = parsed(ThemeTestFiles::themeText(c.headers), c.id);
        // ASSERT leaves the test at once, which protects the dereferences below; a failing case
        // also ends the loop for the cases after it.
        ASSERT_TRUE(theme.has_value()) << str(c.headers.join(u'|'));
        EXPECT_EQ(theme->id, c.id);
        EXPECT_EQ(theme->name, c.name) << str(c.headers.join(u'|'));
        EXPECT_EQ(theme->appearance, c.appearance) << str(c.headers.join(u'|'));
        // The palette carries its own dark flag, which has to agree with the appearance from the
        // metadata.
        EXPECT_EQ(theme->palette.isDark, c.appearance == A::dark);
        EXPECT_EQ(theme->author, c.author) << str(c.headers.join(u'|'));
        EXPECT_EQ(theme->version, c.version) << str(c.headers.join(u'|'));
        EXPECT_EQ(theme->pairID, c.pair) << str(c.headers.join(u'|'));
        EXPECT_FALSE(theme->sourceURL.has_value());
    }
}

// The id comes from the argument even though the header gives the name "Dusk", and the URL is
// handed back unchanged. No file is created here, since the parser works on the text it is given.
TEST(ThemeParser, KeepsTheGivenIdAndSourceURL)
{
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/themes/dusk.ravindel-theme"));
    ThemeParser::ParseResult result =
        ThemeParser::parse(ThemeTestFiles::themeText({QStringLiteral("Theme: Dusk")}), QStringLiteral("dusk"), file);
    ASSERT_TRUE(std::holds_alternative<Theme>(result));
    EXPECT_EQ(std::get<Theme>(result).id, QStringLiteral("dusk"));
    EXPECT_EQ(std::get<Theme>(result).sourceURL, std::optional<QUrl>(file));
}

TEST(ThemeParser, PropertyValuesFillThePaletteOrKeepTheDefault)
{
    const ThemePalette defaults;
    // The two extra arguments set the background and the text colour; the properties left alone
    // hold #808080, which the replacements below search for.
    QString text = ThemeTestFiles::themeText({}, QStringLiteral("#102030"), QStringLiteral("#ffffff !important"));
    text.replace(QStringLiteral("--qz-heading: #808080;"), QStringLiteral("--qz-heading: #123456\n;"));
    text.replace(QStringLiteral("--qz-link: #808080;"), QStringLiteral("--qz-link: #111111; --qz-link: #222222;"));
    // A property the parser does not know is no error, and neither is its place after the closing
    // brace.
    text += QStringLiteral("--qz-unknown: #333333;");
    const std::optional<Theme> theme = parsed(text);
    ASSERT_TRUE(theme.has_value());
    // Each pair of hex digits is divided by 255, so #102030 gives 16/255, 32/255 and 48/255. A
    // grey such as #222222 has three equal components and can be written as Color::white(34/255).
    EXPECT_EQ(theme->palette.background, Color::sRGB(0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0));
    EXPECT_EQ(theme->palette.text, defaults.text);       // "!important" is not colour text
    EXPECT_EQ(theme->palette.heading, defaults.heading); // the line break stays in the value
    EXPECT_EQ(theme->palette.link, Color::white(0x22 / 255.0)); // the later declaration wins
    EXPECT_EQ(theme->palette.syntaxNumber, Color::white(0x80 / 255.0));
}

// A value runs to the next semicolon, across line breaks and other property names. The --qz-link
// value thus contains the whole --qz-code-bg declaration and is no colour, which costs that
// property its default but does not fail the parse; the swallowed name is what counts as missing.
TEST(ThemeParser, AMissingSemicolonSwallowsTheNextDeclaration)
{
    QString text = ThemeTestFiles::themeText({});
    text.replace(QStringLiteral("--qz-link: #808080;"), QStringLiteral("--qz-link: #808080"));
    // --qz-link now runs up to the ";" of --qz-code-bg, which is never seen.
    EXPECT_EQ(error(text), std::optional<ParseError>(ParseError::unreadable(QStringLiteral("missing --qz-code-bg"))));
    // Declared again elsewhere, it is found; the swallowing one keeps its default colour.
    const std::optional<Theme> theme = parsed(text + QStringLiteral("--qz-code-bg: #010101;"));
    ASSERT_TRUE(theme.has_value());
    EXPECT_EQ(theme->palette.link, ThemePalette().link);
    EXPECT_EQ(theme->palette.codeBackground, Color::white(1 / 255.0));

    // The last declaration has no later semicolon to end its value, so here the property itself is
    // reported missing instead of a neighbour.
    QString last = ThemeTestFiles::themeText({});
    last.replace(QStringLiteral("--qz-syntax-number: #808080;"), QStringLiteral("--qz-syntax-number: #808080"));
    EXPECT_EQ(error(last), std::optional<ParseError>(ParseError::unreadable(QStringLiteral("missing --qz-syntax-number"))));
}

// Empty pieces between, before and after separators vanish, and the rest are joined with one
// space: "--a__b  c--" gives "A B C". An id made of separators alone gives an empty name.
TEST(ThemeParser, HumanizeSplitsAtSeparatorsAndCapitalisesEachPiece)
{
    // UTF-16 literals fix the exact code units, so the combining accents stay separate characters
    // and are not composed beforehand.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"night-owl_v2", u"Night Owl V2"},
        {u"glacier", u"Glacier"},
        {u"--a__b  c--", u"A B C"},
        {u"-_ ", u""},
        {u"", u""},
        {u"\u00DFtrasse", u"SStrasse"},       // upper-casing may give two characters
        {u"e\u0301clair-x", u"E\u0301clair X"}, // the first character is a whole cluster
        {u"a\tb", u"A\tb"},                   // only the ordinary space separates
        {u"mIxed-CASE", u"MIxed CASE"},        // the rest is kept
        {u"a-\u0301b", u"A-\u0301b"},          // a hyphen carrying a mark is no separator
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(ThemeParser::humanize(QString::fromUtf16(id)), QString::fromUtf16(name)) << str(QString::fromUtf16(id));
}
