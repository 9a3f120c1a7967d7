#include "ui/qt/StandardError.h"

#include <cstdio>

#include "ui/Backend.h"

void ui::qt::TellOnStandardError(const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", ui::backend::ProgramName().c_str(), what.c_str());
    std::fflush(stderr);
}
