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

LONG SerialKey(const CDrawObject* node) { return node->GetPropertyLongValue("SerialNo").second; }

namespace {

void SortRange(CDrawObject** first, CDrawObject** last) {
    if (last - first < 2) return;
    std::vector<std::pair<LONG, CDrawObject*>> keyed;
    keyed.reserve(static_cast<size_t>(last - first));
    for (CDrawObject** n = first; n != last; ++n) keyed.emplace_back(SerialKey(*n), *n);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& k : keyed) *first++ = k.second;
}

}  // namespace

void SortBySerial(CNodeVector& nodes) { SortRange(nodes.data(), nodes.data() + nodes.size()); }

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

const CNodeSet* CSerialOrderWalk::Successors(const CDrawObject* node) const {
    return Find(m_next, node);
}
const CNodeSet* CSerialOrderWalk::Predecessors(const CDrawObject* node) const {
    return Find(m_prev, node);
}

void CSerialOrderWalk::StartNodes(CDrawObject* node, CNodeVector& out) const {
    // Depth first over the predecessors of the same object type; a node
    // without such predecessors is a start. Pushing the predecessors in
    // reverse makes the first created come off the stack first.
    CNodeVector& stack = m_startStack;
    CNodeVector& same = m_same;
    stack.assign(1, node);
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

void CSerialOrderWalk::SiblingNodes(CDrawObject* node, CNodeVector& out,
                                    const CNodeMarks& placed) const {
    if (const CNodeSet* next = Successors(node)) SiblingsAt(node, next->front(), out, placed);
}

void CSerialOrderWalk::SiblingsAt(CDrawObject* node, CDrawObject* successor, CNodeVector& out,
                                  const CNodeMarks& placed) const {
    const CNodeSet* preds = Predecessors(successor);
    if (!preds) return;
    for (CDrawObject* p : *preds) {
        if (p != node && !placed.Contains(p)) out.push_back(p);
    }
}

CSerialOrderWalk::CSerialOrderWalk(const CNodeRelationMap& prevNodes,
                                   const CNodeRelationMap& nextNodes, const CNodeTypes* types)
    : m_prev(prevNodes), m_next(nextNodes), m_types(types) {
    for (const auto& [successor, preds] : m_prev) {
        for (CDrawObject* p : preds) {
            const CNodeSet* next = Successors(p);
            m_trees = m_trees && next && next->size() == 1 && next->front() == successor;
        }
        if (!m_trees) break;
    }
}

void CSerialOrderWalk::SerialNodes(CNodeVector& starts, CNodeVector& out) const {
    wfwalk::SortBySerial(starts);
    if (m_trees && out.empty()) {
        TreeSerialNodes(starts, out);
    } else {
        AnySerialNodes(starts, out);
    }
}

void CSerialOrderWalk::AnySerialNodes(CNodeVector& starts, CNodeVector& out) const {
    CNodeMarks& placed = m_placed;
    CNodeMarks& walked = m_walked;
    placed.Assign(out.begin(), out.end());
    walked.Clear();
    auto place = [&](CDrawObject* n) {
        if (placed.Insert(n)) out.push_back(n);
    };

    // Each task is one step of the walk: Visit places a node and schedules
    // the branches that join at its successor, then Advance; Advance moves on
    // to the successor when it has the node's object type. Tasks pushed later
    // run first, so a node's branches are complete before the walk advances
    // past it.
    auto& stack = m_tasks;
    stack.clear();
    // Starts run in ordering-key order, so they are pushed last first.
    auto pushStarts = [&stack](CDrawObject** first, CDrawObject** last) {
        wfwalk::SortRange(first, last);
        while (last != first) stack.push_back({Task::Visit, *--last, 0});
    };
    pushStarts(starts.data(), starts.data() + starts.size());

    CNodeVector& siblings = m_siblings;
    // The start nodes of each branch, one after the other; m_branchEnds holds
    // where each branch's starts end.
    CNodeVector& branchStarts = m_branchStarts;
    std::vector<size_t>& branchEnds = m_branchEnds;
    while (!stack.empty()) {
        const Task task = stack.back();
        stack.pop_back();
        CDrawObject* const n = task.node;
        if (task.kind == Task::Advance) {
            if (TypeOf(n) == task.type) {
                place(n);
                stack.push_back({Task::Visit, n, 0});
            }
            continue;
        }
        place(n);
        if (!walked.Insert(n)) continue;
        const CNodeSet* next = Successors(n);
        if (!next) continue;
        const LONG type = TypeOf(n);
        stack.push_back({Task::Advance, next->front(), type});

        siblings.clear();
        SiblingsAt(n, next->front(), siblings, placed);
        wfwalk::SortBySerial(siblings);
        // The branches run in sibling order, so they are pushed last first.
        branchStarts.clear();
        branchEnds.clear();
        for (CDrawObject* sib : siblings) {
            if (TypeOf(sib) != type) continue;
            StartNodes(sib, branchStarts);
            branchEnds.push_back(branchStarts.size());
        }
        for (size_t b = branchEnds.size(); b-- > 0;) {
            const size_t begin = b == 0 ? 0 : branchEnds[b - 1];
            pushStarts(branchStarts.data() + begin, branchStarts.data() + branchEnds[b]);
        }
    }
}

// On trees, AnySerialNodes settles a branch completely the first time it
// enters it. A visit climbs from a chain start through successors of its own
// type, and at each node on the way it first walks the other branches that
// join there; the first of those branches climbs to the same join and walks
// the remaining ones before it advances. So when a node is visited, only the
// first unplaced sibling matters, entered at its first chain start: when that
// returns, every other sibling and every start behind them is placed, and
// the siblings and starts AnySerialNodes would push would all be passed over.
// With out empty, placed and walked are the same set.
void CSerialOrderWalk::TreeSerialNodes(CNodeVector& starts, CNodeVector& out) const {
    ++m_walk;
    CNodeMarks& placed = m_placed;
    placed.Clear();
    auto& stack = m_tasks;
    // The starts are walked one after the other: what a start's walk pushes
    // is done before the next start comes up, so the stack holds one walk,
    // not every start of a wide join at once.
    for (CDrawObject* start : starts) {
        stack.assign(1, {Task::Visit, start, 0});
        while (!stack.empty()) {
            const Task task = stack.back();
            stack.pop_back();
            CDrawObject* const n = task.node;
            if (task.kind == Task::Advance && TypeOf(n) != task.type) continue;
            if (!placed.Insert(n)) continue;
            out.push_back(n);
            const CNodeSet* next = Successors(n);
            if (!next) continue;
            const LONG type = TypeOf(n);
            // At a join each sibling's visit would push the same advance onto
            // the one below it; only the upper one can place the join, the
            // lower ones find it placed or of another type. Keeping one keeps
            // the stack short at a join of many branches.
            const Task advance{Task::Advance, next->front(), type};
            if (stack.empty() || stack.back().kind != Task::Advance ||
                stack.back().node != advance.node || stack.back().type != type) {
                stack.push_back(advance);
            }
            if (CDrawObject* sibling = FirstUnplacedPredecessor(next->front(), type)) {
                stack.push_back({Task::Visit, FirstStart(sibling), 0});
            }
        }
    }
}

CDrawObject* CSerialOrderWalk::FirstUnplacedPredecessor(CDrawObject* successor, LONG type) const {
    const CNodeSet* preds = Predecessors(successor);
    if (!preds) return nullptr;
    if (preds->size() <= kScanLimit) {
        CDrawObject* best = nullptr;
        LONG bestKey = 0;
        for (CDrawObject* p : *preds) {
            if (TypeOf(p) != type || m_placed.Contains(p)) continue;
            const LONG key = wfwalk::SerialKey(p);
            if (!best || key < bestKey) {
                best = p;
                bestKey = key;
            }
        }
        return best;
    }
    // A join: its predecessors are sorted once, and since placed nodes stay
    // placed during a walk, the cursor only moves forward.
    size_t* head = m_cursorOf.try_emplace(successor, kNoCursor).first;
    size_t index = *head;
    size_t last = kNoCursor;
    while (index != kNoCursor && m_cursors[index].type != type) {
        last = index;
        index = m_cursors[index].other;
    }
    if (index == kNoCursor) {
        index = m_cursors.size();
        if (last == kNoCursor) {
            *head = index;
        } else {
            m_cursors[last].other = index;
        }
        Cursor added{type, m_walk, 0, {}, kNoCursor};
        for (CDrawObject* p : *preds) {
            if (TypeOf(p) == type) added.order.push_back(p);
        }
        wfwalk::SortBySerial(added.order);
        m_cursors.push_back(std::move(added));
    }
    Cursor& c = m_cursors[index];
    if (c.walk != m_walk) {
        c.walk = m_walk;
        c.pos = 0;
    }
    while (c.pos < c.order.size() && m_placed.Contains(c.order[c.pos])) ++c.pos;
    return c.pos < c.order.size() ? c.order[c.pos] : nullptr;
}

bool CSerialOrderWalk::HasPredecessorOfItsType(const CDrawObject* node) const {
    const CNodeSet* preds = Predecessors(node);
    if (!preds) return false;
    const LONG type = TypeOf(node);
    return std::any_of(preds->begin(), preds->end(),
                       [&](const CDrawObject* p) { return TypeOf(p) == type; });
}

CDrawObject* CSerialOrderWalk::FirstStart(CDrawObject* node) const {
    // A chain start is its own first start. Those are most nodes behind a
    // wide join, so they are answered without an entry in the table.
    if (!HasPredecessorOfItsType(node)) return node;
    if (const Start* known = m_firstStart.find(node)) return known->node;
    // Post-order over the predecessors of the same type: a node's first start
    // is the least of its predecessors' first starts, the earlier created
    // predecessor winning a tie, as in the stable sort of the start list.
    CNodeVector& stack = m_pending;
    stack.assign(1, node);
    while (!stack.empty()) {
        CDrawObject* n = stack.back();
        if (m_firstStart.find(n)) {
            stack.pop_back();
            continue;
        }
        const LONG type = TypeOf(n);
        bool ready = true;
        Start best{nullptr, 0};
        for (CDrawObject* p : *Predecessors(n)) {
            if (TypeOf(p) != type) continue;
            Start own{p, 0};
            const Start* s = m_firstStart.find(p);
            if (!s && !HasPredecessorOfItsType(p)) {
                own.key = wfwalk::SerialKey(p);
                s = &own;
            }
            if (!s) {
                stack.push_back(p);
                ready = false;
            } else if (ready && (!best.node || s->key < best.key)) {
                best = *s;
            }
        }
        if (!ready) continue;
        m_firstStart.try_emplace(n, best);
        stack.pop_back();
    }
    return m_firstStart.find(node)->node;
}

void CSerialOrderWalk::StepNodes(CDrawObject* node, CNodeVector& out,
                                 const CNodeRelationMap& prevNodes) const {
    CNodeMarks& found = m_found;
    found.Assign(out.begin(), out.end());
    // Frames of (node, index of the next predecessor to look at): the
    // membership test happens when a predecessor is reached, as in a
    // depth-first descent.
    auto& stack = m_frames;
    stack.clear();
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

