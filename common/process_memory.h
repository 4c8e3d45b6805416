// The program's own memory as the system counts it, and giving back what the
// program has freed: the C library keeps freed pages for the program's next
// allocations, and after work of a hundred megabytes they would stay
// resident for nothing.
#pragma once

#include <cstdint>

// The program's resident memory in bytes; 0 when it cannot be read.
uint64_t ProcessResidentBytes();

// The bytes the heaps of every thread have handed out and not had back.
uint64_t HeapBytesHandedOut();

// Gives the pages the program has freed, in every heap of every thread, back
// to the system.
void GiveBackFreedHeap();
