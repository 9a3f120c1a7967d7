#include "tests/e2e/harness/WaylandInput.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Sway.h"
#include "tests/e2e/harness/Target.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>

namespace e2e {

namespace {

// Linux input event codes (linux/input-event-codes.h).
unsigned ButtonCode(unsigned button)
{
    switch (button) {
    case 1: return 0x110;  // BTN_LEFT
    case 2: return 0x112;  // BTN_MIDDLE
    case 3: return 0x111;  // BTN_RIGHT
    }
    Fail("no such button: " + std::to_string(button));
}

unsigned KeyCode(const std::string& keysym)
{
    static const std::map<std::string, unsigned> codes = {
        {"Home", 102}, {"Prior", 104}, {"Left", 105},  {"Right", 106},   {"End", 107},
        {"Next", 109}, {"Escape", 1},  {"Return", 28}, {"space", 57},    {"Up", 103},
        {"Down", 108}, {"F4", 62},     {"Alt_L", 56},  {"Super_L", 125},
    };
    const auto found = codes.find(keysym);
    if (found == codes.end())
        Fail("no key code for keysym " + keysym);
    return found->second;
}

}  // namespace

VirtualInput::VirtualInput(Compositor& compositor, const std::string& client)
{
    // A client that died is reported by the next command, not by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    int commands[2];
    int replies[2];
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0)
        Fail("cannot make the input client's pipes");
    Log_ = ArtifactPath("input", "log");
    std::filesystem::remove(Log_);
    const Point output = compositor.OutputSize();
    Output_ = output;
    Client_ = std::make_unique<Process>(
        std::vector<std::string>{client, std::to_string(output.X), std::to_string(output.Y),
                                 compositor.Scale().Text()},
        compositor.ClientEnvironment(), commands[0], replies[1], Log_);
    close(commands[0]);
    close(replies[1]);
    Commands_ = commands[1];
    Replies_ = replies[0];
    const std::string first = ReadLine();
    if (first != "ready" && !StartsWith(first, "ready "))
        Fail("the input client did not start: '" + first + "'\n" + ReadText(Log_));
    if (StartsWith(first, "ready "))
        compositor.UseScreenCast(first.substr(6));
    Trace("virtual pointer and keyboard ready");
}

VirtualInput::~VirtualInput()
{
    // End of input ends the client, and its devices with it.
    if (Commands_ >= 0)
        close(Commands_);
    if (Client_ && !Client_->Wait(5s))
        Client_->Stop();
    Client_.reset();
    if (Replies_ >= 0)
        close(Replies_);
    ShowLogIfFailed(Log_, "the input client");
}

std::string VirtualInput::ReadLine()
{
    std::string line;
    const bool got = WaitUntil(10s, 0s, [&] {
        const auto end = Pending_.find('\n');
        if (end != std::string::npos) {
            line = Pending_.substr(0, end);
            Pending_.erase(0, end + 1);
            return true;
        }
        pollfd ready{Replies_, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            return false;
        char buffer[256];
        const ssize_t n = read(Replies_, buffer, sizeof buffer);
        if (n <= 0) {
            line = "(the input client ended)";
            return true;
        }
        Pending_.append(buffer, static_cast<std::size_t>(n));
        return false;
    });
    if (!got)
        Fail("the input client did not answer within 10 s");
    return line;
}

void VirtualInput::Send(const std::string& command)
{
    Trace("input: " + command);
    const std::string line = command + "\n";
    if (write(Commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        Fail("the input client is gone:\n" + ReadText(Log_));
    const std::string reply = ReadLine();
    if (reply != "ok")
        Fail("the input client answered '" + reply + "' to '" + command + "':\n" + ReadText(Log_));
}

void VirtualInput::MoveTo(Point device)
{
    // The pointer stays on the output, as a real one does.
    device = {std::clamp(device.X, 0, Output_.X - 1), std::clamp(device.Y, 0, Output_.Y - 1)};
    Send("move " + std::to_string(device.X) + " " + std::to_string(device.Y));
    Position_ = device;
}

void VirtualInput::Press(unsigned button)
{
    Send("button " + std::to_string(ButtonCode(button)) + " 1");
}

void VirtualInput::Release(unsigned button)
{
    Send("button " + std::to_string(ButtonCode(button)) + " 0");
}

void VirtualInput::Chord(const std::string& modifier, const std::string& keysym)
{
    const std::string held = std::to_string(KeyCode(modifier));
    Send("key " + held + " 1");
    TapKey(keysym);
    Send("key " + held + " 0");
}

void VirtualInput::TapKey(const std::string& keysym)
{
    const std::string code = std::to_string(KeyCode(keysym));
    Send("key " + code + " 1");
    Send("key " + code + " 0");
}

}  // namespace e2e
