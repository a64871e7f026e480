/*
 * Asks the kernel to back the aligned middle of a block with huge pages.
 */
#include "platform/MemoryAdvice.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void AdviseHugePages(void* block, std::size_t bytes) {
    constexpr std::uintptr_t kHuge = 2u * 1024 * 1024;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    // Start rounds up and end rounds down, so the advice stays inside the block: 3 MiB from
    // address 1 MiB gives 2 to 4 MiB.
    const std::uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace platform
