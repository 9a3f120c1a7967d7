// What a backend provides to the portable window layer.
//
// Exactly one backend library (ui/qt or ui/win32) is linked into a program;
// it defines the functions declared here and implements the peer interfaces.
// Portable code never asks which backend it runs on. State goes down to the
// backend through these calls; the window system's events come up through
// the Handle... entry points of TForm and TScrollBar::Scroll. A backend reads
// no portable global.
#pragma once

#include <memory>
#include <string>

#include "ruler/Types.h"

class TForm;
class TScrollBar;
enum TFormBorderStyle : int;

namespace ui {

class Raster;

// The native top-level window of a form.
class FormPeer {
public:
    virtual ~FormPeer() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // A fixed border still lets the window be maximized and restored.
    virtual void SetBorderStyle(TFormBorderStyle style) = 0;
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
};

// A native scroll bar inside its form's window. It reports user actions
// through TScrollBar::Scroll and shows what it is told.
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
};

namespace backend {

void Initialize();
// Called once all windows are gone.
void Finalize();
std::unique_ptr<FormPeer> CreateFormPeer(TForm& form);
// `form` already has its peer.
std::unique_ptr<ScrollBarPeer> CreateScrollBarPeer(TScrollBar& bar, TForm& form);
// A bitmap (TBitmap, ui/Bitmap.h) filled with `fill`, on this backend's pixel
// store and text renderer, whose canvas turns font points into pixels at
// `dpi`. Throws when the bitmap cannot be made.
std::unique_ptr<Raster> CreateBitmap(int width, int height, TColor fill, int dpi);
// Runs until QuitMessageLoop is called.
void RunMessageLoop();
void QuitMessageLoop();
void ShowErrorBox(const std::string& title, const std::string& message);
// The screen cursor, to show wherever the forms' peers are not told
// otherwise (over native controls); crDefault leaves each window its own.
void SetScreenCursor(TCursor cursor);
int PrimaryScreenDpi();
// The program's file name without directory or extension.
std::string ProgramName();
// The toolkit under the layer, with the version its library reports at run
// time where it has one: "Qt 6.8.2", "Win32".
std::string ToolkitName();

}  // namespace backend
}  // namespace ui
