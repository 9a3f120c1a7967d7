// The strip as the target's reference renderer draws it.
#pragma once

#include "tests/e2e/harness/Image.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class XServer;
struct Target;

// The full strip as rendered by the target's reference tool, and what a
// viewport must show for a given offset of the strip.
class Reference {
public:
    // What the viewport shows where the strip does not reach.
    static constexpr std::uint32_t kViewportColour = Rgb(200, 204, 217);

    Reference(Image strip, std::uint32_t outside) : Strip_(std::move(strip)), Outside_(outside) {}
    // Renders (once per display setup and target) through the target's
    // reference command on `server`.
    static const Reference& For(const XServer& server, const Target& target);
    // The strip as `command` (a reference renderer, given the output file's
    // path and then `after`) draws it in `environment`. `setup` names what,
    // besides the programs on the command line and `after`, decides the
    // picture (the DPI, the target): a strip rendered for the same setup is
    // read back from the artifact directory instead, by every test process.
    static Image Render(std::vector<std::string> command,
                        const std::vector<std::string>& environment, const std::string& setup,
                        const std::vector<std::string>& after = {});

    const Image& Strip() const { return Strip_; }
    // The viewport (`width` x `height`) with the strip's left end at x =
    // `offset`: strip column c appears at x = offset + c; beyond the strip
    // the viewport colour shows. Rows below the strip are not part of it.
    Image Viewport(int offset, int width, int height) const;
    // The offset at which `viewport` (rows 0 .. strip height - 1) matches the
    // strip exactly, if there is one, searched over every offset that shows
    // at least one strip column.
    std::optional<int> FindOffset(const Image& viewport) const;

private:
    Image Strip_;
    std::uint32_t Outside_;
    mutable std::map<std::uint64_t, std::vector<int>> ColumnsByHash_;
    std::uint64_t ColumnHash(const Image& image, int x) const;
};

}  // namespace e2e
