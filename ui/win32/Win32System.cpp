/*
 * Turns the layer's text, colours and cursors into their Win32 forms, and answers questions about
 * DPI. ToDibPixel goes through ToColorRef, so system colours are resolved on both routes.
 * Per-window DPI functions are looked up at run time, with older system-wide calls as the
 * fallback. Only those pointers and the screen cursor persist between calls.
 */
#include "ui/win32/Win32System.h"

namespace ui::win32 {

namespace {

// Per-monitor DPI functions came with Windows 10.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

TCursor TheScreenCursor = crDefault;

}  // namespace

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

std::wstring Widen(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // The first call only measures. Because the size is passed explicitly, the length counts no
    // terminator, and the second call fills the string exactly.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

HINSTANCE Instance()
{
    return GetModuleHandleW(nullptr);
}

COLORREF ToColorRef(TColor color)
{
    if (IsSystemColor(color))
        return GetSysColor(SystemColorIndex(color));
    return static_cast<COLORREF>(color) & 0x00FFFFFFu;
}

TColor FromDibPixel(DWORD pixel)
{
    // A DIB pixel has red in its third byte, where TColor has blue: 0x00112233 gives red 0x11,
    // green 0x22, blue 0x33.
    return RGBToColor(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                      static_cast<std::uint8_t>(pixel));
}

DWORD ToDibPixel(TColor color)
{
    const COLORREF c = ToColorRef(color);
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) |
           GetBValue(c);
}

TCursor ScreenCursor()
{
    return TheScreenCursor;
}

void SetScreenCursor(TCursor cursor)
{
    // Only stores the value; the pointer on screen does not change until something reads it.
    TheScreenCursor = cursor;
}

HCURSOR CursorHandle(TCursor cursor)
{
    switch (cursor) {
    // With a null instance these are shared system cursors, which callers must not destroy.
    case crSizeWE: return LoadCursorW(nullptr, IDC_SIZEWE);
    default: return LoadCursorW(nullptr, IDC_ARROW);
    }
}

int WindowDpi(HWND window)
{
    // Looked up once, on the first call; a null result is kept too.
    static const auto getDpi = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpi != nullptr && window != nullptr) {
        const UINT dpi = getDpi(window);
        if (dpi > 0)
            return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

RECT WindowRectForClient(int width, int height, DWORD style, DWORD exStyle, int dpi)
{
    static const auto adjustForDpi = User32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    // The client area starts at the origin, so a frame makes left and top negative; the window's
    // width is right minus left.
    RECT rect{0, 0, width, height};
    if (adjustForDpi == nullptr ||
        !adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return rect;
}

}  // namespace ui::win32
