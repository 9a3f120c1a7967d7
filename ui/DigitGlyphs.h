// Numbers written from their digits' pixels.
//
// A scale's labels are numbers, hundreds of them in one font: rather than
// have the toolkit lay out each one, each digit is drawn once, alone, and a
// number's bits are written from its digits' pixels, each digit at the
// whole pixel where the sum of the (fractional) advances before it falls.
// That is exact only where the toolkit sets text that way: no kerning or
// other shaping between digits, each glyph drawn the same wherever it
// stands, in the ink alone (no smoothing). Both backends ask for such fonts,
// but whether the toolkit obeys is not assumed: it is seen, once per font,
// by drawing texts that hold every pair of digits and comparing their
// pixels with the digits' own put together.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "ui/PixelRows.h"
#include "ui/TextRenderer.h"

namespace ui {

// Text the digits can make: one digit up to as many as the texts that check
// them hold.
bool IsNumber(const std::string& text);

// One font's digits, in one ink.
class DigitGlyphs {
public:
    static constexpr int kDigits = 10;

    // Draws the digits and checks them; the renderer's scratch is in `format`.
    DigitGlyphs(const TFont& font, TColor ink, TextRenderer& text, PixelFormat format);

    const TFont& Font() const { return Font_; }
    // The toolkit was seen to set these digits side by side: a number put
    // together from them is exactly what it draws.
    bool SideBySide() const { return SideBySide_; }
    // Writes the bits `number` inks at `at` (set for slot 1), inside `bounds`
    // only; true when any pixel was inside.
    bool Stamp(const std::string& number, TPoint at, const BitRows& bits, const TRect& bounds,
               bool set) const;

private:
    TFont Font_;
    bool SideBySide_ = false;
    std::int64_t Advance_[kDigits] = {};  // in 64ths of a pixel
    std::vector<TPoint> Ink_[kDigits];    // relative to where the digit is drawn

    bool DrawAndCheck(TColor ink, TextRenderer& text, PixelFormat format);
    template <typename Put> void Place(const std::string& number, Put put) const;
};

// The digits of the last few fonts used, so that labels alternating between
// fonts do not make their digits again each time.
class DigitGlyphCache {
public:
    // The digits of `font`, made the first time it asks; null when the
    // toolkit does not set them side by side.
    const DigitGlyphs* SideBySide(const TFont& font, TColor ink, TextRenderer& text,
                                  PixelFormat format);

private:
    std::vector<std::unique_ptr<DigitGlyphs>> Kept_;
};

}  // namespace ui
