#pragma once
// The rules a process route must pass to be saved, evaluated in one place
// for both of their users: the save, which stops at the first failure and
// then orders the route over the relations the rules built, and the
// planner's check, which lists every failure with the element it is about.
//
// The rules are tested in this order, so the first failure listed is the
// one a save reports: an operation leading into a work step (each such
// line), the count of final operations (none: the route; several: each),
// a node with several successors (each), a work step leading nowhere
// (each), no start node (the route), an isolated node (each), no start
// candidate (the route), a node of an unknown object type (each), and a
// directed cycle (each node of the first one found). An empty route fails
// as a whole and nothing else is tested.
#include <cstddef>
#include <vector>

#include "adapters/CSerialOrderWalk.h"
#include "model/CDrawProcess.h"
#include "platform/Types.h"

class CDrawLine;
class CDrawObject;

struct CWfRouteFailure {
    LONG code = 0;
    const CDrawObject* element = nullptr;  // null: the route as a whole
};

// What a run hands on besides failures; each list given is appended to.
struct CWfRouteOutputs {
    CNodeList* workNodes = nullptr;  // the work nodes, in element order
    CNodeList* workLines = nullptr;  // the lines, in element order
    // The operations no operation leads into, in element order: where
    // the serial order starts. Complete only when the route passes.
    CNodeList* startOperations = nullptr;
};

class CWfRouteRules {
public:
    using Outputs = CWfRouteOutputs;
    // Whether a run first brings every element's record up to date
    // (PrevSave), as a save must, or only the records whose update could
    // change what the rules read: a check that writes nothing. The
    // library's own nodes and lines update only their geometry and line-end
    // identifiers, which no rule reads; an element of any other class (a
    // host's, whose PrevSave may set its object type) is still updated.
    // UpdatedWhereChanged: a save of records that nothing changed since they
    // were loaded; the library's own nodes and lines whose records hold what
    // their PrevSave writes (StoredAsSaved) are left as they are.
    enum class Records { Updated, AsTheRulesRead, UpdatedWhereChanged };

    // The maps are the run's working state, emptied at its start and left
    // filled: node -> start nodes of the lines ending at it, node -> end
    // nodes of the lines starting at it, node -> object type (read once).
    CWfRouteRules(CNodeRelationMap& prevNodes, CNodeRelationMap& nextNodes, CNodeTypes& types)
        : m_prevNodes(prevNodes), m_nextNodes(nextNodes), m_types(types) {}

    // Brings the elements' records up to date (PrevSave, as records asks)
    // and tests the rules. every null: stops at the first failure. Otherwise
    // every failure is appended to *every. Returns the first failure's code,
    // 0 when none.
    LONG Run(const CDrawProcess::ElementList& elements, std::vector<CWfRouteFailure>* every,
             const Outputs& outputs = {}, Records records = Records::Updated);

private:
    class CSink;

    void Gather(const CDrawProcess::ElementList& elements, const Outputs& outputs,
                Records records);
    LONG TypeOf(CDrawObject* node);
    // Builds the relations from the lines; false when the run stops.
    bool RelateLines(CSink& sink);
    // The nodes of one directed cycle of the successor relation, in the
    // order the lines lead; empty when there is none.
    std::vector<const CDrawObject*> NodesOnCycle() const;

    CNodeRelationMap& m_prevNodes;
    CNodeRelationMap& m_nextNodes;
    CNodeTypes& m_types;
    // The container's nodes with their types, and its lines, in element order.
    std::vector<CDrawObject*> m_nodes;
    std::vector<LONG> m_nodeTypes;
    std::vector<CDrawLine*> m_lines;
    // Line ends the container does not hold, in the order first met.
    std::vector<CDrawObject*> m_outside;
};
