#include <stdexcept>

#include "ui/win32/Win32Backend.h"

#include <commctrl.h>

namespace ui::win32 {

namespace {

// Per-monitor DPI functions came with Windows 10; looked up at run time so
// that the program still starts where they are missing.
using SetAwarenessFn = BOOL(WINAPI*)(HANDLE);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

template <class Fn>
Fn User32Function(const char* name)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr)
        return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

TCursor TheScreenCursor = crDefault;

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

std::wstring Widen(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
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

HCURSOR CursorHandle(TCursor cursor)
{
    switch (cursor) {
    case crSizeWE: return LoadCursorW(nullptr, IDC_SIZEWE);
    default: return LoadCursorW(nullptr, IDC_ARROW);
    }
}

int WindowDpi(HWND window)
{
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
    RECT rect{0, 0, width, height};
    if (adjustForDpi == nullptr || !adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return rect;
}

}  // namespace ui::win32

void ui::backend::Initialize()
{
    // The manifest already asks for per-monitor (v2) awareness; a program
    // linked without the manifest asks here. Refused once set: fine.
    static const auto setAwareness =
        ui::win32::User32Function<ui::win32::SetAwarenessFn>("SetProcessDpiAwarenessContext");
    if (setAwareness != nullptr)
        setAwareness(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
}

void ui::backend::Finalize() {}

void ui::backend::RunMessageLoop()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void ui::backend::QuitMessageLoop()
{
    PostQuitMessage(0);
}

void ui::backend::ShowErrorBox(const std::string& title, const std::string& message)
{
    MessageBoxW(GetActiveWindow(), ui::win32::Widen(message).c_str(),
                ui::win32::Widen(title).c_str(), MB_ICONERROR | MB_OK);
}

void ui::backend::SetScreenCursor(TCursor cursor)
{
    // Read by each form window's WM_SETCURSOR; the client areas are told by
    // their forms.
    ui::win32::TheScreenCursor = cursor;
}

int ui::backend::PrimaryScreenDpi()
{
    return ui::win32::ScreenDpi();
}

std::string ui::backend::ProgramName()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return "ruler";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    return name.empty() ? std::string("ruler") : ui::win32::Narrow(name);
}

std::string ui::backend::ToolkitName()
{
    return "Win32";
}
