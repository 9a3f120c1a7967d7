#include "ui/win32/Win32Bitmap.h"
#include "ui/win32/Win32Form.h"

#include "bench/BenchPlatform.h"

namespace benchplatform {

void Initialize() {}

// A top-down 32-bit DIB section in its own memory DC, made as the backend
// makes its own, filled by GDI.
struct PlainBitmap::Impl {
    HDC Dc = nullptr;
    ui::win32::GdiObject Bitmap;
    HGDIOBJ Old = nullptr;
    const DWORD* Bits = nullptr;
    int Width = 0;
};

PlainBitmap::PlainBitmap(int width, int height) : Impl_(new Impl)
{
    Impl_->Dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    Impl_->Bitmap = ui::win32::MakeDib(Impl_->Dc, width, height, 32, &bits);
    Impl_->Bits = static_cast<const DWORD*>(bits);
    Impl_->Old = SelectObject(Impl_->Dc, Impl_->Bitmap.Get());
    Impl_->Width = width;
}

PlainBitmap::~PlainBitmap()
{
    SelectObject(Impl_->Dc, Impl_->Old);
    DeleteDC(Impl_->Dc);
    delete Impl_;
}

void PlainBitmap::Fill(TColor color)
{
    BITMAP info{};
    GetObject(Impl_->Bitmap.Get(), sizeof info, &info);
    const RECT all{0, 0, info.bmWidth, info.bmHeight};
    HBRUSH brush = CreateSolidBrush(ui::win32::ToColorRef(color));
    ::FillRect(Impl_->Dc, &all, brush);
    DeleteObject(brush);
    GdiFlush();
}

TColor PlainBitmap::Pixel(int x, int y) const
{
    GdiFlush();
    return ui::win32::FromDibPixel(Impl_->Bits[static_cast<std::size_t>(y) * Impl_->Width + x]);
}

PlainBitmap::Rows PlainBitmap::Pixels() const
{
    GdiFlush();
    return {reinterpret_cast<const std::uint8_t*>(Impl_->Bits),
            static_cast<std::ptrdiff_t>(Impl_->Width) * 4};
}

void RepaintNow(TForm& form, const TRect& clientRect)
{
    const RECT rect{clientRect.Left, clientRect.Top, clientRect.Right, clientRect.Bottom};
    RedrawWindow(ui::win32::WindowOf(*form.Peer()), &rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GdiFlush();
}

void PumpEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace benchplatform
