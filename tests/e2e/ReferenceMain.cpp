// Renders the whole ruler strip through the window layer's own bitmap and
// writes it as a binary PPM, so that the end-to-end tests can compare what a
// window shows with what the same font and drawing machinery produce.
//
// Usage: ruler_reference OUTPUT.ppm
// The strip is the same picture at every DPI, as the program's is.
//
// Only the portable layer and standard C++ I/O are used: the tool is built
// for every backend and may run under a compatibility layer.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "ruler/Ruler.h"
#include "ruler/Types.h"
#include "ui/Backend.h"
#include "ui/Forms.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ppm\n", argc > 0 ? argv[0] : "ruler_reference");
        return 2;
    }
    try {
        Application->UseDriver(ui::MakeSystemDriver());
        Application->Initialize();
        const auto bitmap =
            ui::System().CreateBitmap(ruler::kStripWidth, ruler::kStripHeight, clCream);
        ruler::PaintRuler(bitmap->Canvas(), ruler::kStripRect);

        const int width = bitmap->Width();
        const int height = bitmap->Height();
        std::vector<char> pixels(static_cast<std::size_t>(width) * height * 3);
        std::size_t at = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const TColor color = bitmap->Pixel(x, y);
                pixels[at++] = static_cast<char>(RedOf(color));
                pixels[at++] = static_cast<char>(GreenOf(color));
                pixels[at++] = static_cast<char>(BlueOf(color));
            }
        }
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << "P6\n" << width << ' ' << height << "\n255\n";
        out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "ruler_reference: cannot write '%s'\n", argv[1]);
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ruler_reference: %s\n", error.what());
        return 1;
    }
}
