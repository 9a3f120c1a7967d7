// The Win32 floor for start-up: a bare window of the program's style and
// client size (994 x 195), painted once in cream through GDI, started the
// way the backend starts (the same manifest, DPI awareness and common
// controls) and nothing else.
//
// With --label it also draws one label, "50", where the program draws it
// and in the font it draws it with (8 points at 96 DPI at every scale, crisp),
// so that what drawing any text costs shows apart from the ruler.
// windows.h first: commctrl.h builds on it.
#include <windows.h>

#include <commctrl.h>

#include <cwchar>

namespace {

constexpr COLORREF kCream = RGB(255, 251, 240);
constexpr DWORD kStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
bool Label = false;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH cream = CreateSolidBrush(kCream);
        FillRect(dc, &paint.rcPaint, cream);
        DeleteObject(cream);
        if (Label) {
            HFONT font =
                CreateFontW(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            NONANTIALIASED_QUALITY, FIXED_PITCH | FF_DONTCARE, L"Ms Sans Serif");
            HGDIOBJ old = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 0));
            TextOutW(dc, 40, 1, L"50", 2);
            SelectObject(dc, old);
            DeleteObject(font);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, w, l);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    Label = std::wcsstr(commandLine, L"--label") != nullptr;

    using SetAwarenessFn = BOOL(WINAPI*)(HANDLE);
    const auto setAwareness = reinterpret_cast<SetAwarenessFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (setAwareness != nullptr)
        setAwareness(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);

    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = WindowProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.lpszClassName = L"BenchBareWindow";
    if (RegisterClassExW(&cls) == 0)
        return 1;
    RECT rect{0, 0, 994, 195};
    AdjustWindowRectEx(&rect, kStyle, FALSE, 0);
    HWND window = CreateWindowExW(0, cls.lpszClassName, L"Form1", kStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
