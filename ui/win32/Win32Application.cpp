// The Win32 backend's system driver, and the one factory that makes it.
#include <memory>
#include <string>

#include "ui/Backend.h"
#include "ui/win32/Win32Bitmap.h"
#include "ui/win32/Win32Form.h"
#include "ui/win32/Win32System.h"

#include <commctrl.h>

namespace {

using SetAwarenessFn = BOOL(WINAPI*)(HANDLE);

class Win32SystemDriver final : public ui::SystemDriver {
public:
    void Initialize() override
    {
        // The manifest already asks for per-monitor (v2) awareness; a program
        // linked without the manifest asks here. Refused once set: fine.
        static const auto setAwareness =
            ui::win32::User32Function<SetAwarenessFn>("SetProcessDpiAwarenessContext");
        if (setAwareness != nullptr)
            setAwareness(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));

        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof controls;
        controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
        InitCommonControlsEx(&controls);
    }

    void Finalize() override {}

    void RunMessageLoop() override
    {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    void QuitMessageLoop() override { PostQuitMessage(0); }

    void ShowErrorBox(const std::string& title, const std::string& message) override
    {
        MessageBoxW(GetActiveWindow(), ui::win32::Widen(message).c_str(),
                    ui::win32::Widen(title).c_str(), MB_ICONERROR | MB_OK);
    }

    void SetScreenCursor(TCursor cursor) override
    {
        // Read by each form window's WM_SETCURSOR; the client areas are told by
        // their forms.
        ui::win32::SetScreenCursor(cursor);
    }

    int PrimaryScreenDpi() override { return ui::win32::ScreenDpi(); }

    std::string ProgramName() override
    {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length =
                GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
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

    std::string ToolkitName() override { return "Win32"; }

    std::unique_ptr<ui::FormPeer> CreateFormPeer(TForm& form) override
    {
        return ui::win32::MakeFormPeer(form);
    }
    std::unique_ptr<TBitmap> CreateBitmap(int width, int height, TColor fill) override
    {
        return ui::win32::MakeBitmap(width, height, fill);
    }
};

}  // namespace

std::unique_ptr<ui::SystemDriver> ui::MakeSystemDriver()
{
    return std::make_unique<Win32SystemDriver>();
}
