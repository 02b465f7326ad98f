#pragma once

#include "platform/Color.h"

#include <QString>

#include <optional>

namespace BorvaneMarkdown::ThemeParser {

// Reads a colour written as hexadecimal text: optional horizontal white space
// around it (never a line break), one optional "#", then exactly 3, 6 or 8
// hexadecimal digits (RGB with each digit doubled, RRGGBB, or RRGGBBAA with alpha
// last). Absent for an absent text and for anything else. Digits are counted as
// characters; a full-width digit passes the digit test but reads as 0.
std::optional<Color> color(const std::optional<QString>& text);

} // namespace BorvaneMarkdown::ThemeParser
