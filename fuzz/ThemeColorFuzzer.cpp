// The colour text reader: any text gives a colour with components in 0...1 or
// nothing; surrounding spaces and one "#" change nothing; a colour written back as
// eight hexadecimal digits reads as the same colour.

#include "FuzzSupport.h"

#include "platform/Unicode.h"
#include "rendering/ThemeParser.h"

#include <cmath>

using namespace BorvaneMarkdown;

namespace {

bool isComponent(double value) { return value >= 0 && value <= 1; }

QString hexText(const Color& color)
{
    QString text;
    for (const double component : {color.red, color.green, color.blue, color.alpha})
        text += QStringLiteral("%1").arg(static_cast<int>(std::lround(component * 255)), 2, 16, QLatin1Char('0'));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = Fuzz::text(data, size);
    const std::optional<Color> color = ThemeParser::color(text);
    if (color) {
        FUZZ_CHECK(isComponent(color->red) && isComponent(color->green) && isComponent(color->blue)
                   && isComponent(color->alpha));
        FUZZ_CHECK(ThemeParser::color(hexText(*color)) == color);
        FUZZ_CHECK(ThemeParser::color(QStringLiteral("#") + hexText(*color).toUpper()) == color);
    }
    FUZZ_CHECK(ThemeParser::color(QStringLiteral(" \t") + text + QStringLiteral("\u3000 ")) == color);

    const QStringView core = Unicode::trimmedHorizontalWhitespace(text);
    if (!core.startsWith(u'#') && core.size() == text.size())
        FUZZ_CHECK(ThemeParser::color(QStringLiteral("#") + text) == color);
    // A line break is never white space here.
    FUZZ_CHECK(!ThemeParser::color(text + QStringLiteral("\n")));
    FUZZ_CHECK(!ThemeParser::color(std::nullopt));
    return 0;
}
