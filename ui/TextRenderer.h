// How a bitmap's text is drawn: by the toolkit, on a 32-bit scratch that the
// bitmap's canvas fills with the pixels under the text and reads back.
#pragma once

#include <cstdint>
#include <string>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "ui/PixelRows.h"

namespace ui {

// A text renderer's scratch that cannot be had.
struct NoScratch {};

// Whether two fonts draw the same glyphs: the colour is the ink, not the
// face. A renderer makes its toolkit font again only when this says no.
inline bool SameFace(const TFont& a, const TFont& b)
{
    return a.Name == b.Name && a.Size == b.Size && a.Pitch == b.Pitch;
}

class TextRenderer {
public:
    virtual ~TextRenderer() = default;

    // Every pixel text drawn at `at` may touch lies inside the returned
    // rectangle (bitmap coordinates, unclipped). `at` is less than 2^24
    // pixels from the bitmap's corner either way: the canvas leaves out text
    // that starts farther.
    virtual TRect Bounds(TPoint at, const std::string& text, const TFont& font) = 0;
    // A scratch of at least width x height pixels, in the store's pixel
    // format, for one text call; throws NoScratch when it cannot be had (the
    // canvas reports that as its own bitmap that cannot be made).
    virtual PixelRows Scratch(int width, int height) = 0;
    // Draws text onto the scratch just returned, at `at` in scratch
    // coordinates; its pixels are there when it returns. Only the width x
    // height asked of Scratch is read back, so what falls outside is no
    // matter. A solid brush fills the text cells with `brush.Color` first;
    // `ink` and the brush colour are resolved.
    virtual void Render(TPoint at, const std::string& text, const TFont& font, TColor ink,
                        const TBrush& brush) = 0;
    // How far the pen moves over `text`, in 64ths of a pixel (the toolkit's
    // own fractions, where it keeps any).
    virtual std::int64_t Advance(const std::string& text, const TFont& font) = 0;
};

}  // namespace ui
