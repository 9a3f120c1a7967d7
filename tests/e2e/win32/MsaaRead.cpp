// The Windows program as a screen reader in another process reads it
// through MSAA (AccessibleObjectFromWindow), before and after a step of its
// scroll bar:
//
//   msaa_read.exe PROGRAM.exe
//
// Starts the program, finds its window, and checks what answers under Wine:
// the client area named "Form1" with two children, the scroll bar's window
// and the strip, a graphic named by the part of the ruler in view; the
// scroll bar named "Ruler position". Then sends the window the request an
// arrow click sends and checks the strip's new name, and closes the window,
// which must end the program with status 0. Each answer is printed; any
// that is not what it should be fails (status 1).
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

int failures = 0;

void Check(bool ok, const char* what, const std::wstring& got)
{
    std::printf("%s: %s \"%ls\"\n", ok ? "ok  " : "FAIL", what, got.c_str());
    if (!ok)
        ++failures;
}

VARIANT Child(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

struct Read {
    long Children = -1;
    long Role = -1;
    std::wstring Name;
    HRESULT Value = E_FAIL;
};

Read Ask(HWND window, long child)
{
    Read read;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr)
        return read;
    object->get_accChildCount(&read.Children);
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(Child(child), &role)) && role.vt == VT_I4)
        read.Role = role.lVal;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(Child(child), &text)) && text != nullptr)
        read.Name = text;
    SysFreeString(text);
    text = nullptr;
    read.Value = object->get_accValue(Child(child), &text);
    SysFreeString(text);
    object->Release();
    return read;
}

HWND FindProgramWindow(DWORD process)
{
    for (int i = 0; i < 600; ++i) {
        for (HWND w = FindWindowW(nullptr, L"Form1"); w != nullptr;
             w = FindWindowExW(nullptr, w, nullptr, L"Form1")) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == process && IsWindowVisible(w))
                return w;
        }
        Sleep(50);
    }
    return nullptr;
}

std::wstring Number(long n)
{
    return std::to_wstring(n);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: msaa_read PROGRAM.exe\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A Unix path, as CTest gives it, is on Wine's drive Z:.
    std::wstring program = argv[1];
    if (!program.empty() && program[0] == L'/') {
        for (wchar_t& c : program)
            if (c == L'/')
                c = L'\\';
        program = L"Z:" + program;
    }
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        std::fprintf(stderr, "msaa_read: cannot start %ls (error %lu)\n", program.c_str(),
                     GetLastError());
        return 1;
    }
    const HWND form = FindProgramWindow(started.dwProcessId);
    const HWND bar =
        form != nullptr ? FindWindowExW(form, nullptr, L"ScrollBar", nullptr) : nullptr;
    if (form == nullptr || bar == nullptr) {
        std::fprintf(stderr,
                     "msaa_read: the program showed no window \"Form1\" with a scroll bar\n");
        TerminateProcess(started.hProcess, 1);
        return 1;
    }

    const Read window = Ask(form, CHILDID_SELF);
    Check(window.Name == L"Form1", "the window's name", window.Name);
    Check(window.Children == 2, "the window's children (the scroll bar's window, the strip)",
          Number(window.Children));
    const Read strip = Ask(form, 2);
    Check(strip.Role == ROLE_SYSTEM_GRAPHIC, "the strip's role (ROLE_SYSTEM_GRAPHIC, 40)",
          Number(strip.Role));
    Check(strip.Name == L"Ruler, 0 to 990 of 36000", "the strip's name", strip.Name);
    const Read scrollBar = Ask(bar, CHILDID_SELF);
    Check(scrollBar.Name == L"Ruler position", "the scroll bar's name", scrollBar.Name);
    // Wine's object for a scroll bar control is a client area's, with no
    // value; Windows' is a scroll bar's, with its position.
    std::printf("      the scroll bar's role %ld, its value %s\n", scrollBar.Role,
                scrollBar.Value == S_OK ? "answered" : "not answered");

    // What an arrow click on the bar sends its window.
    SendMessageW(form, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(bar));
    SendMessageW(form, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar));
    const Read stepped = Ask(form, 2);
    Check(stepped.Name == L"Ruler, 10 to 1000 of 36000", "the strip's name after a step of the bar",
          stepped.Name);

    PostMessageW(form, WM_CLOSE, 0, 0);
    DWORD status = 1;
    if (WaitForSingleObject(started.hProcess, 30000) != WAIT_OBJECT_0) {
        TerminateProcess(started.hProcess, 1);
        Check(false, "the program ended after its window closed", L"still running");
    } else {
        GetExitCodeProcess(started.hProcess, &status);
        Check(status == 0, "the program's exit status", Number(static_cast<long>(status)));
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return failures == 0 ? 0 : 1;
}
