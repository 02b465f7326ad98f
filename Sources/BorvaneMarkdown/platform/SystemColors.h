#pragma once

#include "platform/Color.h"

namespace BorvaneMarkdown {

// The desktop colours the default palette and a few labels are made of. Each has a
// light and a dark value; which one applies is decided when the colour is asked for.
enum class SystemColor {
    textBackground,
    label,
    secondaryLabel,
    tertiaryLabel,
    link,
    separator,
    selectedTextBackground,
    windowBackground,
    controlAccent,
    systemPurple,
    systemGreen,
    systemBlue,
    systemOrange,
    systemBrown,
    systemGray,
};

namespace SystemColors {

// The colour's value for the given appearance.
Color color(SystemColor which, bool dark);

// The colour's value for the appearance in effect (Appearance::isDarkInEffect()).
Color color(SystemColor which);

} // namespace SystemColors

} // namespace BorvaneMarkdown
