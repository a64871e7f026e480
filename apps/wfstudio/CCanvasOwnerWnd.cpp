/*
 * Turns two window messages into calls of the host's callbacks, and does nothing while a callback
 * is unset.
 */
#include "CCanvasOwnerWnd.h"

BEGIN_MESSAGE_MAP(CCanvasOwnerWnd, CWnd)
ON_MESSAGE(WM_WF_SELECTION_CHANGED, OnSelectionChanged)
ON_MESSAGE(CWfDesignerView::kRouteReadyMessage, OnRouteReady)
END_MESSAGE_MAP()

LRESULT CCanvasOwnerWnd::OnSelectionChanged(WPARAM, LPARAM) {
    if (onSelectionChanged) onSelectionChanged();
    return 0;
}

LRESULT CCanvasOwnerWnd::OnRouteReady(WPARAM, LPARAM lParam) {
    // lParam carries the document's address; zero means no call.
    if (onRouteReady && lParam) onRouteReady(*reinterpret_cast<const CJsonObject*>(lParam));
    return 0;
}
