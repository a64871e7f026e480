#pragma once
// The designer's frame for the painting benchmark: a window-sized picture
// with the view's mapping, painted from the part the window shows.
#include <QImage>

#include <memory>

#include "designer/CWfCanvasPainter.h"
#include "designer/CWfVisiblePainter.h"
#include "designer/ZoomMath.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/qt/CQtDC.h"

namespace wfbench {

class CanvasFrame {
public:
    explicit CanvasFrame(CSize client) : m_client(client), m_image(client.cx, client.cy, QImage::Format_RGB32) {
        m_dc = std::make_unique<CQtDC>(m_image);
    }
    CDrawProcess& Process() { return m_process; }
    CSize Total() const { return m_total; }
    // Routes settled and the canvas sized by the drawing.
    void Settle() {
        CWfCanvasPainter::SettleRoutes(m_process);
        const CQtDC probe(CSize(1, 1));
        m_total = CWfCanvasPainter::MeasureExtent(probe, m_process, CSize(0, 0));
    }
    void Place(float scale, bool farCorner) {
        m_scale = scale;
        const CSize dev = ZoomMath::ScaleSize(m_total, scale);
        m_scroll = farCorner ? CPoint(std::max(0, dev.cx - m_client.cx), std::max(0, dev.cy - m_client.cy)) : CPoint();
        m_dc->SetMapMode(MM_ANISOTROPIC);
        m_dc->SetWindowExt(m_total);
        m_dc->SetViewportExt(dev);
        m_dc->SetViewportOrg(CPoint(-m_scroll.x, -m_scroll.y));
    }
    void Paint() {
        CSize extent;
        m_painter.Paint(*m_dc, m_process, m_client, ZoomMath::VisibleCorner(m_client, m_scale, m_scroll), m_total, extent);
    }
    int LastDrawn() const { return m_painter.LastDrawn(); }

private:
    CDrawProcess m_process;
    CSize m_client, m_total;
    float m_scale = 1.0f;
    CPoint m_scroll;
    QImage m_image;
    std::unique_ptr<CQtDC> m_dc;
    CWfVisiblePainter m_painter;
};

}  // namespace wfbench
