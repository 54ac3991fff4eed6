#include "platform/HeapTuning.h"

#include <malloc.h>

namespace velto::platform {

void keepFreedHeap()
{
    // Up to 256 MiB of free memory stays at the top of the heap, and blocks
    // below 32 MiB come from the heap rather than from a mapping of their own
    // that is unmapped again when freed.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

} // namespace velto::platform
