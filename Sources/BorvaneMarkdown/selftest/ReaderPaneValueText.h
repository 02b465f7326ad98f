#pragma once

#include "selftest/ValueText.h"
#include "views/PaneControls.h"

namespace BorvaneMarkdown::SelfTestValues {

// "[BorvaneMarkdown.ReaderPane.directory, ...]" in a failed check's line.
template <> struct EnumName<ReaderPane> {
    static constexpr const char* typeName = "ReaderPane";
    static QString caseName(ReaderPane value) { return ReaderPanes::caseName(value); }
};

} // namespace BorvaneMarkdown::SelfTestValues
