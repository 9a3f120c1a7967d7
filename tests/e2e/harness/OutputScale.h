// A Wayland output's scale, and the one place where the compositor's
// logical coordinates and the output's device pixels meet. sway places a
// window at whole logical coordinates and puts each of its edges on the
// nearest device pixel (wlroots rounds halves away from zero), so at a
// fractional scale a window's size in device pixels depends, by a pixel, on
// where it stands.
#pragma once

#include "tests/e2e/harness/Image.h"

#include <cmath>
#include <sstream>
#include <string>

namespace e2e {

class OutputScale {
public:
    // 1, 1.25, 1.5, ...: device pixels per logical unit.
    OutputScale(double factor = 1) : Factor_(factor) {}

    double Factor() const { return Factor_; }
    bool Whole() const { return Factor_ == std::floor(Factor_); }
    // The DPI the program lays out at on such an output: 96 × the scale.
    int Dpi() const { return Nearest(96 * Factor_); }

    // The device pixel edge a logical coordinate lands on.
    int ToDevice(int logical) const { return Nearest(logical * Factor_); }
    Point ToDevice(Point logical) const { return {ToDevice(logical.X), ToDevice(logical.Y)}; }
    // A logical box's size in device pixels, each edge rounded on its own.
    Point DeviceSize(Point logicalOrigin, Point logicalSize) const
    {
        const Point end =
            ToDevice(Point{logicalOrigin.X + logicalSize.X, logicalOrigin.Y + logicalSize.Y});
        const Point start = ToDevice(logicalOrigin);
        return {end.X - start.X, end.Y - start.Y};
    }
    // Whether `device` pixels are a whole number of logical units too.
    bool WholeInLogical(int device) const
    {
        const double logical = device / Factor_;
        return std::abs(logical - std::round(logical)) < 1e-9;
    }

    // The fewest logical units that are whole device pixels too (1 at whole
    // scales, 2 at 1.5, 4 at 1.25 and 1.75): logical edges on multiples of
    // it are device edges as well, and nothing between them is resampled.
    int Grid() const
    {
        for (int units = 1; units < 120; ++units)
            if (std::abs(units * Factor_ - std::round(units * Factor_)) < 1e-9)
                return units;
        return 120;  // the fractional-scale protocol counts in 120ths
    }
    // The last grid line at or before, and the first at or after, a device
    // coordinate; in logical units.
    int GridBefore(int device) const
    {
        const int grid = Grid();
        return static_cast<int>(std::floor(device / (grid * Factor_) + 1e-9)) * grid;
    }
    int GridAfter(int device) const
    {
        const int grid = Grid();
        return static_cast<int>(std::ceil(device / (grid * Factor_) - 1e-9)) * grid;
    }

    // As sway's configuration and commands take it: "2", "1.5".
    std::string Text() const
    {
        std::ostringstream text;
        text << Factor_;
        return text.str();
    }
    // As a test's name may spell it: "2", "1_5".
    std::string Name() const
    {
        std::string name = Text();
        for (char& c : name)
            if (c == '.')
                c = '_';
        return name;
    }

private:
    double Factor_;

    static int Nearest(double value) { return static_cast<int>(std::lround(value)); }
};

}  // namespace e2e
