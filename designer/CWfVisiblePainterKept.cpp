// Read access to what the painter keeps of each element between paints.
#include "designer/CWfVisiblePainter.h"

void CWfVisiblePainter::VisitKept(const std::function<void(const Kept&)>& visit) const {
    for (const Entry& entry : m_entries) {
        if (!entry.element) continue;
        visit(Kept{entry.element, entry.failed ? CRect() : entry.box,
                   entry.line ? &entry.route : nullptr, entry.stamp});
    }
}
