// TControl: a rectangle in its parent's client area, with anchors, a colour,
// a cursor and mouse events.
//
// Controls are windowless unless a subclass says otherwise: the form paints
// them from their state and routes the mouse to them in 32-bit coordinates.
// Only the form and the scroll bar are native windows, so a 36000-pixel
// strip never has to be a native window, whose size and mouse coordinates
// are 16-bit on some systems.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/Component.h"
#include "ui/Dpi.h"
#include "ui/LayoutBounds.h"
#include "ui/Types.h"

namespace ui {
class Surface;
class ScrollBarPeer;
}  // namespace ui

using TAnchors = unsigned;
constexpr TAnchors akLeft = 1u << 0;
constexpr TAnchors akTop = 1u << 1;
constexpr TAnchors akRight = 1u << 2;
constexpr TAnchors akBottom = 1u << 3;

class TForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    static const ui::PropertyTable& Properties();
    const ui::PropertyTable& Published() const override { return Properties(); }

    // Position relative to the parent's client area, in device pixels.
    int Left() const { return Bounds_.Left; }
    int Top() const { return Bounds_.Top; }
    int Width() const { return Bounds_.Width(); }
    int Height() const { return Bounds_.Height(); }
    TRect BoundsRect() const { return Bounds_; }
    void SetLeft(int value);
    void SetTop(int value);
    // Changes the width only; children anchored on both sides follow.
    void SetWidth(int value);
    void SetHeight(int value);
    // Once the form is loaded, whatever the program sets here is in device
    // pixels and stays as set when the form is scaled to another DPI; only
    // what came from the stored layout is scaled.
    void SetBounds(int left, int top, int width, int height);

    TAnchors Anchors() const { return Anchors_; }
    void SetAnchors(TAnchors value) { Anchors_ = value; }

    TColor Color() const { return Color_; }
    void SetColor(TColor value);

    // The cursor over this control; crDefault defers to the parent's. The
    // form works out which one shows (TForm::CursorAt), again whenever it
    // changes.
    TCursor Cursor() const { return Cursor_; }
    void SetCursor(TCursor value);
    // Showing or hiding repaints where the control is, and the cursor due
    // is worked out again (a hidden control takes no mouse).
    bool Visible() const { return Visible_; }
    void SetVisible(bool value);

    // What assistive technology calls the control (a screen reader says
    // it); a picture's adds what of it is in view (AccessiblePictureName).
    const std::string& AccessibleName() const { return AccessibleName_; }
    void SetAccessibleName(const std::string& value);
    // The name of the picture this windowless control shows, as assistive
    // technology is to hear it with `shown` (its own coordinates) in view;
    // nothing where it shows none.
    virtual std::optional<std::string> AccessiblePictureName(const TRect& shown) const
    {
        (void)shown;
        return std::nullopt;
    }

    TControl* Parent() const { return Parent_; }
    void SetParent(TControl* parent);
    const std::vector<TControl*>& Controls() const { return Children_; }

    // The form whose client area shows this control, or null.
    virtual TForm* Form();
    // This control's top-left in the form's client area (32-bit, may lie far
    // outside it).
    TPoint ClientOrigin();

    void Invalidate();
    // Has `rect`, in this control's own coordinates, repainted as far as it
    // and every ancestor show it: each clips it to itself and hands it to
    // its parent, and the form, at the top, asks its window. A 36000-pixel
    // strip asks only for what can be seen. The one repaint rule.
    virtual void InvalidateArea(const TRect& rect);

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // Multiplies position and size by m / d, and so every child's, except
    // the coordinates the program itself has set.
    virtual void ChangeScale(int m, int d);
    // The bounds set so far came from a stored layout, not the program: they
    // scale with the DPI, always from these values. The layout reader says
    // so once it has set them.
    void BoundsFromLayout();

    // The part of the control (in its own coordinates) that covers its
    // parent completely; what lies under it need not be painted.
    virtual TRect OpaqueRect() const { return {}; }
    // Paints the control's own pixels (not its children's) into `visible`,
    // given in form client coordinates. `origin` is its ClientOrigin().
    virtual void Paint(ui::Surface&, TPoint origin, const TRect& visible);
    // A native control receives its own mouse input; the form routes none
    // to it.
    virtual bool IsNative() const { return false; }
    // The native control that takes the keyboard focus for this control, or
    // null where it takes none.
    virtual ui::ScrollBarPeer* FocusPeer() const { return nullptr; }
    bool CanFocus() const { return FocusPeer() != nullptr; }

    // Called when the mouse event reaches this control, in its coordinates.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

protected:
    // Bounds changed from `old` (in parent coordinates).
    virtual void BoundsChanged(const TRect& old);
    // This control's place in the form may have moved: native controls put
    // their window there. Passes on to the children.
    virtual void PlaceNative();
    // The control was given a parent (or lost it).
    virtual void ParentChanged() {}
    // A cursor or visibility in this control's subtree changed: passed up
    // to the form, which works out the cursor due.
    virtual void CursorsChanged();
    // What assistive technology is told of this control or its subtree may
    // have changed (a name, a place, a picture): passed up to the form,
    // which tells its window what changed.
    virtual void AccessibilityChanged();
    // Moves the control without counting it as the program's doing. With
    // anchorChildren false the children stay as they are, as in scaling,
    // where each child is scaled by itself.
    void ApplyBounds(const TRect& bounds, bool anchorChildren);
    // The bounds scaled by m / d, but for what the program has set; the
    // scale from the stored layout is m / d times what it was.
    TRect TakeScale(int m, int d);
    // The parent's size changed by (dw, dh): follow the anchors.
    void ParentResized(int dw, int dh);
    TRect LocalRect() const { return {0, 0, Width(), Height()}; }

private:
    TRect Bounds_{0, 0, 0, 0};
    ui::LayoutBounds Layout_;
    void SetBoundsBy(const TRect& bounds, unsigned which);
    void Unlink();
    int Right() const { return Bounds_.Right; }
    int Bottom() const { return Bounds_.Bottom; }
    TAnchors Anchors_ = akLeft | akTop;
    TColor Color_ = clBtnFace;
    TCursor Cursor_ = crDefault;
    bool Visible_ = true;
    std::string AccessibleName_;
    TControl* Parent_ = nullptr;
    std::vector<TControl*> Children_;
};
