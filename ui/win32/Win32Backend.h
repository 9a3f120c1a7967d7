// Pieces of the Win32 backend shared between its files.
//
// The portable headers come first: windows.h turns names such as TextOut
// into macros, and the layer's own declarations must be read before that.
#pragma once

#include <string>
#include <string_view>

#include "ui/Backend.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"
#include "ui/ScrollBar.h"
#include "ui/Surface.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The canvas method of that name is ours; every GDI call below says TextOutW.
#undef TextOut

namespace ui::win32 {

// The only places where text crosses between the layer (UTF-8) and the
// system (UTF-16). Invalid input is replaced, never an error.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

HINSTANCE Instance();

// TColor and COLORREF share the $00BBGGRR layout; system colours are looked
// up in the current scheme.
COLORREF ToColorRef(TColor color);
// A DIB pixel (0x00RRGGBB) as a TColor, and back.
TColor FromDibPixel(DWORD pixel);
DWORD ToDibPixel(TColor color);

HCURSOR CursorHandle(TCursor cursor);

// The DPI of the monitor a window is on; falls back on the screen's DPI
// where the system cannot tell per window.
int WindowDpi(HWND window);
// AdjustWindowRectEx at a given DPI, where the system offers it.
RECT WindowRectForClient(int width, int height, DWORD style, DWORD exStyle, int dpi);

// One GDI object (a bitmap, font or brush), deleted when its owner goes.
// GDI does not delete an object still selected into a DC: an owner is
// declared before the MemoryDc it is selected into, so that the DC goes
// first.
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(HGDIOBJ object) : Object_(object) {}
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : Object_(other.Release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    ~GdiObject() { Reset(); }

    HGDIOBJ Get() const { return Object_; }
    void Reset(HGDIOBJ object = nullptr)
    {
        if (Object_ != nullptr)
            DeleteObject(Object_);
        Object_ = object;
    }
    HGDIOBJ Release()
    {
        HGDIOBJ object = Object_;
        Object_ = nullptr;
        return object;
    }

private:
    HGDIOBJ Object_ = nullptr;
};

// A memory DC, made on first use; when it goes it puts back the bitmap it
// was made with, releasing whatever was selected into it, and is deleted.
class MemoryDc {
public:
    MemoryDc() = default;
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc()
    {
        if (Dc_ == nullptr)
            return;
        SelectObject(Dc_, Original_);
        DeleteDC(Dc_);
    }

    // False when no DC can be had.
    bool Make()
    {
        if (Dc_ == nullptr) {
            Dc_ = CreateCompatibleDC(nullptr);
            if (Dc_ != nullptr)
                Original_ = GetCurrentObject(Dc_, OBJ_BITMAP);
        }
        return Dc_ != nullptr;
    }
    HDC Get() const { return Dc_; }

private:
    HDC Dc_ = nullptr;
    HGDIOBJ Original_ = nullptr;
};

// A top-down DIB section of `bitCount` bits per pixel (1 with a two-entry
// colour table, or 32), its pixels at *bits; none (a null object) when it
// cannot be made. An empty one keeps one hidden pixel: a DIB cannot be empty.
GdiObject MakeDib(HDC dc, int width, int height, WORD bitCount, void** bits);

// Copies width x height pixels of a bitmap made by this backend, from
// (fromX, fromY), to (x, y) of `target`.
void BlitBitmap(HDC target, int x, int y, int width, int height, const TBitmap& bitmap, int fromX,
                int fromY);

// The native window behind a form peer made by this backend.
HWND WindowOf(const FormPeer& peer);

// A scroll bar made by this backend reports a WM_HSCROLL request sent to
// its form, with the message's 16 bits of thumb position. Returns false
// when `control` is not one of ours.
bool DispatchScroll(HWND control, int request, int position16);

// The screen cursor, shown over what is not a form's client area (the
// frame, the scroll bars) while it is not crDefault.
TCursor ScreenCursor();

}  // namespace ui::win32
