#pragma once
// What the folded sprites keep of one element, shared by the two halves of
// CWfFoldedSprites: making a sprite (CWfFoldedSpritesInk.cpp) and composing
// frames from sprites (CWfFoldedSprites.cpp). Private to them.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "designer/CWfFoldedSprites.h"

namespace wfdesigner::folded {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kColour = 0x00FFFFFFu;
constexpr std::uint32_t kConstant = 0xFF000000u;  // the top byte of a kept ink colour

}  // namespace wfdesigner::folded

// A run of n units of one row (a scale-1 row, or a row of blocks), the
// first at x; its values start at index at.
struct CWfFoldedRun {
    std::int32_t y, x, n;
    std::uint32_t at;
};

struct CWfFoldedSprites::Record {
    const void* owner = nullptr;
    std::uint64_t stamp = 0;  // 0: the slot is free
    std::uint64_t used = 0;   // the last frame that placed it
    bool inked = false;       // the ink was made
    bool drawable = false;    // drawing it alone did not raise
    CRect box;
    // The ink at scale 1: runs by row, then column; the colour over white,
    // its top byte kConstant where the colour is the same over black and 0
    // where it depends on the ground.
    std::vector<CWfFoldedRun> ink;
    std::vector<std::uint32_t> colours;
    // The sprite for the mapping of generation: runs of inked blocks, each
    // block's darkest ink and the units of the block it inks.
    std::uint64_t generation = 0;
    std::vector<CWfFoldedRun> blocks;
    std::vector<std::uint32_t> folded;
    std::vector<std::uint64_t> masks;
    std::size_t bytes = 0;

    std::size_t Size() const {
        return sizeof(Record) + (ink.capacity() + blocks.capacity()) * sizeof(CWfFoldedRun) +
               (colours.capacity() + folded.capacity()) * sizeof(std::uint32_t) +
               masks.capacity() * sizeof(std::uint64_t);
    }
    void DropSprite() {
        blocks = {};
        folded = {};
        masks = {};
        generation = 0;
    }
    // The kept colour of the unit, false when the element leaves it alone.
    bool InkAt(std::int32_t x, std::int32_t y, std::uint32_t& colour) const {
        auto it =
            std::lower_bound(ink.begin(), ink.end(), std::pair{y, x},
                             [](const CWfFoldedRun& r, const std::pair<int, int>& p) {
                                 return r.y < p.first || (r.y == p.first && r.x + r.n <= p.second);
                             });
        if (it == ink.end() || it->y != y || it->x > x) return false;
        colour = colours[it->at + static_cast<std::uint32_t>(x - it->x)];
        return true;
    }
};
