#include "CCanvasOwnerWnd.h"

BEGIN_MESSAGE_MAP(CCanvasOwnerWnd, CWnd)
ON_MESSAGE(WM_WF_SELECTION_CHANGED, OnSelectionChanged)
END_MESSAGE_MAP()

LRESULT CCanvasOwnerWnd::OnSelectionChanged(WPARAM, LPARAM) {
    if (onSelectionChanged) onSelectionChanged();
    return 0;
}
