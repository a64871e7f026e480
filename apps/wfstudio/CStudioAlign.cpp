#include "CStudioAlign.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "designer/CWfDesignerView.h"
#include "model/CDrawWorkNode.h"
#include "model/ElementKind.h"
#include "platform/SafeInt.h"

namespace {

using Axis = CStudioAlign::Axis;

std::vector<CDrawWorkNode*> SelectedNodes(const CWfDesignerView& view) {
    std::vector<CDrawWorkNode*> nodes;
    for (CDrawObject* element : view.GetSelection())
        if (CDrawWorkNode* node = AsWorkNode(element)) nodes.push_back(node);
    return nodes;
}

// Along the axis by the near edge, then across it, so that equal places
// keep one order whatever the selection's.
void SortAlong(std::vector<CDrawWorkNode*>& nodes, Axis axis) {
    std::stable_sort(nodes.begin(), nodes.end(), [axis](CDrawWorkNode* a, CDrawWorkNode* b) {
        const CRect ra = a->GetRect(), rb = b->GetRect();
        return axis == Axis::Row ? std::pair(ra.left, ra.top) < std::pair(rb.left, rb.top)
                                 : std::pair(ra.top, ra.left) < std::pair(rb.top, rb.left);
    });
}

void PlaceAt(CDrawWorkNode* node, std::int64_t x, std::int64_t y) {
    const CSize size = node->GetRect().Size();
    const std::int32_t left = platform::Clamp32(std::max<std::int64_t>(x, 0));
    const std::int32_t top = platform::Clamp32(std::max<std::int64_t>(y, 0));
    node->SetRect(CRect(left, top, platform::Clamp32(std::int64_t{left} + size.cx),
                        platform::Clamp32(std::int64_t{top} + size.cy)));
}

bool Edit(CWfDesignerView& view, const std::vector<CDrawWorkNode*>& nodes,
          const std::function<void()>& place) {
    const bool done = view.DoEdit(CWfDesignerView::EditKind::Align, [&] {
        view.NoteWithLines(std::vector<CDrawObject*>(nodes.begin(), nodes.end()));
        place();
    });
    view.Invalidate(false);
    return done;
}

}  // namespace

bool CStudioAlign::Line(CWfDesignerView& view, Axis axis) {
    std::vector<CDrawWorkNode*> nodes = SelectedNodes(view);
    if (nodes.size() < 2) return false;
    SortAlong(nodes, axis);
    const CRect first = nodes.front()->GetRect();
    const std::int64_t gap = 2 * static_cast<std::int64_t>(axis == Axis::Row ? first.Width()
                                                                               : first.Height());
    return Edit(view, nodes, [&] {
        std::int64_t at = axis == Axis::Row ? first.right : first.bottom;
        for (std::size_t k = 1; k < nodes.size(); ++k) {
            const CSize size = nodes[k]->GetRect().Size();
            at += gap;
            if (axis == Axis::Row) PlaceAt(nodes[k], at, first.top);
            else PlaceAt(nodes[k], first.left, at);
            at += axis == Axis::Row ? size.cx : size.cy;
        }
    });
}

bool CStudioAlign::Distribute(CWfDesignerView& view) {
    std::vector<CDrawWorkNode*> nodes = SelectedNodes(view);
    if (nodes.size() < 3) return false;
    const CPoint c0 = nodes.front()->GetRect().CenterPoint();
    CRect spread(c0.x, c0.y, c0.x, c0.y);
    for (CDrawWorkNode* node : nodes) {
        const CPoint c = node->GetRect().CenterPoint();
        spread = CRect(std::min(spread.left, c.x), std::min(spread.top, c.y),
                       std::max(spread.right, c.x), std::max(spread.bottom, c.y));
    }
    const Axis axis = spread.Width() >= spread.Height() ? Axis::Row : Axis::Column;
    std::stable_sort(nodes.begin(), nodes.end(), [axis](CDrawWorkNode* a, CDrawWorkNode* b) {
        const CPoint ca = a->GetRect().CenterPoint(), cb = b->GetRect().CenterPoint();
        return axis == Axis::Row ? ca.x < cb.x : ca.y < cb.y;
    });
    const auto along = [axis](CDrawWorkNode* n) {
        const CPoint c = n->GetRect().CenterPoint();
        return static_cast<std::int64_t>(axis == Axis::Row ? c.x : c.y);
    };
    const std::int64_t from = along(nodes.front()), to = along(nodes.back());
    const std::int64_t steps = static_cast<std::int64_t>(nodes.size()) - 1;
    return Edit(view, nodes, [&] {
        for (std::size_t k = 1; k + 1 < nodes.size(); ++k) {
            const std::int64_t centre = from + (to - from) * static_cast<std::int64_t>(k) / steps;
            const CRect r = nodes[k]->GetRect();
            if (axis == Axis::Row) PlaceAt(nodes[k], r.left + (centre - along(nodes[k])), r.top);
            else PlaceAt(nodes[k], r.left, r.top + (centre - along(nodes[k])));
        }
    });
}
