#include "ui/Control.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "ui/Properties.h"

namespace {

constexpr unsigned kSetLeft = 1u << 0;
constexpr unsigned kSetTop = 1u << 1;
constexpr unsigned kSetWidth = 1u << 2;
constexpr unsigned kSetHeight = 1u << 3;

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

int ui::UsableDpi(int dpi)
{
    return std::clamp(dpi, kMinDpi, kMaxDpi);
}

int ui::Scale(int value, int m, int d)
{
    if (d <= 0)
        return value;
    // Two ints multiply within 63 bits; only the quotient can overflow.
    const long long scaled = static_cast<long long>(value) * m;
    const long long half = d / 2;
    const long long q = scaled >= 0 ? (scaled + half) / d : -((-scaled + half) / d);
    return static_cast<int>(
        std::clamp<long long>(q, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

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
    for (TControl* child : Children_)
        child->Parent_ = nullptr;
    Unlink();
}

void TControl::Unlink()
{
    if (Parent_ == nullptr)
        return;
    Invalidate();
    auto& siblings = Parent_->Children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    Parent_->AccessibilityChanged();
}

void TControl::SetLeft(int value)
{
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
    SetBoundsBy({left, top, left + width, top + height},
                kSetLeft | kSetTop | kSetWidth | kSetHeight);
}

void TControl::SetBoundsBy(const TRect& bounds, unsigned which)
{
    // What the program sets, even to the value it already had, is its own
    // from then on (the layout reader takes back what it set).
    CodeSet_ |= which;
    ApplyBounds(bounds, true);
}

void TControl::ApplyBounds(const TRect& bounds, bool anchorChildren)
{
    const TRect old = Bounds_;
    if (bounds == old)
        return;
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
    CodeSet_ = 0;
    LayoutBounds_ = Bounds_;
    LayoutScaleM_ = LayoutScaleD_ = 1;
}

TRect TControl::TakeScale(int m, int d)
{
    // Every scaling starts again from the stored layout, so that going
    // through one DPI to another (96, 144, 192) ends where going straight
    // would: rounding at each step would leave a pixel here and there.
    // What anchors moved since is a difference of its own, scaled by m / d.
    long long toM = static_cast<long long>(LayoutScaleM_) * m;
    long long toD = static_cast<long long>(LayoutScaleD_) * d;
    const long long common = std::gcd(toM, toD);
    if (common != 0) {
        toM /= common;
        toD /= common;
    }
    const bool fraction = m > 0 && d > 0 && toM <= std::numeric_limits<int>::max() &&
                          toD <= std::numeric_limits<int>::max();
    const auto one = [&](int layout, int now, unsigned bit) {
        if (CodeSet_ & bit)
            return now;
        if (!fraction)
            return ui::Scale(now, m, d);
        const int unmoved = ui::Scale(layout, LayoutScaleM_, LayoutScaleD_);
        return ui::Scale(layout, static_cast<int>(toM), static_cast<int>(toD)) +
               ui::Scale(now - unmoved, m, d);
    };
    const int left = one(LayoutBounds_.Left, Left(), kSetLeft);
    const int top = one(LayoutBounds_.Top, Top(), kSetTop);
    const int width = one(LayoutBounds_.Width(), Width(), kSetWidth);
    const int height = one(LayoutBounds_.Height(), Height(), kSetHeight);
    const TRect scaled{left, top, left + width, top + height};
    if (fraction) {
        LayoutScaleM_ = static_cast<int>(toM);
        LayoutScaleD_ = static_cast<int>(toD);
    } else {
        // A scale no fraction of ints holds: from here on, the layout is
        // what it has become.
        LayoutBounds_ = scaled;
        LayoutScaleM_ = LayoutScaleD_ = 1;
    }
    return scaled;
}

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
    ParentChanged();
    Invalidate();
    AccessibilityChanged();
}

TForm* TControl::Form()
{
    return Parent_ != nullptr ? Parent_->Form() : nullptr;
}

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
