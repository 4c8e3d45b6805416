// When the program gives back the memory a long piece of work has left
// behind (a backup, a restore, a history downloaded again, a recording
// fetched): once the pages it holds beyond what its heap has handed out
// stand well above where they stood after it last gave back. A step's own
// data is handed out until it lets go of it; what it let go of stays with
// the program, free, until given back. Asked now and then while the program
// waits for the user. No wx here.
#pragma once

#include <cstdint>
#include <optional>

class CMemoryGiveBackRule {
public:
    // Well above: by this much at least.
    static constexpr uint64_t kGrowthBytes = uint64_t{16} << 20;

    // Told the resident size now (0 when it cannot be read) and the bytes
    // the heap has handed out: whether the program should give back now.
    bool ShouldGiveBack(uint64_t nResidentBytes, uint64_t nHandedOutBytes);
    // Told the same once it has given back.
    void GaveBack(uint64_t nResidentBytes, uint64_t nHandedOutBytes);

private:
    // The lowest of the pages held beyond the heap's since it last gave
    // back, or their size then.
    std::optional<uint64_t> m_nLow;
};
