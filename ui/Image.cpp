#include "ui/Image.h"

#include <string>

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
        AccessibilityChanged();
    }
    return &Bitmap_->Canvas();
}

std::optional<std::string> TImage::AccessiblePictureName(const TRect& shown) const
{
    if (!Bitmap_)
        return std::nullopt;
    std::string name = AccessibleName();
    if (!name.empty())
        name += ", ";
    const TRect columns = Intersect(shown, OpaqueRect());
    const std::string width = std::to_string(Bitmap_->Width());
    if (columns.IsEmpty())
        return name + "none of " + width + " in view";
    return name + std::to_string(columns.Left) + " to " + std::to_string(columns.Right - 1) +
           " of " + width;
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
