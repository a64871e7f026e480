#include "platform/MemoryAdvice.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void AdviseHugePages(void* block, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void* MapHugeBlock(std::size_t bytes) {
    // Map a huge page more than asked for and give back the ends around the
    // aligned block: the address space it keeps is exactly bytes.
    void* mapped = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (begin > start) munmap(mapped, begin - start);
    const std::uintptr_t tail = start + bytes + kHugePage - (begin + bytes);
    if (tail > 0) munmap(reinterpret_cast<void*>(begin + bytes), tail);
    void* block = reinterpret_cast<void*>(begin);
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void UnmapHugeBlock(void* block, std::size_t bytes) {
    if (block) munmap(block, bytes);
}

}  // namespace platform
