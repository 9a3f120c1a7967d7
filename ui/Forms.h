// The window layer: an application object, a screen, a form and the few
// controls the program is made of.
//
// Everything here is portable. A backend (ui/qt or ui/win32, picked when the
// build is configured) supplies the native window, the native scroll bar,
// bitmaps and the message loop through the interfaces in ui/Backend.h.
//
// Panels and images are windowless: the form paints them from their state
// and routes the mouse to them in 32-bit coordinates. Only the form and the
// scroll bar are native windows. A 36000-pixel strip therefore never has to
// be a native window, whose size and mouse coordinates are 16-bit on some
// systems.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "ui/Bitmap.h"

namespace ui {
class Surface;
class FormPeer;
class ScrollBarPeer;
class LayoutValue;
}  // namespace ui

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// ScrollPos is the position the scroll bar is about to take; a handler may
// change it.
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

using TAnchors = unsigned;
constexpr TAnchors akLeft = 1u << 0;
constexpr TAnchors akTop = 1u << 1;
constexpr TAnchors akRight = 1u << 2;
constexpr TAnchors akBottom = 1u << 3;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable };
enum TPosition { poDesigned, poDefaultPosOnly };
enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TScrollBarKind { sbHorizontal, sbVertical };

class TControl;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    TComponent* Owner() const { return Owner_; }

    // Sets a stored-layout property by name; unknown names and values of the
    // wrong kind throw, so a layout cannot silently mean less than it says.
    virtual void SetProperty(std::string_view name, const ui::LayoutValue& value);

    // The event slot a stored layout binds a handler to, or an empty slot.
    struct EventSlot {
        TNotifyEvent* Notify = nullptr;
        TMouseEvent* Mouse = nullptr;
        TMouseMoveEvent* MouseMove = nullptr;
        TScrollEvent* Scroll = nullptr;
        bool Empty() const { return !Notify && !Mouse && !MouseMove && !Scroll; }
    };
    virtual EventSlot FindEvent(std::string_view name);

protected:
    // Components the form owns die with it, children first.
    void DestroyComponents();

private:
    friend class TControl;
    TComponent* Owner_;
    std::vector<std::unique_ptr<TComponent>> Owned_;
    void Adopt(std::unique_ptr<TComponent> component);

public:
    // Creates a component of class T owned by `owner`, which frees it.
    template <class T>
    static T* Create(TComponent* owner)
    {
        auto made = std::make_unique<T>(owner);
        T* raw = made.get();
        owner->Adopt(std::move(made));
        return raw;
    }
};

class TForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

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

    TCursor Cursor = crDefault;
    bool DoubleBuffered = false;
    bool Visible = true;

    TControl* Parent() const { return Parent_; }
    void SetParent(TControl* parent);
    const std::vector<TControl*>& Controls() const { return Children_; }

    // The form whose client area shows this control, or null.
    virtual TForm* Form();
    // This control's top-left in the form's client area (32-bit, may lie far
    // outside it).
    TPoint ClientOrigin();

    void Invalidate();

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    void SetProperty(std::string_view name, const ui::LayoutValue& value) override;
    EventSlot FindEvent(std::string_view name) override;

    // Multiplies position and size by m / d, and so every child's, except
    // the coordinates the program itself has set.
    virtual void ChangeScale(int m, int d);

    // The part of the control (in its own coordinates) that covers its
    // parent completely; what lies under it need not be painted.
    virtual TRect OpaqueRect() const { return {}; }
    // Paints the control's own pixels (not its children's) into `visible`,
    // given in form client coordinates. `origin` is its ClientOrigin().
    virtual void Paint(ui::Surface&, TPoint origin, const TRect& visible);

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
    // Moves the control without counting it as the program's doing. With
    // anchorChildren false the children stay as they are, as in scaling,
    // where each child is scaled by itself.
    void ApplyBounds(const TRect& bounds, bool anchorChildren);
    // The bounds scaled by m / d, but for what the program has set.
    TRect ScaledBounds(int m, int d) const;
    // The parent's size changed by (dw, dh): follow the anchors.
    void ParentResized(int dw, int dh);
    TRect LocalRect() const { return {0, 0, Width(), Height()}; }

private:
    TRect Bounds_{0, 0, 0, 0};
    // Which of left, top, width and height the program has set.
    unsigned CodeSet_ = 0;
    void SetBoundsBy(const TRect& bounds, unsigned which);
    int Right() const { return Bounds_.Right; }
    int Bottom() const { return Bounds_.Bottom; }
    TAnchors Anchors_ = akLeft | akTop;
    TColor Color_ = clBtnFace;
    TControl* Parent_ = nullptr;
    std::vector<TControl*> Children_;
};

class TPanel : public TControl {
public:
    explicit TPanel(TComponent* owner);

    TBevelCut BevelOuter = bvRaised;
    bool Ctl3D = true;
    bool ParentBackground = true;
    bool ShowCaption = true;
    int TabOrder = -1;

    void SetProperty(std::string_view name, const ui::LayoutValue& value) override;
    TRect OpaqueRect() const override;
    void Paint(ui::Surface&, TPoint origin, const TRect& visible) override;
};

// Shows its bitmap 1:1 from its top-left corner. The bitmap does not exist
// until the canvas is first asked for.
class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    // The bitmap's drawing surface. On first use makes a bitmap of the
    // image's current size, filled with clCream. May throw when the bitmap
    // cannot be made.
    TCanvas* Canvas();
    // The bitmap, or null before the canvas was first asked for.
    TBitmap* Bitmap() const { return Bitmap_.get(); }

    void SetProperty(std::string_view name, const ui::LayoutValue& value) override;
    TRect OpaqueRect() const override;
    void Paint(ui::Surface&, TPoint origin, const TRect& visible) override;

private:
    std::unique_ptr<TBitmap> Bitmap_;
};

// A native scroll bar. For each user action the backend reports a scroll
// code; the bar works out the new position, clamps it to Min ... Max, calls
// OnScroll with it, and only after the handler returns takes the (possibly
// changed) position. Every gesture ends with scEndScroll.
class TScrollBar : public TControl {
public:
    explicit TScrollBar(TComponent* owner);
    ~TScrollBar() override;

    int Min() const { return Min_; }
    int Max() const { return Max_; }
    int Position() const { return Position_; }
    int SmallChange() const { return SmallChange_; }
    int LargeChange() const { return LargeChange_; }
    int PageSize() const { return PageSize_; }
    TScrollBarKind Kind() const { return Kind_; }

    // Positions outside Min ... Max are clamped; Max < Min throws.
    void SetParams(int position, int min, int max);
    void SetPosition(int value) { SetParams(value, Min_, Max_); }
    void SetMin(int value) { SetParams(Position_, value, Max_); }
    void SetMax(int value) { SetParams(Position_, Min_, value); }
    void SetSmallChange(int value);
    void SetLargeChange(int value);
    void SetPageSize(int value);
    int TabOrder = -1;

    TScrollEvent OnScroll;

    // The backend reports a user action. `trackPos` is the thumb's position
    // for scTrack and scPosition and is ignored otherwise.
    void Scroll(TScrollCode code, int trackPos = 0);
    // The position `code` leads to from the current one, clamped.
    int NewPosition(TScrollCode code, int trackPos) const;

    void SetProperty(std::string_view name, const ui::LayoutValue& value) override;
    EventSlot FindEvent(std::string_view name) override;

    ui::ScrollBarPeer* Peer() const { return Peer_.get(); }

protected:
    void BoundsChanged(const TRect& old) override;
    void PlaceNative() override;
    void ParentChanged() override;

private:
    int Min_ = 0;
    int Max_ = 100;
    int Position_ = 0;
    int SmallChange_ = 1;
    int LargeChange_ = 1;
    int PageSize_ = 0;
    TScrollBarKind Kind_ = sbHorizontal;
    std::unique_ptr<ui::ScrollBarPeer> Peer_;
    void PushState();
};

struct TFormFont {
    std::string Name = "Tahoma";
    int Height = -11;  // negative: character height in pixels
    TColor Color = clWindowText;
};

class TForm : public TControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    std::string Caption() const { return Caption_; }
    void SetCaption(const std::string& value);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientSize(int width, int height);
    TFormBorderStyle BorderStyle() const { return BorderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TPosition Position = poDesigned;
    TFormFont Font;
    // The DPI the stored layout was designed at; the form is scaled from it
    // to the monitor's when created.
    int PixelsPerInch = 96;
    // The DPI the form is currently laid out for.
    int CurrentDpi() const { return CurrentDpi_; }
    // The stored layout has been applied and scaled; from here on, bounds
    // set on the form's controls are the program's.
    bool Loaded() const { return Loaded_; }

    TNotifyEvent OnCreate;

    TForm* Form() override { return this; }
    void SetProperty(std::string_view name, const ui::LayoutValue& value) override;
    EventSlot FindEvent(std::string_view name) override;
    void ChangeScale(int m, int d) override;

    void Show();
    void Close();
    ui::FormPeer* Peer() const { return Peer_.get(); }

    // The control that holds the mouse capture, or null.
    TControl* MouseCaptureControl() const { return Capture_; }
    // Ends the capture as if every held button had been released where the
    // pointer last was.
    void CancelMouseCapture();

    // ---- Entry points for the backend. None of them lets an exception out;
    // errors go to the application's error box. Coordinates are form client
    // pixels.
    void HandlePaint(ui::Surface& surface, const TRect& dirty);
    void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void HandleMouseMove(TShiftState shift, int x, int y);
    void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // The native capture went elsewhere without a release reaching us.
    void HandleCaptureLost();
    void HandleClientResized(int width, int height);
    void HandleDpiChanged(int dpi);
    // The cursor to show at a client point.
    TCursor CursorAt(int x, int y);

    // Creates the native window, applies `layout` (made by the form's
    // class), scales it to the monitor's DPI and runs OnCreate.
    // Errors while loading propagate; errors in OnCreate go to the error box
    // and the window opens regardless.
    void CreateFromLayout(const std::function<void()>& loadLayout);

protected:
    void BoundsChanged(const TRect& old) override;

private:
    std::string Caption_;
    TFormBorderStyle BorderStyle_ = bsSizeable;
    int CurrentDpi_ = 96;
    bool SizeFromPeer_ = false;
    bool Loaded_ = false;
    std::unique_ptr<ui::FormPeer> Peer_;
    TControl* Capture_ = nullptr;
    unsigned HeldButtons_ = 0;
    TPoint LastMouse_;

    TControl* ControlAt(int x, int y);
    void ReleaseButton(TMouseButton button, TShiftState shift, int x, int y);
    void Deliver(TControl& target, const std::function<void(TControl&, int, int)>& event);
};

class TScreen {
public:
    TCursor Cursor() const { return Cursor_; }
    // Anything but crDefault overrides the cursor of every control.
    void SetCursor(TCursor value);
    // The DPI of the primary monitor.
    int PixelsPerInch() const;

private:
    TCursor Cursor_ = crDefault;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // Our windows always own their taskbar button, which is what true asks
    // for; the older arrangement with a hidden owner window is not offered.
    bool MainFormOnTaskBar = false;
    std::string Title;
    TForm* MainForm() const { return MainForm_; }

    // Makes a form of class T (whose stored layout is found through
    // ui::FormClassOf<T>), stores it in `reference` before it is loaded, so
    // that its OnCreate handler can already see it, and makes the first form
    // the main form.
    template <class T>
    void CreateForm(T*& reference);

    // Shows the main form and runs the message loop until it is closed,
    // then frees every form: nothing made by CreateForm outlives Run.
    void Run();
    void Terminate();
    // Frees every form, then the backend. Runs by itself at program exit.
    void Shutdown();

    // The application-wide error handler: shows the message in the
    // standard error box. The program carries on.
    void ShowException(const std::string& message);
    // Runs `action`, sending any exception it throws to ShowException.
    // Returns whether it completed.
    bool Guard(const std::function<void()>& action);

private:
    TForm* MainForm_ = nullptr;
    std::vector<TForm*> Forms_;
    // A form that cannot be built leaves nothing to run: report and end.
    [[noreturn]] void FailStartup(const std::string& message);
    bool Initialized_ = false;
    void AddForm(TForm* form);
};

extern TApplication* Application;
extern TScreen* Screen;

#include "ui/Layout.h"

template <class T>
void TApplication::CreateForm(T*& reference)
{
    T* form = TComponent::Create<T>(this);
    reference = form;
    AddForm(form);
    try {
        form->CreateFromLayout([form] { ui::LoadForm(*form, ui::FormClassOf<T>()); });
    } catch (const std::exception& e) {
        FailStartup(e.what());
    }
}

// ---- Binding templates; they need the complete component classes above.

template <class T>
template <class... A>
ui::HandlerBinding<T>::HandlerBinding(std::string name, void (T::*method)(A...))
    : Name(std::move(name)),
      Bind([method](T& form, TComponent& target, std::string_view event) {
          using Fn = std::function<void(A...)>;
          Fn call = [&form, method](A... args) { (form.*method)(std::forward<A>(args)...); };
          const TComponent::EventSlot slot = target.FindEvent(event);
          if constexpr (std::is_same_v<Fn, TNotifyEvent>) {
              if (slot.Notify) return static_cast<bool>(*slot.Notify = std::move(call));
          } else if constexpr (std::is_same_v<Fn, TMouseEvent>) {
              if (slot.Mouse) return static_cast<bool>(*slot.Mouse = std::move(call));
          } else if constexpr (std::is_same_v<Fn, TMouseMoveEvent>) {
              if (slot.MouseMove) return static_cast<bool>(*slot.MouseMove = std::move(call));
          } else if constexpr (std::is_same_v<Fn, TScrollEvent>) {
              if (slot.Scroll) return static_cast<bool>(*slot.Scroll = std::move(call));
          }
          return false;
      })
{
}

namespace ui {

template <class T>
class TypedFormBinder final : public FormBinder {
public:
    TypedFormBinder(T& form, const FormClass<T>& cls) : Form_(form), Class_(cls) {}

    bool BindField(std::string_view name, TComponent* component) const override
    {
        for (const auto& field : Class_.Fields) {
            if (field.Name != name)
                continue;
            if (!field.Assign(Form_, component))
                throw LayoutError("component '" + std::string(name) +
                                  "' is not of the class its field declares");
            return true;
        }
        return false;
    }

    bool BindHandler(std::string_view method, TComponent& target,
                     std::string_view event) const override
    {
        for (const auto& handler : Class_.Handlers) {
            if (handler.Name != method)
                continue;
            if (!handler.Bind(Form_, target, event))
                throw LayoutError("handler '" + std::string(method) + "' does not fit event '" +
                                  std::string(event) + "' of '" + target.Name + "'");
            return true;
        }
        return false;
    }

    std::vector<std::string> FieldNames() const override
    {
        std::vector<std::string> names;
        for (const auto& field : Class_.Fields)
            names.push_back(field.Name);
        return names;
    }

private:
    T& Form_;
    const FormClass<T>& Class_;
};

template <class T>
void LoadForm(T& form, const FormClass<T>& cls)
{
    if (cls.Layout == nullptr || cls.Layout->ClassName != cls.ClassName)
        throw LayoutError("no stored layout for class '" + cls.ClassName + "'");
    ApplyLayout(form, *cls.Layout, TypedFormBinder<T>(form, cls));
}

}  // namespace ui
