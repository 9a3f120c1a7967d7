// The target of one paint of a form's client area, in client pixels. The
// backend makes one for each paint the window system asks for and hands it
// to TForm::HandlePaint; each control paints itself into it.
#pragma once

#include "ruler/Types.h"
#include "ui/Bitmap.h"

namespace ui {

// Operations are clipped to the area being painted and to what was
// excluded.
class Surface {
public:
    virtual ~Surface() = default;
    // `color` may be a system colour; the backend resolves it.
    virtual void Fill(const TRect& rect, TColor color) = 0;
    // Copies `source` (in bitmap pixels, inside the bitmap) to `at`, drawn
    // from the bitmap's pixel store.
    virtual void Blit(const TBitmap& bitmap, const TRect& source, TPoint at) = 0;
    // Later operations leave `rect` untouched.
    virtual void Exclude(const TRect& rect) = 0;
};

}  // namespace ui
