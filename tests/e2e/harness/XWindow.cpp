#include "tests/e2e/harness/XWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace e2e {

namespace {

bool HasCaption(::Display* display, Window window, const std::string& caption)
{
    if (TextProperty(display, window, XA_WM_NAME, AnyPropertyType) == caption)
        return true;
    return TextProperty(display, window, Intern(display, "_NET_WM_NAME"),
                        Intern(display, "UTF8_STRING")) == caption;
}

// A frame that mutter (44 on) has its frame drawer make: titled as the
// window it holds, and mapped before that window is put in it.
bool IsMutterFrame(::Display* display, Window window)
{
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0)
        return false;
    const bool frame =
        hint.res_class != nullptr && std::string(hint.res_class) == "mutter-x11-frames";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return frame;
}

}  // namespace

Atom Intern(::Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

std::string TextProperty(::Display* display, Window window, Atom property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                           &count, &after, &data) != Success ||
        data == nullptr)
        return {};
    std::string text(reinterpret_cast<char*>(data), count);
    XFree(data);
    return text;
}

bool Viewable(::Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool Framed(::Display* display, Window window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return false;
    if (children != nullptr)
        XFree(children);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool told =
        XGetWindowProperty(display, window, Intern(display, "_NET_FRAME_EXTENTS"), 0, 4, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data != nullptr && items == 4;
    if (data != nullptr)
        XFree(data);
    return parent != root && told;
}

Window FindViewable(::Display* display, Window under, const std::string& caption)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (HasCaption(display, children[i], caption) && Viewable(display, children[i]) &&
            !IsMutterFrame(display, children[i]))
            found = children[i];
        else
            found = FindViewable(display, children[i], caption);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

void SendClientMessage(::Display* display, Window window, const char* type,
                       std::initializer_list<long> data, Recipient to)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern(display, type);
    event.xclient.format = 32;
    std::copy(data.begin(), data.begin() + std::min<std::size_t>(data.size(), 5),
              event.xclient.data.l);
    if (to == Recipient::WindowManager)
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    else
        XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

}  // namespace e2e
