// The DPIs the layer lays out for, and a scale from one DPI to another with
// the layer's one rounding.
#pragma once

#include <optional>

namespace ui {

// The DPIs the layer lays out and draws for, 50 % to 1000 %: a monitor said
// to be outside (a DPI override, say) is taken as the nearest end.
constexpr int kMinDpi = 48;
constexpr int kMaxDpi = 960;
int UsableDpi(int dpi);

// value * m / d, rounded half away from zero, so that scaling back and forth
// at 200 % returns every value unchanged; what does not fit in an int is
// the nearest int. The layer's one rounding for scaling between DPIs.
int Scale(int value, int m, int d);

// A scale m / d, a DPI against the one it replaces (192 / 96 for 200 %).
class DpiScale {
public:
    constexpr DpiScale() = default;
    constexpr DpiScale(int m, int d) : M_(m), D_(d) {}

    constexpr int M() const { return M_; }
    constexpr int D() const { return D_; }
    int Apply(int value) const { return Scale(value, M_, D_); }
    // This scale and then `next` as one fraction in lowest terms; none where
    // either is not a positive ratio or the fraction does not fit in ints.
    std::optional<DpiScale> Then(DpiScale next) const;

    friend constexpr bool operator==(DpiScale, DpiScale) = default;

private:
    int M_ = 1;
    int D_ = 1;
};

}  // namespace ui
