// A Wayland client that is the session's one pointer and one keyboard: both
// made once, before the program under test starts, and kept until this
// client ends, so that the program binds the seat's devices once and every
// event after that reaches it.
//
// Usage: wayland_input OUTPUT-WIDTH OUTPUT-HEIGHT [SCALE]
// (the output's device pixels, and its scale: 1 unless given) with
// WAYLAND_DISPLAY (and XDG_RUNTIME_DIR) naming the compositor. The devices
// are wlroots' virtual pointer and keyboard where the compositor has them
// (sway), else KWin's fake input, which drives the seat's own. It prints
// "ready" once both devices exist, then reads one command a line:
//   move X Y              the pointer to device pixel (X, Y) of the output
//   button CODE 1|0       a button (evdev code: 272 left, 273 right, 274 middle)
//   key CODE 1|0          a key (evdev code)
// and answers each with "ok" once the compositor has handled it (a
// roundtrip), or "error ..." for a line it does not understand.
#include "tests/e2e/wayland/fake-input-client.h"
#include "tests/e2e/wayland/virtual-keyboard-client.h"
#include "tests/e2e/wayland/virtual-pointer-client.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct Globals {
    wl_seat* Seat = nullptr;
    zwlr_virtual_pointer_manager_v1* Pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* Keyboards = nullptr;
    org_kde_kwin_fake_input* Fake = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->Seat == nullptr)
        globals->Seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->Pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->Keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        globals->Fake = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

[[noreturn]] void Die(const std::string& message)
{
    std::fprintf(stderr, "wayland_input: %s\n", message.c_str());
    std::exit(1);
}

std::uint32_t Milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The keymap a US keyboard has, as the text the protocol passes in a file.
void SendKeymap(zwp_virtual_keyboard_v1* keyboard)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context == nullptr)
        Die("no xkb context");
    const xkb_rule_names names{nullptr, "pc105", "us", nullptr, nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr)
        Die("cannot compile a US keymap (is xkb-data installed?)");
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("ruler-keymap", MFD_CLOEXEC);
    if (fd < 0)
        Die("memfd_create failed");
    for (std::size_t written = 0; written < size;) {
        const ssize_t n = write(fd, text + written, size - written);
        if (n <= 0)
            Die("cannot write the keymap");
        written += static_cast<std::size_t>(n);
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(size));
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    // The fd is copied into the message, which a roundtrip sends.
    close(fd);
}

// The session's pointer and keyboard, whichever protocol makes them.
class Devices {
public:
    Devices(const Globals& globals, std::uint32_t extentX, std::uint32_t extentY, double scale)
        : ExtentX_(extentX), ExtentY_(extentY), Scale_(scale)
    {
        if (globals.Pointers != nullptr && globals.Keyboards != nullptr) {
            Pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Pointers,
                                                                              globals.Seat);
            Keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.Keyboards,
                                                                                globals.Seat);
            SendKeymap(Keyboard_);
        } else if (globals.Fake != nullptr) {
            Fake_ = globals.Fake;
            // Granted at once where the compositor checks no permissions
            // (KWIN_WAYLAND_NO_PERMISSION_CHECKS), as in the test sessions.
            org_kde_kwin_fake_input_authenticate(Fake_, "ruler end-to-end tests", "test input");
        } else {
            Die("the compositor offers neither virtual pointers and keyboards nor fake input");
        }
    }

    ~Devices()
    {
        if (Keyboard_ != nullptr)
            zwp_virtual_keyboard_v1_destroy(Keyboard_);
        if (Pointer_ != nullptr)
            zwlr_virtual_pointer_v1_destroy(Pointer_);
    }

    void Move(std::uint32_t x, std::uint32_t y)
    {
        if (Fake_ != nullptr) {
            // In the compositor's logical units.
            org_kde_kwin_fake_input_pointer_motion_absolute(Fake_, wl_fixed_from_double(x / Scale_),
                                                            wl_fixed_from_double(y / Scale_));
            return;
        }
        zwlr_virtual_pointer_v1_motion_absolute(Pointer_, Milliseconds(), x, y, ExtentX_, ExtentY_);
        zwlr_virtual_pointer_v1_frame(Pointer_);
    }

    void Button(std::uint32_t code, bool pressed)
    {
        const std::uint32_t state =
            pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
        if (Fake_ != nullptr) {
            org_kde_kwin_fake_input_button(Fake_, code, state);
            return;
        }
        zwlr_virtual_pointer_v1_button(Pointer_, Milliseconds(), code, state);
        zwlr_virtual_pointer_v1_frame(Pointer_);
    }

    void Key(std::uint32_t code, bool pressed)
    {
        const std::uint32_t state =
            pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED;
        if (Fake_ != nullptr)
            org_kde_kwin_fake_input_keyboard_key(Fake_, code, state);
        else
            zwp_virtual_keyboard_v1_key(Keyboard_, Milliseconds(), code, state);
    }

private:
    std::uint32_t ExtentX_;
    std::uint32_t ExtentY_;
    double Scale_;
    zwlr_virtual_pointer_v1* Pointer_ = nullptr;
    zwp_virtual_keyboard_v1* Keyboard_ = nullptr;
    org_kde_kwin_fake_input* Fake_ = nullptr;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        Die("usage: wayland_input OUTPUT-WIDTH OUTPUT-HEIGHT [SCALE]");
    const std::uint32_t extentX = static_cast<std::uint32_t>(std::atoi(argv[1]));
    const std::uint32_t extentY = static_cast<std::uint32_t>(std::atoi(argv[2]));
    const double scale = argc == 4 ? std::atof(argv[3]) : 1.0;
    if (extentX == 0 || extentY == 0 || scale <= 0)
        Die("bad output size or scale");

    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        Die("cannot connect to the Wayland display");
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.Seat == nullptr)
        Die("the compositor has no seat");

    auto devices = std::make_unique<Devices>(globals, extentX, extentY, scale);
    if (wl_display_roundtrip(display) < 0)
        Die("the compositor refused the devices");
    std::cout << "ready" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        long a = -1;
        long b = -1;
        words >> command >> a >> b;
        const bool numbers = !words.fail() && a >= 0 && b >= 0;
        if (command == "move" && numbers) {
            devices->Move(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
        } else if (command == "button" && numbers && b <= 1) {
            devices->Button(static_cast<std::uint32_t>(a), b == 1);
        } else if (command == "key" && numbers && b <= 1) {
            devices->Key(static_cast<std::uint32_t>(a), b == 1);
        } else {
            std::cout << "error: " << line << std::endl;
            continue;
        }
        if (wl_display_roundtrip(display) < 0)
            Die("lost the compositor");
        std::cout << "ok" << std::endl;
    }
    // The devices go with the connection; the proxies are freed here.
    devices.reset();
    if (globals.Fake != nullptr)
        org_kde_kwin_fake_input_destroy(globals.Fake);
    if (globals.Keyboards != nullptr)
        zwp_virtual_keyboard_manager_v1_destroy(globals.Keyboards);
    if (globals.Pointers != nullptr)
        zwlr_virtual_pointer_manager_v1_destroy(globals.Pointers);
    wl_seat_destroy(globals.Seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
