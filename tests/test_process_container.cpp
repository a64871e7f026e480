/*
 * Exercises the element list of a CDrawProcess: how nodes and lines enter it, are found, numbered,
 * reordered and removed. CreateDrawWorkNode puts its node into the list itself, while
 * CreateDrawLine only builds the line and leaves AddElement to the caller. Operations and work
 * steps draw serial numbers from separate counters, which InitSerialNo sets up after a load and
 * CreateDrawWorkNode then advances. List order is part of the checked behaviour, because lookup by
 * identifier, the line queries and MoveElement2Top are all judged by it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/ErrorCodes.h"
#include "items/CWFItemObject.h"
#include "model/CDrawProcess.h"

namespace {

struct Items {
    Items() {
        wfitems::FillOperationItem(operation);
        wfitems::FillStepItem(step);
    }
    CWFItemObject operation;
    CWFItemObject step;
};

// A node as the loader leaves it: in the list, with type and "id" only.
CDrawWorkNode* AddNode(CDrawProcess& p, const std::u16string& id, LONG type) {
    auto* n = new CDrawWorkNode();
    n->SetID(id);
    // InitSerialNo counts type 0 as an operation and type 1 as a work step. With no "SerialNo" set
    // here, a test chooses between numbering and continuing by adding that value itself.
    n->SetObjectType(type);
    p.AddElement(n);
    return n;
}

// Returns null when the process refuses the relation: line starts as null and CreateDrawLine
// leaves it so. Only a line that was really built is added.
CDrawLine* AddLine(CDrawProcess& p, CDrawObject* a, CDrawObject* b) {
    CDrawLine* line = nullptr;
    p.CreateDrawLine(u"", a, b, u"", line);
    if (line) p.AddElement(line);
    return line;
}

// Copies the pointers, not the elements, so that order and count can be compared with a plain
// vector. The two iterators come from separate calls, so GetAllElements must give the same
// container both times.
std::vector<CDrawObject*> Elements(const CDrawProcess& p) {
    return {p.GetAllElements().begin(), p.GetAllElements().end()};
}

}  // namespace

TEST(ProcessContainer, CreatedNodesAreNamedNumberedAndPlaced) {
    Items items;
    CDrawProcess p;
    CDrawWorkNode *a = nullptr, *b = nullptr, *s = nullptr;
    EXPECT_EQ(p.CreateDrawWorkNode(&items.operation, u"工序", CPoint(10, 10), 7, a), 0);
    EXPECT_EQ(p.CreateDrawWorkNode(&items.operation, u"", CPoint(100, 50), 8, b), 0);
    EXPECT_EQ(p.CreateDrawWorkNode(&items.step, u"工步", CPoint(0, 0), 9, s), 0);
    // Stops the test here if a node is missing, since the checks below dereference all three
    // pointers.
    ASSERT_TRUE(a && b && s);

    EXPECT_EQ(a->GetName(), u"工序1");
    EXPECT_EQ(b->GetName(), u"工序");  // the item's default text, without a number
    EXPECT_EQ(a->GetLongValue(u"SerialNo"), 1);
    // The serial advances even though b's name carries no number.
    EXPECT_EQ(b->GetLongValue(u"SerialNo"), 2);
    // Work steps count on their own counter.
    EXPECT_EQ(s->GetName(), u"工步1");
    EXPECT_EQ(p.GetOperationSerial(), 2);
    EXPECT_EQ(p.GetStepSerial(), 1);

    // The point given is the centre of a 36 by 36 node, so 18 is taken off each coordinate. 10 -
    // 18 would be -8 and is held at 0, while (100, 50) becomes (82, 32).
    EXPECT_EQ(a->GetLocation(), CPoint(0, 0));
    EXPECT_EQ(a->GetRect(), CRect(0, 0, 36, 36));
    EXPECT_EQ(b->GetLocation(), CPoint(82, 32));
    EXPECT_EQ(b->GetRect(), CRect(82, 32, 118, 68));

    EXPECT_EQ(b->GetID(), u"8");
    EXPECT_EQ(a->GetBelongedProcess(), &p);
    EXPECT_EQ(a->GetRefStationID(), items.operation.GetStationID());
    EXPECT_NE(a->GetSpecialID(), b->GetSpecialID());
    EXPECT_EQ(Elements(p), (std::vector<CDrawObject*>{a, b, s}));
}

TEST(ProcessContainer, ARelationExistsOnceWhateverItsDirection) {
    CDrawProcess p;
    CDrawWorkNode* a = AddNode(p, u"1", 0);
    CDrawWorkNode* b = AddNode(p, u"2", 0);
    CDrawLine* ba = AddLine(p, b, a);
    ASSERT_NE(ba, nullptr);
    EXPECT_EQ(ba->GetStartObj(), b);
    EXPECT_EQ(ba->GetEndObj(), a);
    EXPECT_EQ(ba->GetBelongedProcess(), &p);
    EXPECT_EQ(ba->GetListPoint()->size(), 2u);

    CDrawLine* out = nullptr;
    // A repeated relation returns 0, as a success does, and leaves out null. A caller must
    // therefore test the pointer, not the code.
    EXPECT_EQ(p.CreateDrawLine(u"x", a, b, u"9", out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(p.CreateDrawLine(u"x", b, a, u"9", out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(p.GetAllElements().size(), 3u);

    // A line needs two work nodes.
    EXPECT_EQ(p.CreateDrawLine(u"x", a, ba, u"9", out), wf::kNoContainer);
    EXPECT_EQ(p.CreateDrawLine(u"x", nullptr, a, u"9", out), wf::kNoContainer);
    EXPECT_EQ(out, nullptr);
}

TEST(ProcessContainer, MembershipAndLookup) {
    CDrawProcess p;
    auto* n = new CDrawWorkNode();
    n->SetID(u"10");
    EXPECT_EQ(p.AddElement(n), 1);
    EXPECT_EQ(p.AddElement(n), 0);
    EXPECT_EQ(p.GetAllElements().size(), 1u);
    // Membership goes by pointer, not by identifier: adding n twice is refused, yet a second node
    // with the same "10" is accepted.
    CDrawWorkNode* twin = AddNode(p, u"10", 0);

    EXPECT_EQ(p.FindObjByID(u"10"), n);  // the first in list order
    // "1" is only the beginning of "10", so this shows that the whole identifier must match.
    EXPECT_EQ(p.FindObjByID(u"1"), nullptr);
    EXPECT_EQ(p.FindObjByID(u""), nullptr);

    CDrawWorkNode stranger;
    EXPECT_EQ(p.DeleteElement(&stranger), 0);
    EXPECT_EQ(p.DeleteElement(n), 1);
    EXPECT_EQ(p.FindObjByID(u"10"), twin);
    p.RemoveAllElement();
    EXPECT_TRUE(p.GetAllElements().empty());
    EXPECT_EQ(p.FindObjByID(u"10"), nullptr);
}

// Elements a loader appends as new are members like any other.
TEST(ProcessContainer, ElementsAppendedAsNewAreMembers) {
    CDrawProcess p;
    CDrawWorkNode* first = AddNode(p, u"1", 0);
    auto* a = new CDrawWorkNode();
    auto* b = new CDrawWorkNode();
    a->SetID(u"2");
    b->SetID(u"3");
    p.AppendNewElement(a);
    p.AppendNewElement(b);
    EXPECT_TRUE(p.Contains(a) && p.Contains(b) && p.Contains(first));
    EXPECT_EQ(p.AddElement(a), 0);
    // Membership has already been queried by now, so this append checks that later answers still
    // take in newly appended elements.
    auto* c = new CDrawWorkNode();
    p.AppendNewElement(c);
    EXPECT_EQ(p.AddElement(c), 0);
    EXPECT_EQ(p.GetAllElements().size(), 4u);
    EXPECT_EQ(p.DeleteElement(b), 1);
    EXPECT_FALSE(p.Contains(b));
    p.MoveElement2Top(first);
    EXPECT_EQ(p.GetAllElements().back(), first);
    p.RemoveAllElement();
    EXPECT_FALSE(p.Contains(a));
}

TEST(ProcessContainer, DeletingANodeTakesItsLinesDeletingALineOnlyTheLine) {
    CDrawProcess p;
    CDrawWorkNode* hub = AddNode(p, u"1", 0);
    CDrawWorkNode* a = AddNode(p, u"2", 0);
    CDrawWorkNode* b = AddNode(p, u"3", 0);
    CDrawWorkNode* c = AddNode(p, u"4", 0);
    CDrawLine* ha = AddLine(p, hub, a);
    AddLine(p, b, hub);
    AddLine(p, hub, c);
    CDrawLine* ab = AddLine(p, a, b);

    EXPECT_EQ(p.DeleteElement(ab), 1);
    // Four nodes and four lines make eight elements; deleting ab leaves seven, with both of its
    // ends still present.
    EXPECT_EQ(Elements(p).size(), 7u);
    EXPECT_TRUE(p.Contains(a) && p.Contains(b));

    // Three lines touch hub, two starting there and one ending there. All go with it, whatever
    // their direction, and the remaining nodes keep their order.
    EXPECT_EQ(p.DeleteElement(hub), 1);
    EXPECT_EQ(Elements(p), (std::vector<CDrawObject*>{a, b, c}));
    EXPECT_FALSE(p.Contains(ha));
}

TEST(ProcessContainer, InitSerialNoNumbersByIdentifierText) {
    CDrawProcess p;
    CDrawWorkNode* n2 = AddNode(p, u"2", 0);
    CDrawWorkNode* n10 = AddNode(p, u"10", 0);
    CDrawWorkNode* n9 = AddNode(p, u"9", 0);
    CDrawWorkNode* s5 = AddNode(p, u"5", 1);
    CDrawWorkNode* s40 = AddNode(p, u"40", 1);
    p.InitSerialNo();
    // Identifiers are compared as text, so "10" comes before "2" and "2" before "9"; likewise "40"
    // precedes "5" among the steps, which start again at 1.
    EXPECT_EQ(n10->GetLongValue(u"SerialNo"), 1);
    EXPECT_EQ(n2->GetLongValue(u"SerialNo"), 2);
    EXPECT_EQ(n9->GetLongValue(u"SerialNo"), 3);
    EXPECT_EQ(s40->GetLongValue(u"SerialNo"), 1);
    EXPECT_EQ(s5->GetLongValue(u"SerialNo"), 2);
    EXPECT_EQ(p.GetOperationSerial(), 3);
    EXPECT_EQ(p.GetStepSerial(), 2);
}

TEST(ProcessContainer, InitSerialNoWithoutOperationsChangesNothing) {
    CDrawProcess p;
    CDrawWorkNode* s = AddNode(p, u"1", 1);
    AddNode(p, u"2", 1);
    p.InitSerialNo();
    // Without a single type 0 node the call returns before numbering steps, so their counter stays
    // 0 too.
    EXPECT_FALSE(s->IsExist(u"SerialNo"));
    EXPECT_EQ(p.GetStepSerial(), 0);
}

TEST(ProcessContainer, NumberedLoadContinuesAfterTheHighestSerial) {
    Items items;
    CDrawProcess p;
    AddNode(p, u"1", 0)->SetLongValue(u"SerialNo", 7);
    AddNode(p, u"2", 0)->SetLongValue(u"SerialNo", 12);
    AddNode(p, u"3", 0);  // no number: the first node decides for all
    AddNode(p, u"4", 1)->SetLongValue(u"SerialNo", 4);
    p.InitSerialNo();
    EXPECT_FALSE(p.FindObjByID(u"3")->IsExist(u"SerialNo"));
    CDrawWorkNode *op = nullptr, *step = nullptr;
    p.CreateDrawWorkNode(&items.operation, u"工序", CPoint(50, 50), 5, op);
    p.CreateDrawWorkNode(&items.step, u"工步", CPoint(50, 50), 6, step);
    // Each counter resumes from the highest stored serial of its own type, not from the node
    // count: 12 gives 13 for operations and 4 gives 5 for steps.
    EXPECT_EQ(op->GetLongValue(u"SerialNo"), 13);
    EXPECT_EQ(step->GetLongValue(u"SerialNo"), 5);
}

TEST(ProcessContainer, LinesInOutMoveToTopAndCycles) {
    CDrawProcess p;
    CDrawWorkNode* a = AddNode(p, u"1", 0);
    CDrawWorkNode* b = AddNode(p, u"2", 0);
    CDrawWorkNode* c = AddNode(p, u"3", 0);
    CDrawLine* ab = AddLine(p, a, b);
    CDrawLine* cb = AddLine(p, c, b);

    CDrawProcess::ElementList in, out;
    p.GetInLine(b, in);
    p.GetOutLine(a, out);
    EXPECT_EQ(std::vector<CDrawObject*>(in.begin(), in.end()), (std::vector<CDrawObject*>{ab, cb}));
    EXPECT_EQ(std::vector<CDrawObject*>(out.begin(), out.end()), (std::vector<CDrawObject*>{ab}));

    // The top is the end of the list. The element is moved rather than added again, so the count
    // stays at three nodes plus two lines.
    p.MoveElement2Top(a);
    EXPECT_EQ(Elements(p).back(), a);
    EXPECT_EQ(Elements(p).size(), 5u);

    // 1 means that no cycle was found and 0 that there is one. Two lines meeting at b do not count
    // as a cycle.
    EXPECT_EQ(p.CheckCycle(), 1);
    CDrawWorkNode* d = AddNode(p, u"4", 0);
    AddLine(p, b, d);
    AddLine(p, d, a);  // a -> b -> d -> a
    EXPECT_EQ(p.CheckCycle(), 0);

    // A line whose start the container does not hold is still followed.
    CDrawProcess q;
    CDrawWorkNode outside;
    CDrawWorkNode* e = AddNode(q, u"1", 0);
    auto* line = new CDrawLine();
    line->SetStartObj(&outside);
    line->SetEndObj(e);
    q.AddElement(line);
    EXPECT_EQ(q.CheckCycle(), 1);
}
