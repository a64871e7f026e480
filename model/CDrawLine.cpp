#include "model/CDrawLine.h"
#include "model/ElementKind.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>

#include "model/CDrawWorkNode.h"
#include "model/CNodeIdIndex.h"
#include "platform/CString.h"

IMPLEMENT_DYNCREATE(CDrawLine, CDrawObject)

CDrawLine::CDrawLine() { CDrawLine::Init(); }

CDrawLine::CDrawLine(GenericDocument2* document, GenericValue2* value)
    : CDrawObject(document, value) {
    CDrawLine::Init();
}

void CDrawLine::Init() {
    wfmodel::NoteDrawChange(this);
    m_ptStartDrag = m_ptEndDrag = m_ptStart = m_ptEnd = CPoint(0, 0);
    m_pStartObj = m_pEndObj = nullptr;
    m_listPoint.clear();
    m_listMovePoint.clear();
    const std::pair<const char*, int> defaults[] = {
        {"LineType", 0}, {"LineColor", 250}, {"LineWidth", 1}, {"DrawLineType", WFLDT_STRAIGHT}};
    for (const auto& [key, value] : defaults) {
        // A member already in the record wins: a line loaded with LineWidth 3 keeps it and gains
        // only what it lacks, such as LineColor 250.
        if (FindMemberValue(key)) continue;
        GenericValue2 v(value);
        SetMemberValue(key, v);
    }
}

LONG CDrawLine::SetStartObj(CDrawObject* node) {
    wfmodel::NoteDrawChange(this);
    m_pStartObj = AsWorkNode(node);
    m_ptStart = CPoint(0, 0);
    // The start goes in at the front and SetEndObj's point at the back, so the list runs from
    // start to end.
    m_listPoint.insert(m_listPoint.begin(), CPoint(0, 0));
    return 0;
}

LONG CDrawLine::SetEndObj(CDrawObject* node) {
    wfmodel::NoteDrawChange(this);
    m_pEndObj = AsWorkNode(node);
    m_ptEnd = CPoint(0, 0);
    m_listPoint.push_back(CPoint(0, 0));
    return 0;
}

CRect CDrawLine::GetStartRect() const { return m_pStartObj ? m_pStartObj->GetRect() : CRect(); }
CRect CDrawLine::GetEndRect() const { return m_pEndObj ? m_pEndObj->GetRect() : CRect(); }

// An attached node's current identifier comes before the stored one, so a changed node identifier
// shows here before PrevSave has written it.
std::u16string CDrawLine::GetStartID() const {
    return m_pStartObj ? m_pStartObj->GetID() : GetPropertyStringValue(u"StartID").second;
}

std::u16string CDrawLine::GetEndID() const {
    return m_pEndObj ? m_pEndObj->GetID() : GetPropertyStringValue(u"EndID").second;
}

void CDrawLine::SetLineWidth(int width) { SetLongValue(u"LineWidth", width); }
int CDrawLine::GetLineWidth() const {
    return std::min<LONG>(GetPropertyLongValue("LineWidth").second, kMaxLineWidth);
}
void CDrawLine::SetLineType(const short& type) { SetLongValue(u"LineType", type); }
short CDrawLine::GetLineType() const {
    return static_cast<short>(GetPropertyLongValue("LineType").second);
}
void CDrawLine::SetLineColor(ULONG color) { SetLongValue(u"LineColor", static_cast<LONG>(color)); }
ULONG CDrawLine::GetLineColor() const {
    return static_cast<ULONG>(GetPropertyLongValue("LineColor").second);
}
void CDrawLine::SetDrawLineType(WFLineDrawType type) { SetLongValue(u"DrawLineType", type); }
CDrawLine::WFLineDrawType CDrawLine::GetDrawLineType() const {
    return static_cast<WFLineDrawType>(GetPropertyLongValue("DrawLineType").second);
}

// Needs the identifiers that CreateFromObject read. The scan runs to the end of the list, so the
// last of several nodes sharing an identifier is taken. An identifier without a match leaves that
// end's pointer as it was, and on false one end may still be attached.
bool CDrawLine::ParseWorkNodeFromID(const std::list<CDrawWorkNode*>& nodes) {
    wfmodel::NoteDrawChange(this);
    for (CDrawWorkNode* node : nodes) {
        const std::u16string id = node->GetID();
        if (id == m_strStartID) m_pStartObj = node;
        if (id == m_strEndID) m_pEndObj = node;
    }
    return m_pStartObj && m_pEndObj;
}

bool CDrawLine::ParseWorkNodeFromID(const CNodeIdIndex& nodesById) {
    wfmodel::NoteDrawChange(this);
    if (CDrawWorkNode* node = nodesById.Find(platform::ToUtf8(m_strStartID))) m_pStartObj = node;
    if (CDrawWorkNode* node = nodesById.Find(platform::ToUtf8(m_strEndID))) m_pEndObj = node;
    return m_pStartObj && m_pEndObj;
}

namespace {

// The node's "id" as GetID reads it, in UTF-8: "" unless it is a string.
// Well-formed text is used in place; other bytes read as U+FFFD each, as
// GetID's conversion gives them.
std::string_view NodeIdText(const CDrawWorkNode& node, std::string& scratch) {
    // The view returned points into the node's record or into scratch, so it holds only until
    // either changes.
    const std::string_view text = CNodeIdIndex::IdOf(node);
    if (platform::IsValidUtf8(text)) return text;
    scratch = platform::ToUtf8(platform::FromUtf8(text));
    return scratch;
}

// Sets a string member unless it holds that text already: every save
// writes the ends of every line, and they rarely change.
void SetTextIfChanged(CJsonObject& record, std::string_view key, std::string_view text) {
    if (const GenericValue2* v = record.FindMemberValue(key);
        v && v->IsString() && std::string_view(v->GetString(), v->GetStringLength()) == text) {
        return;
    }
    // Passing the allocator makes RapidJSON copy the text, which may sit in the caller's scratch
    // buffer.
    GenericValue2 value(text.data(), static_cast<rapidjson::SizeType>(text.size()),
                        record.GetAllocator());
    record.SetMemberValue(key, value);
}

}  // namespace

void CDrawLine::PrevSave() {
    CDrawObject::PrevSave();
    // A line whose ends are not attached keeps the identifiers it was loaded with.
    std::string scratch;
    auto endText = [&scratch](const CDrawWorkNode* node,
                              const std::u16string& stored) -> std::string_view {
        if (node) return NodeIdText(*node, scratch);
        scratch = platform::ToUtf8(stored);
        return scratch;
    };
    SetTextIfChanged(*this, "StartID", endText(m_pStartObj, m_strStartID));
    SetTextIfChanged(*this, "EndID", endText(m_pEndObj, m_strEndID));
    const LONG start[] = {m_ptStart.x, m_ptStart.y};
    SetIntArrayValue("StartPoint", start, 2);
    const LONG end[] = {m_ptEnd.x, m_ptEnd.y};
    SetIntArrayValue("EndPoint", end, 2);
    std::vector<LONG>& flat = wfmodel::ScratchInts();
    flat.clear();
    for (const CPoint& p : m_listPoint) {
        flat.push_back(p.x);
        flat.push_back(p.y);
    }
    SetIntArrayValue("ListPoint", flat.data(), flat.size());
    // Only a held route says so: the records of other lines stay as they were.
    const GenericValue2* held = FindMemberValue("HeldRoute");
    if (m_bRouteHeld && !(held && held->IsTrue())) {
        GenericValue2 yes(true);
        SetMemberValue("HeldRoute", yes);
    } else if (!m_bRouteHeld && held) {
        RemoveMember(u"HeldRoute");
    }
}

void CDrawLine::CreateFromObject() {
    // A line's record is read in one pass over its members (ReadSize counts
    // the change).
    GenericValue2* found[7];
    FindMemberValues(
        {"Size", "StartID", "EndID", "StartPoint", "EndPoint", "ListPoint", "HeldRoute"}, found);
    ReadSize(found[0]);
    CPointList().swap(m_listPoint);
    bool startText, endText;
    std::tie(startText, m_strStartID) = ReadString(found[1]);
    std::tie(endText, m_strEndID) = ReadString(found[2]);
    std::vector<LONG>& values = wfmodel::ScratchInts();
    const bool start = ReadIntArray(found[3], values) && values.size() == 2;
    if (!values.empty()) m_ptStart = CPoint(values.front(), values.back());
    const bool end = ReadIntArray(found[4], values) && values.size() == 2;
    if (!values.empty()) m_ptEnd = CPoint(values.front(), values.back());
    const bool points = ReadIntArray(found[5], values) && values.size() % 2 == 0;
    // Only true holds the route; any other value is dropped by the next save.
    m_bRouteHeld = found[6] && found[6]->IsTrue();
    m_bRouted = false;
    m_bStoredAsSaved = m_bStoredAsSaved && startText && endText && start && end && points &&
                       (!found[6] || m_bRouteHeld);
    const std::vector<LONG>& flat = values;
    if (flat.size() % 2 == 0) {
        m_listPoint.reserve(flat.size() / 2);
        for (size_t i = 0; i + 1 < flat.size(); i += 2)
            m_listPoint.emplace_back(flat[i], flat[i + 1]);
    }
}
