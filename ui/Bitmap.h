// The program's bitmap is the layer's raster (ui/Raster.h): one concrete
// type, whose pixel store and text renderer come from the backend.
#pragma once

#include "ui/Raster.h"

using TBitmap = ui::Raster;
