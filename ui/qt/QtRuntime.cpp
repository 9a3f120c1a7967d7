#include "ui/qt/QtRuntime.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <optional>

namespace ui::qt {

namespace {

const QVersionNumber& Running()
{
    static const QVersionNumber version = QLibraryInfo::version();
    return version;
}

bool From(int major, int minor)
{
    return Running() >= QVersionNumber(major, minor);
}

}  // namespace

bool RunningQt(QtDoes behaviour)
{
    switch (behaviour) {
    case QtDoes::FollowOutputScale: return From(6, 5);
    case QtDoes::TakeFractionalScale: return From(6, 5);
    case QtDoes::SendDevicePixelRatioChange: return From(6, 6);
    case QtDoes::PaintOnSwitchableGuiPool: return From(6, 8);
    }
    return false;
}

std::string RunningQtVersion()
{
    return Running().toString().toStdString();
}

WindowSystem RunningWindowSystem()
{
    // Asked once the application has chosen its plugin, which it keeps.
    static std::optional<WindowSystem> known;
    if (!known && qGuiApp != nullptr) {
        const QString name = QGuiApplication::platformName();
        known = name == QLatin1String("xcb")                ? WindowSystem::X11
                : name.startsWith(QLatin1String("wayland")) ? WindowSystem::Wayland
                                                            : WindowSystem::Other;
    }
    return known.value_or(WindowSystem::Other);
}

}  // namespace ui::qt
