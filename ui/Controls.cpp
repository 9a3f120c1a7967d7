/*
 * Implements a tree of visual controls that keep their state here and hand their drawing to a
 * surface and their repaint requests to the form's window peer. Ownership and parentage are
 * separate: Owned_ decides who frees a component, Parent_ and Children_ decide where it shows.
 * Bounds are relative to the parent, and changes to them meet in ApplyBounds, which moves anchored
 * children and then calls BoundsChanged to repaint and to place native windows. Layout properties
 * pass from the derived class down to TComponent, which rejects what is left. A scroll bar also
 * mirrors its numbers into a native peer once its form has a window.
 */
#include <algorithm>
#include <map>
#include <stdexcept>

#include "ui/Backend.h"
#include "ui/BitmapLimit.h"
#include "ui/Forms.h"

namespace {

[[noreturn]] void UnknownProperty(std::string_view name)
{
    throw std::invalid_argument("unknown property '" + std::string(name) + "'");
}

}  // namespace

// An integer is taken as the colour itself, with no range check; anything else must be one of the
// identifiers in the table, spelled with the same case.
TColor ui::ColorFromLayout(const ui::LayoutValue& value)
{
    if (value.GetKind() == ui::LayoutValue::Kind::Integer)
        return value.AsInt();
    static const std::map<std::string, TColor, std::less<>> named{
        {"clBlack", clBlack},   {"clWhite", clWhite},         {"clCream", clCream},
        {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText},
    };
    const auto found = named.find(value.AsIdent());
    if (found == named.end())
        throw std::invalid_argument("unknown colour '" + value.AsIdent() + "'");
    return found->second;
}

namespace {

// The names are or-ed together, so a set of akLeft and akRight gives akLeft | akRight and a
// repeated name changes nothing. An empty set gives 0, with which ParentResized leaves the control
// as it is.
TAnchors AnchorsValue(const ui::LayoutValue& value)
{
    static const std::map<std::string, TAnchors, std::less<>> named{
        {"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};
    TAnchors anchors = 0;
    for (const auto& name : value.AsSet()) {
        const auto found = named.find(name);
        if (found == named.end())
            throw std::invalid_argument("unknown anchor '" + name + "'");
        anchors |= found->second;
    }
    return anchors;
}

int Scale(int value, int m, int d)
{
    // Rounds half away from zero, so that scaling back and forth at 200 %
    // returns every value unchanged.
    const long long scaled = static_cast<long long>(value) * m;
    // The product is held in 64 bits so that it cannot overflow before the division. The sign is
    // taken off first because integer division truncates towards zero: 3 at 144/96 is (432 + 48) /
    // 96 = 5, and -3 gives -5. d must be positive.
    return static_cast<int>(scaled >= 0 ? (scaled + d / 2) / d : -((-scaled + d / 2) / d));
}

}  // namespace

// ---- TComponent

TComponent::TComponent(TComponent* owner) : Owner_(owner) {}

// Emptying the list here fixes the order of destruction. A derived class may already have done it,
// as the form does before it drops its window; the second call then finds nothing.
TComponent::~TComponent()
{
    DestroyComponents();
}

// Takes ownership. The order of adoption matters, because DestroyComponents frees from the back.
void TComponent::Adopt(std::unique_ptr<TComponent> component)
{
    Owned_.push_back(std::move(component));
}

void TComponent::DestroyComponents()
{
    // Last made, first freed: children go before their parents.
    while (!Owned_.empty())
        Owned_.pop_back();
}

// The end of the chain: a name that no derived class handled arrives here and throws, so a
// misspelled property stops the load instead of being ignored.
void TComponent::SetProperty(std::string_view name, const ui::LayoutValue&)
{
    UnknownProperty(name);
}

// Unlike an unknown property, an unmatched event name does not throw here; the caller gets a
// default slot.
TComponent::EventSlot TComponent::FindEvent(std::string_view)
{
    return {};
}

// ---- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// Children are only detached, not freed, since their owner does that; without this they would keep
// a pointer to a dead parent. Invalidate must come before the removal, because it reaches the form
// through Parent_.
TControl::~TControl()
{
    for (TControl* child : Children_)
        child->Parent_ = nullptr;
    if (Parent_ != nullptr) {
        Invalidate();
        auto& siblings = Parent_->Children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

namespace {
// Bits of CodeSet_, one for each value that ScaledBounds can be told to leave alone.
constexpr unsigned kSetLeft = 1u << 0;
constexpr unsigned kSetTop = 1u << 1;
constexpr unsigned kSetWidth = 1u << 2;
constexpr unsigned kSetHeight = 1u << 3;
}  // namespace

void TControl::SetLeft(int value)
{
    // The right edge moves along with the left one, so the width stays as it was and only the left
    // bit is marked.
    SetBoundsBy({value, Top(), value + Width(), Bottom()}, kSetLeft);
}

void TControl::SetTop(int value)
{
    SetBoundsBy({Left(), value, Right(), value + Height()}, kSetTop);
}

void TControl::SetWidth(int value)
{
    SetBoundsBy({Left(), Top(), Left() + value, Bottom()}, kSetWidth);
}

void TControl::SetHeight(int value)
{
    SetBoundsBy({Left(), Top(), Right(), Top() + value}, kSetHeight);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    SetBoundsBy({left, top, left + width, top + height}, kSetLeft | kSetTop | kSetWidth | kSetHeight);
}

void TControl::SetBoundsBy(const TRect& bounds, unsigned which)
{
    // What the program sets, even to the value it already had, is its own
    // from then on; what the stored layout sets is not.
    TForm* form = Form();
    // A control that is not yet in a loaded form gets no mark, so its values are still scaled
    // later. The marking is done here and not in ApplyBounds, because anchoring and scaling go
    // through that too and are not the program's choice.
    if (form != nullptr && form->Loaded())
        CodeSet_ |= which;
    ApplyBounds(bounds, true);
}

// Pass false for anchorChildren when the caller adjusts the children itself, as ChangeScale does.
void TControl::ApplyBounds(const TRect& bounds, bool anchorChildren)
{
    const TRect old = Bounds_;
    if (bounds == old)
        return;
    // Stored before the children are told, so that the areas and origins they work out already use
    // the parent's new bounds.
    Bounds_ = bounds;
    const int dw = bounds.Width() - old.Width();
    const int dh = bounds.Height() - old.Height();
    // A pure move needs nothing here: the children's bounds are relative to this control.
    if (anchorChildren && (dw != 0 || dh != 0)) {
        for (TControl* child : Children_)
            child->ParentResized(dw, dh);
    }
    BoundsChanged(old);
}

// Position and size are rounded separately, so equal widths stay equal wherever the controls
// stand. At 144/96, left 1 and width 3 become 2 and 5, which puts the right edge at 7; scaling the
// old edge, 4, would have given 6.
TRect TControl::ScaledBounds(int m, int d) const
{
    const int left = CodeSet_ & kSetLeft ? Left() : Scale(Left(), m, d);
    const int top = CodeSet_ & kSetTop ? Top() : Scale(Top(), m, d);
    const int width = CodeSet_ & kSetWidth ? Width() : Scale(Width(), m, d);
    const int height = CodeSet_ & kSetHeight ? Height() : Scale(Height(), m, d);
    return {left, top, left + width, top + height};
}

// With the parent 50 wider, a control at left 10 and width 100 becomes 150 wide if anchored left
// and right, moves to left 60 if anchored right only, and otherwise stays. Going straight to
// ApplyBounds keeps these changes out of CodeSet_.
void TControl::ParentResized(int dw, int dh)
{
    int left = Left(), top = Top(), width = Width(), height = Height();
    if (Anchors_ & akRight) {
        if (Anchors_ & akLeft)
            width += dw;
        else
            left += dw;
    }
    if (Anchors_ & akBottom) {
        if (Anchors_ & akTop)
            height += dh;
        else
            top += dh;
    }
    ApplyBounds({left, top, left + width, top + height}, true);
}

void TControl::BoundsChanged(const TRect& old)
{
    if (Parent_ == nullptr)
        return;
    TForm* form = Form();
    if (form == nullptr || form->Peer() == nullptr)
        return;
    // Both where the control was and where it is now must be repainted,
    // but only as far as its parent shows them.
    const TPoint origin = Parent_->ClientOrigin();
    // Peer coordinates are the form's, so the parent's area and both rectangles are shifted by the
    // parent's origin before they are compared.
    const TRect parentArea = Offset(Parent_->LocalRect(), origin.X, origin.Y);
    const TRect before = Intersect(Offset(old, origin.X, origin.Y), parentArea);
    const TRect after = Intersect(Offset(Bounds_, origin.X, origin.Y), parentArea);
    if (!before.IsEmpty())
        form->Peer()->Invalidate(before);
    if (!after.IsEmpty())
        form->Peer()->Invalidate(after);
    // Only a move shifts the origin of native windows further down the tree. A control with its
    // own window must handle a change of size itself, as TScrollBar does.
    if (old.Left != Bounds_.Left || old.Top != Bounds_.Top)
        PlaceNative();
}

// A plain control has no window to place, but a scroll bar nested in a moved panel does, so the
// call is passed down.
void TControl::PlaceNative()
{
    for (TControl* child : Children_)
        child->PlaceNative();
}

void TControl::SetColor(TColor value)
{
    if (value == Color_)
        return;
    Color_ = value;
    Invalidate();
}

void TControl::SetParent(TControl* parent)
{
    if (parent == Parent_)
        return;
    if (Parent_ != nullptr) {
        // The old place must be invalidated while the control is still linked to it; the call at
        // the end covers the new one.
        Invalidate();
        auto& siblings = Parent_->Children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    Parent_ = parent;
    // Appended last, which makes it the topmost sibling: painting walks the children from the
    // back.
    if (Parent_ != nullptr)
        Parent_->Children_.push_back(this);
    ParentChanged();
    Invalidate();
}

TForm* TControl::Form()
{
    return Parent_ != nullptr ? Parent_->Form() : nullptr;
}

// Sums the offsets up to the root, whose own position is not counted. A control at (5, 6) in a
// panel at (10, 20) on the form gives (15, 26).
TPoint TControl::ClientOrigin()
{
    if (Parent_ == nullptr)
        return {};
    const TPoint parent = Parent_->ClientOrigin();
    return {parent.X + Left(), parent.Y + Top()};
}

void TControl::Invalidate()
{
    TForm* form = Form();
    if (form == nullptr || form->Peer() == nullptr)
        return;
    // Clip to every ancestor, so a 36000-pixel control asks only for what
    // can be seen.
    TRect area = LocalRect();
    TControl* control = this;
    while (control->Parent_ != nullptr) {
        // One step up: the area goes from the control's coordinates to its parent's and is cut to
        // what the parent covers. At the root it is in the coordinates the peer expects.
        area = Intersect(Offset(area, control->Left(), control->Top()),
                         control->Parent_->LocalRect());
        control = control->Parent_;
    }
    if (!area.IsEmpty())
        form->Peer()->Invalidate(area);
}

void TControl::SetProperty(std::string_view name, const ui::LayoutValue& value)
{
    if (name == "Left")
        SetLeft(value.AsInt());
    else if (name == "Top")
        SetTop(value.AsInt());
    else if (name == "Width")
        SetWidth(value.AsInt());
    else if (name == "Height")
        SetHeight(value.AsInt());
    else if (name == "Anchors")
        SetAnchors(AnchorsValue(value));
    else if (name == "Color")
        SetColor(ui::ColorFromLayout(value));
    else if (name == "DoubleBuffered")
        DoubleBuffered = value.AsBool();
    else if (name == "Visible")
        Visible = value.AsBool();
    else
        TComponent::SetProperty(name, value);
}

// Returns the address of the handler member, so whoever binds the event writes straight into this
// control, which must outlive the slot.
TComponent::EventSlot TControl::FindEvent(std::string_view name)
{
    EventSlot slot;
    if (name == "OnMouseDown")
        slot.Mouse = &OnMouseDown;
    else if (name == "OnMouseMove")
        slot.MouseMove = &OnMouseMove;
    else if (name == "OnMouseUp")
        slot.Mouse = &OnMouseUp;
    return slot;
}

void TControl::ChangeScale(int m, int d)
{
    // Anchoring is off because the children are scaled next. Otherwise, with a parent doubled from
    // 100 to 200, a right-anchored child at 80 would first move to 180 and then scale to 360
    // instead of 160.
    ApplyBounds(ScaledBounds(m, d), false);
    for (TControl* child : Children_)
        child->ChangeScale(m, d);
}

void TControl::Paint(ui::Surface&, TPoint, const TRect&) {}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Calling an empty std::function throws, so an unbound event has to be tested for.
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

// ---- TPanel

TPanel::TPanel(TComponent* owner) : TControl(owner) {}

void TPanel::SetProperty(std::string_view name, const ui::LayoutValue& value)
{
    if (name == "BevelOuter") {
        static const std::map<std::string, TBevelCut, std::less<>> named{
            {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}};
        const auto found = named.find(value.AsIdent());
        if (found == named.end())
            throw std::invalid_argument("unknown bevel '" + value.AsIdent() + "'");
        BevelOuter = found->second;
        Invalidate();
    } else if (name == "Ctl3D") {
        Ctl3D = value.AsBool();
    } else if (name == "ParentBackground") {
        ParentBackground = value.AsBool();
    } else if (name == "ShowCaption") {
        ShowCaption = value.AsBool();
    } else if (name == "TabOrder") {
        TabOrder = value.AsInt();
    } else {
        TControl::SetProperty(name, value);
    }
}

// Paint fills the whole visible part, so the form can exclude this area and never paint the parent
// beneath it.
TRect TPanel::OpaqueRect() const
{
    return LocalRect();
}

void TPanel::Paint(ui::Surface& surface, TPoint origin, const TRect& visible)
{
    surface.Fill(visible, Color());
    if (BevelOuter == bvNone)
        return;
    // A one-pixel bevel: light on the top and left edges, dark on the
    // others for a raised panel, the other way round for a lowered one.
    const TColor light = clWhite;
    const TColor dark = RGBToColor(160, 160, 160);
    const TColor topLeft = BevelOuter == bvRaised ? light : dark;
    const TColor bottomRight = BevelOuter == bvRaised ? dark : light;
    const TRect r = Offset(LocalRect(), origin.X, origin.Y);
    // The order settles the shared corners: the bottom and right strips come last, so the
    // top-right and bottom-left pixels take their colour.
    surface.Fill(Intersect({r.Left, r.Top, r.Right, r.Top + 1}, visible), topLeft);
    surface.Fill(Intersect({r.Left, r.Top, r.Left + 1, r.Bottom}, visible), topLeft);
    surface.Fill(Intersect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, visible), bottomRight);
    surface.Fill(Intersect({r.Right - 1, r.Top, r.Right, r.Bottom}, visible), bottomRight);
}

// ---- TImage

TImage::TImage(TComponent* owner) : TControl(owner) {}

TImage::~TImage() = default;

// The bitmap is made on first use, at the size the control has then, and a later change of bounds
// does not remake it. The image keeps ownership of the canvas it returns.
TCanvas* TImage::Canvas()
{
    if (!Bitmap_) {
        TForm* form = Form();
        const int dpi = form != nullptr ? form->CurrentDpi() : Screen->PixelsPerInch();
        ui::CheckBitmapSize(Width(), Height());
        Bitmap_ = ui::backend::CreateBitmap(Width(), Height(), clCream, dpi);
        Invalidate();
    }
    return &Bitmap_->Canvas();
}

void TImage::SetProperty(std::string_view name, const ui::LayoutValue& value)
{
    // The image always shows its bitmap 1:1 from its top-left corner; a
    // layout that asks for anything else must not load as if it had.
    if (name == "Stretch" || name == "Center" || name == "Proportional") {
        if (value.AsBool())
            throw std::invalid_argument("only unscaled, uncentred images are supported");
    } else {
        TControl::SetProperty(name, value);
    }
}

// Bitmap and control may differ in size: a 200-pixel-wide bitmap in a 300-pixel-wide image covers
// only 200, and the rest is left for the parent to paint.
TRect TImage::OpaqueRect() const
{
    if (!Bitmap_)
        return {};
    return Intersect(LocalRect(), {0, 0, Bitmap_->Width(), Bitmap_->Height()});
}

void TImage::Paint(ui::Surface& surface, TPoint origin, const TRect& visible)
{
    const TRect shown = Intersect(Offset(OpaqueRect(), origin.X, origin.Y), visible);
    // This also covers an image without a bitmap, whose OpaqueRect is empty, so Bitmap_ is not
    // null below.
    if (shown.IsEmpty())
        return;
    // Subtracting the origin turns the surface area back into bitmap coordinates: with the origin
    // at x = 10, surface columns 10 to 60 come from bitmap columns 0 to 50.
    surface.Blit(*Bitmap_, Offset(shown, -origin.X, -origin.Y), {shown.Left, shown.Top});
}

// ---- TScrollBar

TScrollBar::TScrollBar(TComponent* owner) : TControl(owner) {}

TScrollBar::~TScrollBar() = default;

void TScrollBar::SetParams(int position, int min, int max)
{
    // Checked before anything is stored, so a rejected call leaves the old state; std::clamp also
    // requires min not to exceed max.
    if (max < min)
        throw std::invalid_argument("scroll bar property out of range");
    Min_ = min;
    Max_ = max;
    Position_ = std::clamp(position, min, max);
    PushState();
}

void TScrollBar::SetSmallChange(int value)
{
    SmallChange_ = value;
    PushState();
}

void TScrollBar::SetLargeChange(int value)
{
    LargeChange_ = value;
    PushState();
}

void TScrollBar::SetPageSize(int value)
{
    // The limit is the number of positions: 0 to 100 allows a page of up to 101. It is tested
    // against the range in force at the time, so a layout must give Min and Max before a PageSize
    // that depends on them.
    if (value < 0 || value > Max_ - Min_ + 1)
        throw std::invalid_argument("scroll bar page size out of range");
    PageSize_ = value;
    PushState();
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
    case scBottom: position = Max_; break;
    case scEndScroll: break;
    }
    // Steps may overshoot and are cut here: from 95, a page of 10 with a maximum of 100 gives 105
    // and ends at 100.
    return std::clamp(position, Min_, Max_);
}

// The handler runs before the position is stored, so it still sees the old one on the scroll bar
// and can replace the new one through its reference argument. If it throws, SetPosition is
// skipped.
void TScrollBar::Scroll(TScrollCode code, int trackPos)
{
    const bool done = Application->Guard([&] {
        int position = NewPosition(code, trackPos);
        if (OnScroll)
            OnScroll(this, code, position);
        SetPosition(position);
    });
    // The native thumb may stand somewhere the position never went.
    if (!done)
        PushState();
}

void TScrollBar::SetProperty(std::string_view name, const ui::LayoutValue& value)
{
    if (name == "Kind") {
        if (value.AsIdent() != "sbHorizontal")
            throw std::invalid_argument("only horizontal scroll bars are supported");
    } else if (name == "Min") {
        SetMin(value.AsInt());
    } else if (name == "Max") {
        SetMax(value.AsInt());
    } else if (name == "Position") {
        SetPosition(value.AsInt());
    } else if (name == "SmallChange") {
        SetSmallChange(value.AsInt());
    } else if (name == "LargeChange") {
        SetLargeChange(value.AsInt());
    } else if (name == "PageSize") {
        SetPageSize(value.AsInt());
    } else if (name == "TabOrder") {
        TabOrder = value.AsInt();
    } else {
        TControl::SetProperty(name, value);
    }
}

TComponent::EventSlot TScrollBar::FindEvent(std::string_view name)
{
    if (name == "OnScroll") {
        EventSlot slot;
        slot.Scroll = &OnScroll;
        return slot;
    }
    return TControl::FindEvent(name);
}

void TScrollBar::ParentChanged()
{
    TForm* form = Form();
    // The peer is created once, when the scroll bar first joins a form that has a window, and is
    // kept after that. The push that follows delivers values set before it existed.
    if (!Peer_ && form != nullptr && form->Peer() != nullptr)
        Peer_ = ui::backend::CreateScrollBarPeer(*this, *form);
    PushState();
    PlaceNative();
}

void TScrollBar::BoundsChanged(const TRect& old)
{
    TControl::BoundsChanged(old);  // places the window when it moved
    // The base class places the window only when the left or top edge changed, so a change of size
    // alone is handled here.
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

void TScrollBar::PushState()
{
    if (!Peer_)
        return;
    // The range goes first, so that the peer already has the new limits when it receives the
    // position.
    Peer_->SetRange(Min_, Max_, PageSize_);
    Peer_->SetSteps(SmallChange_, LargeChange_);
    Peer_->SetPosition(Position_);
}
