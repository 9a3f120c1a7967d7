#include "ui/qt/WaylandScale.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <wayland-client.h>

namespace ui::qt {

namespace {

// What the registry and the outputs told. wl_output's name event came in
// version 4; an older compositor's outputs have none and are not matched.
struct Output {
    wl_output* Proxy = nullptr;
    OutputMode Mode;
    std::string Name;
};

struct Census {
    bool FractionalScales = false;
    std::vector<std::unique_ptr<Output>> Outputs;
};

constexpr std::uint32_t kOutputVersion = 4;

void OnGeometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, const char*, const char*, std::int32_t transform)
{
    // 90, 270 and their flipped forms are the odd ones.
    static_cast<Output*>(data)->Mode.Turned = (transform & 1) != 0;
}

void OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
            std::int32_t)
{
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        auto& mode = static_cast<Output*>(data)->Mode;
        mode.Width = width;
        mode.Height = height;
    }
}

void OnDone(void*, wl_output*) {}
void OnScale(void*, wl_output*, std::int32_t) {}

void OnName(void* data, wl_output*, const char* name)
{
    static_cast<Output*>(data)->Name = name;
}

void OnDescription(void*, wl_output*, const char*) {}

const wl_output_listener kOutputListener{OnGeometry, OnMode, OnDone,
                                         OnScale,    OnName, OnDescription};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t id, const char* interface,
              std::uint32_t version)
{
    auto& census = *static_cast<Census*>(data);
    if (std::strcmp(interface, "wp_fractional_scale_manager_v1") == 0) {
        census.FractionalScales = true;
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= kOutputVersion) {
        auto output = std::make_unique<Output>();
        output->Proxy = static_cast<wl_output*>(
            wl_registry_bind(registry, id, &wl_output_interface, kOutputVersion));
        if (output->Proxy == nullptr)
            return;
        wl_output_add_listener(output->Proxy, &kOutputListener, output.get());
        census.Outputs.push_back(std::move(output));
    }
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

}  // namespace

std::optional<double> FractionalScale(const OutputMode& mode, int logicalWidth)
{
    const int width = mode.Turned ? mode.Height : mode.Width;
    if (width <= 0 || logicalWidth <= 0)
        return std::nullopt;
    // The compositor rounds the logical size to whole units; the scale it
    // tells windows is a whole number of 120ths.
    const double scale = std::round(120.0 * width / logicalWidth) / 120.0;
    if (scale <= 0)
        return std::nullopt;
    return scale;
}

std::optional<double> CompositorScale(const std::string& output, int logicalWidth)
{
    // A socket handed over in WAYLAND_SOCKET is the toolkit's connection,
    // not one to open again.
    if (std::getenv("WAYLAND_SOCKET") != nullptr)
        return std::nullopt;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return std::nullopt;
    Census census;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &census);
    // The first round trip brings the globals, the second what the outputs
    // bound in the first tell of themselves.
    // NOLINTNEXTLINE(misc-redundant-expression): two round trips, as said.
    const bool told = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
    std::optional<double> scale;
    if (told && census.FractionalScales) {
        for (const auto& candidate : census.Outputs)
            if (candidate->Name == output)
                scale = FractionalScale(candidate->Mode, logicalWidth);
    }
    for (const auto& candidate : census.Outputs)
        wl_output_release(candidate->Proxy);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return scale;
}

}  // namespace ui::qt
