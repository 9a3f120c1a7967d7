// The bitmap (TBitmap, ui/Bitmap.h): its pixels in a backend's store
// (ui/BitmapPixels.h), drawn on through its canvas (ui/BitmapCanvas.h). A
// paint shows it from its store (Surface::Blit).
#pragma once

#include <cstddef>
#include <memory>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "ui/BitmapCanvas.h"
#include "ui/BitmapPixels.h"
#include "ui/PixelStore.h"
#include "ui/TextRenderer.h"

namespace ui {

class Raster final {
public:
    using Storage = BitmapPixels::Storage;

    // Throws std::invalid_argument when the size is negative, and
    // CannotMakeBitmap's error when it is over the layer's limit
    // (ui/BitmapLimit.h) or the store cannot make it; the size is checked
    // before the store is asked for any memory.
    Raster(int width, int height, TColor fill, std::unique_ptr<PixelStore> store,
           std::unique_ptr<TextRenderer> text);
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    int Width() const { return Pixels_.Width(); }
    int Height() const { return Pixels_.Height(); }
    TCanvas& Canvas() { return Canvas_; }
    // Reads one pixel back; (x, y) must lie inside the bitmap.
    TColor Pixel(int x, int y) const { return Pixels_.Pixel(x, y); }

    Storage Stored() const { return Pixels_.Stored(); }
    // The bytes the pixels take now.
    std::size_t StorageBytes() const { return Pixels_.StorageBytes(); }
    const PixelStore& Store() const { return *Store_; }

private:
    std::unique_ptr<PixelStore> Store_;
    std::unique_ptr<TextRenderer> Text_;
    BitmapPixels Pixels_;
    BitmapCanvas Canvas_;
};

}  // namespace ui
