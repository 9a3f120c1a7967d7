// The decimal text the labels are made of, and the colours the strip is
// painted in.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ruler/Types.h"

namespace {

TEST(IntToStr, PlainDecimalWithASignOnlyWhenNegative)
{
    struct Case {
        std::int64_t N;
        const char* Text;
    };
    const std::vector<Case> cases{
        {0, "0"},
        {7, "7"},
        {50, "50"},
        {1000000, "1000000"},
        {36000, "36000"},
        {-1, "-1"},
        {-36000, "-36000"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(IntToStr(k.N), k.Text);
}

TEST(Colours, ChannelsOfTheStripColours)
{
    struct Case {
        const char* Name;
        TColor Colour;
        std::uint8_t Red, Green, Blue;
    };
    const std::vector<Case> cases{
        {"clCream", clCream, 255, 251, 240},
        {"clBlack", clBlack, 0, 0, 0},
        {"viewport", 14273736, 200, 204, 217},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        EXPECT_EQ(RedOf(k.Colour), k.Red);
        EXPECT_EQ(GreenOf(k.Colour), k.Green);
        EXPECT_EQ(BlueOf(k.Colour), k.Blue);
        EXPECT_EQ(RGBToColor(k.Red, k.Green, k.Blue), k.Colour);
        EXPECT_FALSE(IsSystemColor(k.Colour));
    }
}

}  // namespace
