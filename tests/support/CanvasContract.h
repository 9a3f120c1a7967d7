// The pixel rules every TCanvas surface must keep, as tests any surface can
// run: the software raster here, and each window backend's own bitmap.
//
// A backend wraps its bitmap in a ContractSurface and instantiates the suite
// in its own test program:
//
//   INSTANTIATE_TEST_SUITE_P(MyBitmap, CanvasContract,
//                            ::testing::Values(ContractSurfaceFactory(MakeMySurface)));
//
// (Register such a program with gtest_discover_tests(... NO_PRETTY_VALUES):
// a factory prints as raw bytes, which would make unstable test names.)
//
// Surfaces that draw real glyphs also instantiate CanvasTextContract; the
// software raster records text instead of drawing it and so leaves that
// suite out.
//
// The suites are compiled into the test_support object library: a program
// that links it gets the tests, and must instantiate CanvasContract (Google
// Test reports a suite that is defined but never instantiated).
#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "tests/support/Printers.h"

// A bitmap under test, of the size it was made with, together with the
// canvas that draws on it. The content before the first drawing is
// undefined; the tests paint a background first.
class ContractSurface {
public:
    virtual ~ContractSurface() = default;

    virtual TCanvas& Canvas() = 0;
    // The colour now at (x, y), inside the bitmap, as $00BBGGRR. Not const:
    // a backend may have to finish pending drawing before it can read back.
    virtual TColor Pixel(int x, int y) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

using ContractSurfaceFactory =
    std::function<std::unique_ptr<ContractSurface>(int width, int height)>;

// Fills, lines and clipping.
class CanvasContract : public ::testing::TestWithParam<ContractSurfaceFactory> {
protected:
    // A fresh surface from the factory under test, painted all over with
    // `background` through its own canvas.
    std::unique_ptr<ContractSurface> Make(int width, int height, TColor background);
};

// Text drawn with real glyphs.
class CanvasTextContract : public ::testing::TestWithParam<ContractSurfaceFactory> {
protected:
    std::unique_ptr<ContractSurface> Make(int width, int height, TColor background);
};
