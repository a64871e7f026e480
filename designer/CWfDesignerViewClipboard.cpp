// The edit-copy and edit-paste commands. The clipboard holds a route
// fragment, the selected nodes and the lines between them, as a route
// document ("WorkNodes", "WorkLines") under the format "WORKFLOWOBJ" and
// as plain text for any other program.
#include <algorithm>
#include <memory>
#include <string>

#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfDesignerView.h"
#include "foundation/CStringHelper.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/IClipboard.h"
#include "platform/SafeInt.h"

namespace {

constexpr char16_t kFormat[] = u"WORKFLOWOBJ";

// The fragment's text: each element's record as saving writes it, in the
// order of the list, nodes before lines.
std::string WriteFragment(const std::list<CDrawObject*>& elements) {
    std::string nodes, lines;
    for (CDrawObject* element : elements) {
        element->PrevSave();
        std::string& into = AsLine(element) ? lines : nodes;
        if (!into.empty()) into += ',';
        // An operation's "Next" holds copies of its steps from the last
        // save: pasted, they would come back as nodes of their own beside
        // the steps copied with it. The fragment takes the nodes as they
        // are on the canvas instead.
        if (element->IsExist(u"Next")) {
            CJsonObject record;
            record.CreateFromUtf8(element->ToJsonUtf8());
            record.RemoveMember(u"Next");
            into += record.ToJsonUtf8();
        } else {
            into += element->ToJsonUtf8();
        }
    }
    return "{\"WorkNodes\":[" + nodes + "],\"WorkLines\":[" + lines + "]}";
}

// The elements of a fragment, owned by the caller, in the fragment's order;
// nothing for a text that is no route document or holds no node. Lines
// whose ends are not both in the fragment are dropped by the loader.
std::list<CDrawObject*> ReadFragment(const std::string& text) {
    CDrawProcess scratch;
    CJsonObject unused;
    if (C3DWfDataAdapter(&scratch).LoadWFFromString(platform::FromUtf8(text), unused) < 0)
        return {};
    const auto& all = scratch.GetAllElements();
    if (std::none_of(all.begin(), all.end(),
                     [](CDrawObject* e) { return AsWorkNode(e) != nullptr; }))
        return {};
    return scratch.ReleaseAllElements();
}

// The box the fragment's nodes cover.
CRect NodeBounds(const std::list<CDrawObject*>& elements) {
    CRect box;
    bool first = true;
    for (CDrawObject* element : elements) {
        const CDrawWorkNode* node = AsWorkNode(element);
        if (!node) continue;
        const CRect r = node->GetRect();
        if (first) box = r;
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
        first = false;
    }
    return box;
}

// How far along one axis a fragment spanning lo .. hi may move by want and
// stay on a canvas of that side: never left of 0, never past the side
// unless the fragment is wider than the canvas.
int FitOffset(int want, int lo, int hi, int side) {
    const std::int64_t room = static_cast<std::int64_t>(side) - hi;
    std::int64_t d = std::min<std::int64_t>(want, std::max<std::int64_t>(room, 0));
    d = std::max<std::int64_t>(d, -static_cast<std::int64_t>(lo));
    return platform::Clamp32(d);
}

}  // namespace

std::list<CDrawObject*> CWfDesignerView::CopiedElements() const {
    // The selected nodes, and every line whose ends are both selected,
    // whether or not the line itself is; in container order.
    std::list<CDrawObject*> copied;
    if (!m_pProcess) return copied;
    for (CDrawObject* element : m_pProcess->GetAllElements()) {
        const CDrawLine* line = AsLine(element);
        const bool taken =
            line ? IsInSelection(line->GetStartObj()) && IsInSelection(line->GetEndObj())
                 : AsWorkNode(element) && IsInSelection(element);
        if (taken) copied.push_back(element);
    }
    return copied;
}

void CWfDesignerView::OnEditCopy() {
    std::list<CDrawObject*> elements = CopiedElements();
    SerializeToClipboard(kFormat, elements);
}

void CWfDesignerView::OnEditCut() {
    if (!EditAllowed(EditKind::Cut) || m_selection.empty()) return;
    OnEditCopy();
    DeleteSelection(EditKind::Cut);
    m_gesture.m_bMultiMove = 0;
}

void CWfDesignerView::OnEditPaste() {
    if (!EditAllowed(EditKind::Paste)) return;
    ClearSelection();
    std::list<CDrawObject*> elements;
    SerializeFromClipboard(kFormat, elements);
    if (!elements.empty() && m_pProcess) {
        DoEdit(EditKind::Paste, [&] {
            for (CDrawObject* element : elements) {
                element->SetBelongedProcess(m_pProcess);
                m_pProcess->AppendNewElement(element);
                NoteAdded(element);
                // Each pasted element is new: the selection takes it
                // without asking whether it holds it already.
                element->SetCurSelected(1);
                m_selection.push_front(element);
            }
        });
        SelectionChanged(m_selection);
    }
    RedrawWindow();
}

void CWfDesignerView::PasteAt(CPoint logical) {
    m_bPasteAtSet = true;
    m_ptPasteAt = logical;
    OnEditPaste();
    m_bPasteAtSet = false;
}

void CWfDesignerView::SerializeToClipboard(std::u16string format,
                                           std::list<CDrawObject*>& elements) {
    // Nothing selected leaves what the clipboard holds.
    if (elements.empty()) return;
    const std::string text = WriteFragment(elements);
    IClipboard& clipboard = IClipboard::Current();
    clipboard.Empty();
    clipboard.SetData(format, text);
    clipboard.SetData(kClipboardPlainText, text);
    // A new copy starts the offsets of its pastes again.
    m_strLastPasted.clear();
    m_nPasteCount = 0;
}

void CWfDesignerView::SerializeFromClipboard(std::u16string format,
                                             std::list<CDrawObject*>& elements) {
    const IClipboard& clipboard = IClipboard::Current();
    std::string text;
    if (!clipboard.GetData(format, &text) && !clipboard.GetData(kClipboardPlainText, &text)) return;
    std::list<CDrawObject*> pasted = ReadFragment(text);
    if (pasted.empty()) return;
    // Every pasted element takes a fresh identifier, or nothing is pasted.
    if (!SerialsFree(pasted.size())) {
        for (CDrawObject* element : pasted) delete element;
        return;
    }

    // Each paste of the same content lands a further step right and down.
    // A paste at a point puts the fragment's corner there instead, and
    // leaves the steps of the repeated pastes where they were.
    if (!m_bPasteAtSet) {
        m_nPasteCount = text == m_strLastPasted ? m_nPasteCount + 1 : 1;
        m_strLastPasted = text;
    }
    const std::int64_t want = static_cast<std::int64_t>(kPasteOffset) * m_nPasteCount;
    const CRect box = NodeBounds(pasted);
    const CSize canvas(std::max(GetTotalSize().cx, m_ptDrawExtent.x),
                       std::max(GetTotalSize().cy, m_ptDrawExtent.y));
    const std::int64_t wantX =
        m_bPasteAtSet ? static_cast<std::int64_t>(m_ptPasteAt.x) - box.left : want;
    const std::int64_t wantY =
        m_bPasteAtSet ? static_cast<std::int64_t>(m_ptPasteAt.y) - box.top : want;
    m_bPasteAtSet = false;
    const CPoint d(FitOffset(platform::Clamp32(wantX), box.left, box.right, canvas.cx),
                   FitOffset(platform::Clamp32(wantY), box.top, box.bottom, canvas.cy));

    // Fresh identifiers from the serial, nodes first; a line names its
    // ends through the nodes it is attached to, so it follows them.
    for (CDrawObject* element : pasted) {
        if (CDrawWorkNode* node = AsWorkNode(element)) {
            node->SetID(platform::FromUtf8(std::to_string(m_nNextSerial)));
            UseSerial();
            node->SetSpecialID(CStringHelper::CreateUUIDString());
            node->Move(CPoint(0, 0), d);
        }
    }
    for (CDrawObject* element : pasted) {
        if (CDrawLine* line = AsLine(element)) {
            line->SetID(platform::FromUtf8(std::to_string(m_nNextSerial)));
            UseSerial();
            for (CPoint& p : *line->GetListPoint()) p += d;
        }
    }
    elements.splice(elements.end(), pasted);
}
