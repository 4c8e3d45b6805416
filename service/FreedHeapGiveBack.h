// Hands the pages the heap got back to the system while long work lets go
// of what it holds a piece at a time. The C library keeps freed pages for
// its next allocations, but only for the thread's heap that freed them: a
// whole history's result objects (made on the thread that read the answer)
// let go while its records grow on another, and its records let go while
// the engine's thread stores them, would otherwise stay resident beside
// what replaces them, and the history be held twice.
#pragma once

#include <cstddef>

class CFreedHeapGiveBack {
public:
    // Gives back each time about this much more has been let go.
    static constexpr std::size_t kEveryBytes = 8u << 20;

    explicit CFreedHeapGiveBack(std::size_t nEveryBytes = kEveryBytes) : m_nEveryBytes(nEveryBytes) {}

    // nBytes more were let go; gives back once enough were.
    void Freed(std::size_t nBytes);
    // Gives back what was let go since the last time, when that is worth
    // the walk over the heaps (an eighth of the step at least): a few
    // records let go are not.
    void Rest();
    // How many times the pages were given back.
    int Count() const { return m_nCount; }

private:
    std::size_t m_nEveryBytes;
    std::size_t m_nGathered = 0;
    int m_nCount = 0;

    void GiveBack();
};
