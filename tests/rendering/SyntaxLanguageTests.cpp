/*
 * Checks how fence info strings, path extensions and raw names are turned into a SyntaxLanguage,
 * and what the keyword and type word sets hold. Two alias tables give the accepted names of each
 * language, one for fences and one for extensions. The first test walks each table against its own
 * lookup and, for a name the other table lacks, expects the other lookup to find nothing. The
 * later tests use literal inputs for the edge cases, so a new alias or keyword has to be entered
 * here as well.
 */
#include "TokenTestSupport.h"

#include "rendering/SyntaxLanguage.h"
#include "rendering/SyntaxTables.h"
#include "selftest/SyntaxEnumNames.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

using L = SyntaxLanguage;
using Aliases = std::vector<std::pair<L, std::vector<const char*>>>;

// clang-format off
const Aliases infoNames = {
    {L::swift, {"swift"}},
    {L::python, {"python", "py"}},
    {L::javascript, {"javascript", "js"}},
    {L::typescript, {"typescript", "ts"}},
    {L::rust, {"rust", "rs"}},
    {L::go, {"go", "golang"}},
    {L::json, {"json", "jsonc"}},
    {L::c, {"c", "c++", "cpp", "objc", "objective-c", "java", "kt", "kts"}},
    {L::shell, {"shell", "sh", "bash", "zsh", "console"}},
    {L::html, {"html", "xml", "htm"}},
    {L::css, {"css"}},
    {L::yaml, {"yaml", "yml"}},
    {L::sql, {"sql"}},
    {L::ruby, {"ruby", "rb"}},
    {L::php, {"php"}},
};
// clang-format on

// clang-format off
const Aliases extensionNames = {
    {L::swift, {"swift"}},
    {L::python, {"py"}},
    {L::javascript, {"js", "mjs", "cjs"}},
    {L::typescript, {"ts", "tsx"}},
    {L::rust, {"rs"}},
    {L::go, {"go"}},
    {L::json, {"json"}},
    {L::c, {"c", "h", "m", "mm", "cpp", "hpp", "cc", "java"}},
    {L::shell, {"sh", "bash", "zsh"}},
    {L::html, {"html", "htm", "xml", "svg"}},
    {L::css, {"css", "scss"}},
    {L::yaml, {"yaml", "yml"}},
    {L::sql, {"sql"}},
    {L::ruby, {"rb"}},
    {L::php, {"php"}},
};
// clang-format on

bool contains(const Aliases& aliases, const QString& name)
{
    // Ignores the language and compares with exact case, so a name counts as present whichever
    // language lists it.
    for (const auto& [language, names] : aliases) {
        for (const char* key : names) {
            if (name == QLatin1String(key))
                return true;
        }
    }
    return false;
}

} // namespace

TEST(SyntaxLanguage, EveryFenceNameAndExtensionFindsItsLanguageInAnyCase)
{
    // The upper-case form with " title=x" appended proves two rules at once: "PY title=x" is
    // folded to lower case and cut to its first word before the lookup.
    for (const auto& [language, names] : infoNames) {
        for (const char* name : names) {
            const QString key = QString::fromLatin1(name);
            EXPECT_EQ(detectLanguage(key), language) << name;
            EXPECT_EQ(detectLanguage(key.toUpper() + QStringLiteral(" title=x")), language) << name;
            // A fence name that is not an extension name is unknown as an extension.
            if (!contains(extensionNames, key))
                EXPECT_EQ(detectLanguageFromPathExtension(key), std::nullopt) << name;
        }
    }
    // The same check the other way round: "tsx" is an extension only, so as a fence name it must
    // give nothing, while "py" stands in both tables and skips that check.
    for (const auto& [language, names] : extensionNames) {
        for (const char* name : names) {
            const QString key = QString::fromLatin1(name);
            EXPECT_EQ(detectLanguageFromPathExtension(key), language) << name;
            // One leading dot is accepted, so ".PY" finds the same language as "py".
            EXPECT_EQ(detectLanguageFromPathExtension(u'.' + key.toUpper()), language) << name;
            if (!contains(infoNames, key))
                EXPECT_EQ(detectLanguage(key), std::nullopt) << name;
        }
    }
}

// "tsx" gives nothing here though it is a known extension, and "kotlin" gives nothing though "kt"
// is listed: names match whole, not by prefix or meaning.
TEST(SyntaxLanguage, DetectionFromInfoStrings)
{
    // clang-format off
    const std::pair<QString, std::optional<L>> cases[] = {
        {QStringLiteral("swift"), L::swift},
        {QStringLiteral("python title=example"), L::python},
        {QStringLiteral("  C++ "), L::c},
        {QStringLiteral("swift\r"), L::swift},               // the CR of a CR LF fence line is white space
        {QStringLiteral("\u2003rb\u00A0x"), L::ruby},        // any Unicode white space separates
        {QStringLiteral("\u212At"), L::c},                   // KELVIN SIGN lower-cases to "k"
        {QString(), std::nullopt},
        {QStringLiteral(" \t\n"), std::nullopt},
        {QStringLiteral("kotlin"), std::nullopt},
        {QStringLiteral("tsx"), std::nullopt},
        {QStringLiteral("title=x swift"), std::nullopt},     // only the first word counts
    };
    // clang-format on
    for (const auto& [info, expected] : cases)
        EXPECT_EQ(detectLanguage(info), expected) << info.toStdString();
}

// One leading dot is dropped and no more: "..py" leaves ".py", and "." leaves an empty name. White
// space is not trimmed as it is for fences, so " py" fails.
TEST(SyntaxLanguage, DetectionFromPathExtensions)
{
    // clang-format off
    const std::pair<QString, std::optional<L>> cases[] = {
        {QStringLiteral("PY"), L::python},  {QStringLiteral(".py"), L::python}, {QStringLiteral("tsx"), L::typescript},
        {QStringLiteral("..py"), std::nullopt}, {QString(), std::nullopt},       {QStringLiteral("."), std::nullopt},
        {QStringLiteral("kt"), std::nullopt},   {QStringLiteral(" py"), std::nullopt},
    };
    // clang-format on
    for (const auto& [extension, expected] : cases)
        EXPECT_EQ(detectLanguageFromPathExtension(extension), expected) << extension.toStdString();
}

TEST(SyntaxLanguage, RawValuesAreTheCaseNamesExactly)
{
    // The bound takes php as the last enumerator and the values as running from 0 without gaps; a
    // language added after php is reached only once the bound moves.
    for (int i = 0; i <= static_cast<int>(L::php); ++i) {
        const auto language = static_cast<L>(i);
        EXPECT_EQ(syntaxLanguageFromRawValue(rawValue(language)), language);
        // Unlike the two detection functions, raw values do not fold case.
        EXPECT_EQ(syntaxLanguageFromRawValue(rawValue(language).toUpper()), std::nullopt);
    }
    EXPECT_EQ(rawValue(L::javascript), QStringLiteral("javascript"));
    // Aliases are not raw values: "js" works as a fence name but not here.
    EXPECT_EQ(syntaxLanguageFromRawValue(u"js"), std::nullopt);
    // The text form names module, type and case inside "Optional(...)"; an empty optional prints
    // as "nil".
    EXPECT_EQ(SelfTestValues::text(std::optional<L>(L::typescript)),
        QStringLiteral("Optional(BorvaneMarkdown.SyntaxLanguage.typescript)"));
    EXPECT_EQ(SelfTestValues::text(std::optional<SyntaxScope>(SyntaxScope::function)),
        QStringLiteral("Optional(BorvaneMarkdown.SyntaxScope.function)"));
    EXPECT_EQ(SelfTestValues::text(std::optional<SyntaxScope>()), QStringLiteral("nil"));
}

// The counts are of distinct words, since a set holds a repeated word once. A change to a word
// list must change its row here too.
TEST(SyntaxTables, WordSetsHoldTheirListedCounts)
{
    struct Row {
        L language;
        qsizetype keywords;
        qsizetype types;
    };
    // clang-format off
    const Row rows[] = {
        {L::swift, 77, 35}, {L::python, 38, 31}, {L::javascript, 47, 19}, {L::typescript, 60, 24}, {L::rust, 42, 26},
        {L::go, 27, 33},    {L::json, 3, 0},     {L::c, 95, 21},          {L::shell, 26, 0},       {L::html, 0, 0},
        {L::css, 0, 0},     {L::yaml, 7, 0},     {L::sql, 54, 13},        {L::ruby, 35, 0},        {L::php, 53, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        EXPECT_EQ(SyntaxTables::keywords(row.language).size(), row.keywords) << rawValue(row.language).toStdString();
        EXPECT_EQ(SyntaxTables::types(row.language).size(), row.types) << rawValue(row.language).toStdString();
    }
    // typescript extends the javascript lists; matching is case-sensitive
    EXPECT_TRUE(SyntaxTables::keywords(L::typescript).contains(u"debugger"));
    // Found only in typescript's own additions or the inherited list, these words show that both
    // parts reach the set.
    EXPECT_TRUE(SyntaxTables::keywords(L::typescript).contains(u"satisfies"));
    EXPECT_TRUE(SyntaxTables::types(L::typescript).contains(u"Math"));
    // The sets hold one spelling of a word, so a caller that wants "select" to match has to fold
    // case itself.
    EXPECT_FALSE(SyntaxTables::keywords(L::sql).contains(u"select"));
    EXPECT_FALSE(SyntaxTables::keywords(L::yaml).contains(u"Yes"));
}

TEST(SyntaxTables, WordSetSplitsAtSingleSpacesAndDropsEmptyPieces)
{
    // Splitting at each space gives "", "", "a", "bb", "", "a", "ccc", "". Without the empty
    // pieces and the second "a", three words remain, the longest having 3 characters.
    const SyntaxTables::WordSet set = SyntaxTables::wordSet(u"  a bb  a ccc ");
    EXPECT_EQ(set.size(), 3);
    EXPECT_EQ(set.longestWord(), 3);
    EXPECT_TRUE(set.contains(u"bb"));
    // Neither the start of a listed word nor an empty string is a member.
    EXPECT_FALSE(set.contains(u"b"));
    EXPECT_FALSE(set.contains(u""));
    EXPECT_TRUE(SyntaxTables::wordSet(u"").isEmpty());
}
