// A pixel store in plain memory, as a driver's would be, that keeps what it
// was told so that a test can show its pixels the way a driver does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/PixelRows.h"
#include "ui/PixelStore.h"

namespace testing_store {

class MemoryStore final : public ui::PixelStore {
public:
    static constexpr ui::PixelFormat kFormat{0xFF000000u};

    TColor Resolve(TColor color) const override { return color; }
    ui::PixelFormat Format() const override { return kFormat; }
    ui::BitRows MakeTwoColour(int width, int height) override
    {
        Width_ = width;
        Bits_.assign(static_cast<std::size_t>(ui::BitStride(width) * height), 0);
        return {Bits_.data(), ui::BitStride(width)};
    }
    void SlotsChanged(TColor slot0, TColor slot1) override
    {
        Slots[0] = slot0;
        Slots[1] = slot1;
    }
    ui::PixelRows MakeFullColour(int width, int height) override
    {
        Full_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        return {Full_.data(), static_cast<std::ptrdiff_t>(width) * 4};
    }
    void DropBits() override { Bits_.clear(); }

    // The colour a driver shows at (x, y): from the bits and the slots it
    // was told while it keeps bits, else from the 32-bit pixels.
    TColor Shown(int x, int y) const
    {
        if (!Bits_.empty())
            return Slots[ui::BitAt(Bits_.data() + y * ui::BitStride(Width_), x) ? 1 : 0];
        return ui::PixelFormat::ColourOf(
            Full_[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width_) +
                  static_cast<std::size_t>(x)]);
    }

    TColor Slots[2] = {};

private:
    int Width_ = 0;
    std::vector<std::uint8_t> Bits_;
    std::vector<std::uint32_t> Full_;
};

}  // namespace testing_store
