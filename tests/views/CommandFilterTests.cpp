/*
 * Checks which commands CommandFilter lists for a query, in what order, and the texts and title
 * highlights made from the result. The tests build small command lists, pass them with a query to
 * filtered, and compare the rows that come back. A row carries its command and, when there was a
 * query, a match with the score and the text that was matched; titleHighlights later works from
 * such a row.
 */
#include "views/CommandFilter.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

// Leaves isEnabled as ReaderCommand sets it, which the tests count as enabled. The default
// category matters to matching: "View" becomes part of the joined text, so a query can match
// through it even when the test names no category.
ReaderCommand command(
    const QString& title, const QString& category = QStringLiteral("View"), const QString& subtitle = QString())
{
    ReaderCommand made;
    made.id = title.toLower();
    made.title = title;
    made.category = category;
    made.subtitle = subtitle;
    return made;
}

// Works on its own copy, so the command passed in keeps its predicate.
ReaderCommand disabled(ReaderCommand made)
{
    made.isEnabled = [] { return false; };
    return made;
}

// Keeps the order of the rows, so one comparison checks both which commands are listed and how
// they are ranked.
QStringList titles(const std::vector<FilteredCommand>& rows)
{
    QStringList result;
    for (const FilteredCommand& row : rows)
        result.append(row.command.title);
    return result;
}

// The disabled "Zoom Inactive" would match "zoom" and "zi" as well as its neighbours do, so its
// absence from a result is due to its predicate and not to the query.
const std::vector<ReaderCommand> zoomCommands = {
    command(QStringLiteral("Zoom Out")),
    command(QStringLiteral("Zoom In")),
    disabled(command(QStringLiteral("Zoom Inactive"))),
};

TEST(CommandFilter, EmptyQueryListsEveryEnabledCommandInListOrderWithoutMatches)
{
    const std::vector<FilteredCommand> rows = CommandFilter::filtered(zoomCommands, QString());
    EXPECT_EQ(titles(rows), (QStringList{QStringLiteral("Zoom Out"), QStringLiteral("Zoom In")}));
    for (const FilteredCommand& row : rows)
        EXPECT_FALSE(row.match.has_value());
}

TEST(CommandFilter, DisabledCommandsAreNeverListedAndAnEmptyPredicateCountsAsEnabled)
{
    ReaderCommand withoutPredicate = command(QStringLiteral("Zoom Reset"));
    // An empty predicate cannot be called, so the filter has to test for one before asking it.
    withoutPredicate.isEnabled = nullptr;
    std::vector<ReaderCommand> commands = zoomCommands;
    commands.push_back(withoutPredicate);
    EXPECT_EQ(titles(CommandFilter::filtered(commands, QStringLiteral("zoom"))),
        (QStringList{QStringLiteral("Zoom Out"), QStringLiteral("Zoom In"), QStringLiteral("Zoom Reset")}));
    EXPECT_FALSE(
        titles(CommandFilter::filtered(commands, QStringLiteral("inac"))).contains(QStringLiteral("Zoom Inactive")));
}

TEST(CommandFilter, RanksByScoreAndKeepsListOrderForEqualScores)
{
    // "zi" skips the whole "Zoom " of "Zoom In" but misses "Zoom Out".
    EXPECT_EQ(
        titles(CommandFilter::filtered(zoomCommands, QStringLiteral("zi"))), QStringList{QStringLiteral("Zoom In")});
    // Equal scores keep list order: "Zoom Out" and "Zoom In" both score 54 for "zoom".
    EXPECT_EQ(titles(CommandFilter::filtered(zoomCommands, QStringLiteral("zoom"))),
        (QStringList{QStringLiteral("Zoom Out"), QStringLiteral("Zoom In")}));
    // A higher score ranks first whatever the list order: "in" starts a word in
    // "Zoom In" and stands inside "Print".
    const std::vector<ReaderCommand> commands = {command(QStringLiteral("Print")), command(QStringLiteral("Zoom In"))};
    // "Print" comes first in the list, so "Zoom In" can only lead here by its score.
    const std::vector<FilteredCommand> rows = CommandFilter::filtered(commands, QStringLiteral("in"));
    // Stops the test on a wrong count, since the next lines index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].command.title, QStringLiteral("Zoom In"));
    EXPECT_GT(rows[0].match->score, rows[1].match->score);
}

TEST(CommandFilter, FallsBackToCategoryTitleAndSubtitleJoinedBySpaces)
{
    const std::vector<ReaderCommand> commands = {
        command(QStringLiteral("Toggle Minimap"), QStringLiteral("View"), QStringLiteral("Document overview strip")),
        command(QStringLiteral("Import Theme\u2026"), QStringLiteral("File"),
            QStringLiteral("Save the rendered document as a PDF")),
        command(QStringLiteral("Go to Line\u2026"), QStringLiteral("Navigate")),
    };
    // No title holds p, d and f in that order, so the row must come from the joined text. The
    // target then shows which text was matched.
    const std::vector<FilteredCommand> rows = CommandFilter::filtered(commands, QStringLiteral("pdf"));
    ASSERT_EQ(titles(rows), QStringList{QStringLiteral("Import Theme\u2026")});
    EXPECT_EQ(rows[0].match->target, QStringLiteral("File Import Theme\u2026 Save the rendered document as a PDF"));
    // The joined text keeps its last space when the subtitle is empty.
    const std::vector<FilteredCommand> navigate = CommandFilter::filtered(commands, QStringLiteral("navigate go"));
    ASSERT_EQ(navigate.size(), 1u);
    EXPECT_EQ(navigate[0].match->target, QStringLiteral("Navigate Go to Line\u2026 "));
    // A title match is preferred over the joined text.
    EXPECT_EQ(
        CommandFilter::filtered(commands, QStringLiteral("tog"))[0].match->target, QStringLiteral("Toggle Minimap"));
}

TEST(CommandFilter, AQueryOfSpacesIsNotEmpty)
{
    // The joined texts "View Zoom In " and "View Print " hold three and two spaces, so the query
    // of four spaces at the end cannot find a separate space for each of its characters.
    const std::vector<ReaderCommand> commands = {command(QStringLiteral("Zoom In")), command(QStringLiteral("Print"))};
    const std::vector<FilteredCommand> rows = CommandFilter::filtered(commands, QStringLiteral(" "));
    // Both match: "Zoom In" by its title, "Print" by the joined "View Print ".
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].match.has_value());
    EXPECT_TRUE(rows[1].match.has_value());
    // Four spaces are more than either title or joined text holds.
    EXPECT_TRUE(CommandFilter::filtered(commands, QStringLiteral("    ")).empty());
}

TEST(CommandFilter, CountLine)
{
    // The flag says whether the query is empty. It picks the noun: "commands" stays plural even
    // for 1, while "match" is singular for exactly 1.
    const std::vector<std::tuple<qsizetype, bool, QString>> rows = {
        {0, true, QStringLiteral("0 commands")},
        {1, true, QStringLiteral("1 commands")},
        {12, true, QStringLiteral("12 commands")},
        {0, false, QStringLiteral("0 matches")},
        {1, false, QStringLiteral("1 match")},
        {7, false, QStringLiteral("7 matches")},
    };
    for (const auto& [count, empty, expected] : rows)
        EXPECT_EQ(CommandFilter::countText(count, empty), expected);
}

TEST(CommandFilter, SelectionLineShowsTheCategoryAndANonEmptySubtitle)
{
    EXPECT_EQ(CommandFilter::selectionText(command(QStringLiteral("Go"), QStringLiteral("Navigate"))),
        QStringLiteral("Navigate"));
    // The separator appears only with a subtitle, so the category alone never ends in a dangling
    // dot.
    EXPECT_EQ(CommandFilter::selectionText(
                  command(QStringLiteral("Go"), QStringLiteral("Navigate"), QStringLiteral("Jump to a line number"))),
        QStringLiteral("Navigate \u00B7 Jump to a line number"));
}

struct HighlightCase {
    const char* name;
    ReaderCommand command;
    QString query;
    // Start and length of each highlight, counted in UTF-16 units from the start of the title,
    // even when the match was found in the joined text.
    std::vector<TextRange> expected;
};

TEST(CommandFilter, HighlightsAreWholeTitleCharactersInUtf16)
{
    // In "View Toggle Minimap " the title starts at 5, so matches at 5, 6 and 7 become 0, 1 and 2.
    // The emoji and its skin tone take two units each and the space one, which puts "L" at 5. The
    // decomposed accent makes "e" two units long, hence {3, 2}, and moves "M" to 6.
    const std::vector<HighlightCase> rows = {
        {"title match", command(QStringLiteral("Zoom In")), QStringLiteral("zi"), {{0, 1}, {5, 1}}},
        {"after an emoji", command(QStringLiteral("\U0001F44D\U0001F3FD Like")), QStringLiteral("li"),
            {{5, 1}, {6, 1}}},
        {"decomposed accent", command(QStringLiteral("Cafe\u0301 Menu")), QStringLiteral("\u00E9m"), {{3, 2}, {6, 1}}},
        {"joined text, title part", command(QStringLiteral("Toggle Minimap"), QStringLiteral("View")),
            QStringLiteral("view tog"), {{0, 1}, {1, 1}, {2, 1}}},
        {"joined text, subtitle only",
            command(QStringLiteral("Go to Line"), QStringLiteral("Navigate"), QStringLiteral("as a PDF")),
            QStringLiteral("pdf"), {}},
        // The title's first character would join the space before it.
        {"joined text, title starting with a mark", command(QStringLiteral("\u0301Odd"), QStringLiteral("View")),
            QStringLiteral("viewodd"), {}},
        {"no query", command(QStringLiteral("Zoom In")), QString(), {}},
    };
    for (const HighlightCase& row : rows) {
        const std::vector<FilteredCommand> listed = CommandFilter::filtered({row.command}, row.query);
        // Guards listed[0] below. The case without a query also lists its command, but has no
        // match to highlight.
        ASSERT_EQ(listed.size(), 1u) << row.name;
        EXPECT_EQ(CommandFilter::titleHighlights(listed[0]), row.expected) << row.name;
    }
}

} // namespace
