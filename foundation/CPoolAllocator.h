#pragma once
// The memory pool beneath every JSON document of the library. Like
// RapidJSON's own pool it hands out memory from chunks and frees it all at
// once, but its chunks grow: the first has the size the owner asks for (a
// small record fits in about one kilobyte), each next one twice the last, up
// to kMaxChunk. That limit stays below the C library's threshold for mapping
// blocks of their own, so the memory of a freed document is reused by the next
// one instead of being returned to the system and faulted in again. Small records stay small and
// large documents waste little at chunk ends. Satisfies RapidJSON's Allocator concept.
#include <cstddef>

class CPoolAllocator {
public:
    static const bool kNeedFree = false;
    static constexpr size_t kDefaultFirstChunk = 1024;
    static constexpr size_t kMaxChunk = 64 * 1024;
    // A pool that has reserved kLargePool bytes holds a whole route: its
    // further chunks are kLargeChunk each. They take ordinary pages: asking
    // for huge ones made a whole save slower where the system compacts
    // memory to find them, and a fault per small page costs less than that.
    static constexpr size_t kLargePool = 64u * 1024 * 1024;
    static constexpr size_t kLargeChunk = 8u * 1024 * 1024;

    // nextChunk: size of the second chunk (0: twice the first); it doubles
    // from there. A copy sized to fit its first chunk asks for a small second
    // one, which the few members added later need.
    explicit CPoolAllocator(size_t firstChunk = kDefaultFirstChunk, size_t nextChunk = 0);
    ~CPoolAllocator();
    CPoolAllocator(const CPoolAllocator&) = delete;
    CPoolAllocator& operator=(const CPoolAllocator&) = delete;

    // The common case, memory from the current chunk, is inline: a copied
    // record asks for a block per object, array and long string.
    void* Malloc(size_t size) {
        size = (size + 7) & ~size_t(7);  // values hold 64-bit numbers and pointers
        if (m_head && size != 0 && m_head->used + size <= m_head->capacity) {
            void* p = DataOf(m_head) + m_head->used;
            m_head->used += size;
            return p;
        }
        return MallocInNewChunk(size);
    }
    void* Realloc(void* original, size_t originalSize, size_t newSize);
    static void Free(void*) {}

    // The owner expects the pool to grow by about bytes: when that makes it
    // a large pool, its chunks are large from the next one on.
    void Expect(size_t bytes) {
        if (m_reserved + bytes >= kLargePool) m_large = true;
    }

    // Releases every chunk.
    void Clear();
    // Bytes handed out and bytes reserved in chunks.
    size_t Size() const;
    size_t Capacity() const;

private:
    struct Chunk {
        size_t capacity;
        size_t used;
        Chunk* next;
    };
    static char* DataOf(Chunk* c) { return reinterpret_cast<char*>(c + 1); }
    void AddChunk(size_t atLeast);
    void* MallocInNewChunk(size_t alignedSize);

    Chunk* m_head = nullptr;
    size_t m_reserved = 0;  // bytes in all chunks
    bool m_large = false;   // chunks are large whatever m_reserved is
    size_t m_nextChunk;
    size_t m_secondChunk;
};
