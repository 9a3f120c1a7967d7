#include "ruler/Pan.h"

#include <cstdint>

#include "ruler/Ruler.h"

namespace ruler {

bool StartsDrag(TMouseButton button, int y)
{
    return button == mbLeft && y >= kGrabMinY;
}

bool EndsDrag(TMouseButton button)
{
    return button == mbLeft;
}

int DragOffset(int offset, int grabX, int x, int viewportWidth)
{
    // Worked out wider than int so that a pointer captured far outside the
    // window cannot overflow; every result lies between the two bounds and
    // fits again.
    const std::int64_t Posicion = std::int64_t{offset} - (std::int64_t{grabX} - std::int64_t{x});
    const std::int64_t lowest = std::int64_t{viewportWidth} - kStripWidth;
    if (Posicion > 0)
        return 0;
    if (Posicion < lowest)
        return static_cast<int>(lowest);
    return static_cast<int>(Posicion);
}

int ScrollOffset(int scrollPos)
{
    return -scrollPos;
}

}  // namespace ruler
