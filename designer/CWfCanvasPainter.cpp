/*
 * Draws a process's elements into a device context and derives the canvas extent from the sizes
 * they report. Painting and measuring share one element loop and differ in the context they hand
 * it: an off-screen picture that is then copied, or a one-pixel scratch. Settling routes needs no
 * context; it alters the lines themselves. Nothing is kept between calls.
 */
#include "designer/CWfCanvasPainter.h"
#include "model/ElementKind.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/CVantorException.h"
#include "model/CDrawLine.h"
#include "model/CDrawProcess.h"
#include "platform/SafeInt.h"

using platform::Clamp32;

namespace {}  // namespace

CSize CWfCanvasPainter::PaintElements(CDC& dc, CDrawProcess& process, CSize area, CSize total,
                                      const std::function<bool(const CDrawObject*)>& keep) {
    dc.FillSolidRect(CRect(0, 0, area.cx, area.cy), RGB(255, 255, 255));
    std::int32_t maxX = 0, maxY = 0;
    // An element that fails half-way may leave its pen or font selected:
    // the context goes back to the state from before it.
    int level = dc.SaveDC();
    for (CDrawObject* element : process.GetAllElements()) {
        if (keep && !keep(element)) continue;
        try {
            element->Draw(&dc);
        } catch (const CVantorException&) {
            dc.RestoreDC(level);
            // Restoring used up the saved level, so the next failure and the final restore need a
            // new one.
            level = dc.SaveDC();
            continue;
        }
        maxX = std::max(maxX, element->GetSize().cx);
        maxY = std::max(maxY, element->GetSize().cy);
    }
    dc.RestoreDC(level);
    // Summed in 64 bits, so a size near the 32-bit limit cannot wrap: 900 with total 1000 gives
    // 1100, no elements gives 1000.
    return {std::max(Clamp32(std::int64_t{maxX} + kCanvasMargin), total.cx),
            std::max(Clamp32(std::int64_t{maxY} + kCanvasMargin), total.cy)};
}

bool CWfCanvasPainter::Paint(CDC& dc, CDrawProcess& process, CSize visible, CSize total,
                             CSize& extent, const std::function<void(CDC&)>& overlay) {
    std::unique_ptr<CDC> memory = dc.CreateCompatibleDC(visible);
    if (!memory) return false;
    extent = PaintElements(*memory, process, visible, total);
    if (overlay) overlay(*memory);
    dc.BitBlt(0, 0, visible.cx, visible.cy, *memory, 0, 0, SRCCOPY);
    return true;
}

CSize CWfCanvasPainter::MeasureExtent(const CDC& like, CDrawProcess& process, CSize total) {
    std::unique_ptr<CDC> scratch = like.CreateCompatibleDC({1, 1});
    if (!scratch) return total;
    return PaintElements(*scratch, process, {1, 1}, total);
}

int CWfCanvasPainter::SettleRoutes(CDrawProcess& process, int maxPasses) {
    int passes = 0;
    bool changed = true;
    while (changed && passes < maxPasses) {
        changed = false;
        ++passes;
        for (CDrawObject* element : process.GetAllElements()) {
            auto* line = AsLine(element);
            if (!line) continue;
            // A copy, because the line's own list is read again after re-routing.
            const CPointList before = *line->GetListPoint();
            line->UpdateRoute();
            if (*line->GetListPoint() != before) changed = true;
        }
    }
    return passes;
}
