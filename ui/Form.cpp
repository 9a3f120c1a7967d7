#include "ui/Form.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "ui/Driver.h"
#include "ui/Guard.h"
#include "ui/Properties.h"
#include "ui/Surface.h"

namespace {

// Paints `control` and its children, topmost child first. Each opaque part,
// once painted, is excluded, so every pixel is painted exactly once and
// nothing flickers even without a back buffer.
void PaintTree(TControl& control, TPoint origin, ui::Surface& surface, const TRect& clip)
{
    const TRect area = Offset(TRect{0, 0, control.Width(), control.Height()}, origin.X, origin.Y);
    const TRect visible = Intersect(area, clip);
    if (visible.IsEmpty())
        return;
    const auto& children = control.Controls();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        TControl& child = **it;
        if (child.Visible())
            PaintTree(child, {origin.X + child.Left(), origin.Y + child.Top()}, surface, visible);
    }
    control.Paint(surface, origin, visible);
    const TRect opaque = Intersect(Offset(control.OpaqueRect(), origin.X, origin.Y), visible);
    if (!opaque.IsEmpty())
        surface.Exclude(opaque);
}

// The pictures of `control`'s windowless subtree that can be seen through
// `clip` (form client coordinates), in tree order.
void CollectPictures(const TControl& control, TPoint origin, const TRect& clip,
                     std::vector<ui::AccessiblePicture>& pictures)
{
    const TRect area = Offset(TRect{0, 0, control.Width(), control.Height()}, origin.X, origin.Y);
    const TRect visible = Intersect(area, clip);
    if (visible.IsEmpty())
        return;
    if (auto name = control.AccessiblePictureName(Offset(visible, -origin.X, -origin.Y)))
        pictures.push_back({std::move(*name), visible});
    for (const TControl* child : control.Controls()) {
        if (child->Visible() && !child->IsNative())
            CollectPictures(*child, {origin.X + child->Left(), origin.Y + child->Top()}, visible,
                            pictures);
    }
}

}  // namespace

const ui::PropertyTable& TForm::Properties()
{
    using ui::Property;
    using ui::ValueKind;
    using V = const ui::LayoutValue&;
    static const ui::PropertyTable table{
        "TForm",
        &TControl::Properties(),
        nullptr,
        {
            Property<TForm>("Caption", ValueKind::String,
                            [](TForm& f, V v) { f.SetCaption(v.AsString()); }),
            Property<TForm>("ClientWidth", ValueKind::Integer,
                            [](TForm& f, V v) { f.SetClientSize(v.AsInt(), f.ClientHeight()); }),
            Property<TForm>("ClientHeight", ValueKind::Integer,
                            [](TForm& f, V v) { f.SetClientSize(f.ClientWidth(), v.AsInt()); }),
            Property<TForm>(
                "BorderStyle", ValueKind::Identifier,
                [](TForm& f, V v) {
                    f.SetBorderStyle(ui::EnumValue<TFormBorderStyle>(
                        v.AsIdent(),
                        {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}},
                        "border style"));
                }),
            Property<TForm>("PixelsPerInch", ValueKind::Integer,
                            [](TForm& f, V v) {
                                if (v.AsInt() <= 0)
                                    throw std::invalid_argument("PixelsPerInch must be positive");
                                f.PixelsPerInch = v.AsInt();
                            }),
            // The window system places every new window; the form only keeps
            // its designed size.
            ui::NoEffect(
                "Position", ValueKind::Identifier,
                [](V v) { return v.AsIdent() == "poDefaultPosOnly"; },
                "only the window system's default position is supported"),
            // The form's font is what controls that show text would inherit;
            // none here does (an image's canvas has a font of its own).
            ui::NoEffect("Font.Name", ValueKind::String),
            ui::NoEffect("Font.Height", ValueKind::Integer),
            ui::NoEffect("Font.Color", ValueKind::Colour),
            ui::NoEffect(
                "Font.Charset", ValueKind::Identifier,
                [](V v) { return v.AsIdent() == "DEFAULT_CHARSET"; },
                "only the default character set is supported"),
            ui::NoEffect(
                "Font.Style", ValueKind::Set, [](V v) { return v.AsSet().empty(); },
                "only the plain font style is supported"),
        },
        {
            ui::Event<TForm>("OnCreate", [](TForm& f) { return ui::Slot(f.OnCreate); }),
        },
    };
    return table;
}

TForm::TForm(TComponent* owner) : TControl(owner) {}

TForm::~TForm()
{
    // The controls' native windows live inside the form's; they go first.
    Capture_ = nullptr;
    ActiveControl_ = nullptr;
    Destroying_ = true;
    DestroyComponents();
    Peer_.reset();
}

void TForm::SetCaption(const std::string& value)
{
    Caption_ = value;
    if (Peer_)
        Peer_->SetCaption(value);
}

void TForm::SetClientSize(int width, int height)
{
    SetBounds(0, 0, width, height);
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    BorderStyle_ = value;
    if (Peer_)
        Peer_->SetBorderStyle(value);
}

void TForm::BoundsChanged(const TRect& old)
{
    if (!SizeFromPeer_)
        Size_.Design({Width(), Height()});
    if (Peer_ && !SizeFromPeer_ && (old.Width() != Width() || old.Height() != Height())) {
        if (const auto ask = Size_.Ask())
            Peer_->SetClientSize(ask->Width, ask->Height);
        else
            ApplyPeerSize(Size_.Window());
    }
    InvalidateArea(LocalRect());
    AccessibilityChanged();
}

void TForm::ChangeScale(int m, int d)
{
    // What is scaled is the layout at the size the form asked for, not at
    // the size the window system granted: first undo the difference.
    ApplyPeerSize(Size_.Designed());
    // The children are scaled before the form's size changes: a window
    // system that grants less than the scaled size reports it at once, and
    // the anchors must then take the cut from the scaled layout.
    for (TControl* child : Controls())
        child->ChangeScale(m, d);
    const TRect scaled = TakeScale(m, d);
    ApplyBounds({0, 0, scaled.Width(), scaled.Height()}, false);
}

void TForm::CreateFromLayout(const std::function<void()>& loadLayout)
{
    Peer_ = ui::System().CreateFormPeer(*this);
    Peer_->SetBorderStyle(BorderStyle_);
    loadLayout();
    const int dpi = ui::UsableDpi(Peer_->Dpi());
    if (dpi != PixelsPerInch)
        ChangeScale(dpi, PixelsPerInch);
    CurrentDpi_ = dpi;
    ui::Guard([this] {
        if (OnCreate)
            OnCreate(this);
    });
}

namespace {

TControl* FirstFocusable(const TControl& parent)
{
    for (TControl* child : parent.Controls()) {
        if (child->CanFocus())
            return child;
        if (TControl* inner = FirstFocusable(*child))
            return inner;
    }
    return nullptr;
}

}  // namespace

void TForm::SetActiveControl(TControl* control)
{
    ActiveControl_ = control;
    if (Peer_ && Shown_)
        Peer_->SetFocusedControl(control != nullptr ? control->FocusPeer() : nullptr);
}

void TForm::Show()
{
    if (!Peer_)
        return;
    Shown_ = true;
    SetActiveControl(ActiveControl_ != nullptr ? ActiveControl_ : FirstFocusable(*this));
    Peer_->Show();
}

void TForm::Close()
{
    if (Peer_)
        Peer_->Close();
}

void TForm::SetClosedNotification(std::function<void()> notify)
{
    Closed_ = std::move(notify);
}

void TForm::HandleClosed()
{
    if (Closed_)
        Closed_();
}

// ---- Painting

void TForm::HandlePaint(ui::Surface& surface, const TRect& dirty)
{
    ui::Guard([&] {
        const TRect area = Intersect(dirty, LocalRect());
        PaintTree(*this, {0, 0}, surface, area);
        // What no control covers shows the form's own colour; the backend
        // clears nothing, so left alone it would show stale pixels.
        surface.Fill(area, Color());
    });
}

void TForm::AccessibilityChanged()
{
    if (!Peer_ || Destroying_)
        return;
    std::vector<ui::AccessiblePicture> pictures;
    CollectPictures(*this, {0, 0}, LocalRect(), pictures);
    if (pictures == Pictures_)
        return;
    Pictures_ = std::move(pictures);
    Peer_->SetAccessiblePictures(Pictures_);
}

void TForm::InvalidateArea(const TRect& rect)
{
    if (!Peer_)
        return;
    const TRect area = Intersect(rect, LocalRect());
    if (!area.IsEmpty())
        Peer_->Invalidate(area);
}

void TForm::HandleClientResized(int width, int height)
{
    // The window system's doing (maximize, restore, a size limit), not the
    // program's: the children follow their anchors.
    ui::Guard([&] {
        Size_.Reported({width, height});
        ApplyPeerSize({width, height});
    });
}

void TForm::HandleMaximized(bool maximized)
{
    ui::Guard([&] {
        if (Size_.SetMaximized(maximized))
            AskForRequestedSize();
    });
}

void TForm::AskForRequestedSize()
{
    if (!Peer_)
        return;
    if (const auto back = Size_.PutBack())
        Peer_->SetClientSize(back->Width, back->Height);
}

void TForm::ApplyPeerSize(ui::ClientSize size)
{
    // The one guard against echoing a size back to the window that reported
    // it; restored on the way out, whether ApplyBounds returns or throws.
    struct Restore {
        bool& flag;
        bool saved;
        ~Restore() { flag = saved; }
    } restore{SizeFromPeer_, std::exchange(SizeFromPeer_, true)};
    ApplyBounds({0, 0, size.Width, size.Height}, true);
}

void TForm::HandleDpiChanged(int dpi)
{
    ui::Guard([&] {
        // Zero or less: the monitor's DPI is not known, nothing to follow.
        const int usable = dpi > 0 ? ui::UsableDpi(dpi) : CurrentDpi_;
        if (usable != CurrentDpi_) {
            ChangeScale(usable, CurrentDpi_);
            CurrentDpi_ = usable;
        }
        // The window system may have resized the window for the new DPI
        // already (Windows gives it the size it suggests), whether or not
        // the layout followed.
        AskForRequestedSize();
    });
}
