/*
 * Each hint is narrowed to the whole pages inside the block, so memory next to it is not advised.
 */
#include "platform/MemoryAdvice.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {
namespace {

// Gives advice for the whole pages of size page inside the block.
void AdviseWholePages(void* block, std::size_t bytes, std::uintptr_t page, int advice) {
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    // The masks need a power of two: with 4096, 0x1001 rounds up to 0x2000.
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    // Without a whole page inside, end - begin could wrap.
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}

}  // namespace

void AdviseHugePages(void* block, std::size_t bytes) {
    AdviseWholePages(block, bytes, 2u * 1024 * 1024, MADV_HUGEPAGE);
}

void PrefaultForWriting(void* block, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    AdviseWholePages(block, bytes, 4096, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace platform
