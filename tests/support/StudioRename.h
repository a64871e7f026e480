#pragma once
// The planner's rename of the route's first element: its node page's name
// row given a new value and applied, as the properties dock does it.
#include <string>

#include "CCanvasHost.h"
#include "CPropertiesDock.h"
#include "CStudioWindow.h"
#include "designer/CWfDesignerView.h"
#include "designer/CWFItemPropertyBase.h"
#include "model/CDrawProcess.h"

namespace wftest {

// False when the element could not be shown or the page refused the name.
inline bool RenameFirstNode(CStudioWindow& w, const std::u16string& name) {
    CDrawObject* first = w.Canvas()->View()->GetProcess()->GetAllElements().front();
    if (!w.GoToElement(QString::fromStdU16String(first->GetID()))) return false;
    w.Properties()->Page()->GetProperty(0)->GetSubItem(0)->SetValue(name);
    return w.Properties()->Apply().isEmpty();
}

}  // namespace wftest
