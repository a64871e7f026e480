#include "adapters/CSerialOrderWalk.h"

#include <algorithm>
#include <utility>

#include "model/CDrawObject.h"

bool CNodeMarks::Contains(const CDrawObject* node) const {
    if (!m_large.empty()) return m_large.count(node) != 0;
    return std::find(m_small.begin(), m_small.end(), node) != m_small.end();
}

bool CNodeMarks::Insert(const CDrawObject* node) {
    if (!m_large.empty()) return m_large.try_emplace(node, true).second;
    if (std::find(m_small.begin(), m_small.end(), node) != m_small.end()) return false;
    if (m_small.size() < kSmall) {
        m_small.push_back(node);
        return true;
    }
    for (const CDrawObject* n : m_small) m_large.try_emplace(n, true);
    m_small.clear();
    return m_large.try_emplace(node, true).second;
}

namespace wfwalk {

LONG SerialKey(const CDrawObject* node) { return node->GetPropertyLongValue(u"SerialNo").second; }

void SortBySerial(std::vector<CDrawObject*>& nodes) {
    if (nodes.size() < 2) return;
    std::vector<std::pair<LONG, CDrawObject*>> keyed;
    keyed.reserve(nodes.size());
    for (CDrawObject* n : nodes) keyed.emplace_back(SerialKey(n), n);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i] = keyed[i].second;
}

}  // namespace wfwalk

namespace {

const CNodeSet* Find(const CNodeRelationMap& map, const CDrawObject* node) {
    const CNodeSet* set = map.find(node);
    return set && !set->empty() ? set : nullptr;
}

}  // namespace

LONG CSerialOrderWalk::TypeOf(const CDrawObject* node) const {
    if (m_types) {
        if (const LONG* type = m_types->find(node)) return *type;
    }
    return node->GetObjectType();
}

const CNodeSet* CSerialOrderWalk::Successors(const CDrawObject* node) const { return Find(m_next, node); }
const CNodeSet* CSerialOrderWalk::Predecessors(const CDrawObject* node) const { return Find(m_prev, node); }

void CSerialOrderWalk::StartNodes(CDrawObject* node, CNodeList& out) const {
    // Depth first over the predecessors of the same object type; a node
    // without such predecessors is a start. Pushing the predecessors in
    // reverse makes the lowest address come off the stack first.
    std::vector<CDrawObject*> stack{node};
    std::vector<CDrawObject*> same;
    while (!stack.empty()) {
        CDrawObject* n = stack.back();
        stack.pop_back();
        same.clear();
        if (const CNodeSet* preds = Predecessors(n)) {
            const LONG type = TypeOf(n);
            for (CDrawObject* p : *preds) {
                if (TypeOf(p) == type) same.push_back(p);
            }
        }
        if (same.empty()) {
            out.push_back(n);
        } else {
            stack.insert(stack.end(), same.rbegin(), same.rend());
        }
    }
}

void CSerialOrderWalk::SiblingNodes(CDrawObject* node, CNodeList& out, const CNodeMarks& placed) const {
    const CNodeSet* next = Successors(node);
    if (!next) return;
    const CNodeSet* preds = Predecessors(next->front());
    if (!preds) return;
    for (CDrawObject* p : *preds) {
        if (p != node && !placed.Contains(p)) out.push_back(p);
    }
}

void CSerialOrderWalk::SerialNodes(CNodeList& starts, CNodeList& out) const {
    std::vector<CDrawObject*> sorted(starts.begin(), starts.end());
    wfwalk::SortBySerial(sorted);
    starts.assign(sorted.begin(), sorted.end());

    CNodeMarks placed(out.begin(), out.end());
    CNodeMarks walked;
    auto place = [&](CDrawObject* n) {
        if (placed.Insert(n)) out.push_back(n);
    };

    // Each task is one step of the walk: Visit places a node and schedules
    // the branches that join at its successor, then Advance; Advance moves on
    // to the successor. Tasks pushed later run first, so a node's branches
    // are complete before the walk advances past it.
    enum class Task { Visit, Advance };
    std::vector<std::pair<Task, CDrawObject*>> stack;
    auto pushStarts = [&stack](std::vector<CDrawObject*>& nodes) {
        wfwalk::SortBySerial(nodes);
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) stack.emplace_back(Task::Visit, *it);
    };
    pushStarts(sorted);

    CNodeList siblingList;
    CNodeList roots;
    std::vector<CDrawObject*> siblings;
    std::vector<std::vector<CDrawObject*>> branchStarts;
    while (!stack.empty()) {
        const auto [task, n] = stack.back();
        stack.pop_back();
        if (task == Task::Advance) {
            CDrawObject* s = Successors(n)->front();
            if (TypeOf(s) == TypeOf(n)) {
                place(s);
                stack.emplace_back(Task::Visit, s);
            }
            continue;
        }
        place(n);
        if (!walked.Insert(n)) continue;
        if (!Successors(n)) continue;
        stack.emplace_back(Task::Advance, n);

        siblingList.clear();
        SiblingNodes(n, siblingList, placed);
        siblings.assign(siblingList.begin(), siblingList.end());
        wfwalk::SortBySerial(siblings);
        // The branches run in sibling order, so they are pushed last first.
        const LONG type = TypeOf(n);
        branchStarts.clear();
        for (CDrawObject* sib : siblings) {
            if (TypeOf(sib) != type) continue;
            roots.clear();
            StartNodes(sib, roots);
            branchStarts.emplace_back(roots.begin(), roots.end());
        }
        for (auto it = branchStarts.rbegin(); it != branchStarts.rend(); ++it) pushStarts(*it);
    }
}

void CSerialOrderWalk::StepNodes(CDrawObject* node, CNodeList& out, const CNodeRelationMap& prevNodes) const {
    CNodeMarks found(out.begin(), out.end());
    // Frames of (node, index of the next predecessor to look at): the
    // membership test happens when a predecessor is reached, as in a
    // depth-first descent.
    std::vector<std::pair<const CNodeSet*, size_t>> stack;
    if (const CNodeSet* preds = Find(prevNodes, node)) stack.emplace_back(preds, 0);
    while (!stack.empty()) {
        auto& [preds, index] = stack.back();
        if (index == preds->size()) {
            stack.pop_back();
            continue;
        }
        CDrawObject* p = (*preds)[index++];
        if (TypeOf(p) != 1 || !found.Insert(p)) continue;
        out.push_back(p);
        if (const CNodeSet* deeper = Find(prevNodes, p)) stack.emplace_back(deeper, 0);
    }
}
