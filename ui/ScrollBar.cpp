#include "ui/ScrollBar.h"

#include <algorithm>
#include <stdexcept>

#include "ui/Driver.h"
#include "ui/Form.h"
#include "ui/Guard.h"
#include "ui/Properties.h"

const ui::PropertyTable& TScrollBar::Properties()
{
    using ui::Property;
    using ui::ValueKind;
    using V = const ui::LayoutValue&;
    static const ui::PropertyTable table{
        "TScrollBar",
        &TControl::Properties(),
        &ui::CreateFor<TScrollBar>,
        {
            Property<TScrollBar>("Min", ValueKind::Integer,
                                 [](TScrollBar& b, V v) { b.SetMin(v.AsInt()); }),
            Property<TScrollBar>("Max", ValueKind::Integer,
                                 [](TScrollBar& b, V v) { b.SetMax(v.AsInt()); }),
            Property<TScrollBar>("Position", ValueKind::Integer,
                                 [](TScrollBar& b, V v) { b.SetPosition(v.AsInt()); }),
            Property<TScrollBar>("SmallChange", ValueKind::Integer,
                                 [](TScrollBar& b, V v) { b.SetSmallChange(v.AsInt()); }),
            Property<TScrollBar>("LargeChange", ValueKind::Integer,
                                 [](TScrollBar& b, V v) { b.SetLargeChange(v.AsInt()); }),
            Property<TScrollBar>("PageSize", ValueKind::Integer,
                                 [](TScrollBar& b, V v) { b.SetPageSize(v.AsInt()); }),
            // Tab moves the focus between scroll bars in the order they were
            // made.
            ui::NoEffect("TabOrder", ValueKind::Integer),
            // A scroll bar here is always horizontal.
            ui::NoEffect(
                "Kind", ValueKind::Identifier, [](V v) { return v.AsIdent() == "sbHorizontal"; },
                "only horizontal scroll bars are supported"),
        },
        {
            ui::Event<TScrollBar>("OnScroll", [](TScrollBar& b) { return ui::Slot(b.OnScroll); }),
        },
    };
    return table;
}

TScrollBar::TScrollBar(TComponent* owner) : TControl(owner) {}

TScrollBar::~TScrollBar()
{
    if (TForm* form = Form(); form != nullptr && form->ActiveControl() == this)
        form->SetActiveControl(nullptr);
}

void TScrollBar::SetParams(int position, int min, int max)
{
    SetParams(position, min, max, PageSize_);
}

void TScrollBar::SetParams(int position, int min, int max, int pageSize)
{
    if (max < min)
        throw std::invalid_argument("scroll bar property out of range");
    const bool rangeChanged = min != Min_ || max != Max_ || pageSize != PageSize_;
    const int clamped = std::clamp(position, min, MaxPositionOf(min, max, pageSize));
    const bool moved = clamped != Position_;
    Min_ = min;
    Max_ = max;
    PageSize_ = pageSize;
    Position_ = clamped;
    if (!Peer_)
        return;
    if (rangeChanged)
        Peer_->SetRange(Min_, Max_, PageSize_, MaxPosition());
    // A new range may have moved the native thumb too. A step tells the
    // native bar its position once, as it ends.
    if ((rangeChanged || moved) && Steps_ == 0)
        Peer_->SetPosition(Position_);
}

void TScrollBar::SetSmallChange(int value)
{
    SmallChange_ = value;
    if (Peer_)
        Peer_->SetSteps(SmallChange_, LargeChange_);
}

void TScrollBar::SetLargeChange(int value)
{
    LargeChange_ = value;
    if (Peer_)
        Peer_->SetSteps(SmallChange_, LargeChange_);
}

void TScrollBar::SetPageSize(int value)
{
    if (value < 0 || value > Max_ - Min_ + 1)
        throw std::invalid_argument("scroll bar page size out of range");
    SetParams(Position_, Min_, Max_, value);
}

int TScrollBar::MaxPositionOf(int min, int max, int pageSize)
{
    // A page wider than the range (the range narrowed after it was set)
    // leaves the one position Min.
    return std::max(min, pageSize > 0 ? max - (pageSize - 1) : max);
}

int TScrollBar::NewPosition(TScrollCode code, int trackPos) const
{
    int position = Position_;
    switch (code) {
    case scLineUp: position -= SmallChange_; break;
    case scLineDown: position += SmallChange_; break;
    case scPageUp: position -= LargeChange_; break;
    case scPageDown: position += LargeChange_; break;
    case scPosition:
    case scTrack: position = trackPos; break;
    case scTop: position = Min_; break;
    case scBottom: position = MaxPosition(); break;
    case scEndScroll: break;
    }
    return std::clamp(position, Min_, MaxPosition());
}

void TScrollBar::Scroll(TScrollCode code, int trackPos)
{
    ++Steps_;
    ui::Guard([&] {
        int position = NewPosition(code, trackPos);
        if (OnScroll)
            OnScroll(this, code, position);
        SetPosition(position);
    });
    --Steps_;
    // The step's one write, whatever the handler set on the way: the native
    // thumb may stand where the control's own step put it, or where the
    // position never went.
    if (Steps_ == 0 && Peer_)
        Peer_->SetPosition(Position_);
}

void TScrollBar::HandleWheel(int units)
{
    // Kept short of a notch, the sum cannot overflow.
    const long long turned = static_cast<long long>(Wheel_) + units;
    const long long notches = turned / kWheelNotch;
    Wheel_ = static_cast<int>(turned % kWheelNotch);
    for (long long i = 0; i < (notches < 0 ? -notches : notches); ++i)
        Scroll(notches > 0 ? scLineUp : scLineDown);
    if (notches != 0)
        Scroll(scEndScroll);
}

void TScrollBar::ParentChanged()
{
    TForm* form = Form();
    if (!Peer_ && form != nullptr && form->Peer() != nullptr)
        Peer_ = form->Peer()->CreateScrollBarPeer(*this);
    PushState();
    PlaceNative();
}

void TScrollBar::BoundsChanged(const TRect& old)
{
    TControl::BoundsChanged(old);  // places the window when it moved
    if (old.Width() != Width() || old.Height() != Height())
        PlaceNative();
}

void TScrollBar::PlaceNative()
{
    if (Peer_) {
        const TPoint origin = ClientOrigin();
        Peer_->SetBounds(Offset(LocalRect(), origin.X, origin.Y));
    }
    TControl::PlaceNative();
}

void TScrollBar::AccessibilityChanged()
{
    if (Peer_ && AccessibleName() != PeerName_) {
        PeerName_ = AccessibleName();
        Peer_->SetAccessibleName(PeerName_);
    }
    TControl::AccessibilityChanged();
}

void TScrollBar::PushState()
{
    if (!Peer_)
        return;
    Peer_->SetRange(Min_, Max_, PageSize_, MaxPosition());
    Peer_->SetSteps(SmallChange_, LargeChange_);
    Peer_->SetPosition(Position_);
}
