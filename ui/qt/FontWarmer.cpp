#include "ui/qt/FontWarmer.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <system_error>

namespace ui::qt {

void FontWarmer::Start()
{
    if (Started_)
        return;
    Started_ = true;
    try {
        Thread_ = std::jthread([appMade = AppMade_.get_future()]() mutable {
            FcInit();
            if (appMade.get())
                QFontDatabase::families();
        });
    } catch (const std::system_error&) {
        // No thread to be had (address space or process limits): the fonts
        // are readied when first used, on the GUI thread.
    }
}

void FontWarmer::Stop()
{
    HandOver(false);
    if (Thread_.joinable())
        Thread_.join();
}

void FontWarmer::HandOver(bool appMade)
{
    if (HandedOver_)
        return;
    HandedOver_ = true;
    AppMade_.set_value(appMade);
}

}  // namespace ui::qt
