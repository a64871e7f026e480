#pragma once
// The route's elements as the records the data adapter reads: one JSON
// text per element, in the container's order, with its identifier and
// whether it is a line. The undo history keeps these: an edit that keeps
// every element (a move, an alignment, a rename) is undone by putting the
// changed records back into their elements; any other by loading the whole
// document again.
#include <string>
#include <utility>
#include <vector>

class CDrawObject;
class CDrawProcess;

struct CRouteRecords {
    std::vector<std::u16string> ids;
    std::vector<std::string> records;
    std::vector<char> lines;  // 1 for a line's record

    // Every node and line as it stands (a node's "Next" left out: the
    // steps are elements of their own here).
    static CRouteRecords Capture(CDrawProcess& process);
    // {"WorkNodes":[...],"WorkLines":[...]} of the records.
    std::string Document() const;
    std::size_t Bytes() const;

    // A record of the element at a place among the nodes and lines, in the
    // container's order.
    struct Change {
        std::size_t at = 0;
        std::u16string id;
        std::string record;
    };
    using Changes = std::vector<Change>;  // by place, ascending
    // Each element takes its record again and re-reads its fields; found by
    // its place, in one walk of the container. Returns those elements; none
    // (nothing changed) when an element there has another identifier.
    static std::vector<CDrawObject*> Apply(CDrawProcess& process, const Changes& changes);
};
