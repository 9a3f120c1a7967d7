#include "ui/qt/X11Window.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QResource>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <xcb/xcb.h>

#include "ui/qt/QtRuntime.h"

namespace ui::qt {

namespace {

// Qt's connection to the X server, and the root window that the window
// manager's own properties hang on and that requests to it go to.
struct X11 {
    xcb_connection_t* Connection;
    xcb_window_t Root;
};

// None off X11 (the offscreen plugin answers to the X11 interface without
// having a connection).
std::optional<X11> OnX11()
{
    if (RunningWindowSystem() != WindowSystem::X11 || qGuiApp == nullptr)
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return std::nullopt;
    return X11{connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root};
}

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
std::string WindowManagerName(const X11& x11)
{
    xcb_connection_t* connection = x11.Connection;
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
    const std::string check =
        property(x11.Root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t))
        return {};
    xcb_window_t window = 0;
    std::memcpy(&window, check.data(), sizeof window);
    return property(window, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"));
}

void SendState(const X11& x11, xcb_window_t window, std::uint32_t action)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(x11.Connection, "_NET_WM_STATE");
    message.data.data32[0] = action;
    message.data.data32[1] = Atom(x11.Connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[2] = Atom(x11.Connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[3] = 1;  // from an application
    xcb_send_event(x11.Connection, 0, x11.Root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

class DestructionWatch final : public QAbstractNativeEventFilter {
public:
    DestructionWatch(xcb_window_t window, std::function<void()> destroyed)
        : Window_(window), Destroyed_(std::move(destroyed))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~DestructionWatch() override
    {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window != Window_)
            return false;
        // Once only; the window itself never comes back.
        if (auto destroyed = std::exchange(Destroyed_, nullptr))
            destroyed();
        return false;
    }

private:
    xcb_window_t Window_;
    std::function<void()> Destroyed_;
};

xcb_window_t WindowOf(QWidget& window)
{
    return static_cast<xcb_window_t>(window.winId());
}

}  // namespace

void HoldFrameSize(QWidget& window, QSize size)
{
    if (!OnX11())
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
    return OnX11().has_value();
}

void ReleaseFrameSize(QWidget& window)
{
    if (!OnX11())
        return;
    window.setSizeIncrement(0, 0);
    window.setBaseSize(0, 0);
    window.setMinimumSize(0, 0);
}

void MaximizeAgain(QWidget& window)
{
    const std::optional<X11> x11 = OnX11();
    if (!x11)
        return;
    SendState(*x11, WindowOf(window), 0);
    SendState(*x11, WindowOf(window), 1);
    xcb_flush(x11->Connection);
}

void SetFixedFrameHints(QWidget& window)
{
    const std::optional<X11> x11 = OnX11();
    if (!x11)
        return;
    const xcb_atom_t atom = Atom(x11->Connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    // The frame gets no resize handles. The resize function itself stays
    // where the window manager refuses to maximize a window that may not be
    // resized (openbox, KWin; mutter ignores the function): the window must
    // still maximize, and the size hints keep its size (HoldFrameSize).
    // xfwm4 maximizes a window without it, and then offers no resize
    // borders at all.
    const std::uint32_t resize = WindowManagerName(*x11) == "Xfwm4" ? 0 : kFuncResize;
    const MotifHints hints{
        kHintsFunctions | kHintsDecorations,
        resize | kFuncMove | kFuncMinimize | kFuncMaximize | kFuncClose,
        kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize | kDecorMaximize,
        0,
        0,
    };
    xcb_change_property(x11->Connection, XCB_PROP_MODE_REPLACE, WindowOf(window), atom, atom, 32,
                        sizeof hints / 4, &hints);
    xcb_flush(x11->Connection);
}

void SetProgramIcon(QWidget& window)
{
    const std::optional<X11> x11 = OnX11();
    if (!x11)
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
    const xcb_atom_t atom = Atom(x11->Connection, "_NET_WM_ICON");
    if (atom == XCB_ATOM_NONE)
        return;
    xcb_change_property(x11->Connection, XCB_PROP_MODE_REPLACE, WindowOf(window), atom,
                        XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(pixels.size() / 4),
                        pixels.constData());
    xcb_flush(x11->Connection);
}

std::shared_ptr<void> WatchForeignDestruction(QWidget& window, std::function<void()> destroyed)
{
    if (!OnX11())
        return nullptr;
    return std::make_shared<DestructionWatch>(WindowOf(window), std::move(destroyed));
}

}  // namespace ui::qt
