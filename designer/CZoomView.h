#pragma once
// A scrolling view whose content is drawn in logical units and shown at a
// zoom scale (device units per logical unit, 0.25 .. 5.0 for the mouse and
// the rectangle zoom). It keeps the canvas's logical size and its device
// size at scale 1, derives the scroll bars from the scaled size, maps
// points between client and logical units, zooms to a rectangle, in or out
// by a factor around a point, to fit the window and back to 1:1, and has a
// small mouse mode of its own (zoom box, zoom-out click).
//
// A press in ZM_OUT records its client position as a press in ZM_IN does,
// so a zoom-out click keeps the clicked point under the mouse.
#include <cstdint>

#include "designer/ZoomMath.h"
#include "platform/CScrollView.h"

class CZoomView : public CScrollView {
    DECLARE_DYNCREATE(CZoomView)

public:
    enum ZoomMode_ : std::int32_t { ZM_OFF = 0, ZM_IN = 1, ZM_OUT = 2, ZM_RECT = 3 };

    CZoomView();
    ~CZoomView() override;

    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnDraw(CDC* dc) override;
    // Called after every change of scale.
    virtual void NotifyZoom();

    // The canvas size in logical units; page and line steps (logical, 0 for
    // a tenth of the total and of the page). The scale is kept.
    void SetZoomSizes(const CSize& total, const CSize& page = CSize(), const CSize& line = CSize());
    void CalcBars();
    // Zooms so the logical rectangle fills the window; 0 when refused (at the
    // largest scale outside ZM_RECT).
    int DoZoomIn(CRect& rect);
    // Multiplies the scale by factor around the logical point (the window
    // centre when null); always 1.
    int DoZoomIn(CPoint* point = nullptr, float factor = 1.25f);
    // Divides the scale by factor around the point; 0 at the smallest scale.
    int DoZoomOut(CPoint* point = nullptr, float factor = 1.25f);
    // Fits the whole canvas into the window (the point is not used); always 1.
    int DoZoomFull(CPoint point = CPoint());
    // Back to scale 1 around the point; always 1.
    int DoZoomOri(CPoint* point = nullptr);
    void SetZoomMode(ZoomMode_ mode);
    ZoomMode_ GetZoomMode() const { return m_eZoomMode; }
    float GetZoomScale() const { return m_fZoomScale; }

    void CenterOnLogicalPoint(CPoint p);
    // Scrolls so the logical point lies under the last recorded press.
    void AdjustByClickedPos(CPoint p);
    CPoint GetLogicalCenterPoint();
    void PersistRatio(const CSize& orig, CSize& dest, CPoint& remainder);
    void ViewDPtoLP(CPoint* points, int count = 1);
    void ViewLPtoDP(CPoint* points, int count = 1);
    void ClientToDevice(CPoint& point);
    void NormalizeRect(CRect& rect);
    // A one-pixel black outline, dashed and not-xor (drawn twice, the
    // pixels are as before) when xorMode is non-zero, else solid.
    void DrawBox(CDC& dc, CRect& rect, int xorMode = 1);
    void DrawLine(CDC& dc, const int& x1, const int& y1, const int& x2, const int& y2,
                  int xorMode = 1);

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    bool OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnSize(UINT type, int cx, int cy) override;

protected:
    HCURSOR ModeCursor() const;
    // The one zoom step of DoZoomIn and DoZoomOut around the logical point
    // (the window centre when null): in multiplies the scale by factor, out
    // by 1 / factor, formed as a division by factor so that the scales are
    // the ones a step has always given. Out is refused (0) at the smallest
    // scale; in never is.
    int ZoomStep(CPoint* point, float factor, wfdesigner::zoom_math::Direction direction);

    ZoomMode_ m_eZoomMode = ZM_OFF;
    int m_bZoomDragging = 0;
    CRect m_rcZoomBox;
    CPoint m_ptDrawExtent;
    CSize m_sizeOrigTotalDev;
    CSize m_sizeOrigPageDev;
    CSize m_sizeOrigLineDev;
    float m_fZoomScale = 1.0f;
    CPoint m_ptClickDev;
    int m_nScrollPosY = 0;
    int m_nScrollPosX = 0;
    HCURSOR m_hCursorRect = nullptr;
    HCURSOR m_hCursorZoomIn = nullptr;
    HCURSOR m_hCursorZoomOut = nullptr;
};
