#include "ui/qt/QtPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace ui::qt {

namespace {

std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

bool IsSet(const std::optional<std::string>& value)
{
    return value && !value->empty();
}

// QT_QPA_PLATFORM is a list of plugins to try in turn, separated by ';',
// each with optional ':'-separated arguments.
std::vector<std::string> PluginNames(const std::string& platforms)
{
    std::vector<std::string> names;
    std::string_view rest = platforms;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (!name.empty())
            names.emplace_back(name);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return names;
}

}  // namespace

DisplayEnvironment DisplayEnvironment::OfThisProcess()
{
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
            Variable("XDG_SESSION_TYPE"), Variable("XDG_RUNTIME_DIR")};
}

bool PlatformPluginInstalled(const std::string& name)
{
    QStringList directories;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty())
        directories << own;
    for (const QString& path : QCoreApplication::libraryPaths())
        directories << path + QStringLiteral("/platforms");
    const QString wanted = QString::fromStdString(name);
    for (const QString& directory : directories) {
        for (const QFileInfo& file : QDir(directory).entryInfoList(QDir::Files)) {
            const QJsonArray keys = QPluginLoader(file.absoluteFilePath())
                                        .metaData()
                                        .value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            for (const auto& key : keys)
                if (key.toString().compare(wanted, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

PlatformPrediction PredictPlatform(const DisplayEnvironment& environment,
                                   const PluginLookup& installed)
{
    PlatformPrediction platform;
    // Unset, Qt picks X11 or Wayland itself, from the variables read below;
    // set, only the plugins it names are tried, in turn.
    bool namesWayland = false;
    if (IsSet(environment.Platform)) {
        platform.Requested = environment.Platform;
        const std::vector<std::string> names = PluginNames(*environment.Platform);
        platform.MayTakeAnother = names.empty();
        bool anyInstalled = false;
        for (const std::string& name : names) {
            if (name == "xcb")
                platform.MayTakeX11 = true;
            else if (name.rfind("wayland", 0) == 0)
                platform.MayTakeWayland = namesWayland = true;
            else
                platform.MayTakeAnother = true;
            anyInstalled = anyInstalled || installed(name);
        }
        platform.NoneInstalled = !names.empty() && !anyInstalled;
    } else {
        platform.MayTakeX11 = platform.MayTakeWayland = true;
    }

    if (platform.MayTakeX11 && IsSet(environment.X))
        platform.XDisplay = environment.X;

    // Qt goes to Wayland when told to, or when the session says it is one;
    // its client library then falls back to "wayland-0" in the runtime
    // directory when WAYLAND_DISPLAY is not set.
    const bool sessionIsWayland = environment.SessionType == std::optional<std::string>("wayland");
    if (platform.MayTakeWayland &&
        (IsSet(environment.Wayland) || namesWayland || sessionIsWayland)) {
        WaylandSocket socket;
        socket.Name = IsSet(environment.Wayland) ? *environment.Wayland : "wayland-0";
        socket.OnlyTheSessionSays = !IsSet(environment.Wayland) && !namesWayland;
        if (socket.Name.front() == '/') {
            socket.Path = socket.Name;
        } else if (IsSet(environment.RuntimeDir)) {
            socket.Directory = environment.RuntimeDir;
            socket.Path = *environment.RuntimeDir + "/" + socket.Name;
        }
        platform.Wayland = socket;
    }
    return platform;
}

}  // namespace ui::qt
