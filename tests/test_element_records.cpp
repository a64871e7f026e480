/*
 * These tests pin down how diagram nodes and lines keep their data as JSON members, and how lines
 * find the nodes at their ends. Fonts, colours and images are read and written in the JSON
 * directly, while rectangles, points, route points and end nodes are held outside it. For those
 * the order of calls matters: parse the text, then CreateFromObject to load the held values, and
 * PrevSave to write them back before the JSON is read. Line ends start as identifiers and become
 * node pointers through ParseWorkNodeFromID, from either a list or a CNodeIdIndex.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawLine.h"
#include "model/CDrawProcess.h"
#include "model/CDrawWorkNode.h"
#include "model/CNodeIdIndex.h"

TEST(ElementRecords, NewLineHoldsItsDefaults) {
    CDrawLine line;
    // The whole text is compared, so the order and spelling of the members count as well as their
    // values. The ends and points of the line are absent here because PrevSave is what writes
    // them.
    EXPECT_EQ(
        line.ToJsonUtf8(),
        "{\"FontColor\":0,\"Font\":{\"charset\":134,\"height\":-13,\"width\":0,\"weight\":400,"
        "\"italic\":0,\"strikethrough\":0,\"underline\":0,\"quality\":1,\"family\":\"宋体\"},"
        "\"LineType\":0,\"LineColor\":250,\"LineWidth\":1,\"DrawLineType\":0}");
    EXPECT_EQ(line.GetLineColor(), 250u);
    EXPECT_EQ(line.GetDrawLineType(), CDrawLine::WFLDT_STRAIGHT);
}

TEST(ElementRecords, NewNodeHoldsItsDefaults) {
    CDrawWorkNode node;
    EXPECT_EQ(node.GetLongValue(u"TextPosition"), 0);
    EXPECT_EQ(node.GetRect(), CRect(0, 0, 36, 36));
    EXPECT_EQ(node.GetFontColor(), 0u);
    EXPECT_TRUE(node.IsNode());
    // The size is a value of its own: it starts at 0 by 0 although the rectangle is 36 by 36.
    EXPECT_EQ(node.GetSize(), CSize(0, 0));
}

TEST(ElementRecords, ConstructorsKeepMembersAlreadyPresent) {
    CJsonObject doc;
    doc.CreateFromUtf8(R"({"line":{"LineColor":65280,"Font":{"height":-20}}})");
    GenericValue2* v = doc.FindMemberValue("line");
    // The view works on the "line" object inside doc, not on a copy. Defaults are filled in per
    // top-level member only: "Font" is present, so it keeps its single "height" and gets none of
    // the other font fields.
    CDrawLine view(doc.Share(), v);
    EXPECT_EQ(view.GetLineColor(), 65280u);
    LOGFONTW lf;
    ASSERT_TRUE(view.GetFont(lf));
    EXPECT_EQ(lf.lfHeight, -20);
    // Defaults for absent members were written through the view into the document.
    EXPECT_EQ(
        doc.ToJsonUtf8(),
        R"({"line":{"LineColor":65280,"Font":{"height":-20},"FontColor":0,"LineType":0,"LineWidth":1,"DrawLineType":0}})");
}

TEST(ElementRecords, FontRoundTripAndFaceNameLimit) {
    CDrawWorkNode node;
    LOGFONTW in = wfmodel::DefaultFont();
    in.lfWeight = 700;
    in.lfItalic = 1;
    in.lfEscapement = 900;  // not stored
    const std::u16string longFace(40, u'字');
    // copy adds no terminator, so all LF_FACESIZE units of the array are filled with text. Storing
    // the font must therefore stop at the array's bound by itself; 31 characters come back, which
    // leaves room for the terminator.
    longFace.copy(in.lfFaceName, LF_FACESIZE);
    node.SetFont(in);
    LOGFONTW out;
    // A value set beforehand shows that GetFont clears what the JSON does not hold, rather than
    // leaving it as it was.
    out.lfEscapement = 5;
    ASSERT_TRUE(node.GetFont(out));
    EXPECT_EQ(out.lfWeight, 700);
    EXPECT_EQ(out.lfItalic, 1);
    EXPECT_EQ(out.lfEscapement, 0);  // cleared, not stored
    EXPECT_EQ(std::u16string(out.lfFaceName), std::u16string(31, u'字'));

    node.RemoveMember(u"Font");
    LOGFONTW untouched;
    // With no "Font" member GetFont returns false and must leave the caller's structure alone, so
    // this 99 has to survive.
    untouched.lfHeight = 99;
    EXPECT_FALSE(node.GetFont(untouched));
    EXPECT_EQ(untouched.lfHeight, 99);
}

// The font is read as each field's look-up would read it: the first member
// of a name counts, whatever the order, and a value of another type is 0 or "".
TEST(ElementRecords, FontFieldsReadAsTheirFirstMemberWhateverTheOrder) {
    CDrawWorkNode node;
    // The default font goes first, so that the one built below is the only member of that name.
    node.RemoveMember(u"Font");
    CJsonObject font;
    font.CreateFromUtf8(
        R"({"family":"宋体","quality":2,"height":"big","weight":700,"height":-20,)"
        R"("weight":400,"italic":1.9,"charset":134,"width":null,"underline":true,"family":"x"})");
    node.SetMemberCopy("Font", *font.GetValue());
    LOGFONTW lf;
    // Starts at 7 so that the 0 expected below proves the null "width" was read as 0 and not
    // skipped.
    lf.lfWidth = 7;
    ASSERT_TRUE(node.GetFont(lf));
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"宋体");
    EXPECT_EQ(lf.lfQuality, 2);
    EXPECT_EQ(lf.lfHeight, 0);  // the first "height" is not a number
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);  // truncated toward zero
    EXPECT_EQ(lf.lfCharSet, 134);
    EXPECT_EQ(lf.lfWidth, 0);
    // JSON true is not a number, so it reads as 0 and not as 1.
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 0);
}

TEST(ElementRecords, FontOrImageOfTheWrongTypeRaises) {
    CDrawWorkNode node;
    // An absent font is an ordinary false, but a member that is there with another type raises.
    // The number 3 replaces the default font object to reach that case.
    node.SetLongValue(u"Font", 3);
    LOGFONTW lf;
    try {
        node.GetFont(lf);
        FAIL();
    } catch (const CVantorException& e) {
        EXPECT_EQ(e.GetCode(), wf::kJsonMemberWrongType);
        EXPECT_EQ(e.GetMessage(), u"json member [Font] is not Object!");
    }
    node.SetStringValue(u"image", u"node_l.bmp");
    // GetImage hands its result to the caller, so the delete frees it should the call return
    // instead of throwing.
    EXPECT_THROW(delete node.GetImage(), CVantorException);
}

TEST(ElementRecords, GetImageAddsTheObjectWhenAbsent) {
    CDrawWorkNode node;
    std::unique_ptr<CJsonObject> image(node.GetImage());
    image->SetStringValue(u"image", u"node_l.bmp");
    // The first view is destroyed before the second is asked for, so the text found afterwards
    // must have been kept in the node itself.
    image.reset();
    image.reset(node.GetImage());
    EXPECT_EQ(image->GetStringValue(u"image"), u"node_l.bmp");
}

TEST(ElementRecords, NodeGeometryRoundTripsThroughItsArrays) {
    CDrawWorkNode node;
    node.SetLocation({5, 5});
    EXPECT_EQ(node.GetRect(), CRect(5, 5, 41, 41));
    // SetLocation shifts the rectangle by the given point instead of placing it there: a second
    // (5,5) takes the corner from (5,5) to (10,10), and the 36 by 36 extent stays.
    node.SetLocation({5, 5});
    EXPECT_EQ(node.GetRect(), CRect(10, 10, 46, 46));

    CDrawWorkNode moved;
    moved.SetLocation({10, 10});
    // The step from (0,0) to (3,4) is added to the corner: (10,10) becomes (13,14).
    moved.Move({0, 0}, {3, 4});
    EXPECT_EQ(moved.GetLocation(), CPoint(13, 14));
    EXPECT_EQ(moved.GetRect(), CRect(13, 14, 49, 50));
    EXPECT_EQ(moved.IsSelected({13, 14}), 1);
    // The left and top edges belong to the node, the right edge does not: y 20 lies within 14 to
    // 50, so x 49 alone decides this miss.
    EXPECT_EQ(moved.IsSelected({49, 20}), 0);

    CDrawWorkNode saved;
    saved.SetRect(CRect(10, 20, 46, 56));
    saved.PrevSave();
    // The stored order is left, top, bottom, right, unlike the constructor of CRect: right 46 and
    // bottom 56 are saved as 56, 46. Reader and writer must keep to the same order.
    EXPECT_EQ(saved.GetIntArrayValue(u"RectShape"), (std::vector<LONG>{10, 20, 56, 46}));
    EXPECT_EQ(saved.GetIntArrayValue(u"Location"), (std::vector<LONG>{10, 20}));
    EXPECT_EQ(saved.GetIntArrayValue(u"Size"), (std::vector<LONG>{0, 0}));

    CDrawWorkNode loaded;
    loaded.CreateFrom(saved.ToJson());
    // Parsing only fills the JSON; this second step carries the arrays into the held geometry.
    loaded.CreateFromObject();
    EXPECT_EQ(loaded.GetRect(), CRect(10, 20, 46, 56));
    EXPECT_EQ(loaded.GetLocation(), CPoint(10, 20));
}

TEST(ElementRecords, MissingOrShortArraysKeepThePreviousValue) {
    CDrawWorkNode node;
    node.SetRect(CRect(1, 2, 3, 4));
    // Three numbers, an empty array and a string: none is a usable value, so each held value
    // stays. The location (1,2) is the corner of the rectangle set above.
    node.CreateFromUtf8(R"({"RectShape":[7,8,9],"Location":[],"Size":"wide"})");
    node.CreateFromObject();
    EXPECT_EQ(node.GetRect(), CRect(1, 2, 3, 4));
    EXPECT_EQ(node.GetLocation(), CPoint(1, 2));
    EXPECT_EQ(node.GetSize(), CSize(0, 0));
}

TEST(ElementRecords, LineRoutePointsLoadOnlyFromPairs) {
    struct Case {
        const char* listPoint;
        CPointList expected;
    };
    const Case cases[] = {
        {"[1,2,3,4]", {{1, 2}, {3, 4}}},
        {"[1,2,3]", {}},
        {"[]", {}},
        {"\"x\"", {}},
    };
    for (const auto& c : cases) {
        CDrawLine line;
        // A point put in beforehand shows that loading empties the route even when the new list is
        // unusable, whereas a node's geometry is kept. An odd count such as [1,2,3] gives no
        // points at all, not the first pair.
        line.GetListPoint()->push_back({9, 9});
        line.CreateFromUtf8(
            std::string(R"({"StartID":"1","EndID":"2","StartPoint":[5,6],"ListPoint":)") +
            c.listPoint + "}");
        line.CreateFromObject();
        EXPECT_EQ(*line.GetListPoint(), c.expected) << c.listPoint;
        EXPECT_EQ(line.GetStartPoint(), CPoint(5, 6));
    }
}

TEST(ElementRecords, LineEndsResolveByIdentifierLastMatchWins) {
    CDrawWorkNode a, b, b2;
    a.SetID(u"1");
    b.SetID(u"2");
    b2.SetID(u"2");
    CDrawLine line;
    line.CreateFromUtf8(R"({"StartID":"1","EndID":"2"})");
    line.CreateFromObject();
    EXPECT_EQ(line.GetStartID(), u"1");
    a.SetID(u"1");
    // Both ends must be found for success; here only "1" is in the list.
    EXPECT_FALSE(line.ParseWorkNodeFromID(std::list<CDrawWorkNode*>{&a}));
    EXPECT_TRUE(line.ParseWorkNodeFromID(std::list<CDrawWorkNode*>{&a, &b, &b2}));
    EXPECT_EQ(line.GetStartObj(), &a);
    EXPECT_EQ(line.GetEndObj(), &b2);
    a.SetID(u"100");
    EXPECT_EQ(line.GetStartID(), u"100");  // the attached node's identifier

    // The index answers as the list does: exact text, the last node added wins.
    CNodeIdIndex index;
    // The index is filled after the renaming, so a is filed under "100".
    for (CDrawWorkNode* n : {&a, &b, &b2}) index.Add(n);
    CDrawLine indexed;
    indexed.CreateFromUtf8(R"({"StartID":"100","EndID":"2"})");
    indexed.CreateFromObject();
    EXPECT_TRUE(indexed.ParseWorkNodeFromID(index));
    EXPECT_EQ(indexed.GetStartObj(), &a);
    EXPECT_EQ(indexed.GetEndObj(), &b2);
    CDrawLine unknown;
    // "10" is only a prefix of "100", and the other digit is a full-width 2, so neither may match.
    unknown.CreateFromUtf8(R"({"StartID":"10","EndID":"２"})");
    unknown.CreateFromObject();
    EXPECT_FALSE(unknown.ParseWorkNodeFromID(index));
}

TEST(ElementRecords, IdentifierIndexOfManyNodes) {
    // Enough nodes to grow the table several times, every identifier twice.
    std::vector<std::unique_ptr<CDrawWorkNode>> nodes;
    CNodeIdIndex index;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3000; ++i) {
            nodes.push_back(std::make_unique<CDrawWorkNode>());
            // The second round repeats the identifiers, so number i belongs to nodes[i] and then
            // to nodes[3000 + i], which is the one to be found. Size counts distinct identifiers:
            // 3000 and the empty one.
            nodes.back()->SetID(platform::FromUtf8("工序-" + std::to_string(i)));
            index.Add(nodes.back().get());
        }
    }
    auto& unnamed = nodes.emplace_back(std::make_unique<CDrawWorkNode>());
    index.Add(unnamed.get());
    EXPECT_EQ(index.Size(), 3001u);
    for (int i = 0; i < 3000; ++i) {
        EXPECT_EQ(index.Find("工序-" + std::to_string(i)), nodes[3000 + i].get()) << i;
    }
    EXPECT_EQ(index.Find(""), unnamed.get());  // no "id" files as ""
    EXPECT_EQ(index.Find("工序-3000"), nullptr);
    EXPECT_EQ(CNodeIdIndex().Find("1"), nullptr);
}

TEST(ElementRecords, IdentifierIndexTellsNumbersFromTextsThatLookAlike) {
    // Plain numbers are filed by number, the rest by text; each identifier
    // still finds only the node filed under exactly that text.
    const std::vector<std::string> ids = {"0",  "7",   "007", "70", "+7", "7 ", "1e3",
                                          "999999999", "1000000000", "4294967295", "", "-0"};
    std::vector<std::unique_ptr<CDrawWorkNode>> nodes;
    CNodeIdIndex index;
    for (const std::string& id : ids) {
        nodes.push_back(std::make_unique<CDrawWorkNode>());
        nodes.back()->SetID(platform::FromUtf8(id));
        index.Add(nodes.back().get());
    }
    EXPECT_EQ(index.Size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(index.Find(ids[i]), nodes[i].get()) << ids[i];
    for (const char* absent : {"1", "07", "700", "00", "99999999", "1000"})
        EXPECT_EQ(index.Find(absent), nullptr) << absent;

    // A number too far beyond the count of nodes to be filed by number is
    // hashed; once enough nodes came in to file it by number, a later node
    // with it is the one found, and it is still one identifier.
    CNodeIdIndex growing;
    std::vector<std::unique_ptr<CDrawWorkNode>> more;
    auto add = [&](const std::string& id) {
        more.push_back(std::make_unique<CDrawWorkNode>());
        more.back()->SetID(platform::FromUtf8(id));
        growing.Add(more.back().get());
        return more.back().get();
    };
    CDrawWorkNode* first = add("5000");
    EXPECT_EQ(growing.Find("5000"), first);
    // These fill more[1] to more[2000], since more[0] is the first "5000"; hence "1999" is at
    // index 2000. The distinct identifiers are these 2000 and "5000".
    for (int i = 0; i < 2000; ++i) add(std::to_string(i));
    CDrawWorkNode* later = add("5000");
    EXPECT_EQ(growing.Find("5000"), later);
    EXPECT_EQ(growing.Size(), 2001u);
    EXPECT_EQ(growing.Find("1999"), more[2000].get());
    EXPECT_EQ(growing.Find("2000"), nullptr);
}

TEST(ElementRecords, LineSavesItsEndsAndRoute) {
    CDrawWorkNode a, b;
    a.SetID(u"3");
    b.SetID(u"4");
    CDrawLine line;
    line.SetStartObj(&a);
    line.SetEndObj(&b);
    EXPECT_EQ(*line.GetListPoint(), (CPointList{{0, 0}, {0, 0}}));
    line.GetListPoint()->at(1) = {7, 8};
    line.SetEndPoint({7, 8});
    line.PrevSave();
    EXPECT_EQ(line.GetStringValue(u"StartID"), u"3");
    EXPECT_EQ(line.GetStringValue(u"EndID"), u"4");
    // Points are flattened as x, y, x, y, so (0,0) and (7,8) become four numbers.
    EXPECT_EQ(line.GetIntArrayValue(u"ListPoint"), (std::vector<LONG>{0, 0, 7, 8}));
    EXPECT_EQ(line.GetIntArrayValue(u"EndPoint"), (std::vector<LONG>{7, 8}));

    // Without attached ends the loaded identifiers are kept rather than blanked.
    CDrawLine loose;
    loose.CreateFromUtf8(R"({"StartID":"8","EndID":"9"})");
    loose.CreateFromObject();
    loose.PrevSave();
    EXPECT_EQ(loose.GetStringValue(u"StartID"), u"8");
    EXPECT_EQ(loose.GetStringValue(u"EndID"), u"9");
}

TEST(ElementRecords, LongAccessorsUseTheirWidths) {
    CDrawLine line;
    line.SetLineType(static_cast<short>(-2));
    EXPECT_EQ(line.GetLongValue(u"LineType"), -2);
    EXPECT_EQ(line.GetLineType(), -2);
    line.SetLongValue(u"LineType", 0x12345);
    EXPECT_EQ(line.GetLineType(), 0x2345);  // low 16 bits
    // All 32 bits are set, so a signed reading would give -1; the colour must come back unsigned.
    line.SetLineColor(0xFFFFFFFFu);
    EXPECT_EQ(line.GetLineColor(), 0xFFFFFFFFu);
    line.SetElementType(1);
    EXPECT_FALSE(line.IsNode());
}

TEST(ElementRecords, RunTimeClassesAreRegisteredWhenTheLibraryLoads) {
    for (const char* name :
         {"CGeneralObject", "CDrawObject", "CDrawWorkNode", "CDrawLine", "CDrawProcess"}) {
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        // Stops the test here, as cls is dereferenced next.
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->m_wSchema, 1u) << name;
        std::unique_ptr<CObject> obj(cls->CreateObject());
        ASSERT_NE(obj, nullptr) << name;
        // The pointers are compared: the object must report the very class record that the look-up
        // by name returned.
        EXPECT_EQ(obj->GetRuntimeClass(), cls);
    }
    std::unique_ptr<CObject> line(CRuntimeClass::CreateObject("CDrawLine"));
    // IsKindOf accepts base classes too, so a line counts as a CDrawObject but not as a
    // CDrawWorkNode, which is not among its bases.
    EXPECT_TRUE(line->IsKindOf(RUNTIME_CLASS(CDrawObject)));
    EXPECT_FALSE(line->IsKindOf(RUNTIME_CLASS(CDrawWorkNode)));
}
