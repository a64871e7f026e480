#pragma once
// Hints to the system about how the process uses its memory, and blocks
// mapped for it.
#include <cstddef>

namespace platform {

// Memory that is about to be filled front to back (a large document's pool,
// the text of a whole route): on a system that offers huge pages on request,
// the whole 2 MiB pages inside the block are taken as such, which costs one
// page fault for each instead of 512. Only a hint: without such pages, or for
// a block too small to hold one, nothing changes.
void AdviseHugePages(void* block, std::size_t bytes);

// A block of bytes (a multiple of kHugePage) mapped on its own, starting on
// a huge page boundary and advised as above, so that all of it can be taken
// in huge pages; null when the system refuses the memory. A block from the
// C library's allocator of that size is mapped too, but where its own
// bookkeeping puts it, which leaves a huge page's worth at each end in small
// pages. Freed with UnmapHugeBlock and the same size.
constexpr std::size_t kHugePage = 2u * 1024 * 1024;
void* MapHugeBlock(std::size_t bytes);
void UnmapHugeBlock(void* block, std::size_t bytes);

}  // namespace platform
