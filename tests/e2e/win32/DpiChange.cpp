// Tells the running program that its monitor's DPI changed:
//
//   dpi_change.exe FROM TO
//
// Wine never sends WM_DPICHANGED itself, and the message cannot simply be
// sent from here: its lParam points to the suggested rectangle, and Wine
// does not carry that memory across processes for this message (it packs
// only the messages it knows to hold pointers). So a hook procedure of
// dpi_hook.dll, which Wine loads into the program's process, is placed on
// the window's thread; a message registered for the purpose then reaches
// that hook, which sends WM_DPICHANGED to the real window procedure with a
// rectangle of its own. Everything happens before this program's message
// returns, so when it exits the window has handled the change.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DpiChange.h"

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "dpi_change: %s (error %lu)\n", what, GetLastError());
    return 1;
}

int ParseDpi(const char* text)
{
    char* end = nullptr;
    const long dpi = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && dpi >= 48 && dpi <= 960 ? static_cast<int>(dpi) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int from = argc == 3 ? ParseDpi(argv[1]) : 0;
    const int to = argc == 3 ? ParseDpi(argv[2]) : 0;
    if (from == 0 || to == 0) {
        std::fprintf(stderr, "usage: dpi_change FROM-DPI TO-DPI\n");
        return 2;
    }

    HWND window = nullptr;
    for (int i = 0; i < 100 && window == nullptr; ++i) {
        window = FindWindowW(nullptr, L"Form1");
        if (window == nullptr)
            Sleep(50);
    }
    if (window == nullptr)
        return Fail("no window 'Form1'");
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);

    // The hook's DLL lies beside this program.
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return Fail("cannot tell where this program is");
    path.resize(length);
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"dpi_hook.dll";
    HMODULE library = LoadLibraryW(path.c_str());
    if (library == nullptr)
        return Fail("cannot load dpi_hook.dll");
    const auto procedure = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "DeliverDpiChange")));
    if (procedure == nullptr)
        return Fail("dpi_hook.dll has no DeliverDpiChange");
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, procedure, library, thread);
    if (hook == nullptr)
        return Fail("cannot hook the window's thread");

    // The suggestion: the whole window scaled by the change, as Windows
    // makes it.
    RECT frame{};
    GetWindowRect(window, &frame);
    const int width = MulDiv(frame.right - frame.left, to, from);
    const int height = MulDiv(frame.bottom - frame.top, to, from);
    const UINT trigger = RegisterWindowMessageW(RULER_E2E_DPI_TRIGGER);
    RemovePropW(window, RULER_E2E_DPI_DELIVERED);
    DWORD_PTR ignored = 0;
    const LRESULT sent =
        SendMessageTimeoutW(window, trigger, MAKEWPARAM(to, to),
                            MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)),
                            SMTO_ABORTIFHUNG, 30000, &ignored);
    UnhookWindowsHookEx(hook);
    if (sent == 0)
        return Fail("the window did not take the message");
    const auto delivered = reinterpret_cast<ULONG_PTR>(GetPropW(window, RULER_E2E_DPI_DELIVERED));
    if (delivered != static_cast<ULONG_PTR>(to))
        return Fail("the hook did not deliver WM_DPICHANGED inside the program");
    RemovePropW(window, RULER_E2E_DPI_DELIVERED);
    return 0;
}
