#pragma once
// The window the edit view lives in inside wfstudio: the edit view's parent
// and the designer's owner, so the designer's notices reach the host: the
// selection changed (1951) and a saved route document is ready (1952). The
// host widget shows it in the main window's centre.
#include <functional>

#include "designer/CWfDesignerView.h"
#include "platform/CWnd.h"

class CJsonObject;

class CCanvasOwnerWnd : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    std::function<void()> onSelectionChanged;
    // The document is valid only during the call.
    std::function<void(const CJsonObject&)> onRouteReady;

protected:
    LRESULT OnSelectionChanged(WPARAM, LPARAM);
    LRESULT OnRouteReady(WPARAM, LPARAM);
};
