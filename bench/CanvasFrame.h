#pragma once
// The designer's frame for the painting benchmark: a designer view on the
// headless window system with a client of the given size, its canvas the
// extent of the route; a frame is one whole repaint (the paint context, the
// view's mapping, OnDraw).
#include <algorithm>
#include <memory>

#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "designer/ZoomMath.h"
#include "model/CDrawProcess.h"
#include "platform/WindowMessages.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtSurface.h"

namespace wfbench {

class CanvasFrame {
public:
    explicit CanvasFrame(CSize client)
        : m_client(client), m_system(&MakeQtSurface), m_view(new CWfDesignerView) {
        m_view->m_bAutoDelete = false;
    }
    ~CanvasFrame() {
        CScopedWindowSystem scope(m_system);
        m_view->DestroyWindow();
    }
    CDrawProcess& Process() { return *m_view->GetProcess(); }
    // For benchmarks that drive the view with input (installed for the call).
    CHeadlessWindowSystem& System() { return m_system; }
    CWfDesignerView& View() { return *m_view; }
    CSize Total() const { return m_view->GetTotalSize(); }

    // Routes settled; the window opens with both bars beside the client.
    void Settle() {
        CScopedWindowSystem scope(m_system);
        CWfCanvasPainter::SettleRoutes(Process());
        const CQtDC probe(CSize(1, 1));
        const CSize extent = CWfCanvasPainter::MeasureExtent(probe, Process(), CSize(0, 0));
        m_view->Create(
            nullptr, nullptr, WS_VISIBLE,
            CRect(0, 0, m_client.cx + SM_CXVSCROLL_PIXELS, m_client.cy + SM_CYHSCROLL_PIXELS),
            nullptr, 0);
        m_view->SetZoomSizes(extent);
    }
    // The far corner is scrolled to so that the window ends where the
    // route ends, not at the canvas's empty margin beyond it: the window
    // then shows as much of the route as it does at the origin, and the two
    // frames compare painting at two scroll positions, not two amounts of
    // route.
    void Place(float scale, bool farCorner) {
        CScopedWindowSystem scope(m_system);
        m_view->ZoomFromOriginal(scale);
        m_view->SetClientSize(m_client);
        const int margin = static_cast<int>(CWfCanvasPainter::kCanvasMargin * scale);
        m_view->ScrollToDevice(farCorner
                                   ? CPoint(std::max(0, m_view->GetScrollLimit(SB_HORZ) - margin),
                                            std::max(0, m_view->GetScrollLimit(SB_VERT) - margin))
                                   : CPoint(0, 0));
    }
    // Moves the view dx device pixels to the right, back to the left end
    // once the bar's limit is passed, as a planner panning along a route.
    void PanRight(int dx) {
        CScopedWindowSystem scope(m_system);
        const CPoint at = m_view->GetDeviceScrollPosition();
        const int x = at.x + dx > m_view->GetScrollLimit(SB_HORZ) ? 0 : at.x + dx;
        m_view->ScrollToDevice(CPoint(x, at.y));
    }
    void Paint() {
        CScopedWindowSystem scope(m_system);
        m_view->Invalidate(false);
        m_view->UpdateWindow();
    }
    // Lets the window paint what the last change left invalid, and only that.
    void Update() {
        CScopedWindowSystem scope(m_system);
        m_view->UpdateWindow();
    }
    CSize Client() const {
        CRect r;
        m_view->GetClientRect(&r);
        return r.Size();
    }

private:
    CSize m_client;
    CHeadlessWindowSystem m_system;
    CWfDesignerView* m_view;
};

}  // namespace wfbench
