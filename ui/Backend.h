// What a backend provides: the factory of its system driver (ui/Driver.h),
// which makes the per-window drivers in turn.
//
// Each backend defines this one function, in one file (ui/qt/QtApplication.cpp,
// ui/win32/Win32Application.cpp); which backend is linked into a program
// decides which driver it gets. Only a program's entry, which stands above
// both the portable layer and the backend, calls it, and hands the driver
// to the application (TApplication::UseDriver): no portable component
// includes this header.
#pragma once

#include <memory>

#include "ui/Driver.h"

namespace ui {

std::unique_ptr<SystemDriver> MakeSystemDriver();

}  // namespace ui
