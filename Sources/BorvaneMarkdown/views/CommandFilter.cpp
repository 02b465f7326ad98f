#include "views/CommandFilter.h"

#include "platform/Unicode.h"

#include <algorithm>

namespace BorvaneMarkdown::CommandFilter {

namespace {

bool isEnabled(const ReaderCommand& command)
{
    return !command.isEnabled || command.isEnabled();
}

QString joinedText(const ReaderCommand& command)
{
    return command.category + u' ' + command.title + u' ' + command.subtitle;
}

qsizetype characterCount(const QString& text)
{
    return static_cast<qsizetype>(Unicode::graphemeClusters(text).size());
}

// The positions of a joined-text match that fall inside the title's part, counted
// from the title's first character. Empty when the title does not start and end on
// character boundaries of the joined text (a title that begins with a combining mark
// joins the space before it), since its characters could then not be told apart.
std::vector<qsizetype> titlePositionsInJoinedText(const ReaderCommand& command, const FuzzyMatcher::Match& match)
{
    const qsizetype categoryCount = characterCount(command.category);
    const qsizetype titleCount = characterCount(command.title);
    const qsizetype first = categoryCount + 1;
    const QString throughTitle = command.category + u' ' + command.title + u' ';
    if (characterCount(command.category + u' ') != first || characterCount(throughTitle) != first + titleCount + 1)
        return {};
    std::vector<qsizetype> positions;
    for (qsizetype index : match.matchedIndices) {
        if (index >= first && index < first + titleCount)
            positions.push_back(index - first);
    }
    return positions;
}

} // namespace

std::vector<FilteredCommand> filtered(const std::vector<ReaderCommand>& commands, const QString& query)
{
    std::vector<FilteredCommand> rows;
    for (const ReaderCommand& command : commands) {
        if (!isEnabled(command))
            continue;
        if (query.isEmpty()) {
            rows.push_back({command, std::nullopt});
            continue;
        }
        std::optional<FuzzyMatcher::Match> match = FuzzyMatcher::match(query, command.title);
        if (!match)
            match = FuzzyMatcher::match(query, joinedText(command));
        if (match)
            rows.push_back({command, std::move(match)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const FilteredCommand& a, const FilteredCommand& b) {
        if (a.match.has_value() != b.match.has_value())
            return a.match.has_value();
        return a.match && a.match->score > b.match->score;
    });
    return rows;
}

QString countText(qsizetype count, bool queryIsEmpty)
{
    if (queryIsEmpty)
        return QString::number(count) + QStringLiteral(" commands");
    return QString::number(count) + (count == 1 ? QStringLiteral(" match") : QStringLiteral(" matches"));
}

QString selectionText(const ReaderCommand& command)
{
    if (command.subtitle.isEmpty())
        return command.category;
    return command.category + QStringLiteral(" \u00B7 ") + command.subtitle;
}

std::vector<TextRange> titleHighlights(const FilteredCommand& row)
{
    if (!row.match)
        return {};
    // A title match is the only one whose target is the title itself: the joined
    // text is always longer.
    const std::vector<qsizetype> positions = row.match->target == row.command.title
        ? row.match->matchedIndices
        : titlePositionsInJoinedText(row.command, *row.match);
    const std::vector<TextRange> characters = Unicode::graphemeClusters(row.command.title);
    std::vector<TextRange> ranges;
    for (qsizetype position : positions) {
        if (position >= 0 && position < static_cast<qsizetype>(characters.size()))
            ranges.push_back(characters[static_cast<std::size_t>(position)]);
    }
    return ranges;
}

} // namespace BorvaneMarkdown::CommandFilter
