#pragma once
// The differences between two versions of a route, element by element:
// elements are matched by their "id" (a node only with a node, a line only
// with a line), and each pair is compared by what the route means, not by
// the text it was saved as:
//
// - a node's place and size are its rectangle and location as loaded (the
//   fields behind "Location" and "RectShape", which a save writes from them
//   in step), so a node whose rectangle moved without changing size is
//   "moved", and one whose size changed has a changed "RectShape";
// - "SerialNo" is compared as loading leaves it (a route saved without
//   numbers is numbered on load as a save numbers it);
// - an operation's "Next" is not a member of its own: the steps in it are
//   elements of their own, and where they lead is told by the lines;
// - a line's ends are the identifiers of the nodes it is attached to; a
//   line whose ends changed is "re-connected";
// - what drawing keeps up to date ("Size", a line's border and route
//   points) is not compared; whether a line's route is held is.
//
// Every other member of the records is compared by value (a number stored
// signed or unsigned is the same number). The routes are only read.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class CDrawObject;
class CDrawProcess;

class CWfRouteDiff {
public:
    enum class Kind { kAdded, kRemoved, kChanged, kMoved, kReconnected };

    // One member whose value differs; the values are JSON text, empty when
    // the record lacks the member.
    struct Member {
        std::string name;
        std::string oldValue;
        std::string newValue;
    };

    struct Difference {
        Kind kind = Kind::kChanged;
        bool line = false;
        std::string id;
        std::string name;  // the new record's "name" (the old one's when removed)
        // The changed members in the new record's order, then those only
        // the old record has. A moved node lists "Location", a re-connected
        // line "StartID" and/or "EndID", each beside its other changes.
        std::vector<Member> members;
        // Nodes: the rectangles in the old and the new route (logical units).
        CRect oldRect, newRect;
        // Lines: the ends, by node identifier, and the old route's points
        // (for drawing where a removed line was).
        std::string oldStart, oldEnd, newStart, newEnd;
        std::vector<CPoint> oldRoute;
        // Whether the new element's place changed as well (a changed node
        // that also moved).
        bool moved = false;
    };

    struct Counts {
        std::size_t added = 0, removed = 0, changed = 0, moved = 0, reconnected = 0;
        std::size_t Total() const { return added + removed + changed + moved + reconnected; }
    };

    // Loads a route file into an empty container for a compare, as `check`
    // reads it (the nodes' pictures are not loaded). 0 or the load's code.
    static long LoadRoute(const std::u16string& path, CDrawProcess& into);

    // Raises CVantorException kWfElementAmbiguous when either route has two
    // elements with one identifier: their pairs could not be told apart.
    static CWfRouteDiff Compare(const CDrawProcess& oldRoute, const CDrawProcess& newRoute);

    // In the new route's element order, then the removed elements in the
    // old route's order.
    const std::vector<Difference>& Differences() const { return m_differences; }
    bool Same() const { return m_differences.empty(); }
    Counts NodeCounts() const;
    Counts LineCounts() const;
    // Elements of each route.
    std::size_t OldNodes() const { return m_oldNodes; }
    std::size_t OldLines() const { return m_oldLines; }
    std::size_t NewNodes() const { return m_newNodes; }
    std::size_t NewLines() const { return m_newLines; }

    // The word a report uses for a kind: "added", "removed", "changed",
    // "moved", "reconnected".
    static const char* KindName(Kind kind);

private:
    void CompareNodes(const CDrawObject& oldNode, const CDrawObject& newNode);
    void CompareLines(const CDrawObject& oldLine, const CDrawObject& newLine);
    Counts CountsOf(bool lines) const;

    std::vector<Difference> m_differences;
    std::size_t m_oldNodes = 0, m_oldLines = 0, m_newNodes = 0, m_newLines = 0;
};
