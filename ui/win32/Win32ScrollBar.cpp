#include "ui/win32/Win32ScrollBar.h"

#include <stdexcept>

namespace ui::win32 {

namespace {

class ScrollBarControl;
// The scroll bars made here and not yet destroyed. WM_HSCROLL names a window
// that anyone may send it with, and any window may carry user data: only a
// window found here is one of ours.
using Bars = MadeObjects<ScrollBarControl>;

// The native scroll bar control. It reports each user action to its form
// as WM_HSCROLL; the form hands it back here, where it becomes a scroll code
// for TScrollBar, which decides the position and tells the control.
class ScrollBarControl final : public ScrollBarPeer {
public:
    ScrollBarControl(TScrollBar& bar, HWND parent) : Bar_(bar)
    {
        Window_ =
            CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ,
                            0, 0, 0, 0, parent, nullptr, Instance(), nullptr);
        if (Window_ == nullptr)
            throw std::runtime_error("cannot create the scroll bar");
        SetWindowLongPtrW(Window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        Bars::Add(*this);
    }

    ~ScrollBarControl() override
    {
        Bars::Remove(*this);
        // The form's window may already have taken its children with it.
        if (IsWindow(Window_) &&
            GetWindowLongPtrW(Window_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
            SetWindowLongPtrW(Window_, GWLP_USERDATA, 0);
            DestroyWindow(Window_);
        }
    }

    void SetBounds(const TRect& r) override
    {
        MoveWindow(Window_, r.Left, r.Top, r.Width(), r.Height(), TRUE);
    }

    // The control keeps its position at or below max - (pageSize - 1) by
    // itself, the same rule as the highest position.
    void SetRange(int min, int max, int pageSize, int) override
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
        info.nMin = min;
        info.nMax = max;
        info.nPage = static_cast<UINT>(pageSize);
        SetScrollInfo(Window_, SB_CTL, &info, TRUE);
    }

    // The control has no steps of its own: TScrollBar applies them.
    void SetSteps(int, int) override {}

    void SetPosition(int position) override
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        info.nPos = position;
        SetScrollInfo(Window_, SB_CTL, &info, TRUE);
    }

    // The control draws no text: its window text is only what assistive
    // technology reads as its name (MSAA).
    void SetAccessibleName(const std::string& name) override
    {
        SetWindowTextW(Window_, Widen(name).c_str());
    }

    HWND Window() const { return Window_; }

    void Notify(int request, int position16)
    {
        TScrollCode code;
        switch (request) {
        case SB_LINELEFT: code = scLineUp; break;
        case SB_LINERIGHT: code = scLineDown; break;
        case SB_PAGELEFT: code = scPageUp; break;
        case SB_PAGERIGHT: code = scPageDown; break;
        case SB_THUMBTRACK: code = scTrack; break;
        case SB_THUMBPOSITION: code = scPosition; break;
        case SB_LEFT: code = scTop; break;
        case SB_RIGHT: code = scBottom; break;
        case SB_ENDSCROLL: code = scEndScroll; break;
        default: return;
        }
        Bar_.Scroll(code, code == scTrack || code == scPosition ? TrackPosition(position16) : 0);
    }

private:
    TScrollBar& Bar_;
    HWND Window_ = nullptr;

    // WM_HSCROLL carries only 16 bits of the thumb's position; the control
    // itself knows all 32, but only while the user drags the thumb. A thumb
    // position sent otherwise (the bar's own "Scroll here") finds the
    // control's tracking position stale: then the message's bits are all
    // there is.
    int TrackPosition(int position16) const
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(Window_, SB_CTL, &info) && (info.nTrackPos & 0xFFFF) == position16)
            return info.nTrackPos;
        return position16;
    }
};

}  // namespace

HWND WindowOf(const ScrollBarPeer& peer)
{
    const ScrollBarControl* bar = Bars::Find(peer);
    return bar != nullptr ? bar->Window() : nullptr;
}

bool DispatchScroll(HWND control, int request, int position16)
{
    if (control == nullptr)
        return false;
    ScrollBarControl* bar =
        Bars::FindBy([control](const ScrollBarControl& b) { return b.Window() == control; });
    if (bar == nullptr)
        return false;
    bar->Notify(request, position16);
    return true;
}

std::unique_ptr<ScrollBarPeer> MakeScrollBarPeer(TScrollBar& bar, HWND parent)
{
    return std::make_unique<ScrollBarControl>(bar, parent);
}

}  // namespace ui::win32
