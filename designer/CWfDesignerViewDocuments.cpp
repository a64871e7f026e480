// The designer's documents and host notifications: the flat route file it
// loads and saves itself, the nodes in serial order that the host attaches
// its objects to, and the messages exchanged with the owner window, the
// parent window and the name editor.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_set>

#include "adapters/CWFProductLineFileParser.h"
#include "designer/CWfDesignerView.h"
#include "designer/CWFObjectNameEditDlg.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/CStringHelper.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "foundation/JsonDeepCopy.h"
#include "foundation/JsonMemberAccess.h"
#include "model/CDrawProcess.h"
#include "model/CNodeIdIndex.h"
#include "model/ElementKind.h"
#include "platform/CImageCache.h"
#include "platform/CEdit.h"
#include "platform/CWindowDC.h"
#include "platform/DialogTemplate.h"

namespace {

// The element records of the container, written through PrevSave first,
// split into nodes and lines in container order.
void SplitForSaving(const CDrawProcess& process, std::list<CDrawWorkNode*>& nodes,
                    std::list<CDrawLine*>& lines) {
    for (CDrawObject* element : process.GetAllElements()) {
        element->PrevSave();
        if (CDrawWorkNode* node = AsWorkNode(element)) {
            nodes.push_back(node);
        } else if (CDrawLine* line = AsLine(element)) {
            lines.push_back(line);
        }
    }
}

// An array of deep copies of the records, in the document's allocator.
template <class T>
GenericValue2 RecordArray(const std::list<T*>& records, GenericAllocator2& alloc) {
    GenericValue2 array(rapidjson::kArrayType);
    array.Reserve(static_cast<rapidjson::SizeType>(records.size()), alloc);
    for (const T* record : records)
        array.PushBack(wfjson::DeepCopy(*record->GetValue(), alloc), alloc);
    return array;
}

}  // namespace

LONG CWfDesignerView::CreateFromFile(const CString& path) {
    if (!m_pProcess) return wf::kGenericFailure;
    // Read into a container of its own, which replaces the route only when
    // the whole document was read.
    const LONG code = ReplaceRoute([&](CDrawProcess& trial) {
        CJsonObject document;
        document.CreateFromFile(path);
        // The document is dropped after the load: the records take their
        // values out of it instead of copies.
        const CJsonStoragePtr storage = document.GetStorage();
        CNodeIdIndex nodesById;
        const CImageCache::Batch pictures;
        {
            std::list<CJsonObject*> records =
                GetObjectArrayValue<CJsonObject>(document, u"WorkNodes");
            CListAutoClean<CJsonObject> views(records);
            nodesById.Reserve(records.size());
            for (CJsonObject* record : records) {
                auto node = std::make_unique<CDrawWorkNode>(JsonTake{storage, *record->GetValue()});
                node->CreateFromObject();
                node->SetBelongedProcess(&trial);
                node->LoadImageW();
                nodesById.Add(node.get());
                trial.AppendNewElement(node.release());
            }
        }
        // Read only now, so that the nodes of a document without lines stay.
        std::list<CJsonObject*> records = GetObjectArrayValue<CJsonObject>(document, u"WorkLines");
        CListAutoClean<CJsonObject> views(records);
        for (CJsonObject* record : records) {
            auto line = std::make_unique<CDrawLine>(JsonTake{storage, *record->GetValue()});
            line->CreateFromObject();
            // An absent end identifier matches no node, even one without "id".
            if (line->GetStoredStartID().empty() || line->GetStoredEndID().empty()) continue;
            if (line->ParseWorkNodeFromID(nodesById)) trial.AppendNewElement(line.release());
        }
        // New nodes are numbered after the loaded ones, as after the adapter's load.
        trial.InitSerialNo();
        return wf::kOk;
    });
    return code;
}

LONG CWfDesignerView::SaveToFile(const CString& path) {
    if (!m_pProcess) return wf::kGenericFailure;
    return wf::CodeOf([&] {
        std::list<CDrawWorkNode*> nodes;
        std::list<CDrawLine*> lines;
        SplitForSaving(*m_pProcess, nodes, lines);
        std::unordered_set<const CDrawWorkNode*> ends, linked;
        for (const CDrawLine* line : lines) {
            if (line->GetEndObj()) {
                ends.insert(line->GetEndObj());
                linked.insert(line->GetEndObj());
            }
            if (line->GetStartObj()) linked.insert(line->GetStartObj());
        }
        // Every node being the end of a line leaves no start node; so does
        // a canvas without nodes, which is never saved.
        if (ends.size() == nodes.size()) return wf::kWfNoStartNode;
        for (const CDrawWorkNode* node : nodes) {
            if (!linked.count(node)) return wf::kWfIsolatedNode;
        }
        CJsonObject document;
        GenericAllocator2& alloc = document.GetAllocator();
        GenericValue2 nodeArray = RecordArray(nodes, alloc);
        GenericValue2 lineArray = RecordArray(lines, alloc);
        document.SetMemberValue("WorkNodes", nodeArray);
        document.SetMemberValue("WorkLines", lineArray);
        document.SaveToFile(path);
        return wf::kOk;
    });
}

LONG CWfDesignerView::LargestIdentifier() const {
    LONG largest = 0;
    if (m_pProcess) {
        for (const CDrawObject* element : m_pProcess->GetAllElements())
            largest = std::max(largest, CStringHelper::LeadingInteger(element->GetID()));
    }
    return largest;
}

void CWfDesignerView::InitIDBase() {
    const LONG largest = std::max<LONG>(m_nNextSerial, LargestIdentifier());
    // An identifier at the top of the range spends the serial rather than
    // wrapping it round to negative numbers.
    m_bSerialSpent = largest == std::numeric_limits<LONG>::max();
    m_nNextSerial = m_bSerialSpent ? largest : largest + 1;
}

bool CWfDesignerView::NextSerialFree() {
    auto inUse = [this] {
        return m_pProcess &&
               m_pProcess->FindObjByID(platform::FromUtf8(std::to_string(m_nNextSerial)));
    };
    if (!m_bSerialSpent && inUse()) InitIDBase();
    if (!m_bSerialSpent) return true;
    CErrorInfoReporter::GetInstance()->ReportError(wf::kWfSerialSpent);
    return false;
}

bool CWfDesignerView::SerialsFree(std::size_t count) {
    if (count == 0) return true;
    // The serial handed out last lies above every identifier unless it was
    // set back by hand; then the whole run moves past them.
    if (!m_bSerialSpent && LargestIdentifier() >= m_nNextSerial) InitIDBase();
    const auto room = static_cast<std::uint64_t>(std::numeric_limits<int>::max()) -
                      static_cast<std::uint64_t>(m_nNextSerial);
    if (!m_bSerialSpent && count - 1 <= room) return true;
    CErrorInfoReporter::GetInstance()->ReportError(wf::kWfSerialSpent);
    return false;
}

void CWfDesignerView::UseSerial() {
    if (m_nNextSerial == std::numeric_limits<int>::max()) {
        m_bSerialSpent = true;
    } else {
        ++m_nNextSerial;
    }
}

std::list<CDrawObject*> CWfDesignerView::GetAllOperations() {
    std::list<CDrawObject*> operations;
    if (!m_pProcess) return operations;
    for (CDrawObject* element : m_pProcess->GetAllElements()) {
        if (AsWorkNode(element) && element->GetElementType() == 0) operations.push_back(element);
    }
    return operations;
}

void CWfDesignerView::GetSerialNodes(std::list<CDrawWorkNode*>& out) {
    out.clear();
    if (!m_pProcess) return;
    std::list<CDrawWorkNode*> nodes;
    std::list<CDrawLine*> lines;
    SplitForSaving(*m_pProcess, nodes, lines);
    // A route the ordering refuses still yields the nodes it reached.
    CWFProductLineFileParser::SortWorkNodes(nodes, lines, out);
}

LONG CWfDesignerView::AttachSerialObjects(const std::list<CJsonObject*>& objects,
                                          const std::u16string& key) {
    return wf::CodeOf([&] {
        std::list<CDrawWorkNode*> nodes;
        GetSerialNodes(nodes);
        if (objects.size() != nodes.size()) return wf::kGenericFailure;
        const std::string member = platform::ToUtf8(key);
        auto object = objects.begin();
        for (CDrawWorkNode* node : nodes) {
            const CJsonObject* source = *object++;
            if (source) {
                node->SetMemberCopy(member, *source->GetValue());
            } else {
                // A missing object attaches an empty one.
                node->SetMemberCopy(member, GenericValue2(rapidjson::kObjectType));
            }
        }
        return wf::kOk;
    });
}

void CWfDesignerView::SendCreateItemMessage(const CJsonObject& json) {
    {
        std::list<CJsonObject*> nodes = GetObjectArrayValue<CJsonObject>(json, u"WorkNodes");
        CListAutoClean<CJsonObject> nodeViews(nodes);
        std::list<CJsonObject*> lines = GetObjectArrayValue<CJsonObject>(json, u"WorkLines");
        CListAutoClean<CJsonObject> lineViews(lines);
    }
    if (CWnd* parent =
            m_hParentWnd && IsWindow(m_hParentWnd) ? FromHandle(m_hParentWnd) : nullptr) {
        parent->SendMessage(kRouteReadyMessage, reinterpret_cast<WPARAM>(this),
                            reinterpret_cast<LPARAM>(&json));
    }
}

LRESULT CWfDesignerView::OnEditOK(WPARAM, LPARAM lParam) {
    auto* element = reinterpret_cast<CDrawObject*>(lParam);
    if (!element) return 0;
    // The box renamed the element already: its record from when the box
    // opened is the one before. A box the mode does not allow editing
    // through gives the old name back.
    const bool known = element == m_pNameBoxElement;
    std::string before = known ? std::move(m_strNameBoxBefore) : std::string();
    m_pNameBoxElement = nullptr;
    if (!EditAllowed(EditKind::Rename)) {
        if (known) {
            element->CreateFromUtf8(before);
            element->CreateFromObject();
        }
        RedrawElement(element);
        return 0;
    }
    DoEdit(EditKind::Rename, [&] {
        if (known) NoteChangedFrom(element, std::move(before));
    });
    RedrawElement(element);
    element->SetBoolValue(u"__updateeditview__", true);
    const HWND self = GetSafeHwnd();
    SelectionChanged({element});
    if (!IsWindow(self)) return 0;
    if (m_pProcess && m_pProcess->Contains(element)) element->RemoveMember(u"__updateeditview__");
    RedrawWindow();
    return 0;
}

CPoint CWfDesignerView::NameBoxPosition(const CDrawObject& element) {
    // The box's edit field over the element's caption, its text where the
    // caption's begins: a node's caption is centred in a band just below its
    // picture (above it when the record says so), a line's at the middle of
    // its box. The field touches the picture, so that the picture stays in
    // sight. Client to screen goes through the layer, at any zoom and scroll.
    const CRect r = element.GetRect();
    CPoint caption = r.CenterPoint();
    bool above = false;
    if (const CDrawWorkNode* node = AsWorkNode(&element)) {
        above = node->GetTextPosition() == CDrawWorkNode::TP_ABOVE;
        caption.y = above ? r.top : r.bottom;
    }
    ViewLPtoDP(&caption);
    ClientToScreen(&caption);
    const DialogTemplate t = CWFObjectNameEditDlg::MakeTemplate();
    if (t.controls.empty()) return caption;
    const CRect field = DialogUnitsToPixels(t.controls.front().rect);
    // The field's text starts inside its border (even on both sides) and
    // margin; it draws with the window's default font, as measured here.
    const int border = CalcWindowSize(t.controls.front().style & WS_BORDER, CSize()).cx / 2;
    CClientDC dc(this);
    const int text = dc.GetTextExtent(element.GetName()).cx;
    const int x = caption.x - text / 2 - CEdit::kTextMargin - border - field.left;
    const int y = above ? caption.y - field.bottom : caption.y - field.top;
    return CPoint(x, y);
}

LRESULT CWfDesignerView::OnShowPropDlg(WPARAM, LPARAM lParam) {
    auto* element = reinterpret_cast<CDrawObject*>(lParam);
    if (!element) return 0;
    // What a rename is told against, taken before the box can change it.
    m_pNameBoxElement = element;
    element->PrevSave();
    m_strNameBoxBefore = element->ToJsonUtf8();
    // A desktop host's box is the whole editor and stays over the canvas.
    std::optional<int> boxRight;
    if (m_bEditorGestures) {
        CRect client;
        GetClientRect(&client);
        ClientToScreen(&client);
        boxRight = client.right;
    }
    CWFObjectNameEditDlg::Open(element, this, NameBoxPosition(*element), m_eViewMode != WFVM_EDIT,
                               boxRight);
    return 0;
}
