// Loaded into the program under test by dpi_change.exe's hook: delivers
// WM_DPICHANGED to the window procedure on the window's own thread, with a
// suggested rectangle in the program's own memory, as Windows does when a
// window moves to a monitor of another DPI.
#include <windows.h>

#include "DpiChange.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

extern "C" __declspec(dllexport) LRESULT CALLBACK
    DeliverDpiChange(int code, WPARAM wParam, LPARAM lParam)
{
    static const UINT trigger = RegisterWindowMessageW(RULER_E2E_DPI_TRIGGER);
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (sent->message == trigger && trigger != 0) {
            // Where the window is now, at the size suggested for the new DPI.
            RECT suggested{};
            GetWindowRect(sent->hwnd, &suggested);
            suggested.right = suggested.left + LOWORD(sent->lParam);
            suggested.bottom = suggested.top + HIWORD(sent->lParam);
            SendMessageW(sent->hwnd, WM_DPICHANGED, sent->wParam,
                         reinterpret_cast<LPARAM>(&suggested));
            SetPropW(sent->hwnd, RULER_E2E_DPI_DELIVERED,
                     reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(LOWORD(sent->wParam))));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
