// The Win32 backend's ground floor: windows.h, the layer's values as the
// system's, the DPI functions, text between UTF-8 and UTF-16, GDI objects.
//
// The portable headers come first: windows.h turns names such as TextOut
// into macros, and the layer's own declarations must be read before that.
#pragma once

#include <string>
#include <string_view>

#include "ui/Bitmap.h"
#include "ui/Driver.h"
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

// A user32 function that not every Windows has, looked up at run time so
// that the program still starts where it is missing; nullptr then.
template <class Fn> Fn User32Function(const char* name)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr)
        return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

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

// The primary screen's DPI.
int ScreenDpi();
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

// The screen cursor, shown over what is not a form's client area (the
// frame, the scroll bars) while it is not crDefault; read by each form
// window's WM_SETCURSOR.
TCursor ScreenCursor();
void SetScreenCursor(TCursor cursor);

}  // namespace ui::win32
