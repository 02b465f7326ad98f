#pragma once

#include <QString>

#include <vector>

namespace BorvaneMarkdown::PathologicalInputs {

// One of the classic hostile inputs for CommonMark parsers, made at a chosen size.
struct Case {
    const char* name;
    // The document for a size parameter n (repetitions or nesting depth); its length
    // grows linearly with n.
    QString (*make)(int n);
    // A size that makes a document of a few hundred kilobytes.
    int typicalSize;
    // Text the rendered document must contain (empty: nothing in particular).
    const char16_t* expectedText;
};

const std::vector<Case>& cases();

} // namespace BorvaneMarkdown::PathologicalInputs
