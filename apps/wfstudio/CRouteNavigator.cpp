/*
 * Takes a snapshot of a route's nodes and lines and answers moves between them. The constructor
 * fills both neighbour maps from the lines and gives each node one place in an order; the step
 * methods only read these. The snapshot keeps plain pointers to the elements, so it has to be
 * built anew once nodes or lines change.
 */
#include "CRouteNavigator.h"

#include <algorithm>

#include "adapters/CWFProductLineFileParser.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

namespace {

// Lets Of return a reference even for a node that no line joins.
const std::vector<CDrawWorkNode*> kNone;

const std::vector<CDrawWorkNode*>& Of(
    const std::unordered_map<const CDrawWorkNode*, std::vector<CDrawWorkNode*>>& map,
    const CDrawWorkNode* node) {
    const auto it = map.find(node);
    return it == map.end() ? kNone : it->second;
}

CDrawWorkNode* Preferred(const std::vector<CDrawWorkNode*>& among, const CDrawObject* prefer) {
    if (among.empty()) return nullptr;
    const auto it = std::find(among.begin(), among.end(), prefer);
    return it != among.end() ? *it : among.front();
}

}  // namespace

CRouteNavigator::CRouteNavigator(const CDrawProcess& process) {
    std::list<CDrawWorkNode*> nodes;
    std::list<CDrawLine*> lines;
    for (CDrawObject* e : process.GetAllElements()) {
        if (CDrawWorkNode* n = AsWorkNode(e)) nodes.push_back(n);
        else if (CDrawLine* l = AsLine(e)) lines.push_back(l);
    }
    for (CDrawLine* line : lines) {
        CDrawWorkNode* start = line->GetStartObj();
        CDrawWorkNode* end = line->GetEndObj();
        // A line with a loose end joins nothing, so it is left out of both maps.
        if (!start || !end) continue;
        m_ends[start].push_back(end);
        m_starts[end].push_back(start);
    }
    std::list<CDrawWorkNode*> ordered;
    m_failure = nodes.empty() ? 0 : CWFProductLineFileParser::SortWorkNodes(nodes, lines, ordered);
    m_order.reserve(nodes.size());
    // The size is read before the push, so a node's place equals its index in m_order; a node
    // listed twice keeps its first place.
    for (CDrawWorkNode* n : ordered)
        if (m_place.emplace(n, m_order.size()).second) m_order.push_back(n);
    // Nodes missing from the sorted list follow in element order, so stepping still reaches them
    // when sorting fails.
    for (CDrawWorkNode* n : nodes)
        if (m_place.emplace(n, m_order.size()).second) m_order.push_back(n);
}

const std::vector<CDrawWorkNode*>& CRouteNavigator::Ends(const CDrawWorkNode* node) const {
    return Of(m_ends, node);
}

const std::vector<CDrawWorkNode*>& CRouteNavigator::Starts(const CDrawWorkNode* node) const {
    return Of(m_starts, node);
}

CDrawWorkNode* CRouteNavigator::Step(const CDrawObject* from, bool backwards) const {
    if (m_order.empty()) return nullptr;
    const CDrawObject* at = from;
    if (const CDrawLine* line = AsLine(from)) at = line->GetStartObj();
    const auto it = m_place.find(AsWorkNode(at));
    if (it == m_place.end()) return backwards ? m_order.back() : m_order.front();
    const std::size_t n = m_order.size();
    // Going back adds n - 1 because the places are unsigned: with 5 nodes, back from place 0 gives
    // 4 % 5 = 4, and forward from 4 gives 5 % 5 = 0.
    return m_order[(it->second + (backwards ? n - 1 : 1)) % n];
}

CDrawWorkNode* CRouteNavigator::Successor(const CDrawObject* from,
                                          const CDrawObject* prefer) const {
    if (const CDrawLine* line = AsLine(from)) return line->GetEndObj();
    return Preferred(Ends(AsWorkNode(from)), prefer);
}

CDrawWorkNode* CRouteNavigator::Predecessor(const CDrawObject* from,
                                            const CDrawObject* prefer) const {
    if (const CDrawLine* line = AsLine(from)) return line->GetStartObj();
    return Preferred(Starts(AsWorkNode(from)), prefer);
}

CDrawWorkNode* CRouteNavigator::Sibling(const CDrawObject* from, int step) const {
    const CDrawWorkNode* node = AsWorkNode(from);
    if (!node) return nullptr;
    const std::vector<CDrawWorkNode*>* group = nullptr;
    // Nodes leading into a shared successor come first: if A and B both lead to C, B is A's
    // sibling. Only without such a group are the nodes after a shared predecessor used, and the
    // first group found wins.
    for (CDrawWorkNode* next : Ends(node))
        if (Starts(next).size() > 1) {
            group = &Starts(next);
            break;
        }
    if (!group)
        for (CDrawWorkNode* previous : Starts(node))
            if (Ends(previous).size() > 1) {
                group = &Ends(previous);
                break;
            }
    if (!group) return nullptr;
    const long n = static_cast<long>(group->size());
    const long at = std::find(group->begin(), group->end(), node) - group->begin();
    // The remainder of a negative number is negative in C++, so n is added before the second one:
    // place 0, step -1 and n = 3 give (-1 + 3) % 3 = 2.
    return (*group)[static_cast<std::size_t>(((at + step) % n + n) % n)];
}
