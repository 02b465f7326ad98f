#include "views/FuzzyMatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace BorvaneMarkdown;

namespace {

struct MatchCase {
    const char16_t* query;
    QString target;
    std::optional<qsizetype> score; // nullopt: no match
    std::vector<qsizetype> indices;
};

void PrintTo(const MatchCase& row, std::ostream* out)
{
    *out << '"' << QString::fromUtf16(row.query).toStdString() << "\" in \"" << row.target.toStdString() << '"';
}

class FuzzyMatchTable : public ::testing::TestWithParam<MatchCase> { };

TEST_P(FuzzyMatchTable, ScoresAndPositions)
{
    const MatchCase& row = GetParam();
    const std::optional<FuzzyMatcher::Match> match = FuzzyMatcher::match(row.query, row.target);
    ASSERT_EQ(match.has_value(), row.score.has_value());
    if (!match)
        return;
    EXPECT_EQ(match->score, *row.score);
    EXPECT_EQ(match->matchedIndices, row.indices);
    EXPECT_EQ(match->target, row.target);
}

const QString sixteenXs(16, u'x');

INSTANTIATE_TEST_SUITE_P(Ranking, FuzzyMatchTable,
    ::testing::Values(MatchCase{u"zoom", QStringLiteral("Zoom In"), 54, {0, 1, 2, 3}},
        MatchCase{u"zi", QStringLiteral("Zoom In"), 31, {0, 5}},
        MatchCase{u"iz", QStringLiteral("Zoom In"), std::nullopt, {}},
        MatchCase{u"zzz", QStringLiteral("Zoom In"), std::nullopt, {}},
        MatchCase{u"", QStringLiteral("Zoom In"), 0, {}}, MatchCase{u"", QString(), 0, {}},
        MatchCase{u"z", QString(), std::nullopt, {}},
        MatchCase{u"zoom in!", QStringLiteral("Zoom In"), std::nullopt, {}},
        MatchCase{u"t", QStringLiteral("Toggle Minimap"), 17, {0}}, MatchCase{u"t", QStringLiteral("Zoom Out"), 0, {7}},
        MatchCase{u"tm", QStringLiteral("Toggle Minimap"), 28, {0, 7}},
        MatchCase{u"ab", sixteenXs + QStringLiteral("ab"), 11, {16, 17}},
        MatchCase{u"abcdefgh", QStringLiteral("abcdefgh"), 89, {0, 1, 2, 3, 4, 5, 6, 7}},
        // Case does not matter on either side; the target comes back as given.
        MatchCase{u"ZOOM", QStringLiteral("zoom in"), 54, {0, 1, 2, 3}},
        MatchCase{u"Zi", QStringLiteral("ZOOM IN"), 31, {0, 5}},
        // Greedy and leftmost: the first "a" is taken although "ab" follows later,
        // and a placement that fails is not retried.
        MatchCase{u"ab", QStringLiteral("a xab"), 20, {0, 4}},
        MatchCase{u"aab", QStringLiteral("ab a"), std::nullopt, {}},
        // A long gap costs at most 6; a long target costs a point per 8 extra characters.
        MatchCase{u"ab", QString(100000, u'x') + QStringLiteral("ab"), 13 - 100000 / 8, {100000, 100001}}));

// Only the space, the tab, "/", "-", "_" and ":" start a word.
class SeparatorTable : public ::testing::TestWithParam<std::pair<QChar, bool>> { };

TEST_P(SeparatorTable, WordStartBonusFollowsSeparatorsOnly)
{
    const auto [separator, startsWord] = GetParam();
    const QString target = QStringLiteral("a") + separator + QStringLiteral("b");
    const std::optional<FuzzyMatcher::Match> match = FuzzyMatcher::match(u"b", target);
    ASSERT_TRUE(match.has_value());
    // gap 2 takes 2, position bonus 6, and 12 more at a word start.
    EXPECT_EQ(match->score, startsWord ? 16 : 4) << "separator U+" << std::hex << int(separator.unicode());
}

INSTANTIATE_TEST_SUITE_P(Separators, SeparatorTable,
    ::testing::Values(std::pair{QChar(u' '), true}, std::pair{QChar(u'\t'), true}, std::pair{QChar(u'/'), true},
        std::pair{QChar(u'-'), true}, std::pair{QChar(u'_'), true}, std::pair{QChar(u':'), true},
        std::pair{QChar(u'.'), false}, std::pair{QChar(u','), false}, std::pair{QChar(u'x'), false},
        std::pair{QChar(u'\u00A0'), false}));

// Positions count user-perceived characters, which may span several UTF-16 units.
INSTANTIATE_TEST_SUITE_P(Characters, FuzzyMatchTable,
    ::testing::Values(
        // A family emoji (one character of eight UTF-16 units) before the match.
        MatchCase{u"go", QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 Go"), 29, {2, 3}},
        MatchCase{u"x", QStringLiteral("\U0001F600x"), 5, {1}},
        // A precomposed query character matches a decomposed target one, and back.
        MatchCase{u"\u00E9", QStringLiteral("Cafe\u0301"), 3, {3}},
        MatchCase{u"e\u0301m", QStringLiteral("Caf\u00E9 Menu"), 19, {3, 5}},
        // A base letter is not its accented form.
        MatchCase{u"e", QStringLiteral("Cafe\u0301"), std::nullopt, {}},
        // Lower-casing reaches beyond ASCII.
        MatchCase{u"\u00C9COLE", QStringLiteral("\u00E9cole"), 18 + 13 + 12 + 11 + 10, {0, 1, 2, 3, 4}},
        MatchCase{u"\u03B4", QStringLiteral("\u0394\u0395\u039B\u03A4\u0391"), 18, {0}}));

TEST(FuzzyMatcher, QueryLongerThanTargetInCharactersIsRejectedEvenWhenShorterInUnits)
{
    // Two characters against one emoji of two UTF-16 units.
    EXPECT_FALSE(FuzzyMatcher::match(u"ab", QStringLiteral("\U0001F600")).has_value());
}

} // namespace
