// The DPI range, the layer's one rounding, and scales taken one after
// another.
#include <climits>
#include <optional>

#include <gtest/gtest.h>

#include "ui/Dpi.h"

namespace dpi {
namespace {

TEST(UsableDpi, OutsideTheRangeIsTheNearestEnd)
{
    // Each end is tried from both sides: 47 is raised and 48 kept, 960 kept and 961 lowered. The
    // int limits show that extreme reports are clamped as well.
    const struct {
        int Reported, Used;
    } cases[] = {{INT_MIN, ui::kMinDpi},
                 {1, ui::kMinDpi},
                 {47, ui::kMinDpi},
                 {48, 48},
                 {96, 96},
                 {480, 480},
                 {960, 960},
                 {961, ui::kMaxDpi},
                 {5000, ui::kMaxDpi},
                 {3000000, ui::kMaxDpi},
                 {INT_MAX, ui::kMaxDpi}};
    for (const auto& c : cases)
        EXPECT_EQ(ui::UsableDpi(c.Reported), c.Used) << c.Reported;
}

// Halves go away from zero on both sides: 17 * 144 / 96 = 25.5 gives 26, and -17 gives -26.
// Results beyond int stop at its limits, and a zero divisor returns the value unchanged.
TEST(Scale, RoundsHalfAwayFromZeroAndSaturates)
{
    const struct {
        int Value, M, D, Expected;
    } cases[] = {
        {991, 192, 96, 1982},
        {1982, 96, 192, 991},
        {17, 144, 96, 26},  // 25.5
        {-17, 144, 96, -26},
        {1, 1, 2, 1},  // 0.5
        {-1, 1, 2, -1},
        {0, 960, 48, 0},
        {INT_MAX, 960, 48, INT_MAX},
        {INT_MIN, 960, 48, INT_MIN},
        {INT_MAX, INT_MAX, 1, INT_MAX},
        {INT_MIN, INT_MAX, 1, INT_MIN},
        {INT_MAX, 1, INT_MAX, 1},
        {INT_MIN, 1, INT_MAX, -1},
        {5, 2, 0, 5},  // no ratio to scale by
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::Scale(c.Value, c.M, c.D), c.Expected)
            << c.Value << " * " << c.M << " / " << c.D;
        // The same table goes through the class, which must round, saturate and treat a zero
        // divisor just as the free function does.
        EXPECT_EQ(ui::DpiScale(c.M, c.D).Apply(c.Value), c.Expected)
            << c.Value << " * " << c.M << " / " << c.D;
    }
}

// Whether the result fits is judged after reducing: 3/2 then (INT_MAX - 1)/3 has a numerator too
// big for int, yet the threes cancel and leave (INT_MAX - 1)/2 over 1. With 3/2 then INT_MAX/1
// nothing cancels, as INT_MAX is odd, so there is no value. A next scale with a zero or negative
// term gives none either.
TEST(DpiScale, ThenIsOneFractionInLowestTermsWhereIntsHoldIt)
{
    const struct {
        ui::DpiScale First, Next;
        std::optional<ui::DpiScale> Both;
    } cases[] = {
        {{1, 1}, {144, 96}, ui::DpiScale{3, 2}},
        {{3, 2}, {192, 144}, ui::DpiScale{2, 1}},
        {{2, 1}, {120, 192}, ui::DpiScale{5, 4}},
        {{5, 4}, {96, 120}, ui::DpiScale{1, 1}},
        {{1, 1}, {INT_MAX, 1}, ui::DpiScale{INT_MAX, 1}},
        {{1, 1}, {1, INT_MAX}, ui::DpiScale{1, INT_MAX}},
        {{3, 2}, {INT_MAX, 1}, std::nullopt},  // 3 * INT_MAX
        {{2, 3}, {1, INT_MAX}, std::nullopt},
        {{3, 2}, {INT_MAX - 1, 3}, ui::DpiScale{(INT_MAX - 1) / 2, 1}},  // fits once reduced
        {{1, 1}, {0, 96}, std::nullopt},
        {{1, 1}, {-96, 96}, std::nullopt},
        {{1, 1}, {96, 0}, std::nullopt},
        {{1, 1}, {96, -96}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<ui::DpiScale> both = c.First.Then(c.Next);
        EXPECT_EQ(both.has_value(), c.Both.has_value())
            << c.First.M() << "/" << c.First.D() << " then " << c.Next.M() << "/" << c.Next.D();
        // Both must hold a value before they are dereferenced; a mismatch has already been
        // reported above.
        if (both && c.Both) {
            EXPECT_EQ(*both, *c.Both) << both->M() << "/" << both->D();
        }
    }
}

}  // namespace
}  // namespace dpi
