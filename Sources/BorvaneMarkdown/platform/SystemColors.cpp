/*
 * Looks a colour up by its role in a fixed table of light and dark values. The lookup without an
 * appearance asks for the current one and hands over to the other. Nothing is cached, so a change
 * of appearance shows at the next call.
 */
#include "platform/SystemColors.h"

#include "platform/Appearance.h"

namespace BorvaneMarkdown::SystemColors {

namespace {

// Dividing by 255.0 keeps the fraction: 30 becomes about 0.118, where an integer division would
// give 0. Alpha is already a fraction.
constexpr Color rgb(int red, int green, int blue, double alpha = 1)
{
    return Color::sRGB(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

struct Pair {
    Color light;
    Color dark;
};

// Our own table of desktop colours, chosen to read well on both light and dark
// window backgrounds; labels are translucent black or white so they sit on any
// background the way desktop label colours do.
Pair pairFor(SystemColor which)
{
    // There is no default case, so a compiler that warns of unhandled enumerators can point out a
    // colour added without a row here.
    switch (which) {
    case SystemColor::textBackground: return {rgb(255, 255, 255), rgb(30, 30, 30)};
    case SystemColor::label: return {Color::white(0, 0.85), Color::white(1, 0.85)};
    case SystemColor::secondaryLabel: return {Color::white(0, 0.5), Color::white(1, 0.55)};
    case SystemColor::tertiaryLabel: return {Color::white(0, 0.26), Color::white(1, 0.25)};
    case SystemColor::link: return {rgb(0, 104, 218), rgb(65, 156, 255)};
    case SystemColor::separator: return {Color::white(0, 0.1), Color::white(1, 0.1)};
    case SystemColor::selectedTextBackground: return {rgb(179, 215, 255), rgb(63, 99, 139)};
    case SystemColor::windowBackground: return {rgb(236, 236, 236), rgb(50, 50, 50)};
    case SystemColor::controlAccent: return {rgb(0, 122, 255), rgb(10, 132, 255)};
    case SystemColor::systemPurple: return {rgb(175, 82, 222), rgb(191, 90, 242)};
    case SystemColor::systemGreen: return {rgb(40, 167, 69), rgb(50, 215, 75)};
    case SystemColor::systemBlue: return {rgb(0, 122, 255), rgb(10, 132, 255)};
    case SystemColor::systemOrange: return {rgb(230, 126, 0), rgb(255, 159, 10)};
    case SystemColor::systemBrown: return {rgb(162, 132, 94), rgb(172, 142, 104)};
    case SystemColor::systemGray: return {rgb(142, 142, 147), rgb(152, 152, 157)};
    }
    // Reached only by a value outside the enumeration.
    return {rgb(0, 0, 0), rgb(255, 255, 255)};
}

} // namespace

Color color(SystemColor which, bool dark)
{
    const Pair pair = pairFor(which);
    return dark ? pair.dark : pair.light;
}

Color color(SystemColor which) { return color(which, Appearance::isDarkInEffect()); }

} // namespace BorvaneMarkdown::SystemColors
