/*
 * Owns the elements of a drawing and the links between them: it adds, removes, reorders and hands
 * over elements, creates nodes and lines, numbers the nodes and tests the graph for cycles.
 * m_listElement holds the order and the ownership, while m_members mirrors it as a hash set for
 * quick membership tests. Elements appended as new enter the set late, when Contains next runs, so
 * code that changes the list elsewhere has to call Contains first. Two counters supply the serial
 * numbers, one for nodes of type 0 and one for the others.
 */
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/ErrorCodes.h"
#include "items/CWFItemObject.h"
#include "platform/CString.h"

IMPLEMENT_DYNCREATE(CDrawProcess, CGeneralObject)

CDrawProcess::~CDrawProcess() { RemoveAllElement(); }

int CDrawProcess::AddElement(CDrawObject* element) {
    wfmodel::NoteDrawChange();
    // A result of 0 means that nothing was taken over and the caller still owns the element. On 1
    // the container owns it and deletes it later. The owner pointer of the element is not set
    // here.
    if (!element || Contains(element)) return 0;
    m_members.insert(element);
    m_listElement.push_back(element);
    return 1;
}

void CDrawProcess::AppendNewElement(CDrawObject* element) {
    wfmodel::NoteDrawChange();
    if (!element) return;
    // No duplicate check is made: the caller must know that the element is not in the list yet, or
    // it would be deleted twice on clearing. In return, loading many elements needs no hashing per
    // element.
    m_listElement.push_back(element);
    ++m_nUnindexed;
}

bool CDrawProcess::Contains(const CDrawObject* element) const {
    // The elements not yet indexed are the last m_nUnindexed entries, so the walk runs backwards
    // from the end. With five elements, two of them appended as new, the fifth and the fourth are
    // inserted.
    if (m_nUnindexed) {
        m_members.reserve(m_listElement.size());
        auto it = m_listElement.end();
        for (size_t i = 0; i < m_nUnindexed; ++i) m_members.insert(*--it);
        m_nUnindexed = 0;
    }
    return m_members.count(element) != 0;
}

int CDrawProcess::DeleteElement(CDrawObject* element) {
    wfmodel::NoteDrawChange();
    if (!element || !Contains(element)) return 0;
    // Lines attached to a node go with it. They are collected while the node still exists, and a
    // line with both ends on the node is collected once.
    ElementList lines;
    if (AsWorkNode(element)) {
        for (CDrawObject* e : m_listElement) {
            auto* line = AsLine(e);
            if (!line) continue;
            if (line->GetStartObj() == element || line->GetEndObj() == element)
                lines.push_back(line);
        }
    }
    m_listElement.remove(element);
    m_members.erase(element);
    delete element;
    for (CDrawObject* line : lines) {
        if (!Contains(line)) continue;
        m_listElement.remove(line);
        m_members.erase(line);
        delete line;
    }
    return 1;
}

void CDrawProcess::RemoveAllElement() {
    wfmodel::NoteDrawChange();
    for (CDrawObject* e : m_listElement) delete e;
    m_listElement.clear();
    m_members.clear();
    m_nUnindexed = 0;
    // Numbering starts over, so the next node created of either kind gets number 1.
    m_nOperationSerial = 0;
    m_nStepSerial = 0;
}

CDrawProcess::ElementList CDrawProcess::ReleaseAllElements() {
    wfmodel::NoteDrawChange();
    ElementList released;
    // Ownership passes to the caller with the list. Unlike RemoveAllElement, this leaves the
    // serial counters as they are.
    released.swap(m_listElement);
    m_members.clear();
    m_nUnindexed = 0;
    for (CDrawObject* e : released) e->SetBelongedProcess(nullptr);
    return released;
}

// Removes a whole set in one pass over the list. Lines attached to a doomed node are not added to
// the set, so a caller that wants them gone must include them.
void CDrawProcess::DeleteElements(const std::unordered_set<const CDrawObject*>& doomed) {
    wfmodel::NoteDrawChange();
    if (doomed.empty()) return;
    // Removing entries with a stale m_nUnindexed would make the next Contains take the wrong tail
    // of the list, or run past its start.
    Contains(nullptr);  // indexes the elements appended as new
    for (auto it = m_listElement.begin(); it != m_listElement.end();) {
        if (!doomed.count(*it)) {
            ++it;
            continue;
        }
        m_members.erase(*it);
        delete *it;
        it = m_listElement.erase(it);
    }
}

// Each place is an index in the finished list, and places must come in ascending order. Putting X
// at 1 and Y at 3 into A, B, C gives A, X, B, Y, C. A place beyond the end appends. The elements
// must be non-null and not held already, as neither is checked.
void CDrawProcess::InsertElements(const std::vector<std::pair<std::size_t, CDrawObject*>>& placed) {
    wfmodel::NoteDrawChange();
    Contains(nullptr);
    auto it = m_listElement.begin();
    std::size_t at = 0;
    for (const auto& [place, element] : placed) {
        while (at < place && it != m_listElement.end()) {
            ++it;
            ++at;
        }
        m_listElement.insert(it, element);
        m_members.insert(element);
        element->SetBelongedProcess(this);
        ++at;
    }
}

void CDrawProcess::Adopt(CDrawProcess& other) {
    // Without this test, adopting itself would delete the elements it is meant to keep.
    if (&other == this) return;
    RemoveAllElement();
    // m_nUnindexed is not swapped, so the other container must be fully indexed before its list
    // and set change hands.
    other.Contains(nullptr);
    m_listElement.swap(other.m_listElement);
    m_members.swap(other.m_members);
    m_nOperationSerial = other.m_nOperationSerial;
    m_nStepSerial = other.m_nStepSerial;
    other.m_nOperationSerial = other.m_nStepSerial = 0;
    for (CDrawObject* e : m_listElement) e->SetBelongedProcess(this);
}

CDrawObject* CDrawProcess::FindObjByID(const std::u16string& id) const {
    for (CDrawObject* e : m_listElement) {
        if (e->GetID() == id) return e;
    }
    return nullptr;
}

LONG CDrawProcess::CreateDrawWorkNode(CWFItemObject* item, const CString& name,
                                      const CPoint& centre, UINT id, CDrawWorkNode*& out,
                                      const CComBSTR&) {
    if (!item) return wf::kGenericFailure;
    auto node = std::make_unique<CDrawWorkNode>();
    // Type 0 draws from one counter, all other types from the second. The number is used up even
    // if the name ends up without it.
    LONG& counter = item->GetObjectTypeForView() == 0 ? m_nOperationSerial : m_nStepSerial;
    const LONG serial = ++counter;
    // The name "Cut" with serial 3 becomes "Cut3". An empty name would leave the bare number, so
    // the next line replaces it with the item's default text.
    node->SetName(name + platform::FromUtf8(std::to_string(serial)));
    if (name.empty()) node->SetName(item->GetDefaultText());
    node->SetLongValue(u"SerialNo", serial);
    node->SetID(platform::FromUtf8(std::to_string(id)));

    const CRect r = node->GetRect();
    // The location is the top left corner, so half the size is taken off the centre and negative
    // results are raised to 0. A 40 x 40 node centred at (10,100) would start at (-10,80) and is
    // put at (0,80).
    const CPoint topLeft = centre - CPoint(r.Width() / 2, r.Height() / 2);
    node->SetLocation(CPoint(std::max(topLeft.x, 0), std::max(topLeft.y, 0)));

    // Ownership moves from the unique_ptr to the container here; raw remains a plain reference to
    // the node.
    CDrawWorkNode* raw = node.release();
    AddElement(raw);
    std::unique_ptr<CJsonObject> image(raw->GetImage());
    image->SetStringValue(u"image", item->GetImage());
    image.reset();
    raw->SetTextPosition(item->GetPropertyLongValue(u"TextPosition").second);
    raw->SetRefStationID(item->GetStationID());
    raw->SetSpecialID(CStringHelper::CreateUUIDString());
    raw->SetBelongedProcess(this);
    raw->LoadCustomImage();
    out = raw;
    return 0;
}

LONG CDrawProcess::CreateDrawLine(const CString& name, CDrawObject* start, CDrawObject* end,
                                  const CString& id, CDrawLine*& out) {
    // A line needs two work nodes; anything else would break the invariant
    // that every held line has both ends attached.
    if (!AsWorkNode(start) || !AsWorkNode(end)) {
        return wf::kNoContainer;
    }
    for (CDrawObject* e : m_listElement) {
        auto* line = AsLine(e);
        if (!line) continue;
        const CDrawObject* s = line->GetStartObj();
        const CDrawObject* t = line->GetEndObj();
        // One line per pair of nodes, whatever its direction: with A to B present, B to A is
        // refused too. The result is still 0 but out is left untouched, so a caller must clear out
        // beforehand to tell the cases apart.
        if ((s == start && t == end) || (s == end && t == start)) return 0;
    }
    auto* line = new CDrawLine();
    line->SetID(id);
    line->SetName(name);
    line->SetStartObj(start);
    line->SetEndObj(end);
    // The line knows its container but is not in the list yet. The caller owns it until it is
    // added.
    line->SetBelongedProcess(this);
    out = line;
    return 0;
}

CDrawProcess::SerialOfNode CDrawProcess::ReadSerialOf(CDrawWorkNode* node) {
    return ReadSerialOf(node, node->FindMemberValue("__objecttype__"),
                        node->FindMemberValue("SerialNo"));
}

CDrawProcess::SerialOfNode CDrawProcess::ReadSerialOf(CDrawWorkNode* node,
                                                       const GenericValue2* type,
                                                       const GenericValue2* serial) {
    // A missing type stays 0, so such a node is counted with type 0. The third field records that
    // "SerialNo" exists, whatever its value.
    SerialOfNode read{node, 0, serial != nullptr, 0};
    if (type) wfjson::ToLong(*type, read.type);
    if (serial) wfjson::ToLong(*serial, read.serial);
    return read;
}

void CDrawProcess::InitSerialNo() {
    std::vector<SerialOfNode> nodes;
    for (CDrawObject* e : m_listElement) {
        if (auto* node = AsWorkNode(e)) nodes.push_back(ReadSerialOf(node));
    }
    InitSerialNo(nodes);
}

void CDrawProcess::InitSerialNo(const std::vector<SerialOfNode>& nodes) {
    // The first node of type 0 in list order decides for the whole drawing whether numbers are
    // kept or given anew. Without such a node nothing is numbered and the counters stay.
    const auto firstOperation = std::find_if(
        nodes.begin(), nodes.end(), [](const SerialOfNode& n) { return n.type == 0; });
    if (firstOperation == nodes.end()) return;

    if (firstOperation->present) {
        // Numbered routes keep their numbers; the counters continue after the
        // highest of each kind.
        for (const SerialOfNode& n : nodes) {
            LONG& counter = n.type == 0 ? m_nOperationSerial : m_nStepSerial;
            // Serials 2 and 5 of one kind leave its counter at 5, so the next node gets 6. A
            // counter that is already higher is not lowered.
            counter = std::max(counter, n.serial);
        }
        return;
    }
    std::vector<SerialOfNode> ops, steps;
    for (const SerialOfNode& n : nodes) (n.type == 0 ? ops : steps).push_back(n);
    // Otherwise each kind is numbered from 1 in the order of the identifiers,
    // compared as text, code unit by code unit (so "10" < "9").
    auto number = [](const std::vector<SerialOfNode>& kind, LONG& counter) {
        std::vector<std::pair<std::u16string, CDrawWorkNode*>> keyed;
        keyed.reserve(kind.size());
        for (const SerialOfNode& n : kind) keyed.emplace_back(n.node->GetID(), n.node);
        // Identifiers "9", "10" and "2" sort as "10", "2", "9" and receive 1, 2 and 3. Stable
        // sorting lets equal identifiers keep their list order.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        LONG k = 0;
        for (auto& [id, node] : keyed) node->SetLongValue(u"SerialNo", ++k);
        if (k) counter = k;
    };
    number(ops, m_nOperationSerial);
    number(steps, m_nStepSerial);
}

void CDrawProcess::GetInLine(CDrawObject* node, ElementList& lines) const {
    for (CDrawObject* e : m_listElement) {
        if (const CDrawLine* line = AsLine(e); line && line->GetEndObj() == node) {
            // Matches are appended; what lines already holds is not cleared.
            lines.push_back(e);
        }
    }
}

void CDrawProcess::GetOutLine(CDrawObject* node, ElementList& lines) const {
    for (CDrawObject* e : m_listElement) {
        if (const CDrawLine* line = AsLine(e); line && line->GetStartObj() == node) {
            lines.push_back(e);
        }
    }
}

void CDrawProcess::MoveElement2Top(CDrawObject* element) {
    wfmodel::NoteDrawChange();
    // Besides rejecting strangers, the call indexes pending elements, so that moving one to the
    // end cannot disturb the unindexed tail.
    if (!Contains(element)) return;
    m_listElement.remove(element);
    m_listElement.push_back(element);
}

// Returns 1 when the graph has no cycle and 0 when it has one; an empty drawing gives 1.
int CDrawProcess::CheckCycle() const {
    // Kahn's algorithm: the graph is acyclic exactly when every node can be
    // removed in an order where each has no remaining incoming line.
    std::unordered_map<const CDrawObject*, std::vector<const CDrawObject*>> next;
    std::unordered_map<const CDrawObject*, int> indegree;
    for (CDrawObject* e : m_listElement) {
        if (AsWorkNode(e)) indegree.emplace(e, 0);
    }
    for (CDrawObject* e : m_listElement) {
        auto* line = AsLine(e);
        if (!line || !line->GetStartObj() || !line->GetEndObj()) continue;
        // An end the list does not hold still counts as a node, so that it
        // can be removed like any other.
        indegree.emplace(line->GetStartObj(), 0);
        next[line->GetStartObj()].push_back(line->GetEndObj());
        // Parallel lines are counted separately here and taken off separately below, so they
        // balance. An end not seen before gets its entry at 0 first.
        ++indegree[line->GetEndObj()];
    }
    std::vector<const CDrawObject*> ready;
    for (const auto& [n, d] : indegree) {
        if (d == 0) ready.push_back(n);
    }
    size_t removed = 0;
    while (!ready.empty()) {
        const CDrawObject* n = ready.back();
        ready.pop_back();
        ++removed;
        if (auto it = next.find(n); it != next.end()) {
            for (const CDrawObject* m : it->second) {
                if (--indegree[m] == 0) ready.push_back(m);
            }
        }
    }
    // Nodes on a cycle, or behind one, never reach 0. With A to B, B to C and C to B, just A is
    // removed, and 1 of 3 gives 0.
    return removed == indegree.size() ? 1 : 0;
}
