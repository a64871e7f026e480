// Operations on the selection as a whole: align the selected nodes in a row
// or a column, delete the selection, select an element by its identifier.
// The view's command table lives here too.
#include <cstdint>
#include <vector>

#include "designer/CWfDesignerView.h"
#include "designer/CWFObjectNameEditDlg.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/SafeInt.h"

BEGIN_MESSAGE_MAP(CWfDesignerView, CZoomView)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_MESSAGE(WM_WF_NAME_EDITED, OnEditOK)
END_MESSAGE_MAP()

void CWfDesignerView::Align(int mode) {
    std::vector<CDrawWorkNode*> nodes;
    for (CDrawObject* element : m_selection)
        if (CDrawWorkNode* node = AsWorkNode(element)) nodes.push_back(node);
    if (nodes.size() < 2) return;
    // The most recently selected node is the reference and stays; the gap
    // is twice its width in both directions.
    const CPoint origin = nodes.front()->GetLocation();
    const CSize size = nodes.front()->GetRect().Size();
    const std::int64_t gap = 2 * static_cast<std::int64_t>(size.cx);
    DoEdit(EditKind::Align, [&] {
        NoteWithLines(std::vector<CDrawObject*>(nodes.begin() + 1, nodes.end()));
        for (size_t k = 1; k < nodes.size(); ++k) {
            const std::int64_t step =
                static_cast<std::int64_t>(k) * ((mode == 0 ? size.cx : size.cy) + gap);
            const std::int32_t x = mode == 0 ? platform::Clamp32(origin.x + step) : origin.x;
            const std::int32_t y = mode == 0 ? origin.y : platform::Clamp32(origin.y + step);
            nodes[k]->SetRect(CRect(x, y, platform::Clamp32(static_cast<std::int64_t>(x) + size.cx),
                                    platform::Clamp32(static_cast<std::int64_t>(y) + size.cy)));
        }
    });
    Invalidate(false);
}

void CWfDesignerView::DeleteSelectionObject() { DeleteSelection(EditKind::Delete); }

void CWfDesignerView::DeleteSelection(EditKind kind) {
    if (!EditAllowed(kind) || !m_pProcess) return;
    // 1. A line whose node is selected goes with its node.
    std::vector<CDrawObject*> doomed;
    for (CDrawObject* element : m_selection) {
        if (const CDrawLine* line = AsLine(element))
            if (IsInSelection(line->GetStartObj()) || IsInSelection(line->GetEndObj())) continue;
        doomed.push_back(element);
    }
    // 2. Forgotten first, then freed, in one walk of the route.
    DoEdit(kind, [&] { RemoveFromRoute(doomed); });
    // 3.
    m_selection.clear();
    // 4.
    Invalidate(false);
    // 5.
    SelectionChanged({});
}

void CWfDesignerView::OnDeleteObj() {
    if (m_selection.empty()) return;
    DeleteSelectionObject();
    m_gesture.m_bMultiMove = 0;
}

void CWfDesignerView::LocateNodeByID(const std::u16string& id) {
    ClearSelection();
    if (!m_pProcess) return;
    for (CDrawObject* element : m_pProcess->GetAllElements()) {
        if (element->GetID() != id) continue;
        AddToSelection(element);
        SelectionChanged({element});
        return;
    }
}

// Kept for the interface: the designer keeps no account of which objects
// its elements use, so it reports none as in use.
int CWfDesignerView::IsObjUsing(CGeneralObject*) { return 0; }
