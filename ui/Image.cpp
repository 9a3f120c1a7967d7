#include "ui/Image.h"

#include "ui/Backend.h"
#include "ui/Form.h"
#include "ui/Properties.h"
#include "ui/Surface.h"

const ui::PropertyTable& TImage::Properties()
{
    // Stretch, Center and Proportional are in the list of settings without
    // effect (ui/Properties.cpp).
    static const ui::PropertyTable table{"TImage", &TControl::Properties(), &ui::CreateFor<TImage>, {}, {}};
    return table;
}

TImage::TImage(TComponent* owner) : TControl(owner) {}

TImage::~TImage() = default;

TCanvas* TImage::Canvas()
{
    if (!Bitmap_) {
        TForm* form = Form();
        // Outside a form, the primary screen's, as TScreen::PixelsPerInch
        // has it.
        const int dpi =
            form != nullptr ? form->CurrentDpi() : ui::UsableDpi(ui::backend::PrimaryScreenDpi());
        Bitmap_ = ui::backend::CreateBitmap(Width(), Height(), clCream, dpi);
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
