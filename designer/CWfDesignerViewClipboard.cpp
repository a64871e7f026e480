// The edit-copy and edit-paste commands and their clipboard hooks.
#include "designer/CWfDesignerView.h"

void CWfDesignerView::OnEditCopy() {
    std::list<CDrawObject*> elements;
    SerializeToClipboard(u"WORKFLOWOBJ", elements);
}

void CWfDesignerView::OnEditPaste() {
    ClearSelection();
    std::list<CDrawObject*> elements;
    SerializeFromClipboard(u"WORKFLOWOBJ", elements);
    RedrawWindow();
}

void CWfDesignerView::SerializeToClipboard(std::u16string, std::list<CDrawObject*>&) {}

void CWfDesignerView::SerializeFromClipboard(std::u16string, std::list<CDrawObject*>&) {}
