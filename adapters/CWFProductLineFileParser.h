#pragma once
// The order in which a product line passes the work nodes of a workflow: the
// nodes that no line ends at first, in node order, then breadth first the
// end nodes of the lines leaving each listed node, in line order. A node is
// listed once, at its first reach (by "id"). Object types and serial numbers
// play no part.
//
// Result codes: 0; kWfNoStartNode (every node ends some line); kWfIsolatedNode
// (a node is neither start nor end of any line). On failure nothing is
// appended.
#include <list>
#include <string>

#include "foundation/CJsonObject.h"
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"

class CWFProductLineFileParser : public CJsonObject {
public:
    CWFProductLineFileParser() = default;
    ~CWFProductLineFileParser() override = default;

    // The order of the workflow document held by this object ("WorkNodes",
    // "WorkLines"). Appends new nodes holding copies of the records; the
    // caller owns them. A document without either member gives 0 and appends
    // nothing; a member that is not an array raises kJsonMemberWrongType.
    LONG GetSerialWorkNodes(std::list<CDrawWorkNode*>& out);
    // The same order for a caller that has no further use for the document:
    // the records move out of it instead of being copied, so the route is
    // held once. The appended nodes hold the stored records as they are (no
    // default members added) and share this object's storage, which they
    // keep alive. "WorkNodes" and "WorkLines" are left empty arrays, on
    // failure too; errors and results are those of GetSerialWorkNodes.
    LONG GetSerialWorkNodesTaking(std::list<CDrawWorkNode*>& out);

    // The same order over live records: appends the caller's own pointers.
    // Lines name their ends by GetStartID / GetEndID.
    static LONG SortWorkNodes(const std::list<CDrawWorkNode*>& nodes,
                              const std::list<CDrawLine*>& lines, std::list<CDrawWorkNode*>& out);

protected:
    // Appends the not yet listed end nodes of the lines leaving node, in
    // line order; copies of them when copy is true.
    static void GetNextNodes(CDrawWorkNode* node, const std::list<CDrawWorkNode*>& nodes,
                             const std::list<CDrawLine*>& lines, std::list<CDrawWorkNode*>& out,
                             bool copy);
    // found := the first node whose "id" is id; left as it was when none is.
    static void FindNodeByID(const std::u16string& id, CDrawWorkNode*& found,
                             const std::list<CDrawWorkNode*>& nodes);

private:
    class CSerialIndex;
    // The whole walk, appending the given nodes themselves.
    static LONG Order(const std::list<CDrawWorkNode*>& nodes, const std::list<CDrawLine*>& lines,
                      std::list<CDrawWorkNode*>& out);
    // GetSerialWorkNodes over records copied from the document, or taken
    // out of it.
    LONG SerialWorkNodes(std::list<CDrawWorkNode*>& out, bool take);
};
