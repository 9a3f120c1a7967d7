// TScrollBar: a native horizontal scroll bar.
//
// For each user action the backend reports a scroll code (Scroll); the bar
// works out the new position, clamps it to Min ... MaxPosition() and hands it to
// OnScroll (TScrollEvent, ui/Events.h), then tells the native bar the
// position it settled on, once. Every gesture ends with scEndScroll.
#pragma once

#include <memory>
#include <string>

#include "ui/Control.h"

enum TScrollBarKind { sbHorizontal, sbVertical };

namespace ui {
class ScrollBarPeer;
}

class TScrollBar : public TControl {
public:
    explicit TScrollBar(TComponent* owner);
    ~TScrollBar() override;

    static const ui::PropertyTable& Properties();
    const ui::PropertyTable& Published() const override { return Properties(); }

    int Min() const { return Min_; }
    int Max() const { return Max_; }
    int Position() const { return Position_; }
    int SmallChange() const { return SmallChange_; }
    int LargeChange() const { return LargeChange_; }
    int PageSize() const { return PageSize_; }
    TScrollBarKind Kind() const { return sbHorizontal; }

    // The highest position: Max less the page but one, as a native bar with
    // a page keeps its thumb inside the track (Max itself without a page).
    // The one rule for the position and for what the native bar is told.
    int MaxPosition() const { return MaxPositionOf(Min_, Max_, PageSize_); }

    // Positions outside Min ... MaxPosition() are clamped; Max < Min throws.
    void SetParams(int position, int min, int max);
    void SetPosition(int value) { SetParams(value, Min_, Max_); }
    void SetMin(int value) { SetParams(Position_, value, Max_); }
    void SetMax(int value) { SetParams(Position_, Min_, value); }
    void SetSmallChange(int value);
    void SetLargeChange(int value);
    void SetPageSize(int value);

    TScrollEvent OnScroll;

    // The backend reports a user action. `trackPos` is the thumb's position
    // for scTrack and scPosition and is ignored otherwise. The peer is told
    // the position once, before this returns, and not before OnScroll is
    // done, even where the handler sets the position itself.
    void Scroll(TScrollCode code, int trackPos = 0);
    // The position `code` leads to from the current one, clamped.
    int NewPosition(TScrollCode code, int trackPos) const;
    // The backend reports a turn of the mouse wheel over the bar, in the
    // window system's units: kWheelNotch a notch, positive away from the
    // user. Each whole notch, however it arrives, is a line towards the
    // start (away) or the end, as an arrow click is; a turn that made one
    // ends with scEndScroll.
    static constexpr int kWheelNotch = 120;
    void HandleWheel(int units);

    bool IsNative() const override { return true; }
    ui::ScrollBarPeer* FocusPeer() const override { return Visible() ? Peer_.get() : nullptr; }
    ui::ScrollBarPeer* Peer() const { return Peer_.get(); }

protected:
    void BoundsChanged(const TRect& old) override;
    void PlaceNative() override;
    void AccessibilityChanged() override;
    void ParentChanged() override;

private:
    int Min_ = 0;
    int Max_ = 100;
    int Position_ = 0;
    int SmallChange_ = 1;
    int LargeChange_ = 1;
    int PageSize_ = 0;
    // What the wheel turned short of a whole notch.
    int Wheel_ = 0;
    // The steps (Scroll) under way: the peer hears of the position when the
    // outermost ends.
    int Steps_ = 0;
    // The name the native bar was last given.
    std::string PeerName_;
    std::unique_ptr<ui::ScrollBarPeer> Peer_;
    static int MaxPositionOf(int min, int max, int pageSize);
    // Every change of the range, the page or the position: the one clamp.
    void SetParams(int position, int min, int max, int pageSize);
    void PushState();
};
