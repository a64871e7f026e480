#pragma once
// The designer's canvas: a zoom view that owns one process container and
// paints its elements, the rubber line of a line being drawn or bent and
// the selection rectangle. The interaction state is kept here in the order
// the designer's gestures use it; this file pair holds the painting, the
// state and the selection queries painting needs.
#include <cstdint>
#include <list>
#include <string>

#include "designer/CWfVisiblePainter.h"
#include "designer/CZoomView.h"
#include "items/CWFItemObject.h"
#include "items/CWFStationItemHelper.h"

class CDrawObject;
class CDrawProcess;

// Logical position of the last press and, during moves, of the last
// accepted mouse position.
extern CPoint g_ptLastPos;

class CWfDesignerView : public CZoomView {
    DECLARE_DYNCREATE(CWfDesignerView)

public:
    enum WFViewMode { WFVM_EDIT = 0, WFVM_LOCKED = 1, WFVM_BROWSE = 2 };

    // "element_type" of the active item when nothing is to be created.
    static constexpr LONG kNoElement = 2147483647;

    CWfDesignerView();
    ~CWfDesignerView() override;

    void OnDraw(CDC* dc) override;
    void NotifyZoom() override;
    // Scrolls as the scroll view does, then records the position painting
    // uses and repaints without erasing.
    bool OnScroll(UINT scrollCode, UINT pos, bool doScroll = true) override;
    virtual bool OnEraseBkgnd(CDC* dc) override;

    // The extent of the drawing as last measured by painting.
    CPoint GetLeftestNode() const { return m_ptDrawExtent; }
    CPoint GetRightestNode() const { return CPoint(); }
    void GetObjRects() {}

    void SetMode(WFViewMode mode) { m_eViewMode = mode; }
    WFViewMode GetMode() const { return m_eViewMode; }
    CDrawProcess* GetProcess() const { return m_pProcess; }
    const std::list<CDrawObject*>& GetSelection() const { return m_selection; }
    // The only selected element when exactly one is selected.
    CDrawObject* GetFocusOne() const;

    // For hosts that show a given part of the canvas (the command line, the
    // benchmarks): the scale reached by the view's own steps from 1:1, one
    // factor in or out round the canvas origin; and a scroll position in
    // device pixels, as the scroll bars would set it.
    void ZoomFromOriginal(float scale);
    void ScrollToDevice(CPoint position);
    // Sizes the window so that its client area, beside the scroll bars it
    // then shows, has that size.
    void SetClientSize(CSize client);

    // What painting keeps of the element is dropped: call before the
    // container frees it, or after its name, font or pen changed.
    void ForgetDrawn(const CDrawObject* element) { m_painter.Forget(element); }

protected:
    WFViewMode m_eViewMode = WFVM_EDIT;
    int m_bLButtonDown = 0;
    HCURSOR m_hCursorNode = nullptr;
    HCURSOR m_hCursorNodeAlt = nullptr;
    HCURSOR m_hCursorLine = nullptr;
    int m_bCtrlDown = 0;
    int m_bStickyLine = 0;
    COLORREF m_crRubberPen = 0;
    int m_nRubberPenWidth = 1;
    int m_nRubberPenStyle = 0;
    int m_bNodeMoveArmed = 0;
    double m_dUnionTolerance = -0.9;
    CDrawObject* m_pMoveNode = nullptr;
    CRect m_rcPressNode;
    CRect m_rcReleaseNode;
    std::u16string m_strPressNodeID = u"-1";
    int m_bRubberBand = 0;
    int m_bMultiMove = 0;
    int m_bPlaceNodeMode = 0;
    int m_bDrawLineMode = 0;
    int m_posLinePoint = -1;
    int m_bLinePointDrag = 0;
    int m_bLineDrag = 0;
    int m_bNodePressed = 0;
    std::list<CDrawObject*> m_selection;
    CPoint m_ptRubberStart;
    CPoint m_ptRubberEnd;
    CPoint m_ptRubberMid;
    CPoint m_ptPressDev;
    CPoint m_ptBandStart;
    CPoint m_ptBandEnd;
    int m_nNextSerial = 2;
    CDrawProcess* m_pProcess = nullptr;
    CWFStationItemHelper m_stationCatalogue;
    CWFItemObject m_activeItem;

private:
    // The designer's strokes over the elements, in logical units: the
    // white erasing strokes of a line being bent, then the selection
    // rectangle or the rubber line.
    void DrawGestures(CDC& dc);

    CWfVisiblePainter m_painter;
};
