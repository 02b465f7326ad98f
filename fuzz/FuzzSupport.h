#pragma once

#include "platform/AttributedString.h"
#include "platform/TextRange.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// Helpers shared by the fuzz targets. A broken invariant aborts the process, which
// libFuzzer reports as a finding (with the input saved) and the corpus replay as a
// failed test.
namespace BorvaneMarkdown::Fuzz {

[[noreturn]] void fail(const char* file, int line, const char* condition);

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition))                                                                      \
            ::BorvaneMarkdown::Fuzz::fail(__FILE__, __LINE__, #condition);                     \
    } while (false)

// The input as text: UTF-8, malformed sequences replaced as QString does.
QString text(const std::uint8_t* data, std::size_t size);

// Makes the one QApplication that fonts, measurement and the palette need
// (offscreen, as the application makes it), once.
void ensureGuiApplication();

// `range` lies inside a text of `length` units.
bool isInside(TextRange range, qsizetype length);

// The UTF-16 offsets where the text's user-perceived characters start, and its end.
std::vector<qsizetype> characterBoundaries(QStringView text);

// The runs cover the text from 0 to its end, in order, without gaps, each non-empty;
// every attachment sits on U+FFFC characters only.
void checkStyledText(const AttributedString& styled);

} // namespace BorvaneMarkdown::Fuzz
