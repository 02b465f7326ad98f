#include "views/DocumentDivider.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace BorvaneMarkdown;

namespace {

TEST(DocumentDivider, PositionsForAreaAndRememberedWidth)
{
    const std::vector<std::tuple<double, double, double>> cases = {
        {300, 0, 150}, // narrow: halved
        {300, 250, 150}, // narrow: the remembered width does not count
        {320, 1000, 160}, // 320 is still narrow
        {321, 0, 160.5},
        {900, 0, 450}, // none remembered: the middle
        {900, -20, 450}, // a negative width counts as none
        {900, 100, 160}, // at least 160 for the source
        {900, 300, 300}, // kept
        {900, 850, 740}, // at least 160 left for the preview
        {400, 0, 200},
        {2400, 0, 1200},
    };
    for (const auto& [width, remembered, expected] : cases)
        EXPECT_EQ(documentDividerPosition(width, remembered), expected) << width << " / " << remembered;
}

} // namespace
