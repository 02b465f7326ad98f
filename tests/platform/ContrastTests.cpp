#include "platform/Contrast.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

TEST(Contrast, RatioOfKnownPairs)
{
    EXPECT_DOUBLE_EQ(Contrast::ratio(Color::white(0), Color::white(1)), 21.0);
    EXPECT_DOUBLE_EQ(Contrast::ratio(Color::white(1), Color::white(0)), 21.0);
    EXPECT_DOUBLE_EQ(Contrast::ratio(Color::sRGB(0.2, 0.4, 0.6), Color::sRGB(0.2, 0.4, 0.6)), 1.0);
    // #767676 is the lightest grey that reads on white.
    EXPECT_NEAR(Contrast::ratio(Color::white(0x76 / 255.0), Color::white(1)), 4.54, 0.01);
    // Alpha plays no part.
    EXPECT_DOUBLE_EQ(Contrast::ratio(Color::white(0, 0.1), Color::white(1)), 21.0);
}

TEST(Contrast, OverBlendsTheInkByItsAlpha)
{
    const Color seen = Contrast::over(Color::sRGB(1, 0, 0.5, 0.25), Color::sRGB(0, 1, 0.5));
    EXPECT_DOUBLE_EQ(seen.red, 0.25);
    EXPECT_DOUBLE_EQ(seen.green, 0.75);
    EXPECT_DOUBLE_EQ(seen.blue, 0.5);
    EXPECT_DOUBLE_EQ(seen.alpha, 1.0);
}

struct TintCase {
    const char* name;
    Color ink;
    double alpha;
    Color ground;
    double expectedAlpha;
};

void PrintTo(const TintCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadableTint : public ::testing::TestWithParam<TintCase> { };

TEST_P(ReadableTint, RaisesTheAlphaOnlyAsFarAsReadingNeeds)
{
    const TintCase& c = GetParam();
    const Color tint = Contrast::readableTint(c.ink, c.alpha, c.ground);
    EXPECT_NEAR(tint.alpha, c.expectedAlpha, 1e-9);
    EXPECT_EQ(tint.withAlpha(1), c.ink.withAlpha(1));
    if (c.expectedAlpha < 1) {
        EXPECT_GE(Contrast::ratio(Contrast::over(tint, c.ground), c.ground), Contrast::readableRatio);
        // One hundredth less would not read.
        if (c.expectedAlpha > c.alpha) {
            EXPECT_LT(Contrast::ratio(Contrast::over(tint.withAlpha(tint.alpha - 0.01), c.ground), c.ground),
                Contrast::readableRatio);
        }
    }
}

// White at a over grey 0.1 first reads at a = 0.46 (the seen grey 0.514; 0.508 is
// needed), black at a over white at a = 0.54 (seen 0.46; at most 0.466).
INSTANTIATE_TEST_SUITE_P(Table, ReadableTint,
    ::testing::Values(TintCase{"already readable", Color::white(0), 0.6, Color::white(1), 0.6},
        TintCase{"light text too faint on dark", Color::white(1), 0.3, Color::white(0.1), 0.46},
        TintCase{"dark text too faint on light", Color::white(0), 0.4, Color::white(1), 0.54},
        TintCase{"never readable: the full ink", Color::white(0.5), 0.6, Color::white(0.45), 1.0},
        TintCase{"the ink's own alpha is replaced", Color::white(0, 0.2), 0.7, Color::white(1), 0.7}),
    [](const ::testing::TestParamInfo<TintCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(Contrast, ReadableOnKeepsAReadableColourAndDeepensAnotherJustEnough)
{
    const Color ink = Color::sRGB(0.1, 0.2, 0.5, 0.8);
    EXPECT_EQ(Contrast::readableOn(ink, Color::white(1)), ink);

    // A bright accent on a light grey goes toward black, on a dark grey toward white.
    const Color accent = Color::sRGB(0, 122 / 255.0, 1);
    for (const Color& ground : {Color::white(0.925), Color::white(0.196)}) {
        const Color readable = Contrast::readableOn(accent, ground);
        EXPECT_GE(Contrast::ratio(readable, ground), Contrast::readableRatio);
        const bool darker = Contrast::luminance(readable) < Contrast::luminance(accent);
        EXPECT_EQ(darker, ground.red > 0.5);
        // Just far enough: one hundredth back toward the accent does not read.
        const Color end = darker ? Color::white(0) : Color::white(1);
        const double share = (readable.green - accent.green) / (end.green - accent.green);
        const Color lessMixed = Contrast::over(end.withAlpha(share - 0.01), accent);
        EXPECT_LT(Contrast::ratio(lessMixed, ground), Contrast::readableRatio);
    }
    // Even on a mid grey one of the two ends reads.
    EXPECT_GE(Contrast::ratio(Contrast::readableOn(Color::white(0.5), Color::white(0.46)), Color::white(0.46)),
        Contrast::readableRatio);
}
