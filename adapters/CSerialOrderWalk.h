#pragma once
// The walks that put the nodes of a validated workflow into serial order.
// They follow the predecessor and successor relations of the data adapter:
// a chain is emitted node by node, and before the walk passes a node where
// branches meet, the other branches that join there are emitted from their
// own starts. Work steps are collected per operation from its predecessors.
//
// The walks use explicit stacks, never the call stack, so that chains of any
// length can be ordered. A node's chain is walked only the first time the
// node is reached: walking it again could only meet nodes that are placed
// already, so the order is the same as that of walking it every time.
#include <cstddef>
#include <utility>
#include <vector>

#include "adapters/CNodePointerMap.h"
#include "adapters/CNodeSet.h"
#include "platform/Types.h"

class CDrawObject;

// node -> related nodes. Only nodes with at least one relation have an entry.
using CNodeRelationMap = CNodePointerMap<CDrawObject*, CNodeSet>;
// node -> its object type, read once per validation: the walks ask for the
// types of the same nodes many times.
using CNodeTypes = CNodePointerMap<const CDrawObject*, LONG>;

// A set of nodes that stays a short vector while small (the work steps of one
// operation, walked once per operation) and becomes a hash table when it grows.
class CNodeMarks {
public:
    CNodeMarks() = default;
    template <class It>
    CNodeMarks(It first, It last) {
        Assign(first, last);
    }
    // Marks exactly the nodes of the range; storage is kept for reuse.
    template <class It>
    void Assign(It first, It last) {
        Clear();
        for (; first != last; ++first) Insert(*first);
    }
    void Clear() {
        m_small.clear();
        m_large.clear();
    }
    bool Contains(const CDrawObject* node) const;
    // True when the node was not marked before.
    bool Insert(const CDrawObject* node);

private:
    static constexpr std::size_t kSmall = 16;
    std::vector<const CDrawObject*> m_small;
    CNodePointerMap<const CDrawObject*, bool> m_large;
};

// Lists of nodes: the walks', and the adapter's out lists, which are only
// ever appended to and read in order. A list takes a block for all its nodes
// rather than one for each, which a million-node save would allocate and
// free two million times.
using CNodeVector = std::vector<CDrawObject*>;
using CNodeList = CNodeVector;

namespace wfwalk {

// The ordering key: "SerialNo", a missing member counting as 0.
LONG SerialKey(const CDrawObject* node);

// Sorts nodes stably by ascending ordering key.
void SortBySerial(CNodeVector& nodes);

}  // namespace wfwalk

// One walk object serves many walks over the same relations (the operations,
// then the work steps of each): it keeps its working storage between them.
// It is not for use by two walks at once.
class CSerialOrderWalk {
public:
    // types, when given, holds the object types of the nodes; others are read
    // from their records.
    CSerialOrderWalk(const CNodeRelationMap& prevNodes, const CNodeRelationMap& nextNodes,
                     const CNodeTypes* types = nullptr);

    // Appends the starts of node's chains: node itself when no predecessor
    // has its object type, else the starts of each such predecessor, in
    // creation order.
    void StartNodes(CDrawObject* node, CNodeVector& out) const;
    // Appends the other predecessors of node's first successor, in creation
    // order, leaving out node and the placed nodes.
    void SiblingNodes(CDrawObject* node, CNodeVector& out, const CNodeMarks& placed) const;
    // Sorts starts by the ordering key and appends the serial order walked
    // from them to out (nodes already in out are not appended again). On a
    // validated route (every node has one successor at most, so the nodes of
    // one object type form trees) and an empty out, the walk takes time in
    // nodes plus lines; otherwise each visit gathers its siblings afresh.
    void SerialNodes(CNodeVector& starts, CNodeVector& out) const;
    // Appends the work steps that lead into node, directly or through other
    // work steps, depth first in creation order (those in out are skipped).
    void StepNodes(CDrawObject* node, CNodeVector& out, const CNodeRelationMap& prevNodes) const;

    const CNodeSet* Successors(const CDrawObject* node) const;
    const CNodeSet* Predecessors(const CDrawObject* node) const;

    LONG TypeOf(const CDrawObject* node) const;

private:
    // One step of SerialNodes: Visit node, or Advance onto node, the first
    // successor of a node of object type type.
    struct Task {
        enum Kind { Visit, Advance } kind;
        CDrawObject* node;
        LONG type;
    };

    // SiblingNodes for node's first successor, known already.
    void SiblingsAt(CDrawObject* node, CDrawObject* successor, CNodeVector& out,
                    const CNodeMarks& placed) const;

    // The two forms of SerialNodes, after sorting the starts.
    void TreeSerialNodes(CNodeVector& starts, CNodeVector& out) const;
    void AnySerialNodes(CNodeVector& starts, CNodeVector& out) const;
    // The first predecessor of successor, by ordering key and then creation,
    // that has object type type and is not placed; null when there is none.
    CDrawObject* FirstUnplacedPredecessor(CDrawObject* successor, LONG type) const;
    // The first of GetStartNodes (node) once sorted by ordering key: the least
    // key among the chain starts behind node, the first reached on a tie.
    CDrawObject* FirstStart(CDrawObject* node) const;
    // Whether a predecessor of node has node's object type (else node starts
    // a chain).
    bool HasPredecessorOfItsType(const CDrawObject* node) const;

    // The predecessors of one successor with one object type, sorted once;
    // pos skips the placed ones of the walk numbered walk.
    struct Cursor {
        LONG type;
        size_t walk;
        size_t pos;
        CNodeVector order;
        size_t other;  // the cursor of the same successor for another type, or kNoCursor
    };
    static constexpr size_t kNoCursor = ~size_t(0);
    // A successor with this many predecessors or fewer is searched directly.
    static constexpr size_t kScanLimit = 8;
    struct Start {
        CDrawObject* node;
        LONG key;
    };

    const CNodeRelationMap& m_prev;
    const CNodeRelationMap& m_next;
    const CNodeTypes* m_types;
    // Every predecessor's one successor is the node it is listed under.
    bool m_trees = true;

    // Working storage, kept between walks.
    mutable CNodeVector m_startStack, m_same;
    mutable CNodeMarks m_placed, m_walked, m_found;
    mutable std::vector<Task> m_tasks;
    mutable CNodeVector m_siblings, m_branchStarts;
    mutable std::vector<size_t> m_branchEnds;
    mutable std::vector<std::pair<const CNodeSet*, size_t>> m_frames;
    mutable size_t m_walk = 0;
    mutable std::vector<Cursor> m_cursors;
    mutable CNodePointerMap<const CDrawObject*, size_t> m_cursorOf;
    mutable CNodePointerMap<const CDrawObject*, Start> m_firstStart;
    mutable CNodeVector m_pending;
};
