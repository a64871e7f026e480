#pragma once
// The window the designer view lives in inside wfstudio: the view's parent
// and owner, so the designer's notices to its owner window (selection
// changed, 1951) reach the host. The host widget shows it in the main
// window's centre.
#include <functional>

#include "designer/CWfDesignerView.h"
#include "platform/CWnd.h"

class CCanvasOwnerWnd : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    std::function<void()> onSelectionChanged;

protected:
    LRESULT OnSelectionChanged(WPARAM, LPARAM);
};
