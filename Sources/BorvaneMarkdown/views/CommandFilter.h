#pragma once

#include "platform/TextRange.h"
#include "views/FuzzyMatcher.h"
#include "views/ReaderCommand.h"

#include <QString>

#include <optional>
#include <vector>

namespace BorvaneMarkdown {

// One listed row of the palette: the command and the match that listed it (none
// while the query is empty).
struct FilteredCommand {
    ReaderCommand command;
    std::optional<FuzzyMatcher::Match> match;
};

namespace CommandFilter {

// The rows for a query, in display order. Disabled commands are left out. An empty
// query lists every other command without a match; otherwise a command is listed
// when the query matches its title or, failing that, the text
// category + " " + title + " " + subtitle. Rows with a match come first, higher
// scores first; equal rows keep the order of `commands`. The query is used as it
// is: a query of spaces is not empty.
std::vector<FilteredCommand> filtered(const std::vector<ReaderCommand>& commands, const QString& query);

// The count line under the search field: "7 commands" for an empty query (also
// "1 commands"), else "0 matches", "1 match", "7 matches".
QString countText(qsizetype count, bool queryIsEmpty);

// The line shown for a selected row: the category, then " · " and the subtitle when
// there is one.
QString selectionText(const ReaderCommand& command);

// The UTF-16 ranges of the title's characters to colour as matched, in order, each
// one whole character. A title match colours the title character at each matched
// position; a match of the joined text colours the title characters whose
// positions fall inside the title's part of it. Nothing without a match.
std::vector<TextRange> titleHighlights(const FilteredCommand& row);

} // namespace CommandFilter

} // namespace BorvaneMarkdown
