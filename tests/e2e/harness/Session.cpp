#include "tests/e2e/harness/Session.h"

#include "tests/e2e/harness/Input.h"
#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Wine.h"
#include "tests/e2e/harness/XWindow.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace e2e {

Session::Session(XServer& server, const Target& target, const std::string& caption,
                 const std::vector<std::string>& environment)
    : Server_(server), Target_(target), Display_(server.Display()), Dpi_(server.Options().Dpi)
{
    RunDpiSetup(server, target);
    Log_ = ArtifactPath("program", "log");
    std::vector<std::string> variables = target.Environment;
    variables.insert(variables.end(), environment.begin(), environment.end());
    Program_ = Launch(
        target, server.ChildEnvironment(variables), Log_, 120s,
        [&] {
            Client_ = FindViewable(Display_, DefaultRootWindow(Display_), caption);
            return Client_ != 0;
        },
        "window '" + caption + "' on " + server.Name());
    Trace("window found");
    // A window manager may show the window before it has framed it: KWin
    // does, and until it has, the window's pixels cannot always be read.
    // Wine's own frames are not the window manager's.
    if (server.Options().WindowManager && !target.OwnFrame && !WaitUntil(10s, 20ms, [&] {
            return Framed(Display_, Client_) && Viewable(Display_, Client_);
        }))
        Fail("the window manager did not frame the window within 10 s");
    // Answers to pings go to the root window, with either of these masks.
    XSelectInput(Display_, DefaultRootWindow(Display_),
                 StructureNotifyMask | SubstructureNotifyMask);
    Settle();
    if (target.OwnFrame)
        LocateClientArea();
}

Session::~Session()
{
    Other_.reset();
    Program_.reset();
    ShowLogIfFailed(Log_, "the program");
}

void Session::Sync() const
{
    XSync(Display_, False);
}

Point Session::WindowSize() const
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(Display_, Client_, &attributes);
    return {attributes.width, attributes.height};
}

Point Session::WindowOrigin() const
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(Display_, Client_, DefaultRootWindow(Display_), 0, 0, &x, &y, &child);
    return {x, y};
}

Point Session::ClientSize() const
{
    const Point window = WindowSize();
    return {window.X - InsetSize_.X, window.Y - InsetSize_.Y};
}

Point Session::ClientOrigin() const
{
    const Point window = WindowOrigin();
    return {window.X + Inset_.X, window.Y + Inset_.Y};
}

void Session::LocateClientArea()
{
    const Point size = WindowSize();
    const Image window = Grab(Display_, Client_, 0, 0, size.X, size.Y);
    if (const auto insets = FindClientArea(window)) {
        Inset_ = insets->Origin;
        InsetSize_ = insets->Extra;
        Trace("client area at (" + std::to_string(Inset_.X) + "," + std::to_string(Inset_.Y) +
              ") inside the window");
        return;
    }
    const std::string path = window.SavePng(ArtifactPath("window", "png"));
    Fail("no client area found inside the window's frame; the window: " +
         (path.empty() ? std::string("(not saved)") : path));
}

Image Session::Screenshot() const
{
    const Point size = ClientSize();
    return Grab(Display_, Client_, Inset_.X, Inset_.Y, size.X, size.Y);
}

void Session::Ping() const
{
    const Atom protocols = Intern(Display_, "WM_PROTOCOLS");
    const Atom ping = Intern(Display_, "_NET_WM_PING");
    Atom* supported = nullptr;
    int count = 0;
    bool answers = false;
    if (XGetWMProtocols(Display_, Client_, &supported, &count) != 0) {
        answers = std::find(supported, supported + count, ping) != supported + count;
        XFree(supported);
    }
    Trace(answers ? "ping" : "no ping protocol");
    if (!answers)
        return;
    // A program answers a ping only after the events queued before it.
    static long serial = 1000;
    const long stamp = ++serial;
    SendClientMessage(Display_, Client_, "WM_PROTOCOLS",
                      {static_cast<long>(ping), stamp, static_cast<long>(Client_)},
                      Recipient::Window);
    const bool answered = WaitUntil(5s, 5ms, [&] {
        while (XPending(Display_) > 0) {
            XEvent reply;
            XNextEvent(Display_, &reply);
            if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                static_cast<Atom>(reply.xclient.data.l[0]) == ping &&
                reply.xclient.data.l[1] == stamp)
                return true;
        }
        return false;
    });
    if (answered)
        Trace("pong");
}

Image Session::Settle() const
{
    Sync();
    Ping();
    return HoldStill(3, 3s);
}

void Session::MoveToScreen(int x, int y) const
{
    MovePointer(Display_, x, y);
}

void Session::MoveTo(int x, int y) const
{
    const Point origin = ClientOrigin();
    MoveToScreen(origin.X + x, origin.Y + y);
}

void Session::Press(unsigned button) const
{
    PressButton(Display_, button);
}

void Session::Release(unsigned button) const
{
    ReleaseButton(Display_, button);
}

Point Session::Pointer() const
{
    const Point inWindow = PointerIn(Display_, Client_);
    return {inWindow.X - Inset_.X, inWindow.Y - Inset_.Y};
}

CursorImage Session::Cursor() const
{
    return ReadCursor(Display_);
}

void Session::Key(const std::string& keysym) const
{
    TapKey(Display_, keysym);
}

void Session::ActivateAnotherWindow()
{
    if (!Other_)
        Other_ = std::make_unique<OtherWindow>(Display_);
    Other_->Activate();
    Trace("another window active");
    Settle();
}

Point Session::RequestClientSize(Point size)
{
    if (Target_.OwnFrame) {
        const Point client = ClientSize();
        DragFrameCorner(Display_, WindowOrigin(), WindowSize(),
                        {size.X - client.X, size.Y - client.Y});
    } else {
        // The window manager answers with a ConfigureNotify, a synthetic one
        // when it grants nothing; a program that undoes a size it was given
        // asks for its own, which the window manager then applies.
        XSelectInput(Display_, Client_, StructureNotifyMask);
        XResizeWindow(Display_, Client_, static_cast<unsigned>(size.X),
                      static_cast<unsigned>(size.Y));
        Sync();
        std::optional<Point> answer;
        WaitUntil(5s, 5ms, [&] {
            XEvent event;
            while (!answer && XCheckTypedWindowEvent(Display_, Client_, ConfigureNotify, &event))
                answer = Point{event.xconfigure.width, event.xconfigure.height};
            return answer.has_value();
        });
        Trace(answer ? "configured " + std::to_string(answer->X) + "x" + std::to_string(answer->Y)
                     : std::string("no answer to the configure request"));
        XSelectInput(Display_, Client_, NoEventMask);
        if (answer == size)
            WaitUntil(5s, 20ms, [&] { return ClientSize() != size; });
    }
    Settle();
    return ClientSize();
}

Point Session::WaitForNewSize(Point before, std::optional<Point> expected)
{
    Sync();
    WaitUntil(10s, 20ms,
              [&] { return expected ? ClientSize() == *expected : ClientSize() != before; });
    Settle();
    const Point after = ClientSize();
    Trace("client area " + std::to_string(after.X) + "x" + std::to_string(after.Y) + " at (" +
          std::to_string(ClientOrigin().X) + "," + std::to_string(ClientOrigin().Y) + "), window " +
          std::to_string(WindowSize().X) + "x" + std::to_string(WindowSize().Y) + " at (" +
          std::to_string(WindowOrigin().X) + "," + std::to_string(WindowOrigin().Y) + ")");
    return after;
}

Point Session::SetMaximized(bool on)
{
    const Point before = ClientSize();
    if (Target_.OwnFrame) {
        // A double click on the caption toggles the state, as on Windows.
        DoubleClickCaption(Display_, WindowOrigin(), ClientOrigin(), before);
    } else {
        SendClientMessage(Display_, Client_, "_NET_WM_STATE",
                          {on ? 1 : 0 /* add or remove */,
                           static_cast<long>(Intern(Display_, "_NET_WM_STATE_MAXIMIZED_VERT")),
                           static_cast<long>(Intern(Display_, "_NET_WM_STATE_MAXIMIZED_HORZ")),
                           1 /* from an application */},
                          Recipient::WindowManager);
    }
    return WaitForNewSize(before);
}

Point Session::ChangeDpi(int dpi, std::optional<Point> expected)
{
    const Point before = ClientSize();
    if (Target_.DpiChange.empty())
        Server_.AnnounceDpi(dpi);
    else
        RunDpiChange(Server_, Target_, Dpi_, dpi);
    Dpi_ = dpi;
    return WaitForNewSize(before, expected);
}

long Session::WmState() const
{
    // The window manager's WM_STATE: its first field, the state.
    const Atom atom = Intern(Display_, "WM_STATE");
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long state = 0;
    if (XGetWindowProperty(Display_, Client_, atom, 0, 1, False, atom, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1)
        state = *reinterpret_cast<long*>(data);
    if (data != nullptr)
        XFree(data);
    return state;
}

bool Session::MinimizeAndRestore()
{
    constexpr long kNormalState = 1;
    constexpr long kIconicState = 3;
    SendClientMessage(Display_, Client_, "WM_CHANGE_STATE", {kIconicState},
                      Recipient::WindowManager);
    // Iconic, whether the window manager unmaps the window (openbox, xfwm4)
    // or keeps it mapped out of sight (mutter).
    if (!WaitUntil(10s, 20ms, [&] { return WmState() == kIconicState; }))
        return false;
    Trace("minimized");
    SendClientMessage(Display_, Client_, "_NET_ACTIVE_WINDOW",
                      {2 /* from a pager */, CurrentTime, 0}, Recipient::WindowManager);
    if (!WaitUntil(10s, 20ms,
                   [&] { return WmState() == kNormalState && Viewable(Display_, Client_); }))
        return false;
    Trace("restored from minimized");
    Settle();
    return true;
}

std::optional<int> Session::CloseByKeys(Clock::duration timeout)
{
    TapChord(Display_, {"Alt_L", "F4"});
    Trace("alt+F4 sent");
    const auto status = Program_->Wait(timeout);
    Trace("program ended: " + (status ? std::to_string(*status) : std::string("still running")));
    return status;
}

std::optional<int> Session::Close(Clock::duration timeout)
{
    SendClientMessage(Display_, Client_, "WM_PROTOCOLS",
                      {static_cast<long>(Intern(Display_, "WM_DELETE_WINDOW")), CurrentTime},
                      Recipient::Window);
    Trace("close sent");
    const auto status = Program_->Wait(timeout);
    Trace("program ended: " + (status ? std::to_string(*status) : std::string("still running")));
    return status;
}

}  // namespace e2e
