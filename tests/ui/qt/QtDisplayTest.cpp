// Which plugin and display the Qt backend foresees Qt trying before it
// starts Qt, and the line a user gets when none answers. The displays and
// plugins here are pretend ones: each case says which would answer, and the
// probes record what was tried.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/qt/QtDisplay.h"
#include "ui/qt/QtPlatform.h"

namespace {

using ui::qt::DisplayEnvironment;

constexpr const char* kNeeds = "; this program needs a graphical desktop (X11 or Wayland)";

struct DisplayCase {
    const char* Name;
    DisplayEnvironment Environment;
    std::vector<std::string> Answering;  // X display names and Wayland socket paths
    std::vector<std::string> Tried;      // in order, as "x:NAME" or "wayland:PATH"
    std::optional<std::string> Line;     // without the program's name; none when it may start
};

void PrintTo(const DisplayCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MissingDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(MissingDisplay, TriesWhatQtWouldOpenAndNamesItWhenNothingAnswers)
{
    const DisplayCase& c = GetParam();
    std::vector<std::string> tried;
    auto answers = [&](const std::string& what) {
        for (const std::string& a : c.Answering)
            if (a == what)
                return true;
        return false;
    };
    ui::qt::DisplayProbes probes;
    probes.OpenX = [&](const std::string& display) {
        tried.push_back("x:" + display);
        return answers(display);
    };
    probes.OpenWayland = [&](const std::string& path) {
        tried.push_back("wayland:" + path);
        return answers(path);
    };

    // Every plugin named is installed, as it is once UnknownPlatform has
    // found none missing.
    const auto everyPlugin = [](const std::string&) { return true; };
    EXPECT_EQ(ui::qt::MissingDisplay(ui::qt::PredictPlatform(c.Environment, everyPlugin), probes),
              c.Line);
    EXPECT_EQ(tried, c.Tried);
}

DisplayEnvironment Env(std::optional<std::string> platform, std::optional<std::string> x,
                       std::optional<std::string> wayland, std::optional<std::string> session = {},
                       std::optional<std::string> runtimeDir = std::string("/run/user/1000"))
{
    return {std::move(platform), std::move(x), std::move(wayland), std::move(session),
            std::move(runtimeDir)};
}

const auto None = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Qt, MissingDisplay,
    ::testing::Values(
        DisplayCase{"AnXServerAnswers", Env(None, ":0", None), {":0"}, {"x::0"}, None},
        DisplayCase{
            "NothingSet",
            Env(None, None, None),
            {},
            {},
            std::string("no graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set") +
                kNeeds},
        DisplayCase{
            "EmptyIsUnset",
            Env("", "", ""),
            {},
            {},
            std::string("no graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set") +
                kNeeds},
        DisplayCase{"NoXServerThere",
                    Env(None, ":99", None),
                    {":0"},
                    {"x::99"},
                    std::string("cannot open the X display \":99\"") + kNeeds},
        DisplayCase{"WaylandByItsName",
                    Env(None, None, "wayland-1"),
                    {"/run/user/1000/wayland-1"},
                    {"wayland:/run/user/1000/wayland-1"},
                    None},
        DisplayCase{
            "WaylandByAPath", Env(None, None, "/tmp/wl"), {"/tmp/wl"}, {"wayland:/tmp/wl"}, None},
        DisplayCase{"WaylandWhenXIsGone",
                    Env(None, ":99", "wayland-1"),
                    {"/run/user/1000/wayland-1"},
                    {"x::99", "wayland:/run/user/1000/wayland-1"},
                    None},
        DisplayCase{
            "NeitherAnswers",
            Env(None, ":99", "wayland-1"),
            {},
            {"x::99", "wayland:/run/user/1000/wayland-1"},
            std::string("cannot open the X display \":99\" or the Wayland display \"wayland-1\"") +
                kNeeds},
        DisplayCase{"WaylandWithoutARuntimeDirectory",
                    Env(None, None, "wayland-1", None, None),
                    {},
                    {},
                    std::string("cannot open the Wayland display \"wayland-1\"") + kNeeds},
        DisplayCase{"AWaylandSessionsDefaultSocket",
                    Env(None, None, None, "wayland"),
                    {"/run/user/1000/wayland-0"},
                    {"wayland:/run/user/1000/wayland-0"},
                    None},
        DisplayCase{
            "AWaylandSessionWithNeitherSocket",
            Env(None, None, None, "wayland"),
            {},
            {"wayland:/run/user/1000/wayland-0"},
            std::string(
                "no graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set, and this "
                "Wayland session has no display \"wayland-0\" in /run/user/1000") +
                kNeeds},
        DisplayCase{
            "AWaylandSessionWithoutARuntimeDirectory",
            Env(None, None, None, "wayland", None),
            {},
            {},
            std::string(
                "no graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set, and this "
                "Wayland session has no display \"wayland-0\" (XDG_RUNTIME_DIR is not set)") +
                kNeeds},
        DisplayCase{
            "AWaylandSessionWithABrokenXDisplay",
            Env(None, ":99", None, "wayland"),
            {},
            {"x::99", "wayland:/run/user/1000/wayland-0"},
            std::string("cannot open the X display \":99\" or the Wayland display \"wayland-0\"") +
                kNeeds},
        DisplayCase{"AnX11SessionDoesNotLookForWayland",
                    Env(None, ":99", None, "x11"),
                    {"/run/user/1000/wayland-0"},
                    {"x::99"},
                    std::string("cannot open the X display \":99\"") + kNeeds},
        // Asked for X alone: a Wayland compositor does not help.
        DisplayCase{"XcbOnly",
                    Env("xcb", None, "wayland-1"),
                    {"/run/user/1000/wayland-1"},
                    {},
                    std::string("no graphical display: DISPLAY is not set") + kNeeds},
        DisplayCase{"XcbWithArguments", Env("xcb:nograb", ":0", None), {":0"}, {"x::0"}, None},
        DisplayCase{"WaylandNamedThenX", Env("wayland;xcb", ":5", None), {":5"}, {"x::5"}, None},
        DisplayCase{"WaylandOnly",
                    Env("wayland", ":0", None),
                    {":0"},
                    {"wayland:/run/user/1000/wayland-0"},
                    std::string("cannot open the Wayland display \"wayland-0\"") + kNeeds},
        DisplayCase{"AWaylandPluginOfAnotherName",
                    Env("wayland-egl", ":0", None),
                    {":0"},
                    {"wayland:/run/user/1000/wayland-0"},
                    std::string("cannot open the Wayland display \"wayland-0\"") + kNeeds},
        // Asked for X by name, a Wayland session and its compositor count for nothing.
        DisplayCase{"XcbInAWaylandSession",
                    Env("xcb", ":99", "wayland-1", "wayland"),
                    {"/run/user/1000/wayland-1"},
                    {"x::99"},
                    std::string("cannot open the X display \":99\"") + kNeeds},
        // Platforms without a window system are not this check's to judge.
        DisplayCase{"Offscreen", Env("offscreen", None, None), {}, {}, None},
        DisplayCase{"XcbOrElseOffscreen", Env("xcb;offscreen", ":99", None), {}, {}, None},
        DisplayCase{"OnlySeparators", Env(";", None, None), {}, {}, None}),
    [](const ::testing::TestParamInfo<DisplayCase>& paramInfo) { return paramInfo.param.Name; });

// Which plugins QT_QPA_PLATFORM names is asked of the plugins installed
// (pretend ones here), and Qt aborts when it has none of them.
struct PluginCase {
    const char* Name;
    std::optional<std::string> Platform;  // QT_QPA_PLATFORM
    std::vector<std::string> Installed;
    std::vector<std::string> Asked;  // in order
    std::optional<std::string> Line;
};

void PrintTo(const PluginCase& c, std::ostream* os)
{
    *os << c.Name;
}

class UnknownPlatform : public ::testing::TestWithParam<PluginCase> {};

TEST_P(UnknownPlatform, NamesAListOfWhichNoPluginIsInstalled)
{
    const PluginCase& c = GetParam();
    std::vector<std::string> asked;
    auto installed = [&](const std::string& name) {
        asked.push_back(name);
        return std::find(c.Installed.begin(), c.Installed.end(), name) != c.Installed.end();
    };

    EXPECT_EQ(
        ui::qt::UnknownPlatform(ui::qt::PredictPlatform(Env(c.Platform, ":0", None), installed)),
        c.Line);
    EXPECT_EQ(asked, c.Asked);
}

INSTANTIATE_TEST_SUITE_P(
    Qt, UnknownPlatform,
    ::testing::Values(
        PluginCase{"UnsetAsksNothing", None, {}, {}, None},
        PluginCase{"EmptyIsUnset", "", {}, {}, None},
        PluginCase{"OnlySeparatorsAskNothing", ";", {}, {}, None},
        PluginCase{"AnInstalledOne", "xcb", {"xcb", "wayland"}, {"xcb"}, None},
        PluginCase{"ByItsNameWithoutArguments", "xcb:nograb", {"xcb"}, {"xcb"}, None},
        PluginCase{"NoneOfThatName",
                   "bogus",
                   {"xcb"},
                   {"bogus"},
                   std::string("QT_QPA_PLATFORM is \"bogus\", and no window system plugin of that "
                               "name is installed")},
        PluginCase{"ALaterOneOfTheList", "bogus;wayland", {"wayland"}, {"bogus", "wayland"}, None},
        PluginCase{"TheFirstOfTheListFound", "xcb;bogus", {"xcb"}, {"xcb"}, None},
        PluginCase{"NoneOfTheList",
                   "wayland;xcb:nograb",
                   {"offscreen"},
                   {"wayland", "xcb"},
                   std::string("QT_QPA_PLATFORM is \"wayland;xcb:nograb\", and no window system "
                               "plugin of that name "
                               "is installed")}),
    [](const ::testing::TestParamInfo<PluginCase>& paramInfo) { return paramInfo.param.Name; });

}  // namespace
