#include "ui/Image.h"

#include "ui/Driver.h"
#include "ui/Properties.h"
#include "ui/Surface.h"

const ui::PropertyTable& TImage::Properties()
{
    using ui::NoEffect;
    using ui::ValueKind;
    constexpr const char* kUnscaled = "only unscaled, uncentred images are supported";
    static const ui::PropertyTable table{
        "TImage",
        &TControl::Properties(),
        &ui::CreateFor<TImage>,
        {
            // An image shows its bitmap 1:1 from its top-left corner.
            NoEffect("Stretch", ValueKind::Boolean, &ui::IsFalse, kUnscaled),
            NoEffect("Center", ValueKind::Boolean, &ui::IsFalse, kUnscaled),
            NoEffect("Proportional", ValueKind::Boolean, &ui::IsFalse, kUnscaled),
        },
        {},
    };
    return table;
}

TImage::TImage(TComponent* owner) : TControl(owner) {}

TImage::~TImage() = default;

TCanvas* TImage::Canvas()
{
    if (!Bitmap_) {
        Bitmap_ = ui::System().CreateBitmap(Width(), Height(), clCream);
        Invalidate();
    }
    return &Bitmap_->Canvas();
}

TRect TImage::OpaqueRect() const
{
    if (!Bitmap_)
        return {};
    return Intersect(LocalRect(), {0, 0, Bitmap_->Width(), Bitmap_->Height()});
}

void TImage::Paint(ui::Surface& surface, TPoint origin, const TRect& visible)
{
    const TRect shown = Intersect(Offset(OpaqueRect(), origin.X, origin.Y), visible);
    if (shown.IsEmpty())
        return;
    surface.Blit(*Bitmap_, Offset(shown, -origin.X, -origin.Y), {shown.Left, shown.Top});
}
