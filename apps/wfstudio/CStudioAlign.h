#pragma once
// The studio's 排成一行, 排成一列 and 均匀分布 of the selected work nodes,
// by their places on the canvas rather than the order they were selected
// in: the nodes keep their order along the axis (so a flow drawn left to
// right stays left to right), the leftmost (row) or topmost (column) stays
// where it is, and each keeps its size. Each is one edit through the
// designer's door.
class CWfDesignerView;

class CStudioAlign {
public:
    enum class Axis { Row, Column };
    // The nodes side by side from the first along the axis, the others on
    // its line, each the first's width (row) or height (column) twice
    // apart, as the designer's own alignment spaces them. False with fewer
    // than two nodes or while editing is refused.
    static bool Line(CWfDesignerView& view, Axis axis);
    // The nodes' centres evenly spaced between the first's and the last's
    // along the axis they spread most on; the others keep the other
    // coordinate. False with fewer than three nodes.
    static bool Distribute(CWfDesignerView& view);
};
