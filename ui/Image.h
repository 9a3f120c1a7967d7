// TImage: a windowless control that shows its bitmap 1:1 from its top-left
// corner. The bitmap (ui/Bitmap.h) does not exist until the canvas is first
// asked for.
#pragma once

#include <memory>

#include "ruler/Canvas.h"
#include "ui/Bitmap.h"
#include "ui/Control.h"

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    static const ui::PropertyTable& Properties();
    const ui::PropertyTable& Published() const override { return Properties(); }

    // The bitmap's drawing surface. On first use makes a bitmap of the
    // image's current size, filled with clCream, at the bitmap's own density
    // whatever the form's DPI (ui/Bitmap.h). May throw when the bitmap
    // cannot be made.
    TCanvas* Canvas();
    // The bitmap, or null before the canvas was first asked for.
    TBitmap* Bitmap() const { return Bitmap_.get(); }

    // The columns of the bitmap in view, 0-based and inclusive, of its
    // width, after the image's name: "Ruler, 100 to 1090 of 36000".
    std::optional<std::string> AccessiblePictureName(const TRect& shown) const override;

    TRect OpaqueRect() const override;
    void Paint(ui::Surface&, TPoint origin, const TRect& visible) override;

private:
    std::unique_ptr<TBitmap> Bitmap_;
};
