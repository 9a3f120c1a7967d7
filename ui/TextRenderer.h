// How a raster's text is drawn: by the toolkit, on a 32-bit scratch that the
// raster fills with the pixels under the text and reads back.
#pragma once

#include <cstdint>
#include <string>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "ui/PixelRows.h"

namespace ui {

class TextRenderer {
public:
    virtual ~TextRenderer() = default;

    // Every pixel text drawn at `at` may touch lies inside the returned
    // rectangle (bitmap coordinates, unclipped).
    virtual TRect Bounds(TPoint at, const std::string& text, const TFont& font) = 0;
    // A scratch of at least width x height pixels, in the store's pixel
    // format, for one text call; throws CannotMakeBitmap's error for the
    // bitmap when it cannot be had.
    virtual PixelRows Scratch(int width, int height) = 0;
    // Draws text onto the scratch just returned, at `at` in scratch
    // coordinates, clipped to width x height; its pixels are there when it
    // returns. A solid brush fills the text cells with `brush.Color` first;
    // `ink` and the brush colour are resolved.
    virtual void Render(TPoint at, const std::string& text, const TFont& font, TColor ink,
                        const TBrush& brush, int width, int height) = 0;
    // How far the pen moves over `text`, in 64ths of a pixel (the toolkit's
    // own fractions, where it keeps any).
    virtual std::int64_t Advance(const std::string& text, const TFont& font) = 0;
};

}  // namespace ui
