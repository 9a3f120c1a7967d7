#include "ruler/Types.h"

std::string IntToStr(std::int64_t n)
{
    return std::to_string(n);
}
