#include <gtest/gtest.h>

#include <string>

#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"

// What a line's record holds after PrevSave: "StartID"/"EndID" name the
// attached nodes' "id" (a missing or non-string "id" reads as ""), or keep
// what the line was loaded with when an end is not attached. Members already
// present keep their place; missing ones are added at the end.
TEST(LineEndIds, SavedRecordNamesTheAttachedNodes) {
    struct Case {
        const char* startNode;  // node record, or null: the end is not attached
        const char* endNode;
        const char* line;   // the line's record as loaded
        const char* saved;  // the line's record after PrevSave
    };
    const char* kGeometry = R"("StartPoint":[0,0],"EndPoint":[0,0],"ListPoint":)";
    const Case cases[] = {
        // Unchanged identifiers, changed ones, and ends that were never stored.
        {R"({"id":"3"})", R"({"id":"4"})", R"({"StartID":"3","EndID":"4"})",
         R"({"StartID":"3","EndID":"4","Size":[0,0],)"},
        {R"({"id":"30"})", R"({"id":"4"})", R"({"StartID":"3","EndID":"old"})",
         R"({"StartID":"30","EndID":"4","Size":[0,0],)"},
        {R"({"id":"1"})", R"({"id":"2"})", R"({"name":"x"})",
         R"({"name":"x","Size":[0,0],"StartID":"1","EndID":"2",)"},
        // Nodes without a string "id"; a stored end of another type.
        {R"({"name":"n"})", R"({"id":7})", R"({"StartID":"3","EndID":7})",
         R"({"StartID":"","EndID":"","Size":[0,0],)"},
        {R"({"id":"5"})", R"({"id":"6"})", R"({"StartID":5,"EndID":null})",
         R"({"StartID":"5","EndID":"6","Size":[0,0],)"},
        // Text beyond ASCII, and a prefix of the stored text.
        {R"({"id":"工序-١"})", R"({"id":"𝒮2"})", R"({"StartID":"工序-١","EndID":"𝒮"})",
         R"({"StartID":"工序-١","EndID":"𝒮2","Size":[0,0],)"},
        // Ends not attached keep the loaded identifiers, absent ones read as "".
        {nullptr, nullptr, R"({"StartID":"8","EndID":"９"})",
         R"({"StartID":"8","EndID":"９","Size":[0,0],)"},
        {nullptr, R"({"id":"2"})", R"({"EndID":"1"})",
         R"({"EndID":"2","Size":[0,0],"StartID":"",)"},
    };
    for (const Case& c : cases) {
        CDrawWorkNode start, end;
        CDrawLine line;
        line.CreateFromUtf8(c.line);
        line.CreateFromObject();
        std::string points = "[]";
        if (c.startNode) {
            start.CreateFromUtf8(c.startNode);
            line.SetStartObj(&start);
            points = "[0,0]";
        }
        if (c.endNode) {
            end.CreateFromUtf8(c.endNode);
            line.SetEndObj(&end);
            points = c.startNode ? "[0,0,0,0]" : "[0,0]";
        }
        line.PrevSave();
        EXPECT_EQ(line.ToJsonUtf8(), std::string(c.saved) + kGeometry + points + "}") << c.line;
        // A second save finds the identifiers in place and leaves the record alone.
        const std::string once = line.ToJsonUtf8();
        line.PrevSave();
        EXPECT_EQ(line.ToJsonUtf8(), once) << c.line;
    }
}

// An identifier whose bytes are not UTF-8 is saved as the node's GetID reads
// it: each bad byte becomes U+FFFD.
TEST(LineEndIds, IllFormedIdentifierBytesAreSavedAsReplacementCharacters) {
    CDrawWorkNode start, end;
    start.SetID(u"a");
    end.SetID(u"b");
    GenericValue2* id = start.FindMemberValue("id");
    ASSERT_NE(id, nullptr);
    id->SetString("a\xff", 2, start.GetAllocator());
    CDrawLine line;
    line.SetStartObj(&start);
    line.SetEndObj(&end);
    line.PrevSave();
    EXPECT_EQ(line.FindMemberValue("StartID")->GetString(), std::string("a\xEF\xBF\xBD"));
    EXPECT_EQ(line.GetStringValue(u"StartID"), start.GetID());
    EXPECT_EQ(line.GetStringValue(u"EndID"), u"b");
}
