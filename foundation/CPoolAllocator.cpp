/*
 * Memory is served by advancing a fill mark through the newest chunk of a linked list. When the
 * inline Malloc finds no room there, MallocInNewChunk pushes a chunk in front, and the space left
 * in the older one stays unused. Clear, which the destructor also runs, invalidates every pointer
 * handed out.
 */
#include "foundation/CPoolAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/MemoryAdvice.h"

namespace {

// Values hold 64-bit numbers and pointers.
constexpr size_t Align(size_t n) { return (n + 7) & ~size_t(7); }

}  // namespace

// Reserves nothing yet. A first size of 100 becomes 104, and one below 64 becomes 64.
CPoolAllocator::CPoolAllocator(size_t firstChunk, size_t nextChunk)
    : m_nextChunk(std::max<size_t>(Align(firstChunk), 64)), m_secondChunk(Align(nextChunk)) {}

CPoolAllocator::~CPoolAllocator() { Clear(); }

// m_nextChunk keeps its grown value, so a pool refilled after Clear does not start again at the
// first size.
void CPoolAllocator::Clear() {
    while (m_head) {
        Chunk* next = m_head->next;
        std::free(m_head);
        m_head = next;
    }
    m_reserved = 0;
    m_large = false;
}

void CPoolAllocator::AddChunk(size_t atLeast) {
    const bool large = m_large || m_reserved >= kLargePool;
    // An oversized request gets a chunk of its own size. Subtracting the header makes a large
    // block kLargeChunk bytes in total.
    const size_t capacity = std::max(large ? kLargeChunk - sizeof(Chunk) : m_nextChunk, atLeast);
    auto* c = static_cast<Chunk*>(std::malloc(sizeof(Chunk) + capacity));
    if (!c) throw std::bad_alloc();
    // A large chunk is filled front to back by what is being read.
    if (large) platform::PrefaultForWriting(c, sizeof(Chunk) + capacity);
    m_reserved += capacity;
    c->capacity = capacity;
    c->used = 0;
    c->next = m_head;
    m_head = c;
    // Sizes 1024 and 256 give chunks of 1024, 256, 512; a second size of 0 gives 1024, 2048, 4096.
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
    // Rounded as Malloc rounds, so growing 13 bytes to 16 returns the same block.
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
    // The old block stays counted as used until Clear.
    void* p = Malloc(newSize);
    std::memcpy(p, original, originalSize);
    return p;
}

size_t CPoolAllocator::Size() const {
    size_t n = 0;
    for (const Chunk* c = m_head; c; c = c->next) n += c->used;
    return n;
}

// Chunk headers are not included.
size_t CPoolAllocator::Capacity() const {
    size_t n = 0;
    for (const Chunk* c = m_head; c; c = c->next) n += c->capacity;
    return n;
}
