/*
 * Moves the selected work nodes by a step and marks the steps that belong together. Nudge limits
 * the step, opens or prolongs a burst, and makes the move as one edit of the view.
 */
#include "CStudioNudge.h"

#include <algorithm>
#include <vector>

#include "designer/CWfDesignerView.h"
#include "model/CDrawWorkNode.h"
#include "model/ElementKind.h"

CStudioNudge::CStudioNudge(CWfDesignerView& view, QObject* parent)
    : QObject(parent), m_view(view) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(kBurstMs);
    connect(&m_idle, &QTimer::timeout, this, [this] { m_burstOpen = false; });
}

bool CStudioNudge::Nudge(int dx, int dy) {
    std::vector<CDrawObject*> nodes;
    for (CDrawObject* element : m_view.GetSelection())
        if (AsWorkNode(element)) nodes.push_back(element);
    if (nodes.empty() || !m_view.EditAllowed(CWfDesignerView::EditKind::GroupMove)) return false;
    // Held at the left and top edges, as a drag is.
    for (CDrawObject* node : nodes) {
        // The smallest room limits the whole group: lefts of 3 and 8 turn a dx of -10 into -3 for
        // both.
        dx = std::max(dx, -node->GetRect().left);
        dy = std::max(dy, -node->GetRect().top);
    }
    if (dx == 0 && dy == 0) return false;
    if (!m_burstOpen) ++m_burst;
    m_burstOpen = true;
    // Each move restarts the wait, so a burst ends only after kBurstMs without one.
    m_idle.start();
    m_describing = true;
    const bool done = m_view.DoEdit(CWfDesignerView::EditKind::GroupMove, [&] {
        m_view.NoteWithLines(nodes);
        for (CDrawObject* node : nodes) node->Move(CPoint(0, 0), CPoint(dx, dy));
    });
    m_describing = false;
    m_view.Invalidate(false);
    return done;
}
