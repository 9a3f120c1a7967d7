// An image's bitmap is made at the bitmap's own density whatever its form's
// DPI: a picture laid out in device pixels, the ruler's, comes out the same
// at every scale, its numbers in their band and apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ruler/Ruler.h"
#include "tests/support/StripLabels.h"
#include "tests/ui/ProbeForm.h"
#include "tests/ui/TestPlatform.h"

namespace {

// The strip painted as FormCreate paints it, on the probe form's image, its
// bitmap first asked for once the form is at `dpi`.
std::vector<TColor> StripAt(int dpi)
{
    probe::Reset();
    TProbeForm* form = nullptr;
    Application->CreateForm(form);
    form->HandleDpiChanged(dpi);
    EXPECT_EQ(form->CurrentDpi(), dpi);
    form->Picture->SetBounds(0, 0, ruler::kStripWidth, ruler::kStripHeight);
    ruler::PaintRuler(*form->Picture->Canvas(), ruler::kStripRect);
    const TBitmap& bitmap = *form->Picture->Bitmap();
    std::vector<TColor> pixels;
    pixels.reserve(static_cast<std::size_t>(ruler::kStripWidth) * ruler::kStripHeight);
    for (int y = 0; y < ruler::kStripHeight; ++y)
        for (int x = 0; x < ruler::kStripWidth; ++x)
            pixels.push_back(bitmap.Pixel(x, y));
    EXPECT_EQ(bitmap.Stored(), TBitmap::Storage::TwoColour);
    return pixels;
}

TEST(ImageDpi, TheStripIsTheSamePictureAtEveryDpiItsLabelsInTheirBand)
{
    const std::vector<TColor> at96 = StripAt(96);
    for (const int dpi : {96, 144, 192}) {
        SCOPED_TRACE("the form at " + std::to_string(dpi) + " dpi");
        const std::vector<TColor> strip = dpi == 96 ? at96 : StripAt(dpi);
        EXPECT_TRUE(strip::LabelsStandInTheirBand([&](int x, int y) {
            return strip[static_cast<std::size_t>(y) * ruler::kStripWidth + x] != clCream;
        }));
        if (dpi == 96)
            continue;
        std::size_t differ = 0, first = 0;
        for (std::size_t i = 0; i < strip.size(); ++i)
            if (strip[i] != at96[i] && differ++ == 0)
                first = i;
        EXPECT_EQ(differ, 0u) << "pixels unlike the 96-dpi picture, the first at ("
                              << first % ruler::kStripWidth << ", " << first / ruler::kStripWidth
                              << ")";
    }
    EXPECT_EQ(testplatform::TakeErrorBoxMessages(), std::vector<std::string>{});
}

}  // namespace
