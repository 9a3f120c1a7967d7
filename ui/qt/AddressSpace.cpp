#include "ui/qt/AddressSpace.h"

#include <sys/mman.h>
#include <sys/resource.h>

namespace ui::qt {

std::string AddressSpaceLimit()
{
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return {};
    return "the address space is limited to " + std::to_string(limit.rlim_cur >> 20) +
           " MB (ulimit -v " + std::to_string(limit.rlim_cur >> 10) + ")";
}

bool AddressSpaceBelow(unsigned long long bytes)
{
    struct rlimit limit {};
    return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           limit.rlim_cur < bytes;
}

bool AddressSpaceLeft(unsigned long long bytes)
{
    void* room =
        mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return false;
    munmap(room, bytes);
    return true;
}

}  // namespace ui::qt
