/*
 * Reads resident memory from Linux's /proc, sums heap use with mallinfo2 and trims the heap
 * through glibc.
 */
#include "process_memory.h"

#include <fstream>

#include <malloc.h>
#include <unistd.h>

uint64_t ProcessResidentBytes()
{
    // The second number of statm: resident pages.
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * static_cast<uint64_t>(page) : 0;
}

uint64_t HeapBytesHandedOut()
{
    const struct mallinfo2 info = ::mallinfo2();
    // uordblks leaves out the large blocks that malloc maps on their own; hblkhd adds them.
    return info.uordblks + info.hblkhd;
}

void GiveBackFreedHeap()
{
    ::malloc_trim(0);
}
