#include "ui/qt/X11Frame.h"

#include <QResource>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

#include "ui/qt/QtRuntime.h"

namespace ui::qt {

namespace {

// The Motif window manager hints, which X11 window managers still read to
// decide which frame parts and window functions a window gets.
struct MotifHints {
    std::uint32_t Flags;
    std::uint32_t Functions;
    std::uint32_t Decorations;
    std::int32_t InputMode;
    std::uint32_t Status;
};

constexpr std::uint32_t kHintsFunctions = 1u << 0;
constexpr std::uint32_t kHintsDecorations = 1u << 1;

constexpr std::uint32_t kFuncResize = 1u << 1;
constexpr std::uint32_t kFuncMove = 1u << 2;
constexpr std::uint32_t kFuncMinimize = 1u << 3;
constexpr std::uint32_t kFuncMaximize = 1u << 4;
constexpr std::uint32_t kFuncClose = 1u << 5;

constexpr std::uint32_t kDecorBorder = 1u << 1;
constexpr std::uint32_t kDecorTitle = 1u << 3;
constexpr std::uint32_t kDecorMenu = 1u << 4;
constexpr std::uint32_t kDecorMinimize = 1u << 5;
constexpr std::uint32_t kDecorMaximize = 1u << 6;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
}

// The largest size a size hint holds (X coordinates are 16-bit): a step
// of this, from the base size, is never made.
constexpr int kNoStep = 32767;

// The name the window manager announces on its check window
// (_NET_SUPPORTING_WM_CHECK); empty where none is running.
std::string WindowManagerName(xcb_connection_t* connection)
{
    const auto property = [connection](xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        std::string value;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, type, 0, 256), nullptr);
        if (reply != nullptr && reply->type == type)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        free(reply);
        return value;
    };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::string check =
        property(root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t))
        return {};
    xcb_window_t window = 0;
    std::memcpy(&window, check.data(), sizeof window);
    return property(window, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"));
}

void SendState(xcb_connection_t* connection, xcb_window_t window, std::uint32_t action)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(connection, "_NET_WM_STATE");
    message.data.data32[0] = action;
    message.data.data32[1] = Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[2] = Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[3] = 1;  // from an application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

}  // namespace

void HoldFrameSize(QWidget& window, QSize size)
{
    if (X11Connection() == nullptr)
        return;
    // A size fixed by equal smallest and largest sizes is one no window
    // manager maximizes (openbox, mutter, xfwm4 and KWin alike). A step
    // too large to take keeps the size through a drag of the frame, and
    // mutter, openbox and xfwm4 leave steps aside when they maximize.
    window.setMinimumSize(size);
    window.setBaseSize(size);
    window.setSizeIncrement(kNoStep, kNoStep);
}

bool CanHoldFrameSize()
{
    return X11Connection() != nullptr;
}

void ReleaseFrameSize(QWidget& window)
{
    if (X11Connection() == nullptr)
        return;
    window.setSizeIncrement(0, 0);
    window.setBaseSize(0, 0);
    window.setMinimumSize(0, 0);
}

void MaximizeAgain(QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    SendState(connection, id, 0);
    SendState(connection, id, 1);
    xcb_flush(connection);
}

void SetFixedFrameHints(QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    // The frame gets no resize handles. The resize function itself stays
    // where the window manager refuses to maximize a window that may not be
    // resized (openbox, KWin; mutter ignores the function): the window must
    // still maximize, and the size hints keep its size (HoldFrameSize).
    // xfwm4 maximizes a window without it, and then offers no resize
    // borders at all.
    const std::uint32_t resize = WindowManagerName(connection) == "Xfwm4" ? 0 : kFuncResize;
    const MotifHints hints{
        kHintsFunctions | kHintsDecorations,
        resize | kFuncMove | kFuncMinimize | kFuncMaximize | kFuncClose,
        kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize | kDecorMaximize,
        0,
        0,
    };
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom, atom, 32, sizeof hints / 4,
                        &hints);
    xcb_flush(connection);
}

void SetProgramIcon(QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    // Made by the build from the icon's pictures, already in the form the
    // property takes: for each size its width, height and pixels, as
    // 32-bit numbers in this machine's byte order (resources/icon-pixels.cpp
    // of the program). Stored uncompressed, it comes back without a copy
    // and is sent straight from the program's image, where pictures decoded
    // at run time and handed to the toolkit would be held three times over.
    const QByteArray pixels = QResource(QStringLiteral(":/MAINICON/pixels")).uncompressedData();
    if (pixels.size() < 12 || pixels.size() % 4 != 0)
        return;
    const xcb_atom_t atom = Atom(connection, "_NET_WM_ICON");
    if (atom == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom, XCB_ATOM_CARDINAL, 32,
                        static_cast<std::uint32_t>(pixels.size() / 4), pixels.constData());
    xcb_flush(connection);
}

}  // namespace ui::qt
