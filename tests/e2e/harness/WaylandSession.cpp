#include "tests/e2e/harness/WaylandSession.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/WaylandScreen.h"

#include <memory>

namespace e2e {

namespace {

std::vector<std::string> ProgramEnvironment(const Compositor& compositor, const Target& target,
                                            const std::vector<std::string>& more = {})
{
    auto extra = target.Environment;
    extra.push_back("QT_QPA_PLATFORM=wayland");
    extra.insert(extra.end(), more.begin(), more.end());
    return compositor.ClientEnvironment(extra);
}

}  // namespace

const Reference& WaylandReference(const Compositor& compositor, const Target& target)
{
    // One strip for every scale: the layout follows the output's scale, the
    // strip is drawn the same at all of them.
    static std::unique_ptr<Reference> kept;
    if (!kept) {
        if (target.ReferenceCommand.empty())
            Fail("no reference renderer given for target " + target.Name);
        Image strip =
            Reference::Render(target.ReferenceCommand, ProgramEnvironment(compositor, target),
                              "wayland|" + target.Name + "|" + Joined(target.Environment));
        kept = std::make_unique<Reference>(std::move(strip), Reference::kViewportColour);
    }
    return *kept;
}

WaylandSession::WaylandSession(Compositor& compositor, VirtualInput& input, const Target& target,
                               const std::string& appId,
                               const std::vector<std::string>& environment)
    : Compositor_(compositor), Input_(input), AppId_(appId)
{
    Log_ = ArtifactPath("program", "log");
    std::optional<WaylandWindow> found;
    Program_ = Launch(
        target, ProgramEnvironment(compositor, target, environment), Log_, 60s,
        [&] {
            found = Compositor_.FindWindow(AppId_);
            return found && found->Size.X > 0;
        },
        "window with app_id '" + AppId_ + "'");
    // sway gives a new window the keyboard focus; the keys the scenarios
    // send depend on it.
    const bool focused = WaitUntil(10s, 50ms, [&] {
        found = Compositor_.FindWindow(AppId_);
        return found && found->Focused;
    });
    if (!focused)
        Fail("the program's window did not get the keyboard focus");
    Window_ = *found;
    Trace("window at " + std::to_string(Window_.Origin.X) + "," + std::to_string(Window_.Origin.Y) +
          ", " + std::to_string(Window_.Size.X) + "x" + std::to_string(Window_.Size.Y) +
          " logical");
    Settle();
}

WaylandSession::~WaylandSession()
{
    Program_.reset();
    ShowLogIfFailed(Log_, "the program");
}

WaylandWindow WaylandSession::Locate() const
{
    const auto found = Compositor_.FindWindow(AppId_);
    if (!found)
        Fail("the program's window is gone from sway's tree");
    return *found;
}

std::string WaylandSession::Output() const
{
    return ReadText(Log_);
}

Point WaylandSession::ClientSize() const
{
    return Compositor_.Scale().DeviceSize(Window_.Origin, Window_.Size);
}

Point WaylandSession::LogicalSize() const
{
    return Window_.Size;
}

Point WaylandSession::ClientOrigin() const
{
    return Compositor_.Scale().ToDevice(Window_.Origin);
}

bool WaylandSession::Focused() const
{
    return Locate().Focused;
}

Image WaylandSession::Screenshot() const
{
    return Capture(Compositor_, ClientOrigin(), ClientSize());
}

Image WaylandSession::Settle() const
{
    return HoldStill(3, 5s);
}

void WaylandSession::MoveTo(int x, int y) const
{
    const Point origin = ClientOrigin();
    Input_.MoveTo({origin.X + x, origin.Y + y});
}

void WaylandSession::Press(unsigned button) const
{
    Input_.Press(button);
}

void WaylandSession::Release(unsigned button) const
{
    Input_.Release(button);
}

Point WaylandSession::Pointer() const
{
    const Point origin = ClientOrigin();
    return {Input_.Position().X - origin.X, Input_.Position().Y - origin.Y};
}

void WaylandSession::Key(const std::string& keysym) const
{
    Input_.TapKey(keysym);
}

Point WaylandSession::ChangeScale(double scale)
{
    const Point before = ClientSize();
    Compositor_.SetScale(scale);
    WaitUntil(10s, 50ms, [&] {
        Window_ = Locate();
        return ClientSize() != before;
    });
    Settle();
    Window_ = Locate();
    Trace("client area " + std::to_string(ClientSize().X) + "x" + std::to_string(ClientSize().Y) +
          " at scale " + OutputScale(scale).Text());
    return ClientSize();
}

Point WaylandSession::SetMaximized(bool maximized)
{
    const Point before = Window_.Size;
    // mutter maximizes and restores through its own keybindings.
    if (Compositor_.Kind() == CompositorKind::Mutter)
        Input_.Chord("Super_L", maximized ? "Up" : "Down");
    else
        Compositor_.SetMaximized(AppId_, maximized);
    WaitUntil(10s, 50ms, [&] {
        Window_ = Locate();
        return Window_.Size != before;
    });
    Settle();
    Window_ = Locate();
    Trace(std::string(maximized ? "maximized" : "restored") + ": client area " +
          std::to_string(ClientSize().X) + "x" + std::to_string(ClientSize().Y));
    return ClientSize();
}

void WaylandSession::SetMinimized(bool minimized)
{
    Compositor_.SetMinimized(AppId_, minimized);
    Settle();
    Window_ = Locate();
}

std::optional<int> WaylandSession::Close(Clock::duration timeout)
{
    // A second close finds the window gone already; the program may still
    // be on its way out.
    if (Compositor_.FindWindow(AppId_)) {
        if (Compositor_.Kind() == CompositorKind::Mutter)
            Input_.Chord("Alt_L", "F4");
        else
            Compositor_.CloseWindow(AppId_);
        Trace("close sent");
    }
    const auto status = Program_->Wait(timeout);
    Trace("program ended: " + (status ? std::to_string(*status) : std::string("still running")));
    return status;
}

}  // namespace e2e
