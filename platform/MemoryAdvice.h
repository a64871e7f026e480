#pragma once
// Hints to the system about how the process uses its memory.
#include <cstddef>

namespace platform {

// Memory that is about to be filled front to back (a large document's pool,
// the text of a whole route): on a system that offers huge pages on request,
// the whole 2 MiB pages inside the block are taken as such, which costs one
// page fault for each instead of 512. Only a hint: without such pages, or for
// a block too small to hold one, nothing changes.
void AdviseHugePages(void* block, std::size_t bytes);

// Memory about to be written: its pages are brought in now, in one call,
// rather than one page fault at a time as the writes reach them, which
// costs about a quarter less for a large block. The whole pages inside the
// block are brought in (they then count as resident); only a hint, which
// systems without the call ignore.
void PrefaultForWriting(void* block, std::size_t bytes);

}  // namespace platform
