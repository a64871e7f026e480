#pragma once
// Finds, among numbered boxes, those that may meet an area, without looking
// at every box: each box is kept in the buckets of the square cells it
// covers. A box that covers very many cells is kept once, in a list that
// every query returns whole.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Geometry.h"

class CWfBoxGrid {
public:
    void Clear();
    // An empty box is not kept. Remove takes the box the index was added with.
    void Add(std::uint32_t index, const CRect& box);
    void Remove(std::uint32_t index, const CRect& box);
    // Appends, sorted and once each, the indices whose boxes share a cell
    // with area; the caller tests the boxes themselves.
    void Query(const CRect& area, std::vector<std::uint32_t>& out) const;

    // Side of a cell in logical units.
    static constexpr std::int32_t kCell = 256;

private:
    struct Span {
        std::int64_t left, top, right, bottom;  // cells, inclusive
    };
    static Span Cells(const CRect& box);
    static bool Large(const Span& span);
    static std::uint64_t Key(std::int64_t x, std::int64_t y);
    static void Erase(std::vector<std::uint32_t>& bucket, std::uint32_t index);

    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> m_buckets;
    std::vector<std::uint32_t> m_large;
};
