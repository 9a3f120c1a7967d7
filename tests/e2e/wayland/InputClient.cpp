// A Wayland client that is the session's one pointer and one keyboard: both
// made once, before the program under test starts, and kept until this
// client ends, so that the program binds the seat's devices once and every
// event after that reaches it.
//
// Usage: wayland_input OUTPUT-WIDTH OUTPUT-HEIGHT   (the output's device pixels)
// with WAYLAND_DISPLAY (and XDG_RUNTIME_DIR) naming the compositor. It prints
// "ready" once both devices exist, then reads one command a line:
//   move X Y              the pointer to device pixel (X, Y) of the output
//   button CODE 1|0       a button (evdev code: 272 left, 273 right, 274 middle)
//   key CODE 1|0          a key (evdev code)
// and answers each with "ok" once the compositor has handled it (a
// roundtrip), or "error ..." for a line it does not understand.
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
#include <sstream>
#include <string>

namespace {

struct Globals {
    wl_seat* Seat = nullptr;
    zwlr_virtual_pointer_manager_v1* Pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* Keyboards = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->Seat == nullptr)
        globals->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->Pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->Keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        Die("usage: wayland_input OUTPUT-WIDTH OUTPUT-HEIGHT");
    const std::uint32_t extentX = static_cast<std::uint32_t>(std::atoi(argv[1]));
    const std::uint32_t extentY = static_cast<std::uint32_t>(std::atoi(argv[2]));
    if (extentX == 0 || extentY == 0)
        Die("bad output size");

    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        Die("cannot connect to the Wayland display");
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.Seat == nullptr || globals.Pointers == nullptr || globals.Keyboards == nullptr)
        Die("the compositor lacks a seat, virtual pointers or virtual keyboards");

    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Pointers, globals.Seat);
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.Keyboards, globals.Seat);
    SendKeymap(keyboard);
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
            zwlr_virtual_pointer_v1_motion_absolute(pointer, Milliseconds(), static_cast<std::uint32_t>(a),
                                                    static_cast<std::uint32_t>(b), extentX, extentY);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "button" && numbers && b <= 1) {
            zwlr_virtual_pointer_v1_button(pointer, Milliseconds(), static_cast<std::uint32_t>(a),
                                           b == 1 ? WL_POINTER_BUTTON_STATE_PRESSED
                                                  : WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "key" && numbers && b <= 1) {
            zwp_virtual_keyboard_v1_key(keyboard, Milliseconds(), static_cast<std::uint32_t>(a),
                                        b == 1 ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        } else {
            std::cout << "error: " << line << std::endl;
            continue;
        }
        if (wl_display_roundtrip(display) < 0)
            Die("lost the compositor");
        std::cout << "ok" << std::endl;
    }
    // The devices go with the connection; the proxies are freed here.
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwp_virtual_keyboard_manager_v1_destroy(globals.Keyboards);
    zwlr_virtual_pointer_manager_v1_destroy(globals.Pointers);
    wl_seat_destroy(globals.Seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
