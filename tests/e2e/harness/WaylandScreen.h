// Reading a Wayland compositor's output: a region of it in device pixels,
// through grim (sway), KWin's screenshots or mutter's screen cast.
#pragma once

#include "tests/e2e/harness/Image.h"

namespace e2e {

class Compositor;

// The region at `origin` (device pixels of the output) of `size` device
// pixels, as the output shows it.
Image Capture(const Compositor& compositor, Point origin, Point size);

}  // namespace e2e
