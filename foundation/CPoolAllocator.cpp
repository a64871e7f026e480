#include "foundation/CPoolAllocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Memory of a large pool is filled front to back soon after it is
// reserved: on a system that offers huge pages on request, the whole
// 2 MiB pages inside the block are taken as such, which costs one page
// fault for each of them instead of 512. Only a hint: without such pages
// nothing changes.
void AdviseHugePages(void* block, size_t bytes) {
    constexpr uintptr_t kHuge = 2u * 1024 * 1024;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Values hold 64-bit numbers and pointers.
constexpr size_t Align(size_t n) { return (n + 7) & ~size_t(7); }

}  // namespace

CPoolAllocator::CPoolAllocator(size_t firstChunk, size_t nextChunk)
    : m_nextChunk(std::max<size_t>(Align(firstChunk), 64)), m_secondChunk(Align(nextChunk)) {}

CPoolAllocator::~CPoolAllocator() { Clear(); }

void CPoolAllocator::Clear() {
    while (m_head) {
        Chunk* next = m_head->next;
        std::free(m_head);
        m_head = next;
    }
    m_reserved = 0;
}

void CPoolAllocator::AddChunk(size_t atLeast) {
    const bool large = m_reserved >= kLargePool;
    const size_t capacity = std::max(large ? kLargeChunk - sizeof(Chunk) : m_nextChunk, atLeast);
    auto* c = static_cast<Chunk*>(std::malloc(sizeof(Chunk) + capacity));
    if (!c) throw std::bad_alloc();
    m_reserved += capacity;
    if (large) AdviseHugePages(c, sizeof(Chunk) + capacity);
    c->capacity = capacity;
    c->used = 0;
    c->next = m_head;
    m_head = c;
    if (m_secondChunk != 0) {
        m_nextChunk = m_secondChunk;
        m_secondChunk = 0;
    } else {
        m_nextChunk = std::min(m_nextChunk * 2, kMaxChunk);
    }
}

void* CPoolAllocator::MallocInNewChunk(size_t size) {
    if (size == 0) return nullptr;
    AddChunk(size);
    void* p = DataOf(m_head);
    m_head->used = size;
    return p;
}

void* CPoolAllocator::Realloc(void* original, size_t originalSize, size_t newSize) {
    if (!original) return Malloc(newSize);
    if (newSize == 0) return nullptr;
    originalSize = Align(originalSize);
    newSize = Align(newSize);
    if (originalSize >= newSize) return original;
    // The last block of the current chunk grows in place when there is room.
    if (m_head && original == DataOf(m_head) + m_head->used - originalSize) {
        const size_t increment = newSize - originalSize;
        if (m_head->used + increment <= m_head->capacity) {
            m_head->used += increment;
            return original;
        }
    }
    void* p = Malloc(newSize);
    std::memcpy(p, original, originalSize);
    return p;
}

size_t CPoolAllocator::Size() const {
    size_t n = 0;
    for (const Chunk* c = m_head; c; c = c->next) n += c->used;
    return n;
}

size_t CPoolAllocator::Capacity() const {
    size_t n = 0;
    for (const Chunk* c = m_head; c; c = c->next) n += c->capacity;
    return n;
}
