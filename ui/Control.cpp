/*
 * Keeps a control's bounds, parent link and look, and turns changes to them into repaint, cursor
 * and accessibility notices that climb the parent chain. Bounds changes end in ApplyBounds, which
 * stores the rectangle, lets children follow their anchors and then reports through BoundsChanged.
 * The public setters first mark the sides they set as the program's; anchoring and scaling go to
 * ApplyBounds directly. Parent_ and Children_ are two ends of one link, kept in step by SetParent,
 * Unlink and the destructor.
 */
#include "ui/Control.h"

#include <algorithm>

#include "ui/Properties.h"

namespace {

// Starts from no anchors, so a stored set replaces the default left and top instead of adding to
// them: akLeft with akRight gives 1 | 4 = 5.
TAnchors AnchorsValue(const ui::LayoutValue& value)
{
    TAnchors anchors = 0;
    for (const auto& name : value.AsSet()) {
        anchors |= ui::EnumValue<TAnchors>(
            name,
            {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}},
            "anchor");
    }
    return anchors;
}

}  // namespace

// Built on the first call and kept from then on. The bounds entries use the public setters, which
// mark the values as the program's, so BoundsFromLayout has to follow to claim them for the
// layout.
const ui::PropertyTable& TControl::Properties()
{
    using ui::Property;
    using ui::ValueKind;
    using V = const ui::LayoutValue&;
    static const ui::PropertyTable table{
        "TControl",
        &TComponent::Properties(),
        nullptr,
        {
            Property<TControl>("Left", ValueKind::Integer,
                               [](TControl& c, V v) { c.SetLeft(v.AsInt()); }),
            Property<TControl>("Top", ValueKind::Integer,
                               [](TControl& c, V v) { c.SetTop(v.AsInt()); }),
            Property<TControl>("Width", ValueKind::Integer,
                               [](TControl& c, V v) { c.SetWidth(v.AsInt()); }),
            Property<TControl>("Height", ValueKind::Integer,
                               [](TControl& c, V v) { c.SetHeight(v.AsInt()); }),
            Property<TControl>("Anchors", ValueKind::Set,
                               [](TControl& c, V v) { c.SetAnchors(AnchorsValue(v)); }),
            Property<TControl>("Color", ValueKind::Colour,
                               [](TControl& c, V v) { c.SetColor(ui::ColorValue(v)); }),
            Property<TControl>("Visible", ValueKind::Boolean,
                               [](TControl& c, V v) { c.SetVisible(v.AsBool()); }),
            Property<TControl>("AccessibleName", ValueKind::String,
                               [](TControl& c, V v) { c.SetAccessibleName(v.AsString()); }),
            // The form paints each pixel once, back to front with what is
            // already covered excluded: no flicker for a back buffer to hide.
            ui::NoEffect("DoubleBuffered", ValueKind::Boolean),
        },
        {
            ui::Event<TControl>("OnMouseDown", [](TControl& c) { return ui::Slot(c.OnMouseDown); }),
            ui::Event<TControl>("OnMouseMove", [](TControl& c) { return ui::Slot(c.OnMouseMove); }),
            ui::Event<TControl>("OnMouseUp", [](TControl& c) { return ui::Slot(c.OnMouseUp); }),
        },
    };
    return table;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl()
{
    // Children_ does not own the controls, so a child may outlive this one; with its Parent_
    // cleared, its own Unlink returns early instead of reaching into a destroyed parent.
    for (TControl* child : Children_)
        child->Parent_ = nullptr;
    Unlink();
}

// Takes the control out of its parent's list but leaves Parent_ as it was; SetParent overwrites it
// straight afterwards.
void TControl::Unlink()
{
    if (Parent_ == nullptr)
        return;
    // Asked for while Parent_ still leads to the old form, since the area left behind cannot be
    // reached once the parent is replaced.
    Invalidate();
    auto& siblings = Parent_->Children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    Parent_->AccessibilityChanged();
}

void TControl::SetLeft(int value)
{
    // The right edge moves along, so the width is kept: at 10 with width 50, SetLeft(30) gives 30
    // to 80.
    SetBoundsBy({value, Top(), value + Width(), Bottom()}, ui::LayoutBounds::kLeft);
}

void TControl::SetTop(int value)
{
    SetBoundsBy({Left(), value, Right(), value + Height()}, ui::LayoutBounds::kTop);
}

void TControl::SetWidth(int value)
{
    SetBoundsBy({Left(), Top(), Left() + value, Bottom()}, ui::LayoutBounds::kWidth);
}

void TControl::SetHeight(int value)
{
    SetBoundsBy({Left(), Top(), Right(), Top() + value}, ui::LayoutBounds::kHeight);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    SetBoundsBy({left, top, left + width, top + height}, ui::LayoutBounds::kAllSides);
}

void TControl::SetBoundsBy(const TRect& bounds, unsigned which)
{
    // What the program sets, even to the value it already had, is its own
    // from then on (the layout reader takes back what it set).
    Layout_.SetByProgram(which);
    ApplyBounds(bounds, true);
}

void TControl::ApplyBounds(const TRect& bounds, bool anchorChildren)
{
    const TRect old = Bounds_;
    if (bounds == old)
        return;
    // Stored before the children are told, because their repaint requests are clipped to and
    // shifted by this control's new bounds.
    Bounds_ = bounds;
    const int dw = bounds.Width() - old.Width();
    const int dh = bounds.Height() - old.Height();
    if (anchorChildren && (dw != 0 || dh != 0)) {
        for (TControl* child : Children_)
            child->ParentResized(dw, dh);
    }
    BoundsChanged(old);
}

void TControl::BoundsFromLayout()
{
    // Hands over the whole current rectangle, so the stored sides must all be set before this is
    // called.
    Layout_.FromLayout(Bounds_);
}

TRect TControl::TakeScale(int m, int d)
{
    return Layout_.Take(Bounds_, {m, d});
}

// With dw = 20, a control at 10 with width 80 becomes 100 wide if anchored left and right, or
// moves to 30 if anchored right alone. Without akRight it keeps its left and width. Top and bottom
// work the same way with dh.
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
    if (Parent_ == nullptr || Form() == nullptr)
        return;
    // Both where the control was and where it is now.
    Parent_->InvalidateArea(old);
    Parent_->InvalidateArea(Bounds_);
    // The children's origins depend on this corner alone, so a pure resize need not place native
    // windows again.
    if (old.Left != Bounds_.Left || old.Top != Bounds_.Top)
        PlaceNative();
    AccessibilityChanged();
}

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

void TControl::SetCursor(TCursor value)
{
    if (value == Cursor_)
        return;
    Cursor_ = value;
    CursorsChanged();
}

void TControl::SetVisible(bool value)
{
    if (value == Visible_)
        return;
    Visible_ = value;
    // Invalidate does not look at Visible_, so the same call repaints the area on hiding and on
    // showing.
    Invalidate();
    CursorsChanged();
    AccessibilityChanged();
}

void TControl::CursorsChanged()
{
    if (Parent_ != nullptr)
        Parent_->CursorsChanged();
}

void TControl::SetAccessibleName(const std::string& value)
{
    if (value == AccessibleName_)
        return;
    AccessibleName_ = value;
    AccessibilityChanged();
}

void TControl::AccessibilityChanged()
{
    if (Parent_ != nullptr)
        Parent_->AccessibilityChanged();
}

void TControl::SetParent(TControl* parent)
{
    if (parent == Parent_)
        return;
    Unlink();
    Parent_ = parent;
    if (Parent_ != nullptr)
        Parent_->Children_.push_back(this);
    // Runs with the new link already in place, or with Parent_ null when the control was detached.
    ParentChanged();
    Invalidate();
    AccessibilityChanged();
}

TForm* TControl::Form()
{
    return Parent_ != nullptr ? Parent_->Form() : nullptr;
}

// Adds up the offsets along the chain. The topmost control counts as the origin whatever its own
// Left and Top.
TPoint TControl::ClientOrigin()
{
    if (Parent_ == nullptr)
        return {};
    const TPoint parent = Parent_->ClientOrigin();
    return {parent.X + Left(), parent.Y + Top()};
}

void TControl::Invalidate()
{
    InvalidateArea(LocalRect());
}

void TControl::InvalidateArea(const TRect& rect)
{
    if (Parent_ == nullptr)
        return;
    // A control 100 wide at Left 30, asked for 80 to 150, clips to 80 to 100 and passes on 110 to
    // 130.
    const TRect shown = Intersect(rect, LocalRect());
    if (!shown.IsEmpty())
        Parent_->InvalidateArea(Offset(shown, Left(), Top()));
}

void TControl::ChangeScale(int m, int d)
{
    ApplyBounds(TakeScale(m, d), false);
    for (TControl* child : Children_)
        child->ChangeScale(m, d);
}

void TControl::Paint(ui::Surface&, TPoint, const TRect&) {}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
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
