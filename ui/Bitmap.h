// The program's bitmap is the layer's raster (ui/Raster.h): one concrete
// type, whose pixel store and text renderer come from the backend.
#pragma once

#include "ui/Raster.h"

using TBitmap = ui::Raster;

namespace ui {

// A bitmap's own density: its canvas turns font points into pixels at 96
// per inch on every screen, whatever the screen's DPI. Its pixels are shown
// one to one, and what is drawn on it is laid out in them (the strip's
// label band above the baseline, a label every 50 pixels), which only text
// of this size fits; the window around it is what follows the DPI.
inline constexpr int kBitmapDpi = 96;

}  // namespace ui
