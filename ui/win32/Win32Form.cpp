#include "ui/win32/Win32Form.h"

#include <stdexcept>

#include "ui/Surface.h"
#include "ui/win32/Win32Accessible.h"
#include "ui/win32/Win32ScrollBar.h"

#include <windowsx.h>

#include "ui/win32/FormWindowClass.h"
#include "ui/win32/GdiSurface.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace ui::win32 {

namespace {

TShiftState ShiftFrom(WPARAM keys)
{
    TShiftState shift = 0;
    if (keys & MK_SHIFT)
        shift |= ssShift;
    if (keys & MK_CONTROL)
        shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    if (keys & MK_LBUTTON)
        shift |= ssLeft;
    if (keys & MK_RBUTTON)
        shift |= ssRight;
    if (keys & MK_MBUTTON)
        shift |= ssMiddle;
    return shift;
}

TMouseButton ButtonOf(UINT message)
{
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return mbMiddle;
    default: return mbLeft;
    }
}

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

// The form's native window. Its whole client area is painted by the layer;
// only the scroll bar is a child window of its own.
class FormWindow final : public FormPeer {
public:
    explicit FormWindow(TForm& form) : Form_(form)
    {
        Window_ =
            CreateWindowExW(0, FormWindowClass(FormProc), L"", Style_, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, Instance(), this);
        if (Window_ == nullptr)
            throw std::runtime_error("cannot create the form's window");
        Accessibility_ = std::make_unique<ClientAccessibility>(Window_);
        MadeObjects<FormWindow>::Add(*this);
    }

    ~FormWindow() override
    {
        MadeObjects<FormWindow>::Remove(*this);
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
        // The new frame goes around the same client area.
        if (Designed_.cx > 0 && !IsZoomed(Window_))
            SetClientSize(Designed_.cx, Designed_.cy);
    }

    void SetClientSize(int width, int height) override
    {
        Designed_ = {width, height};
        if (Window_ == nullptr || IsIconic(Window_))
            return;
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

    void SetFocusedControl(ScrollBarPeer* control) override
    {
        Focused_ = control != nullptr ? WindowOf(*control) : nullptr;
        if (Window_ != nullptr && GetActiveWindow() == Window_)
            FocusActiveControl();
    }

    void SetAccessiblePictures(const std::vector<AccessiblePicture>& pictures) override
    {
        if (Accessibility_)
            Accessibility_->SetPictures(pictures);
    }

    std::unique_ptr<ScrollBarPeer> CreateScrollBarPeer(TScrollBar& bar) override
    {
        return MakeScrollBarPeer(bar, Window_);
    }

    // Each message is unpacked where it is handled. Mouse messages carry
    // client coordinates as signed 16-bit values; the layer turns them into
    // strip coordinates in 32 bits.
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l)
    {
        switch (message) {
        case WM_PAINT: OnPaint(); return 0;
        case WM_PRINTCLIENT: OnPrintClient(reinterpret_cast<HDC>(w)); return 0;
        case WM_ERASEBKGND: return 1;  // the paint covers everything
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            Form_.HandleMouseDown(ButtonOf(message), ShiftFrom(w), GET_X_LPARAM(l),
                                  GET_Y_LPARAM(l));
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            Form_.HandleMouseUp(ButtonOf(message), ShiftFrom(w), GET_X_LPARAM(l), GET_Y_LPARAM(l));
            return 0;
        case WM_MOUSEMOVE:
            Form_.HandleMouseMove(ShiftFrom(w), GET_X_LPARAM(l), GET_Y_LPARAM(l));
            return 0;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE: Form_.HandleCaptureLost(); break;
        case WM_SETCURSOR:
            if (OnSetCursor(reinterpret_cast<HWND>(w), static_cast<short>(LOWORD(l))))
                return TRUE;
            break;
        case WM_HSCROLL: DispatchScroll(reinterpret_cast<HWND>(l), LOWORD(w), HIWORD(w)); return 0;
        case WM_CTLCOLORSCROLLBAR:
            // A plain groove in the scheme's scroll bar colour, not the
            // dithered one the default gives when that colour is the
            // window's.
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
        case WM_SIZE: OnSize(w, LOWORD(l), HIWORD(l)); return 0;
        case WM_DPICHANGED: OnDpiChanged(HIWORD(w), reinterpret_cast<const RECT*>(l)); return 0;
        case WM_ACTIVATE: OnActivate(LOWORD(w) != WA_INACTIVE); return 0;
        case WM_SETFOCUS: FocusActiveControl(); return 0;
        case WM_DESTROY: Form_.HandleClosed(); return 0;
        case WM_GETOBJECT:
            if (const LRESULT object = Accessibility_ ? Accessibility_->ObjectFor(w, l) : 0)
                return object;
            break;
        case WM_NCDESTROY:
            Accessibility_.reset();
            Window_ = nullptr;
            break;
        default: break;
        }
        return DefWindowProcW(window, message, w, l);
    }

private:
    TForm& Form_;
    HWND Window_ = nullptr;
    DWORD Style_ = StyleFor(bsSizeable);
    SIZE Designed_{0, 0};
    TCursor Cursor_ = crDefault;
    HWND Focused_ = nullptr;
    std::unique_ptr<ClientAccessibility> Accessibility_;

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

    void OnPrintClient(HDC dc)
    {
        RECT client;
        GetClientRect(Window_, &client);
        const int saved = SaveDC(dc);
        Paint(dc, client);
        RestoreDC(dc, saved);
    }

    // Over the client area, the cursor the form told; elsewhere (the frame,
    // the scroll bar) the system's, unless the screen cursor is set.
    bool OnSetCursor(HWND under, int hitTest)
    {
        if (under == Window_ && hitTest == HTCLIENT) {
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

    void OnSize(WPARAM kind, int width, int height)
    {
        // A minimized window keeps its layout for when it comes back.
        if (kind == SIZE_MINIMIZED)
            return;
        // The size first: restored, the form asks for its own size again,
        // and this message's is the old one by then.
        Form_.HandleClientResized(width, height);
        Form_.HandleMaximized(kind == SIZE_MAXIMIZED);
    }

    void OnDpiChanged(int dpi, const RECT* suggested)
    {
        // The window first takes the rectangle the system suggests for the
        // new DPI (its place on the new monitor); the layer then asks for
        // its own client size, which mends any rounding of the suggestion.
        if (suggested != nullptr) {
            const RECT& r = *suggested;
            SetWindowPos(Window_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Form_.HandleDpiChanged(dpi);
    }

    void OnActivate(bool activated)
    {
        if (activated) {
            if (!IsIconic(Window_))
                FocusActiveControl();
        } else {
            Form_.HandleCaptureLost();  // losing activation ends a drag
        }
    }

    // Activation gives the focus to the window itself; it passes it on to
    // the control the form named.
    void FocusActiveControl()
    {
        if (Focused_ != nullptr && IsWindow(Focused_))
            SetFocus(Focused_);
    }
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
    const FormWindow* window = MadeObjects<FormWindow>::Find(peer);
    return window != nullptr ? window->Window() : nullptr;
}

std::unique_ptr<FormPeer> MakeFormPeer(TForm& form)
{
    return std::make_unique<FormWindow>(form);
}

}  // namespace ui::win32
