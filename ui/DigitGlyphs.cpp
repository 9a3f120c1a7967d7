#include "ui/DigitGlyphs.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

namespace {

// The texts that show whether digits compose: for each digit d,
// "d0d1d2...d9d", so that between them every ordered pair of digits stands
// side by side, each far from where its text starts.
constexpr int kDigits = DigitGlyphs::kDigits;
constexpr std::size_t kProbeLength = 2 * kDigits + 1;

std::string Probe(int digit)
{
    std::string probe;
    const char d = static_cast<char>('0' + digit);
    for (int other = 0; other < kDigits; ++other) {
        probe += d;
        probe += static_cast<char>('0' + other);
    }
    return probe + d;
}

// The pixel a pen position (in 64ths) falls in.
std::int64_t WholePixel(std::int64_t pen64)
{
    return pen64 >= 0 ? pen64 / 64 : -((-pen64 + 63) / 64);
}

bool RowMajor(const TPoint& a, const TPoint& b)
{
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
}

// What the toolkit inks drawing `text` at the origin, relative to it, in
// row-major order; nothing when it drew any other colour.
std::optional<std::vector<TPoint>> InkedBy(const std::string& text, const TFont& font, TColor ink,
                                           TextRenderer& renderer, PixelFormat format)
{
    const TRect r = renderer.Bounds({0, 0}, text, font);
    if (r.IsEmpty())
        return std::nullopt;
    const PixelRows scratch = renderer.Scratch(r.Width(), r.Height());
    const std::uint32_t inked = PixelFormat::Rgb(format.Of(ink));
    const std::uint32_t paper = format.Of(ink ^ 0xFFFFFF);
    for (int y = 0; y < r.Height(); ++y)
        std::fill_n(scratch.Row(y), r.Width(), paper);
    TBrush clear;
    clear.Style = bsClear;
    renderer.Render({-r.Left, -r.Top}, text, font, ink, clear);
    std::vector<TPoint> pixels;
    for (int y = 0; y < r.Height(); ++y) {
        const std::uint32_t* row = scratch.Row(y);
        for (int x = 0; x < r.Width(); ++x) {
            const std::uint32_t rgb = PixelFormat::Rgb(row[x]);
            if (rgb == inked)
                pixels.push_back({x + r.Left, y + r.Top});
            else if (rgb != PixelFormat::Rgb(paper))
                return std::nullopt;
        }
    }
    return pixels;
}

}  // namespace

bool IsNumber(const std::string& text)
{
    return !text.empty() && text.size() <= kProbeLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

DigitGlyphs::DigitGlyphs(const TFont& font, TColor ink, TextRenderer& text, PixelFormat format)
    : Font_(font)
{
    SideBySide_ = DrawAndCheck(ink, text, format);
}

// The check and the stamp both place digits here, so what was checked is
// what is drawn: put(x, y) for each pixel the digits of `number` ink when
// put together at the origin.
template <typename Put> void DigitGlyphs::Place(const std::string& number, Put put) const
{
    std::int64_t pen = 0;
    for (const char c : number) {
        const int d = c - '0';
        const std::int64_t left = WholePixel(pen);
        for (const TPoint& p : Ink_[d])
            put(left + p.X, std::int64_t{p.Y});
        pen += Advance_[d];
    }
}

bool DigitGlyphs::DrawAndCheck(TColor ink, TextRenderer& text, PixelFormat format)
{
    for (int d = 0; d < kDigits; ++d) {
        const std::string digit(1, static_cast<char>('0' + d));
        auto inked = InkedBy(digit, Font_, ink, text, format);
        if (!inked)
            return false;
        Ink_[d] = std::move(*inked);
        Advance_[d] = text.Advance(digit, Font_);
    }
    for (int d = 0; d < kDigits; ++d) {
        const std::string probe = Probe(d);
        const auto drawn = InkedBy(probe, Font_, ink, text, format);
        if (!drawn)
            return false;
        std::vector<TPoint> composed;
        Place(probe, [&](std::int64_t x, std::int64_t y) {
            composed.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
        });
        std::sort(composed.begin(), composed.end(), RowMajor);
        composed.erase(std::unique(composed.begin(), composed.end()), composed.end());
        if (composed != *drawn)
            return false;
    }
    return true;
}

bool DigitGlyphs::Stamp(const std::string& number, TPoint at, const BitRows& bits,
                        const TRect& bounds, bool set) const
{
    bool any = false;
    Place(number, [&](std::int64_t dx, std::int64_t dy) {
        const std::int64_t x = at.X + dx;
        const std::int64_t y = at.Y + dy;
        if (x < bounds.Left || y < bounds.Top || x >= bounds.Right || y >= bounds.Bottom)
            return;
        const auto px = static_cast<std::int32_t>(x);
        const auto py = static_cast<std::int32_t>(y);
        WriteBits(bits, {px, py, px + 1, py + 1}, set);
        any = true;
    });
    return any;
}

const DigitGlyphs* DigitGlyphCache::SideBySide(const TFont& font, TColor ink, TextRenderer& text,
                                               PixelFormat format)
{
    constexpr std::size_t kFontsKept = 8;
    auto kept = std::find_if(Kept_.begin(), Kept_.end(),
                             [&](const auto& glyphs) { return glyphs->Font() == font; });
    if (kept == Kept_.end()) {
        if (Kept_.size() == kFontsKept)
            Kept_.erase(Kept_.begin());
        Kept_.push_back(std::make_unique<DigitGlyphs>(font, ink, text, format));
        kept = Kept_.end() - 1;
    }
    return (*kept)->SideBySide() ? kept->get() : nullptr;
}

}  // namespace ui
