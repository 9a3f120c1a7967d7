// How the shared vocabulary types read in test failure messages. Google Test
// finds these by argument-dependent lookup; without them a point prints as
// raw bytes.
#pragma once

#include <ios>
#include <ostream>

#include "ruler/Canvas.h"
#include "ruler/Types.h"

inline void PrintTo(const TPoint& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << ")";
}

inline void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

inline void PrintTo(const TFont& f, std::ostream* os)
{
    *os << "{colour 0x" << std::hex << f.Color << std::dec << ", \"" << f.Name << "\", " << f.Size
        << " pt, pitch " << f.Pitch << "}";
}
