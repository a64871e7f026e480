#pragma once
// The heap allocator of RapidJSON's parse stacks (a document's value stack,
// a reader's string stack). RapidJSON's own one returns null when the heap
// is exhausted and the stacks then write through it; this one throws
// std::bad_alloc instead, which the operations returning codes turn into
// 0x8007000E.
#include <cstdlib>
#include <new>

class CCheckedCrtAllocator {
public:
    static const bool kNeedFree = true;
    void* Malloc(size_t size) {
        if (size == 0) return nullptr;
        void* p = std::malloc(size);
        if (!p) throw std::bad_alloc();
        return p;
    }
    void* Realloc(void* original, size_t, size_t newSize) {
        if (newSize == 0) {
            std::free(original);
            return nullptr;
        }
        // On failure the old block stays allocated and owned by the stack,
        // which frees it when it is destroyed during the unwinding.
        void* p = std::realloc(original, newSize);
        if (!p) throw std::bad_alloc();
        return p;
    }
    static void Free(void* p) { std::free(p); }
};
