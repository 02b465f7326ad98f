#pragma once

#include <QString>

#include <functional>

namespace BorvaneMarkdown {

// One entry of the command palette. The shell builds the full list each time the
// palette opens.
struct ReaderCommand {
    // A stable identifier (not shown).
    QString id;
    // The row's text, matched first.
    QString title;
    // A group name, shown when the row is selected and part of the fallback match text.
    QString category;
    // A short description (may be empty), shown after the category and part of the
    // fallback match text.
    QString subtitle;
    // What the command does; an empty function does nothing.
    std::function<void()> action;
    // Whether the command is listed; it always is unless a predicate says otherwise
    // (an empty function counts as always true).
    std::function<bool()> isEnabled = [] { return true; };
};

} // namespace BorvaneMarkdown
