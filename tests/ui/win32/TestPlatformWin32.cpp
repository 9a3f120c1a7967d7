// The test platform on Win32: error boxes are MessageBoxW dialogs, spotted
// by a CBT hook as they are made and closed from a timer that runs inside
// their own modal loop. Posted callbacks go through a message-only window,
// whose messages every loop (ours, the box's) dispatches.
#include <deque>
#include <stdexcept>

#include "tests/ui/TestPlatform.h"
#include "ui/win32/Win32Form.h"

#include <tlhelp32.h>

namespace {

constexpr UINT kRunPosted = WM_APP + 1;
constexpr UINT_PTR kCloseBoxTimer = 0x7E57;
// The static text control that holds a message box's message.
constexpr int kMessageTextId = 0xFFFF;

std::deque<std::function<void()>> Posted;
HWND Poster = nullptr;
HHOOK Hook = nullptr;

bool IsDialog(HWND window)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wstring_view(name) == L"#32770";
}

std::string DialogMessage(HWND box)
{
    HWND text = GetDlgItem(box, kMessageTextId);
    if (text == nullptr)
        return {};
    std::wstring buffer(static_cast<std::size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
    const int length = GetWindowTextW(text, buffer.data(), static_cast<int>(buffer.size()));
    buffer.resize(static_cast<std::size_t>(std::max(length, 0)));
    return ui::win32::Narrow(buffer);
}

void CALLBACK CloseBox(HWND box, UINT, UINT_PTR id, DWORD)
{
    KillTimer(box, id);
    const std::string text = DialogMessage(box);
    testplatform::detail::ErrorBoxSeen(text);
    // As the user pressing OK.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

LRESULT CALLBACK WatchBoxes(int code, WPARAM w, LPARAM l)
{
    // Closing it right here would end the box before its modal loop runs;
    // the timer fires inside that loop. Not on activation: a window may be
    // activated late, or never, when no window manager hands out the focus.
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(w);
        if (IsDialog(window))
            SetTimer(window, kCloseBoxTimer, 0, CloseBox);
    }
    return CallNextHookEx(Hook, code, w, l);
}

LRESULT CALLBACK PosterProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == kRunPosted) {
        if (!Posted.empty()) {
            std::function<void()> callback = std::move(Posted.front());
            Posted.pop_front();
            callback();
        }
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

HWND WindowOf(TForm& form)
{
    if (form.Peer() == nullptr)
        throw std::logic_error("the form has no native window");
    return ui::win32::WindowOf(*form.Peer());
}

// How many threads this process has besides the calling one.
int OtherThreads()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int others = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId() &&
            entry.th32ThreadID != GetCurrentThreadId())
            ++others;
    CloseHandle(snapshot);
    return others;
}

struct TestRun {
    const std::function<int()>* Tests;
    int Result;
};

DWORD WINAPI RunOnThread(LPVOID param)
{
    auto* run = static_cast<TestRun*>(param);
    run->Result = (*run->Tests)();
    return 0;
}

}  // namespace

// GoogleTest watches each thread that uses its per-thread state with a
// thread of its own, which ends only once the thread it watches has ended.
// Still running when the process ended, that watcher now and then made
// 32-bit Wine crash the ending process (status 139 after every test had
// passed: the watcher's signal handler ran while exit() took the process
// apart). So the tests run on a thread of their own, and the program ends
// once that thread and its watcher are gone.
int testplatform::RunTests(const std::function<int()>& tests)
{
    TestRun run{&tests, 1};
    HANDLE thread = CreateThread(nullptr, 0, RunOnThread, &run, 0, nullptr);
    if (thread == nullptr)
        return tests();
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // A thread the system keeps for itself would never go: the wait is
    // bounded.
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (OtherThreads() > 0 && GetTickCount64() < deadline)
        Sleep(1);
    return run.Result;
}

void testplatform::Initialize()
{
    if (Poster != nullptr)
        return;
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = PosterProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"TestPlatformPoster";
    RegisterClassExW(&cls);
    Poster = CreateWindowExW(0, cls.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             cls.hInstance, nullptr);
    if (Poster == nullptr)
        throw std::runtime_error("cannot create the test platform's message window");
    Hook = SetWindowsHookExW(WH_CBT, WatchBoxes, nullptr, GetCurrentThreadId());
    if (Hook == nullptr)
        throw std::runtime_error("cannot watch for error boxes");
}

void testplatform::PumpEvents()
{
    // Messages posted while handling others are delivered too: a few
    // rounds settle what is queued now. Paints come last in each round.
    for (int round = 0; round < 3; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Not ours to take: leave it for the loop that waits for it.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void testplatform::Post(std::function<void()> callback)
{
    Posted.push_back(std::move(callback));
    PostMessageW(Poster, kRunPosted, 0, 0);
}

bool testplatform::IsShown(TForm& form)
{
    return IsWindowVisible(WindowOf(form)) != FALSE;
}

testplatform::ClientSize testplatform::NativeClientSize(TForm& form)
{
    RECT client{};
    GetClientRect(WindowOf(form), &client);
    return {client.right - client.left, client.bottom - client.top};
}
