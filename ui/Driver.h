// The drivers the portable window layer is given: the system driver, one per
// program, and the per-window drivers it makes (a form's peer, which makes
// its scroll bars' peers).
//
// The layer tells its drivers what to do and never asks back: state goes
// down through these calls; the window system's events come up through the
// Handle... entry points of TForm and TScrollBar::Scroll. Each backend
// implements them (ui/qt, ui/win32) and makes its system driver by one
// factory (ui/Backend.h), which the program's entry calls and hands to the
// application (TApplication::UseDriver); nothing in the portable layer
// names a backend, not even by a symbol it links against.
//
// A driver is handed what it needs as its own type: a peer is made by its
// parent's peer, and a driver handed back one of its objects as the
// interface it gave it out as finds it among those it made (MadeObjects),
// never by a cast.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/Types.h"

class TBitmap;
class TForm;
class TScrollBar;
enum TFormBorderStyle : int;

namespace ui {

class ScrollBarPeer;

// A picture a windowless control shows, as assistive technology is to see
// it: the window system knows nothing of the control, so the form's window
// presents it among its children.
struct AccessiblePicture {
    // What it shows now (TControl::AccessiblePictureName).
    std::string Name;
    // The part of it in view, in client pixels.
    TRect Bounds;
    bool operator==(const AccessiblePicture&) const = default;
};

// The native top-level window of a form.
class FormPeer {
public:
    virtual ~FormPeer() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // A fixed border still lets the window be maximized and restored.
    virtual void SetBorderStyle(TFormBorderStyle style) = 0;
    // Never asked while the window is maximized (TForm::HandleMaximized).
    virtual void SetClientSize(int width, int height) = 0;
    virtual void Show() = 0;
    // Closes the window as the user would; the peer then reports
    // TForm::HandleClosed.
    virtual void Close() = 0;
    // Schedules a repaint of `rect`; the backend calls TForm::HandlePaint.
    virtual void Invalidate(const TRect& rect) = 0;
    // While on, every mouse move and release goes to this window, wherever
    // the pointer is.
    virtual void SetMouseCapture(bool on) = 0;
    // The cursor to show over the client area (outside the native
    // controls), as the form has worked it out; shown at once where the
    // pointer is there or the window holds the capture.
    virtual void SetCursor(TCursor cursor) = 0;
    // The DPI of the monitor the window is on (96 is 100 %).
    virtual int Dpi() const = 0;
    // The native control that holds the keyboard focus whenever the window
    // is active, from now on (at once if it is); null: the window itself.
    virtual void SetFocusedControl(ScrollBarPeer* control) = 0;
    // The pictures the form's windowless controls show, in the order of
    // the control tree; told again whenever a name or place changes (a pan
    // renames the strip), for the window to announce the change.
    virtual void SetAccessiblePictures(const std::vector<AccessiblePicture>& pictures) = 0;
    // A native scroll bar inside this window, the peer of `bar`; gone before
    // the window is.
    virtual std::unique_ptr<ScrollBarPeer> CreateScrollBarPeer(TScrollBar& bar) = 0;
};

// A native scroll bar inside its form's window. It reports user actions
// through TScrollBar::Scroll and shows what it is told: for each action, the
// position TScrollBar decided, once, before Scroll returns.
class ScrollBarPeer {
public:
    virtual ~ScrollBarPeer() = default;
    virtual void SetBounds(const TRect& clientRect) = 0;
    // `maxPosition` is the highest position the bar takes
    // (TScrollBar::MaxPosition), for a control that does not work it out
    // from the page itself.
    virtual void SetRange(int min, int max, int pageSize, int maxPosition) = 0;
    virtual void SetSteps(int small, int large) = 0;
    virtual void SetPosition(int position) = 0;
    // What assistive technology calls the bar (TControl::AccessibleName).
    virtual void SetAccessibleName(const std::string& name) = 0;
};

// The window system as a whole: its start and end, the message loop, the
// error box, the screen, the program's name, and the factories of the
// forms' peers and of bitmaps.
class SystemDriver {
public:
    virtual ~SystemDriver() = default;

    virtual void Initialize() = 0;
    // Called once all windows are gone.
    virtual void Finalize() = 0;
    virtual std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) = 0;
    // A bitmap (TBitmap, ui/Bitmap.h) filled with `fill`, on this backend's
    // pixel store and text renderer, whose canvas turns font points into
    // pixels at the bitmap's own density (kBitmapDpi). Throws when the
    // bitmap cannot be made.
    virtual std::unique_ptr<TBitmap> CreateBitmap(int width, int height, TColor fill) = 0;
    // Runs until QuitMessageLoop is called.
    virtual void RunMessageLoop() = 0;
    virtual void QuitMessageLoop() = 0;
    virtual void ShowErrorBox(const std::string& title, const std::string& message) = 0;
    // The screen cursor, to show wherever the forms' peers are not told
    // otherwise (over native controls); crDefault leaves each window its own.
    virtual void SetScreenCursor(TCursor cursor) = 0;
    virtual int PrimaryScreenDpi() = 0;
    // The program's file name without directory or extension.
    virtual std::string ProgramName() = 0;
    // The toolkit under the layer, with the version its library reports at
    // run time where it has one: "Qt 6.8.2", "Win32". Needs no Initialize.
    virtual std::string ToolkitName() = 0;
};

// The objects of one of a driver's own types that it has made and not yet
// destroyed (each adds itself when made and removes itself when destroyed).
// Where the layer hands a driver back one of them as the interface it was
// given out as (the control to focus, a bitmap's store), the driver finds
// its own object here by identity: one it did not make is not found, where a
// cast would take it for its own.
template <class Made> class MadeObjects {
public:
    static void Add(Made& made) { Live().push_back(&made); }
    static void Remove(const Made& made) { std::erase(Live(), &made); }
    template <class Interface> static Made* Find(const Interface& handed)
    {
        return FindBy([&handed](const Interface& made) { return &made == &handed; });
    }
    template <class Test> static Made* FindBy(Test test)
    {
        const std::vector<Made*>& live = Live();
        const auto found = std::find_if(live.begin(), live.end(),
                                        [&test](const Made* made) { return test(*made); });
        return found != live.end() ? *found : nullptr;
    }

private:
    // Never destroyed: a form may go as the process ends, after the statics.
    static std::vector<Made*>& Live()
    {
        static auto* const live = new std::vector<Made*>;
        return *live;
    }
};

// The system driver the application was given, for every portable component
// that needs the window system. Ends the program, saying why, when it was
// given none: a program that never handed one over cannot show an error box.
SystemDriver& System();
// Set by TApplication, which owns the driver; nullptr once it has gone.
void SetSystem(SystemDriver* driver);

}  // namespace ui
