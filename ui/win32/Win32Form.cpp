#include <stdexcept>

#include "ui/win32/Win32Backend.h"

#include <windowsx.h>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace ui::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"TFormWindow";

// Every parameter a form message carries, unpacked in this one place.
// Client coordinates of mouse messages are signed 16-bit values; the
// layer turns them into strip coordinates in 32 bits.
struct MessageArgs {
    int X = 0;
    int Y = 0;
    TShiftState Shift = 0;
    TMouseButton Button = mbLeft;
    WPARAM SizeKind = 0;       // WM_SIZE: SIZE_MAXIMIZED, SIZE_MINIMIZED...
    int Width = 0;             // WM_SIZE
    int Height = 0;
    int Dpi = 0;               // WM_DPICHANGED
    const RECT* Suggested = nullptr;
    HWND Control = nullptr;    // WM_HSCROLL: the scroll bar; WM_SETCURSOR: the window under the pointer
    int Request = 0;           // WM_HSCROLL: SB_*
    int Position16 = 0;        // WM_HSCROLL: the low 16 bits of a thumb position
    int HitTest = 0;           // WM_SETCURSOR
    bool Activated = false;    // WM_ACTIVATE
    HDC Dc = nullptr;          // WM_PRINTCLIENT
};

TShiftState ShiftFrom(WPARAM keys)
{
    TShiftState shift = 0;
    if (keys & MK_SHIFT) shift |= ssShift;
    if (keys & MK_CONTROL) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if (keys & MK_LBUTTON) shift |= ssLeft;
    if (keys & MK_RBUTTON) shift |= ssRight;
    if (keys & MK_MBUTTON) shift |= ssMiddle;
    return shift;
}

MessageArgs Unpack(UINT message, WPARAM w, LPARAM l)
{
    MessageArgs a;
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
        a.X = GET_X_LPARAM(l);
        a.Y = GET_Y_LPARAM(l);
        a.Shift = ShiftFrom(w);
        a.Button = message == WM_RBUTTONDOWN || message == WM_RBUTTONUP   ? mbRight
                   : message == WM_MBUTTONDOWN || message == WM_MBUTTONUP ? mbMiddle
                                                                          : mbLeft;
        break;
    case WM_SIZE:
        a.SizeKind = w;
        a.Width = LOWORD(l);
        a.Height = HIWORD(l);
        break;
    case WM_DPICHANGED:
        a.Dpi = HIWORD(w);
        a.Suggested = reinterpret_cast<const RECT*>(l);
        break;
    case WM_HSCROLL:
        a.Request = LOWORD(w);
        a.Position16 = HIWORD(w);
        a.Control = reinterpret_cast<HWND>(l);
        break;
    case WM_SETCURSOR:
        a.Control = reinterpret_cast<HWND>(w);
        a.HitTest = static_cast<short>(LOWORD(l));
        break;
    case WM_ACTIVATE:
        a.Activated = LOWORD(w) != WA_INACTIVE;
        break;
    case WM_PRINTCLIENT:
        a.Dc = reinterpret_cast<HDC>(w);
        break;
    default:
        break;
    }
    return a;
}

// One paint of the client area through GDI, clipped to what the system
// asked to repaint minus what the layer has already covered.
class GdiSurface final : public Surface {
public:
    explicit GdiSurface(HDC dc) : Dc_(dc) {}

    void Fill(const TRect& rect, TColor color) override
    {
        if (rect.IsEmpty())
            return;
        const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
        if (IsSystemColor(color)) {
            FillRect(Dc_, &r, GetSysColorBrush(SystemColorIndex(color)));
        } else {
            HBRUSH brush = CreateSolidBrush(ToColorRef(color));
            FillRect(Dc_, &r, brush);
            DeleteObject(brush);
        }
    }

    void Blit(const TBitmap& bitmap, const TRect& source, TPoint at) override
    {
        BlitBitmap(Dc_, at.X, at.Y, source.Width(), source.Height(), bitmap, source.Left,
                   source.Top);
    }

    void Exclude(const TRect& rect) override
    {
        ExcludeClipRect(Dc_, rect.Left, rect.Top, rect.Right, rect.Bottom);
    }

private:
    HDC Dc_;
};

DWORD StyleFor(TFormBorderStyle style)
{
    switch (style) {
    case bsNone: return WS_POPUP | WS_CLIPCHILDREN;
    case bsSingle:
        // No sizing frame, yet it can still be maximized and restored.
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
               WS_CLIPCHILDREN;
    case bsSizeable: break;
    }
    return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM w, LPARAM l);

void RegisterFormClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = FormProc;
    cls.hInstance = Instance();
    cls.hIcon = LoadIconW(Instance(), L"MAINICON");
    cls.hCursor = nullptr;          // WM_SETCURSOR decides
    cls.hbrBackground = nullptr;    // the layer paints every pixel
    cls.lpszClassName = kFormClass;
    if (cls.hIcon == nullptr)
        cls.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    if (RegisterClassExW(&cls) == 0)
        throw std::runtime_error("cannot register the form window class");
    registered = true;
}

// The form's native window. Its whole client area is painted by the layer;
// only the scroll bar is a child window of its own.
class FormWindow final : public FormPeer {
public:
    explicit FormWindow(TForm& form) : Form_(form)
    {
        RegisterFormClass();
        Window_ = CreateWindowExW(0, kFormClass, L"", Style_, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, Instance(), this);
        if (Window_ == nullptr)
            throw std::runtime_error("cannot create the form's window");
    }

    ~FormWindow() override
    {
        if (Window_ != nullptr) {
            SetWindowLongPtrW(Window_, GWLP_USERDATA, 0);
            DestroyWindow(Window_);
        }
    }

    HWND Window() const { return Window_; }

    // ---- FormPeer
    void SetCaption(const std::string& caption) override
    {
        if (Window_ != nullptr)
            SetWindowTextW(Window_, Widen(caption).c_str());
    }

    void SetBorderStyle(TFormBorderStyle style) override
    {
        Style_ = StyleFor(style);
        if (Window_ == nullptr)
            return;
        const LONG_PTR visible = GetWindowLongPtrW(Window_, GWL_STYLE) & WS_VISIBLE;
        SetWindowLongPtrW(Window_, GWL_STYLE, static_cast<LONG_PTR>(Style_) | visible);
        SetWindowPos(Window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (Designed_.cx > 0)
            SetClientSize(Designed_.cx, Designed_.cy);
    }

    void SetClientSize(int width, int height) override
    {
        Designed_ = {width, height};
        if (Window_ == nullptr || InDpiChange_ || IsIconic(Window_))
            return;
        if (IsZoomed(Window_)) {
            // It stays as it is: the form takes that size back.
            RECT client;
            GetClientRect(Window_, &client);
            if (client.right != width || client.bottom != height)
                Form_.HandleClientResized(client.right, client.bottom);
            return;
        }
        const RECT frame = WindowRectForClient(width, height, Style_, 0, Dpi());
        SetWindowPos(Window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void Show() override
    {
        if (Window_ == nullptr)
            return;
        ShowWindow(Window_, SW_SHOWNORMAL);
        UpdateWindow(Window_);
    }

    void Close() override
    {
        if (Window_ != nullptr)
            PostMessageW(Window_, WM_CLOSE, 0, 0);
    }

    void Invalidate(const TRect& rect) override
    {
        if (Window_ == nullptr || rect.IsEmpty())
            return;
        const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
        InvalidateRect(Window_, &r, FALSE);
    }

    void SetMouseCapture(bool on) override
    {
        if (Window_ == nullptr)
            return;
        if (on)
            SetCapture(Window_);
        else if (GetCapture() == Window_)
            ReleaseCapture();
    }

    void SetCursor(TCursor cursor) override
    {
        Cursor_ = cursor;
        // WM_SETCURSOR shows it from the next pointer move on, but none comes
        // while the window holds the capture: put it up now where it is due.
        if (Window_ != nullptr && (GetCapture() == Window_ || PointerOverClient()))
            ::SetCursor(CursorHandle(cursor));
    }

    int Dpi() const override { return WindowDpi(Window_); }

    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l)
    {
        const MessageArgs a = Unpack(message, w, l);
        switch (message) {
        case WM_PAINT: OnPaint(); return 0;
        case WM_PRINTCLIENT: OnPrintClient(a); return 0;
        case WM_ERASEBKGND: return 1;  // the paint covers everything
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: OnButtonDown(a); return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: OnButtonUp(a); return 0;
        case WM_MOUSEMOVE: OnMouseMove(a); return 0;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE: Form_.HandleCaptureLost(); break;
        case WM_SETCURSOR:
            if (OnSetCursor(a))
                return TRUE;
            break;
        case WM_HSCROLL: DispatchScroll(a.Control, a.Request, a.Position16); return 0;
        case WM_CTLCOLORSCROLLBAR:
            // A plain groove in the scheme's scroll bar colour, not the
            // dithered one the default gives when that colour is the
            // window's.
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
        case WM_SIZE: OnSize(a); return 0;
        case WM_DPICHANGED: OnDpiChanged(a); return 0;
        case WM_ACTIVATE: OnActivate(a); return 0;
        case WM_SETFOCUS: FocusFirstControl(); return 0;
        case WM_DESTROY: OnDestroy(); return 0;
        case WM_NCDESTROY: Window_ = nullptr; break;
        default: break;
        }
        return DefWindowProcW(window, message, w, l);
    }

private:
    TForm& Form_;
    HWND Window_ = nullptr;
    DWORD Style_ = StyleFor(bsSizeable);
    SIZE Designed_{0, 0};
    bool InDpiChange_ = false;
    TCursor Cursor_ = crDefault;

    friend LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);

    void Paint(HDC dc, const RECT& dirty)
    {
        GdiSurface surface(dc);
        Form_.HandlePaint(surface, {dirty.left, dirty.top, dirty.right, dirty.bottom});
    }

    void OnPaint()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Window_, &ps);
        if (dc != nullptr)
            Paint(dc, ps.rcPaint);
        EndPaint(Window_, &ps);
    }

    void OnPrintClient(const MessageArgs& a)
    {
        RECT client;
        GetClientRect(Window_, &client);
        const int saved = SaveDC(a.Dc);
        Paint(a.Dc, client);
        RestoreDC(a.Dc, saved);
    }

    void OnButtonDown(const MessageArgs& a)
    {
        Form_.HandleMouseDown(a.Button, a.Shift, a.X, a.Y);
    }

    void OnButtonUp(const MessageArgs& a)
    {
        Form_.HandleMouseUp(a.Button, a.Shift, a.X, a.Y);
    }

    void OnMouseMove(const MessageArgs& a)
    {
        Form_.HandleMouseMove(a.Shift, a.X, a.Y);
    }

    // Over the client area, the cursor the form told; elsewhere (the frame,
    // the scroll bar) the system's, unless the screen cursor is set.
    bool OnSetCursor(const MessageArgs& a)
    {
        if (a.Control == Window_ && a.HitTest == HTCLIENT) {
            ::SetCursor(CursorHandle(Cursor_));
            return true;
        }
        if (ScreenCursor() != crDefault) {
            ::SetCursor(CursorHandle(ScreenCursor()));
            return true;
        }
        return false;
    }

    bool PointerOverClient() const
    {
        POINT at;
        if (!GetCursorPos(&at) || WindowFromPoint(at) != Window_)
            return false;
        ScreenToClient(Window_, &at);
        RECT client;
        GetClientRect(Window_, &client);
        return PtInRect(&client, at) != FALSE;
    }

    void OnSize(const MessageArgs& a)
    {
        // A minimized window keeps its layout for when it comes back.
        if (a.SizeKind == SIZE_MINIMIZED)
            return;
        Form_.HandleClientResized(a.Width, a.Height);
    }

    void OnDpiChanged(const MessageArgs& a)
    {
        // The layer rescales the layout; the window takes the rectangle the
        // system suggests for the new DPI.
        InDpiChange_ = true;
        Form_.HandleDpiChanged(a.Dpi);
        InDpiChange_ = false;
        if (a.Suggested != nullptr) {
            const RECT& r = *a.Suggested;
            SetWindowPos(Window_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // The suggestion may round differently from the scaled layout.
        RECT client;
        GetClientRect(Window_, &client);
        if (!IsZoomed(Window_) && (client.right != Designed_.cx || client.bottom != Designed_.cy))
            SetClientSize(Designed_.cx, Designed_.cy);
    }

    void OnActivate(const MessageArgs& a)
    {
        if (a.Activated) {
            if (!IsIconic(Window_))
                FocusFirstControl();
        } else {
            Form_.HandleCaptureLost();  // losing activation ends a drag
        }
    }

    void FocusFirstControl()
    {
        // The scroll bar is the form's only control that takes the focus.
        if (HWND control = GetNextDlgTabItem(Window_, nullptr, FALSE))
            SetFocus(control);
    }

    void OnDestroy() { Form_.HandleClosed(); }
};

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
        auto* self = static_cast<FormWindow*>(create->lpCreateParams);
        self->Window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, w, l);
    return self->Handle(window, message, w, l);
}

}  // namespace

HWND WindowOf(const FormPeer& peer)
{
    return static_cast<const FormWindow&>(peer).Window();
}

}  // namespace ui::win32

std::unique_ptr<ui::FormPeer> ui::backend::CreateFormPeer(TForm& form)
{
    return std::make_unique<ui::win32::FormWindow>(form);
}
