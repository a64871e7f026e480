/*
 * Paints a view through one CPaintDC, running OnPrepareDC before OnDraw so that drawing uses the
 * view's mapping.
 */
#include "platform/CView.h"

#include "platform/CWindowDC.h"

IMPLEMENT_DYNCREATE(CView, CWnd)

void CView::OnDraw(CDC*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnInitialUpdate() { Invalidate(true); }

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message) {
    const int result = CWnd::OnMouseActivate(topLevel, hitTest, message);
    if (result != MA_NOACTIVATE && GetSafeHwnd()) SetFocus();
    return result;
}

void CView::PostNcDestroy() {
    // Teardown calls this last, so no member is touched after the delete.
    if (m_bAutoDelete) delete this;
}
