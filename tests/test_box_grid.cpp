// The grid finds every box that meets an area, once each, in index order,
// as boxes are added, moved and removed.
#include <gtest/gtest.h>

#include <vector>

#include "designer/CWfBoxGrid.h"

namespace {

bool Meets(const CRect& a, const CRect& b) {
    return !a.IsRectEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

// The indices of boxes meeting area, as the grid tells them after its own
// candidates are tested.
std::vector<std::uint32_t> Found(const CWfBoxGrid& grid, const std::vector<CRect>& boxes,
                                 const CRect& area) {
    std::vector<std::uint32_t> found;
    grid.Query(area, found);
    std::vector<std::uint32_t> meeting;
    for (std::size_t i = 1; i < found.size(); ++i) EXPECT_LT(found[i - 1], found[i]);
    for (std::uint32_t i : found)
        if (Meets(boxes[i], area)) meeting.push_back(i);
    return meeting;
}

}  // namespace

TEST(BoxGrid, FindsWhatEveryBoxTestWouldFind) {
    // Small boxes, boxes on cell borders, negative coordinates, a box over
    // very many cells, an empty box.
    std::vector<CRect> boxes = {
        {10, 10, 40, 40},         {250, 250, 262, 262}, {-300, -20, -250, 5},    {0, 0, 20000, 30},
        {5000, 5000, 5000, 5200}, {511, 0, 513, 1},     {1000, 700, 1900, 1500}, {-5, -5, 3, 3},
    };
    CWfBoxGrid grid;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) grid.Add(i, boxes[i]);
    const CRect areas[] = {{0, 0, 256, 256},         {256, 256, 257, 257}, {-400, -400, 0, 0},
                           {512, 0, 600, 2},         {0, 0, 30000, 30000}, {1800, 1400, 1801, 1401},
                           {4000, 4000, 6000, 6000}, {20000, 0, 20001, 5}};
    auto check = [&] {
        for (const CRect& area : areas) {
            std::vector<std::uint32_t> expected;
            for (std::uint32_t i = 0; i < boxes.size(); ++i)
                if (Meets(boxes[i], area)) expected.push_back(i);
            EXPECT_EQ(Found(grid, boxes, area), expected)
                << "area " << area.left << "," << area.top << "," << area.right << ","
                << area.bottom;
        }
    };
    check();
    // Moving boxes: each is taken out with the box it was added with.
    const CRect moves[][2] = {{{10, 10, 40, 40}, {1790, 1390, 1810, 1410}},
                              {{0, 0, 20000, 30}, {100, 100, 140, 140}}};
    std::uint32_t index[] = {0, 3};
    for (int m = 0; m < 2; ++m) {
        grid.Remove(index[m], moves[m][0]);
        boxes[index[m]] = moves[m][1];
        grid.Add(index[m], moves[m][1]);
    }
    check();
    grid.Remove(6, boxes[6]);
    boxes[6] = CRect();
    check();
}
