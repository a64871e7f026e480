#pragma once
// The nodes related to one node, in the order they were created and without
// repeats: the order in which the ordering walks visit them.
//
// In a valid route a node has one successor and one or two predecessors, so
// up to two nodes are kept inline; a larger set moves to a heap block of its
// own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>

#include "model/CDrawObject.h"

namespace wfwalk {
// The order of the walks: by creation (see CDrawObject::GetCreationSeq).
inline bool CreatedBefore(const CDrawObject* a, const CDrawObject* b) {
    return a->GetCreationSeq() < b->GetCreationSeq();
}
}  // namespace wfwalk

class CNodeSet {
public:
    using value_type = CDrawObject*;
    using iterator = CDrawObject**;
    using const_iterator = CDrawObject* const*;

    CNodeSet() = default;
    CNodeSet(const CNodeSet& other) { Assign(other); }
    CNodeSet(CNodeSet&& other) noexcept { Take(other); }
    CNodeSet& operator=(const CNodeSet& other) {
        if (this != &other) {
            CNodeSet copy(other);
            Free();
            Take(copy);
        }
        return *this;
    }
    CNodeSet& operator=(CNodeSet&& other) noexcept {
        if (this != &other) {
            Free();
            Take(other);
        }
        return *this;
    }
    ~CNodeSet() { Free(); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    CDrawObject* front() const { return data()[0]; }
    CDrawObject* operator[](size_t i) const { return data()[i]; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }

    // Adds node at its place in creation order; false when it is there already.
    bool Insert(CDrawObject* node) {
        CDrawObject** first = data();
        CDrawObject** at = std::lower_bound(first, first + m_size, node, wfwalk::CreatedBefore);
        if (at != first + m_size && *at == node) return false;
        const size_t pos = static_cast<size_t>(at - first);
        if (m_size == m_capacity) Grow();
        CDrawObject** items = data();
        std::copy_backward(items + pos, items + m_size, items + m_size + 1);
        items[pos] = node;
        ++m_size;
        return true;
    }

    bool IsInline() const { return m_capacity == kInline; }

private:
    static constexpr uint32_t kInline = 2;

    CDrawObject** data() { return IsInline() ? m_inline : m_heap; }
    CDrawObject* const* data() const { return IsInline() ? m_inline : m_heap; }

    void Grow() {
        const uint32_t capacity = m_capacity * 2;
        auto** heap = new CDrawObject*[capacity];
        std::copy(data(), data() + m_size, heap);
        Free();
        m_heap = heap;
        m_capacity = capacity;
    }
    void Free() {
        if (!IsInline()) delete[] m_heap;
        m_capacity = kInline;
    }
    void Assign(const CNodeSet& other) {
        if (!other.IsInline()) {
            m_heap = new CDrawObject*[other.m_capacity];
            m_capacity = other.m_capacity;
        }
        std::copy(other.begin(), other.end(), data());
        m_size = other.m_size;
    }
    // Takes other's nodes and leaves it empty; this holds no heap block.
    void Take(CNodeSet& other) {
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        if (other.IsInline()) {
            std::copy(other.m_inline, other.m_inline + other.m_size, m_inline);
        } else {
            m_heap = other.m_heap;
        }
        other.m_capacity = kInline;
        other.m_size = 0;
    }

    union {
        CDrawObject* m_inline[kInline];
        CDrawObject** m_heap;
    };
    uint32_t m_size = 0;
    uint32_t m_capacity = kInline;
};
