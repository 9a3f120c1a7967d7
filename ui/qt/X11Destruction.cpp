#include "ui/qt/X11Destruction.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <utility>
#include <xcb/xcb.h>

#include "ui/qt/QtRuntime.h"

namespace ui::qt {

namespace {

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

}  // namespace

std::shared_ptr<void> WatchForeignDestruction(QWidget& window, std::function<void()> destroyed)
{
    if (X11Connection() == nullptr)
        return nullptr;
    return std::make_shared<DestructionWatch>(static_cast<xcb_window_t>(window.winId()),
                                              std::move(destroyed));
}

}  // namespace ui::qt
