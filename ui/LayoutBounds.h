// A control's bounds as the stored layout gave them, through every scale
// taken since.
#pragma once

#include "ruler/Types.h"
#include "ui/Dpi.h"

namespace ui {

class LayoutBounds {
public:
    // Which of a control's left, top, width and height the program has set.
    enum Side : unsigned { kLeft = 1u << 0, kTop = 1u << 1, kWidth = 1u << 2, kHeight = 1u << 3 };
    static constexpr unsigned kAllSides = kLeft | kTop | kWidth | kHeight;

    // `bounds` came from the stored layout: they scale with the DPI, always
    // from these values, and the program has set none of them.
    void FromLayout(const TRect& bounds);
    // What the program sets stays as set through every scale from then on.
    void SetByProgram(unsigned sides) { ProgramSet_ |= sides; }

    // The bounds at the scale taken so far times `by`, given they are `now`
    // at the scale taken so far: each side the layout gave scaled once from
    // the layout, plus what moved it since (anchors) scaled by `by`; each
    // side the program set as it is now.
    TRect Take(const TRect& now, DpiScale by);

private:
    TRect Layout_{0, 0, 0, 0};
    DpiScale Taken_;
    unsigned ProgramSet_ = 0;
};

}  // namespace ui
