/*
 * Checks that text asked for as monospaced really is, by measuring glyph widths, and checks the
 * rule that picks the family. The first test measures the fonts the application hands out at
 * several sizes and weights. The table test passes a desktop font and a list of families to the
 * choosing function, so its results rest on the DejaVu fonts being installed and not on the
 * desktop's settings.
 */
#include "platform/Font.h"

#include "TestSupport.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

// Measured here rather than asked of fontconfig, which leaves the spacing of some
// monospaced files unset.
bool lettersShareOneAdvance(const QFont& font)
{
    // Compares usually narrow characters, i and the full stop, with wide ones, W and m. The widths
    // must match exactly, and a width of zero does not count as fixed.
    const QFontMetricsF metrics(font);
    const qreal narrow = metrics.horizontalAdvance(u'i');
    return narrow > 0 && metrics.horizontalAdvance(u'W') == narrow && metrics.horizontalAdvance(u'm') == narrow
        && metrics.horizontalAdvance(u'.') == narrow;
}

} // namespace

TEST(Font, MonospacedTextDrawsEveryLetterAtOneWidth)
{
    // Registered a second time with a font configuration whose monospace is
    // proportional; that run first makes sure the configuration took effect.
    if (qEnvironmentVariableIsSet("BORVANE_TEST_PROPORTIONAL_MONOSPACE"))
        ASSERT_FALSE(lettersShareOneAdvance(QFontDatabase::systemFont(QFontDatabase::FixedFont)));
    for (const double points : {8.0, 12.0, 13.0})
        for (const Font::Weight weight : {Font::Weight::regular, Font::Weight::bold})
            EXPECT_TRUE(lettersShareOneAdvance(Font::monospaced(points, weight).toQFont()))
                << points << " points, weight " << static_cast<int>(weight);
}

struct MonospacedFamilyCase {
    const char* name;
    const char* desktop;
    // The order matters: in the second case DejaVu Serif comes first but is proportional, so the
    // choice passes on to DejaVu Sans Mono. When no listed family is fixed, the desktop's own is
    // kept.
    QStringList installed;
    const char* expected;
};

void PrintTo(const MonospacedFamilyCase& row, std::ostream* out) { *out << row.name; }

class MonospacedFamily : public ::testing::TestWithParam<MonospacedFamilyCase> { };

TEST_P(MonospacedFamily, IsTheDesktopsWhenItDrawsAtOneWidthElseTheFirstInstalledThatDoes)
{
    const MonospacedFamilyCase& c = GetParam();
    EXPECT_EQ(Units::monospacedFamily(QFont(QString::fromUtf8(c.desktop)), c.installed), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, MonospacedFamily,
    ::testing::Values(MonospacedFamilyCase{"desktopFixed", "DejaVu Sans Mono", {"DejaVu Sans"}, "DejaVu Sans Mono"},
        MonospacedFamilyCase{"desktopProportional", "DejaVu Sans", {"DejaVu Serif", "DejaVu Sans Mono", "DejaVu Sans"},
            "DejaVu Sans Mono"},
        MonospacedFamilyCase{"noneFixed", "DejaVu Sans", {"DejaVu Serif"}, "DejaVu Sans"},
        MonospacedFamilyCase{"noneInstalled", "DejaVu Sans", {}, "DejaVu Sans"}),
    [](const ::testing::TestParamInfo<MonospacedFamilyCase>& info) { return std::string(info.param.name); });
