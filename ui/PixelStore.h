// Where a bitmap keeps its pixels: memory its backend can show as it is.
#pragma once

#include "ruler/Types.h"
#include "ui/PixelRows.h"

namespace ui {

class PixelStore {
public:
    virtual ~PixelStore() = default;

    // A system colour resolved to $00BBGGRR; other colours unchanged.
    virtual TColor Resolve(TColor color) const = 0;
    // The pixel values of the 32-bit storage (and of the text scratch).
    virtual PixelFormat Format() const = 0;

    // Makes the two-colour storage, every bit zero. Both Make calls throw
    // CannotMakeBitmap's error (ui/BitmapLimit.h) when the memory cannot be
    // had.
    virtual BitRows MakeTwoColour(int width, int height) = 0;
    // The slots' colours, resolved, whenever they change.
    virtual void SlotsChanged(TColor slot0, TColor slot1) = 0;
    // Makes the 32-bit storage, content undefined; the bits stay until
    // DropBits.
    virtual PixelRows MakeFullColour(int width, int height) = 0;
    // From now on the 32-bit storage is the bitmap; the bits may go.
    virtual void DropBits() = 0;
    // Finishes drawing the toolkit may still have queued on the storage.
    virtual void Settle() const {}
};

}  // namespace ui
