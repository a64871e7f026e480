#pragma once
// A hash map keyed by pointer, for the working state of validation and
// ordering: one flat table of entries, no allocation per entry.
//
// The table has a power-of-two number of slots and is kept at most 4/5 full.
// Collisions probe the following slots. The null pointer marks an empty
// slot, so it is never a key. Entries are never erased one by one, so the
// table needs no tombstones.
//
// A key's home slot:
// - Keys that are elements (CDrawObject and its classes), while the creation
//   numbers of the keys in the table span fewer numbers than it has slots:
//   the creation number modulo the table size. No two such keys share a
//   home, and the nodes of a loaded route, numbered one after another, sit
//   in the table in that order: a walk along a route reads the table from
//   front to back, where hashed homes would send a million-node route's
//   every lookup to a memory line of its own. The key is then read, so
//   these keys must be live elements, also when only looked up.
// - Otherwise, the top bits of the address times 2^64 / golden ratio
//   (Fibonacci hashing), which spreads aligned, evenly spaced addresses over
//   the table. A table of elements whose numbers come to span more than its
//   size is hashed afresh this way, and by number again once it has grown
//   past their span.
//
// Iteration runs over the slots, in no meaningful order.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "model/CDrawObject.h"

template <class Key, class Value>
class CNodePointerMap {
    static_assert(std::is_pointer_v<Key>, "keys are pointers");
    using LookupKey = const std::remove_pointer_t<Key>*;
    static constexpr bool kElements =
        std::is_base_of_v<CDrawObject, std::remove_cv_t<std::remove_pointer_t<Key>>>;

public:
    struct Entry {
        Key first = nullptr;
        Value second{};
    };

    class const_iterator {
    public:
        const Entry& operator*() const { return *m_at; }
        const Entry* operator->() const { return m_at; }
        const_iterator& operator++() {
            ++m_at;
            Skip();
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

    private:
        friend class CNodePointerMap;
        const_iterator(const Entry* at, const Entry* end) : m_at(at), m_end(end) { Skip(); }
        void Skip() {
            while (m_at != m_end && !m_at->first) ++m_at;
        }
        const Entry* m_at;
        const Entry* m_end;
    };

    CNodePointerMap() = default;
    CNodePointerMap(const CNodePointerMap& other) { *this = other; }
    CNodePointerMap(CNodePointerMap&& other) noexcept { Swap(other); }
    CNodePointerMap& operator=(const CNodePointerMap& other) {
        if (this == &other) return *this;
        CNodePointerMap copy;
        if (other.m_capacity) {
            copy.m_slots.reset(new Entry[other.m_capacity]);
            for (size_t i = 0; i < other.m_capacity; ++i) copy.m_slots[i] = other.m_slots[i];
            copy.m_capacity = other.m_capacity;
            copy.m_shift = other.m_shift;
            copy.m_size = other.m_size;
            copy.m_byNumber = other.m_byNumber;
            copy.m_lowest = other.m_lowest;
            copy.m_highest = other.m_highest;
        }
        Swap(copy);
        return *this;
    }
    CNodePointerMap& operator=(CNodePointerMap&& other) noexcept {
        CNodePointerMap taken(std::move(other));
        Swap(taken);
        return *this;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Slots in the table; each takes sizeof(Entry) bytes.
    size_t capacity() const { return m_capacity; }

    // Makes room for count entries without a further rehash.
    void reserve(size_t count) {
        size_t capacity = m_capacity ? m_capacity : kMinCapacity;
        while (!Fits(count, capacity)) capacity *= 2;
        if (capacity != m_capacity) Rehash(capacity);
    }
    // Gives back the slots a generous reserve left unused: the table becomes
    // the smallest that holds the entries.
    void shrink_to_fit() {
        size_t capacity = kMinCapacity;
        while (!Fits(m_size, capacity)) capacity *= 2;
        if (capacity < m_capacity) Rehash(capacity);
    }

    Value* find(LookupKey key) {
        const size_t i = Slot(key);
        return i == kNone ? nullptr : &m_slots[i].second;
    }
    const Value* find(LookupKey key) const { return const_cast<CNodePointerMap*>(this)->find(key); }
    size_t count(LookupKey key) const { return Slot(key) == kNone ? 0 : 1; }

    // The value of key, inserted as value when absent; second tells whether
    // it was inserted.
    std::pair<Value*, bool> try_emplace(Key key, Value value = Value()) {
        assert(key && "the null pointer marks empty slots");
        if (!Fits(m_size + 1, m_capacity)) reserve(m_size + 1);
        if constexpr (kElements) Span(key->GetCreationSeq());
        for (size_t i = Home(key);; i = (i + 1) & (m_capacity - 1)) {
            Entry& e = m_slots[i];
            if (e.first == key) return {&e.second, false};
            if (!e.first) {
                e.first = key;
                e.second = std::move(value);
                ++m_size;
                return {&e.second, true};
            }
        }
    }
    Value& operator[](Key key) { return *try_emplace(key).first; }

    // Removes every entry and keeps the table for the next run.
    void clear() {
        if (m_size == 0) return;
        for (size_t i = 0; i < m_capacity; ++i) {
            if (m_slots[i].first) m_slots[i] = Entry();
        }
        m_size = 0;
        m_byNumber = kElements;
    }
    // Removes every entry and frees the table.
    void release() {
        CNodePointerMap none;
        Swap(none);
    }

    const_iterator begin() const {
        return const_iterator(m_slots.get(), m_slots.get() + m_capacity);
    }
    const_iterator end() const {
        return const_iterator(m_slots.get() + m_capacity, m_slots.get() + m_capacity);
    }

private:
    static constexpr size_t kMinCapacity = 8;
    static constexpr size_t kNone = ~size_t(0);

    static bool Fits(size_t count, size_t capacity) { return count * 5 <= capacity * 4; }

    size_t Home(LookupKey key) const {
        if constexpr (kElements) {
            if (m_byNumber) return static_cast<size_t>(key->GetCreationSeq()) & (m_capacity - 1);
        }
        return static_cast<size_t>(
            (reinterpret_cast<std::uintptr_t>(key) * UINT64_C(0x9E3779B97F4A7C15)) >> m_shift);
    }

    // Takes the creation number of a key about to be inserted into the span
    // of the table's numbers; a table homed by number whose span outgrows it
    // is hashed afresh by address.
    void Span(std::uint64_t number) {
        if (m_size == 0) {
            m_lowest = m_highest = number;
            m_byNumber = true;
            return;
        }
        if (number >= m_lowest && number <= m_highest) return;
        m_lowest = std::min(m_lowest, number);
        m_highest = std::max(m_highest, number);
        if (m_byNumber && !SpanFits(m_capacity)) Rehash(m_capacity);
    }
    bool SpanFits(size_t capacity) const { return m_highest - m_lowest < capacity; }

    // The slot holding key, or kNone.
    size_t Slot(LookupKey key) const {
        if (m_size == 0 || !key) return kNone;
        if constexpr (kElements) {
            if (m_byNumber) {
                // A number outside the span was never inserted.
                const std::uint64_t number = key->GetCreationSeq();
                if (number < m_lowest || number > m_highest) return kNone;
            }
        }
        for (size_t i = Home(key);; i = (i + 1) & (m_capacity - 1)) {
            const Entry& e = m_slots[i];
            if (e.first == key) return i;
            if (!e.first) return kNone;
        }
    }

    void Rehash(size_t capacity) {
        std::unique_ptr<Entry[]> old = std::move(m_slots);
        const size_t oldCapacity = m_capacity;
        m_slots.reset(new Entry[capacity]);
        m_capacity = capacity;
        m_shift = 64;
        for (size_t c = capacity; c > 1; c /= 2) --m_shift;
        m_byNumber = kElements && (m_size == 0 || SpanFits(capacity));
        for (size_t j = 0; j < oldCapacity; ++j) {
            Entry& from = old[j];
            if (!from.first) continue;
            size_t i = Home(from.first);
            while (m_slots[i].first) i = (i + 1) & (m_capacity - 1);
            m_slots[i] = std::move(from);
        }
    }

    void Swap(CNodePointerMap& other) noexcept {
        std::swap(m_slots, other.m_slots);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_shift, other.m_shift);
        std::swap(m_size, other.m_size);
        std::swap(m_byNumber, other.m_byNumber);
        std::swap(m_lowest, other.m_lowest);
        std::swap(m_highest, other.m_highest);
    }

    std::unique_ptr<Entry[]> m_slots;
    size_t m_capacity = 0;
    // 64 - log2(m_capacity): the home slot is the product's top bits.
    unsigned m_shift = 64;
    size_t m_size = 0;
    // Whether element keys are homed by creation number (see the head
    // comment), and the least and greatest number of the keys inserted.
    bool m_byNumber = kElements;
    std::uint64_t m_lowest = 0;
    std::uint64_t m_highest = 0;
};
