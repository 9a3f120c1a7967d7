#include "tests/e2e/harness/Input.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Wait.h"
#include "tests/e2e/harness/XWindow.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace e2e {

void MovePointer(::Display* display, int x, int y)
{
    QueuePointerMotion(display, x, y);
    XSync(display, False);
}

void QueuePointerMotion(::Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
}

void PressButton(::Display* display, unsigned button)
{
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
}

void ReleaseButton(::Display* display, unsigned button)
{
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

Point PointerIn(::Display* display, Window window)
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {x, y};
}

void TapKey(::Display* display, const std::string& keysym)
{
    const KeySym sym = XStringToKeysym(keysym.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (code == 0)
        Fail("no key for keysym '" + keysym + "'");
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

void TapChord(::Display* display, const std::vector<std::string>& keysyms)
{
    std::vector<KeyCode> codes;
    for (const std::string& keysym : keysyms) {
        const KeySym sym = XStringToKeysym(keysym.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0)
            Fail("no key for keysym '" + keysym + "'");
        codes.push_back(code);
    }
    for (const KeyCode code : codes)
        XTestFakeKeyEvent(display, code, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(display, *it, False, CurrentTime);
    XSync(display, False);
}

OtherWindow::OtherWindow(::Display* display) : Display_(display)
{
    const int screen = DefaultScreen(display);
    const int size = 80;
    const int x = DisplayWidth(display, screen) - size - 20;
    const int y = DisplayHeight(display, screen) - size - 40;
    Window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, size, size, 0,
                                  BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, Window_, "another program");
    XSizeHints hints{};
    hints.flags = USPosition;
    hints.x = x;
    hints.y = y;
    XSetWMNormalHints(display, Window_, &hints);
    XMapRaised(display, Window_);
    XSync(display, False);
}

OtherWindow::~OtherWindow()
{
    XDestroyWindow(Display_, Window_);
    XSync(Display_, False);
}

void OtherWindow::Activate()
{
    // As a taskbar asks the window manager to switch windows; where no
    // window manager takes the request, the focus is set directly. The
    // first look is after the first request.
    bool asked = false;
    const bool active = WaitUntil(10s, 50ms, [&] {
        if (asked) {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(Display_, &focus, &revert);
            if (focus == Window_)
                return true;
            if (Viewable(Display_, Window_)) {
                XSetInputFocus(Display_, Window_, RevertToParent, CurrentTime);
                XSync(Display_, False);
            }
        }
        SendClientMessage(Display_, Window_, "_NET_ACTIVE_WINDOW",
                          {2 /* from a pager */, CurrentTime}, Recipient::WindowManager);
        asked = true;
        return false;
    });
    if (!active)
        Fail("another window could not be made the active one");
}

}  // namespace e2e
