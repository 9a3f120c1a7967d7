// Prints a fingerprint of the whole ruler picture as the backend's bitmap
// holds it, the same at every DPI: a 64-bit FNV-1a hash over every pixel's
// $00BBGGRR value, row by row, the number of black pixels and of distinct
// colours, and how the pixels are stored. A change to how the bitmap stores
// or draws its pixels must leave the picture's numbers alone.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>

#include "ruler/Ruler.h"
#include "ui/Backend.h"
#include "ui/Bitmap.h"
#include "ui/Forms.h"

namespace {

struct Fingerprint {
    std::uint64_t Hash = 1469598103934665603ull;
    long Black = 0;
    std::size_t StorageBytes = 0;
    bool TwoColour = false;
    std::set<TColor> Colours;
};

Fingerprint Take()
{
    const std::unique_ptr<TBitmap> bitmap =
        ui::System().CreateBitmap(ruler::kStripWidth, ruler::kStripHeight, clCream);
    ruler::PaintRuler(bitmap->Canvas(), ruler::kStripRect);
    Fingerprint print;
    print.StorageBytes = bitmap->StorageBytes();
    print.TwoColour = bitmap->Stored() == TBitmap::Storage::TwoColour;
    for (int y = 0; y < bitmap->Height(); ++y)
        for (int x = 0; x < bitmap->Width(); ++x) {
            const auto pixel = static_cast<std::uint32_t>(bitmap->Pixel(x, y));
            for (int shift = 0; shift < 32; shift += 8) {
                print.Hash ^= (pixel >> shift) & 0xFF;
                print.Hash *= 1099511628211ull;
            }
            print.Black += pixel == 0 ? 1 : 0;
            if (print.Colours.size() < 16)
                print.Colours.insert(bitmap->Pixel(x, y));
        }
    return print;
}

}  // namespace

int main()
{
    Application->UseDriver(ui::MakeSystemDriver());
    Application->Initialize();
    const Fingerprint print = Take();
    std::printf("hash %016llx, %ld black pixels, %zu%s colours; stored in %zu bytes, %s\n",
                static_cast<unsigned long long>(print.Hash), print.Black, print.Colours.size(),
                print.Colours.size() < 16 ? "" : " or more", print.StorageBytes,
                print.TwoColour ? "one bit per pixel" : "32 bits per pixel");
    return 0;
}
