/*
 * Holds the program's one system driver by plain pointer; SetSystem must supply it before System
 * is first called.
 */
#include "ui/Driver.h"

#include <cstdio>
#include <cstdlib>

namespace {
ui::SystemDriver* Given = nullptr;
}  // namespace

ui::SystemDriver& ui::System()
{
    if (Given == nullptr) {
        std::fputs("the window layer was given no system driver (TApplication::UseDriver)\n",
                   stderr);
        std::abort();
    }
    return *Given;
}

void ui::SetSystem(SystemDriver* driver)
{
    Given = driver;
}
