#include "tests/e2e/harness/Reference.h"

#include "tests/e2e/harness/Process.h"
#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Target.h"
#include "tests/e2e/harness/Wine.h"
#include "tests/e2e/harness/XServer.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

namespace e2e {

const Reference& Reference::For(const XServer& server, const Target& target)
{
    static std::map<std::string, std::unique_ptr<Reference>> cache;
    const std::string key = target.Name + "@" + std::to_string(server.Options().Dpi);
    auto& slot = cache[key];
    if (!slot) {
        if (target.ReferenceCommand.empty())
            Fail("no reference renderer given for target " + target.Name);
        RunDpiSetup(server, target);
        Image strip = Render(target.ReferenceCommand, server.ChildEnvironment(target.Environment),
                             key + "|" + Joined(target.Environment));
        slot = std::make_unique<Reference>(std::move(strip), kViewportColour);
    }
    return *slot;
}

Image Reference::Render(std::vector<std::string> command,
                        const std::vector<std::string>& environment, const std::string& setup,
                        const std::vector<std::string>& after)
{
    // Each scenario is a process of its own, and a rendering costs more than
    // a short scenario under a sanitizer or Wine: the first process to render
    // a setup leaves the strip for the others. The key holds the renderer as
    // built, so a rebuilt one renders again.
    std::string key = setup;
    for (const auto& word : command) {
        std::error_code error;
        const auto size = std::filesystem::file_size(word, error);
        const auto written = std::filesystem::last_write_time(word, error);
        key += "|" + word +
               (error ? ""
                      : "@" + std::to_string(size) + "@" +
                            std::to_string(written.time_since_epoch().count()));
    }
    for (const auto& word : after)
        key += "|" + word;
    std::ostringstream name;
    name << std::hex << std::hash<std::string>{}(key);
    const std::string kept = ArtifactDirectory() + "/references/" + name.str() + ".ppm";
    if (std::filesystem::exists(kept))
        return Image::ReadPpm(kept);

    std::filesystem::create_directories(ArtifactDirectory() + "/references");
    const std::string path = kept + "." + std::to_string(getpid());
    command.push_back(path);
    command.insert(command.end(), after.begin(), after.end());
    RunOrFail(command, environment, 300s, "reference", "'" + Joined(command) + "'");
    Image strip = Image::ReadPpm(path);
    // A complete file or none: processes rendering the same setup at once
    // each put theirs in place whole.
    std::filesystem::rename(path, kept);
    return strip;
}

Image Reference::Viewport(int offset, int width, int height) const
{
    Image view(width, height, Outside_);
    for (int x = 0; x < width; ++x) {
        const long column = static_cast<long>(x) - offset;
        if (column < 0 || column >= Strip_.Width)
            continue;
        for (int y = 0; y < height && y < Strip_.Height; ++y)
            view.At(x, y) = Strip_.At(static_cast<int>(column), y);
    }
    return view;
}

std::uint64_t Reference::ColumnHash(const Image& image, int x) const
{
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < Strip_.Height; ++y) {
        hash ^= image.At(x, y);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::optional<int> Reference::FindOffset(const Image& viewport) const
{
    if (viewport.Height < Strip_.Height)
        return std::nullopt;
    if (ColumnsByHash_.empty())
        for (int c = 0; c < Strip_.Width; ++c)
            ColumnsByHash_[ColumnHash(Strip_, c)].push_back(c);
    const Image outside(1, Strip_.Height, Outside_);
    const std::uint64_t outsideHash = ColumnHash(outside, 0);

    // The viewport column whose content is rarest along the strip pins the
    // offset down with the fewest candidates to verify.
    int best = -1;
    const std::vector<int>* candidates = nullptr;
    for (int x = 0; x < viewport.Width; ++x) {
        const std::uint64_t hash = ColumnHash(viewport, x);
        if (hash == outsideHash)
            continue;
        const auto found = ColumnsByHash_.find(hash);
        if (found == ColumnsByHash_.end())
            return std::nullopt;  // a column the strip does not have
        if (candidates == nullptr || found->second.size() < candidates->size()) {
            best = x;
            candidates = &found->second;
        }
    }
    if (candidates == nullptr)
        return std::nullopt;
    for (const int column : *candidates) {
        const int offset = best - column;
        if (Viewport(offset, viewport.Width, Strip_.Height) ==
            viewport.Crop(0, 0, viewport.Width, Strip_.Height))
            return offset;
    }
    return std::nullopt;
}

}  // namespace e2e
