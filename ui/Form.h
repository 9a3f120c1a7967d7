// TForm: a top-level window whose client area holds the controls. Its
// native window is the peer the system driver makes (ui/Driver.h); the form tells
// the peer what to show and the peer reports the window system's events to
// the form through the Handle... entry points.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/WindowSize.h"

// Its underlying type is fixed so that the driver interface (ui/Driver.h)
// can name it without this header.
enum TFormBorderStyle : int { bsNone, bsSingle, bsSizeable };

#include "ui/Driver.h"

class TForm : public TControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    static const ui::PropertyTable& Properties();
    const ui::PropertyTable& Published() const override { return Properties(); }

    std::string Caption() const { return Caption_; }
    void SetCaption(const std::string& value);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientSize(int width, int height);
    TFormBorderStyle BorderStyle() const { return BorderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    // The DPI the stored layout was designed at; the form is scaled from it
    // to the monitor's when created.
    int PixelsPerInch = 96;
    // The DPI the form is currently laid out for.
    int CurrentDpi() const { return CurrentDpi_; }

    TNotifyEvent OnCreate;

    TForm* Form() override { return this; }
    void ChangeScale(int m, int d) override;

    // The control that takes the keyboard focus while the form is active,
    // or null. Unless set before, the form's first control that can take
    // the focus (in the order they were made) once the form is shown.
    TControl* ActiveControl() const { return ActiveControl_; }
    void SetActiveControl(TControl* control);

    void Show();
    void Close();
    ui::FormPeer* Peer() const { return Peer_.get(); }

    // The control that holds the mouse capture, or null.
    TControl* MouseCaptureControl() const { return Capture_; }
    // Ends the capture as if every held button had been released where the
    // pointer last was.
    void CancelMouseCapture();

    // The cursor to show at a client point: the screen cursor when it is
    // set, else that of the control the mouse goes to there (the one that
    // holds the capture, if any) or of its nearest ancestor that has one.
    TCursor CursorAt(int x, int y);
    // The screen cursor is now `cursor`: the peer is told the cursor now due.
    void ScreenCursorChanged(TCursor cursor);
    // The top of the repaint rule: what reaches the form is asked of its
    // window.
    void InvalidateArea(const TRect& rect) override;

    // Called once the window has closed (HandleClosed); the application
    // ends the program this way when its main form closes.
    void SetClosedNotification(std::function<void()> notify);

    // ---- Entry points for the backend. None of them lets an exception out;
    // errors go to the application's error box. Coordinates are form client
    // pixels.
    void HandlePaint(ui::Surface& surface, const TRect& dirty);
    // After each of the three, the peer is told the cursor due at the
    // pointer (FormPeer::SetCursor).
    void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void HandleMouseMove(TShiftState shift, int x, int y);
    void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // The native capture went elsewhere without a release reaching us, or
    // the window lost activation (another window took the user's attention
    // and maybe the pointer): no drag may go on.
    void HandleCaptureLost();
    void HandleClientResized(int width, int height);
    // The window was maximized (or made full screen) or restored; the size
    // it then has is ui::WindowSize's rule (ui/WindowSize.h).
    void HandleMaximized(bool maximized);
    // The window may have been resized for the new DPI already (Windows
    // gives it the size it suggests): once the layout has followed the DPI,
    // or not (unknown, or the same once taken within the usable range), the
    // window is asked again for the size the form wants where it has
    // another.
    void HandleDpiChanged(int dpi);
    // The user or the program closed the window.
    void HandleClosed();

    // Creates the native window, applies `layout` (made by the form's
    // class), scales it to the monitor's DPI and runs OnCreate.
    // Errors while loading propagate; errors in OnCreate go to the error box
    // and the window opens regardless.
    void CreateFromLayout(const std::function<void()>& loadLayout);

protected:
    void BoundsChanged(const TRect& old) override;
    void CursorsChanged() override { UpdateCursor(); }
    // Works out the pictures the windowless controls show and tells the
    // window when they differ from what it was last told.
    void AccessibilityChanged() override;

private:
    std::string Caption_;
    TFormBorderStyle BorderStyle_ = bsSizeable;
    int CurrentDpi_ = 96;
    ui::WindowSize Size_;
    // The size being applied is the window's: it is not the designed one,
    // nor is the window to be told of it.
    bool SizeFromPeer_ = false;
    std::unique_ptr<ui::FormPeer> Peer_;
    TControl* Capture_ = nullptr;
    TControl* ActiveControl_ = nullptr;
    bool Shown_ = false;
    unsigned HeldButtons_ = 0;
    TPoint LastMouse_;
    TCursor ShownCursor_ = crDefault;
    TCursor ScreenCursor_ = crDefault;
    std::function<void()> Closed_;
    std::vector<ui::AccessiblePicture> Pictures_;  // as the window was last told
    bool Destroying_ = false;

    TControl* ControlAt(int x, int y);
    // Where mouse input at a client point goes: the control holding the
    // capture, else the one under the point.
    TControl* MouseTarget(int x, int y);
    // Takes a client size the peer need not be told of: the children follow
    // their anchors.
    void ApplyPeerSize(ui::ClientSize size);
    // Asks the window again for the designed size (WindowSize::PutBack).
    void AskForRequestedSize();
    void ReleaseButton(TMouseButton button, TShiftState shift, int x, int y);
    void Deliver(TControl& target, const std::function<void(TControl&, int, int)>& event);
    void UpdateCursor();
};
