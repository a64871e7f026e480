#pragma once
// Where the keyboard goes next on the route, read from the route as it is
// now: the work nodes in the order a product line passes them (the
// adapters' product-line ordering), and each node's neighbours along its
// lines, in the lines' stored order.
//
// A route without that order (every node the end of a line, or a node
// without lines) is walked in container order instead, which is the
// order of the route's file and of the search's results; so are nodes
// the ordering does not reach (a ring that no start node leads into),
// after the ordered ones.
#include <list>
#include <unordered_map>
#include <vector>

class CDrawLine;
class CDrawObject;
class CDrawProcess;
class CDrawWorkNode;

class CRouteNavigator {
public:
    explicit CRouteNavigator(const CDrawProcess& process);

    // Every work node once, in the walking order.
    const std::vector<CDrawWorkNode*>& Order() const { return m_order; }
    // 0 when the order is the product line's, else the ordering's code.
    long OrderFailure() const { return m_failure; }

    // Tab and Shift+Tab: the node after (before) the element in the order,
    // round from the last to the first; a line counts as its start node.
    // With no element (or one not on the route): the first (the last).
    CDrawWorkNode* Step(const CDrawObject* from, bool backwards) const;
    // Along the lines: the end of the first line leaving the node, or of
    // a line, its end node; prefer is taken when it is one of them. Null
    // when there is none.
    CDrawWorkNode* Successor(const CDrawObject* from, const CDrawObject* prefer = nullptr) const;
    CDrawWorkNode* Predecessor(const CDrawObject* from, const CDrawObject* prefer = nullptr) const;
    // The node's siblings: the other nodes leading into the node it leads
    // into when that is a join, else the other ends of the node it comes
    // from when that is a fork; the one step (+1 or -1) away in line
    // order, round. Null when the node has no siblings.
    CDrawWorkNode* Sibling(const CDrawObject* from, int step) const;

private:
    // The node's neighbours in line order: ends of lines leaving it, or
    // starts of lines coming into it.
    const std::vector<CDrawWorkNode*>& Ends(const CDrawWorkNode* node) const;
    const std::vector<CDrawWorkNode*>& Starts(const CDrawWorkNode* node) const;

    std::vector<CDrawWorkNode*> m_order;
    std::unordered_map<const CDrawWorkNode*, std::size_t> m_place;
    std::unordered_map<const CDrawWorkNode*, std::vector<CDrawWorkNode*>> m_ends, m_starts;
    long m_failure = 0;
};
