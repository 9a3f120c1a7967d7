// The stored layout of TForm1, in 96-DPI pixels: data alone, which the
// benchmarks' window without the ruler reads as well as the form does.
#pragma once

#include "ui/Layout.h"

const ui::LayoutNode& TForm1Layout();
