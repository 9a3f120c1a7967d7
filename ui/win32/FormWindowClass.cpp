#include "ui/win32/FormWindowClass.h"

#include <stdexcept>

namespace ui::win32 {

const wchar_t* FormWindowClass(WNDPROC procedure)
{
    static constexpr wchar_t kName[] = L"TFormWindow";
    static const bool registered = [procedure] {
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = procedure;
        cls.hInstance = Instance();
        cls.hIcon = LoadIconW(Instance(), L"MAINICON");
        if (cls.hIcon == nullptr)
            cls.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        cls.hCursor = nullptr;        // WM_SETCURSOR decides
        cls.hbrBackground = nullptr;  // the layer paints every pixel
        cls.lpszClassName = kName;
        if (RegisterClassExW(&cls) == 0)
            throw std::runtime_error("cannot register the form window class");
        return true;
    }();
    (void)registered;
    return kName;
}

}  // namespace ui::win32
