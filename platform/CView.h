#pragma once
// A window that draws its content in OnDraw. Painting: OnPaint makes a
// CPaintDC over the backing surface, lets OnPrepareDC set the mapping and
// calls OnDraw. A view created with new belongs to its window: it deletes
// itself after the window is destroyed (PostNcDestroy), unless
// m_bAutoDelete is cleared, as a test that keeps a view on the stack does.
// A press in a view gives it the keyboard focus.
#include "platform/CWnd.h"

class CDC;

// What a printing or preview pass tells OnPrepareDC and OnDraw. The
// printable size is the context's GetDeviceCaps(HORZRES / VERTRES).
class CPrintInfo {
public:
    bool m_bPreview = false;
    CRect m_rectDraw;  // the page area being drawn, device pixels
    UINT m_nCurPage = 1;
    // The pages of the job: a paint of page 1 that has more sets it, and is
    // then asked for each further page in turn.
    UINT m_nMaxPage = 1;
};

class CView : public CWnd {
    DECLARE_DYNCREATE(CView)

public:
    CView() = default;

    bool m_bAutoDelete = true;

    virtual void OnDraw(CDC* dc);
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    // Called once by the host after the view is created and set up; the
    // default repaints the whole view.
    virtual void OnInitialUpdate();

    void OnPaint() override;
    int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message) override;
    void PostNcDestroy() override;
};
