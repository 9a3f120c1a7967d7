// Pictures as the harness compares them, and points on the screen.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

// 0xRRGGBB pixels, row by row.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    Image() = default;
    Image(int width, int height, std::uint32_t fill = 0);
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    std::uint32_t& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    Image Crop(int x, int y, int width, int height) const;
    bool operator==(const Image&) const = default;

    void WritePpm(const std::string& path) const;
    static Image ReadPpm(const std::string& path);
    // Through ImageMagick; returns the path written, or "" when it failed.
    std::string SavePng(const std::string& path) const;
};

constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

// Where a screenshot reaches past the screen's edges, which X keeps no
// pixels for: a colour the program never shows.
constexpr std::uint32_t kOffScreen = Rgb(255, 0, 255);

struct Point {
    int X = 0;
    int Y = 0;
    bool operator==(const Point&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Point& p)
{
    return out << p.X << "x" << p.Y;
}

}  // namespace e2e
