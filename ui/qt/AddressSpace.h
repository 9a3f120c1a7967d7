// The process's address space as ulimit -v limits it: how much that is, in
// words a user can act on, and whether a given amount is still to be had.
// Under a tight limit the backend decides what it can afford to start.
#pragma once

#include <string>

namespace ui::qt {

// Why memory runs short, in words: "the address space is limited to 100 MB
// (ulimit -v 102400)", or "" where it is not limited.
std::string AddressSpaceLimit();

// Whether the process's address space is limited to less than `bytes`
// (ulimit -v).
bool AddressSpaceBelow(unsigned long long bytes);

// Whether `bytes` more of address space can be had now (a mapping of that
// size, reserved and given back at once).
bool AddressSpaceLeft(unsigned long long bytes);

}  // namespace ui::qt
