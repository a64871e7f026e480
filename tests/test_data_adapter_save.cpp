// Saving a route: the document written, its members and its records.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "adapters/C3DWfDataAdapter.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CString.h"
#include "support/AdapterFixture.h"
#include "support/RouteFixture.h"
#include "support/TestSupport.h"

TEST(DataAdapter, SavingKeepsOtherMembersAndReplacesTheRoute) {
    Route r(RouteText("O1 O2 S3", "1>2 3>2"));
    r.saved.CreateFromUtf8(
        R"({"ProcessName":"壳体","WorkNodes":"old","Product":{"code":"X"},"WorkLines":5})");
    ASSERT_EQ(r.Save(), 0);
    std::list<std::u16string> keys;
    r.saved.GetAllKey(keys);
    EXPECT_EQ(keys,
              (std::list<std::u16string>{u"ProcessName", u"WorkNodes", u"Product", u"WorkLines"}));
    EXPECT_EQ(r.saved.GetStringValue(u"ProcessName"), u"壳体");
    EXPECT_EQ(r.Order(), "1 2[3]");
    EXPECT_NE(r.saved.ToJsonUtf8().find("\"WorkLines\":[{\"id\":\"L1\""), std::string::npos);
}

TEST(DataAdapter, SavedDocumentLoadsBackToTheSameDocument) {
    std::string text = wftest::ReadFile(wftest::SourceDir() / "examples/sample-route.json");
    Route first(text);
    ASSERT_EQ(first.loadCode, 0);
    first.saved.CreateFromUtf8(text);
    ASSERT_EQ(first.Save(), 0);
    const std::string saved = first.saved.ToJsonUtf8();

    Route second(saved);
    ASSERT_EQ(second.loadCode, 0);
    EXPECT_EQ(second.process.GetAllElements().size(), first.process.GetAllElements().size());
    second.saved.CreateFromUtf8(saved);
    ASSERT_EQ(second.Save(), 0);
    EXPECT_EQ(second.saved.ToJsonUtf8(), saved);
    // Geometry went through the records: a stored rectangle comes back.
    EXPECT_NE(saved.find("\"RectShape\":[280,90,138,328]"), std::string::npos);
}

// The command line's save reads the members it only writes back as text:
// the saved document is byte for byte the one of a route read whole, also
// where a work step listed at the top moves into its operation's "Next"
// and is indented deeper than it was read, and for the sample route.
TEST(DataAdapter, SavingARouteReadForSavingWritesWhatAWholeReadingWrites) {
    const std::string passed =
        R"({"charset":134,"family":"宋体 \"q\" \\ \u0001","e":[],"o":{},)"
        R"("n":[[1.5,-0.0,1e300,18446744073709551615,-9223372036854775808],[{"x":[null,true]}]]})";
    const std::string moved = R"({"WorkNodes":[
        {"id":"1","__objecttype__":0,"SerialNo":1,"Font":)" + passed + R"(},
        {"id":"3","__objecttype__":1,"SerialNo":1,"Font":)" + passed + R"(,"Host":[[]]},
        {"id":"2","__objecttype__":0,"SerialNo":2,"Next":[{"id":"4","__objecttype__":1,"Font":)" +
                              passed + R"(}]}],
      "WorkLines":[{"id":"5","StartID":"3","EndID":"1","Font":)" + passed + R"(},
                   {"id":"6","StartID":"1","EndID":"2"},{"id":"7","StartID":"4","EndID":"2"}],
      "Root":)" + passed + "}";
    const std::string sample =
        wftest::ReadFile(wftest::SourceDir() / "examples/sample-route.json");
    for (const std::string& text : {moved, sample}) {
        auto save = [&text](const JsonRouteReading& reading) {
            CDrawProcess p;
            C3DWfDataAdapter a(&p);
            CJsonObject document;
            document.CreateFromUtf8(text, reading);
            EXPECT_EQ(a.LoadWFTakingFrom(document), 0);
            EXPECT_EQ(a.SaveWFTakingRecords(document), 0);
            return document.ToJsonUtf8(true);
        };
        const std::string whole = save({});
        EXPECT_EQ(save(C3DWfDataAdapter::RouteReading(true)), whole);
        if (&text == &moved) {
            EXPECT_EQ(SavedOrder(whole), "1[3] 2[4]");
        }
    }
}

// Only an operation's "Next" is rewritten by a save: a work step listed in
// "WorkNodes" is saved nested under its operation with its record as the
// file held it, its own "Next" included (the step in it is a node of the
// route as well; the other elements yield none), by the command line's
// taking save as by a copying one.
TEST(DataAdapter, AWorkStepListedAtTheTopKeepsItsOwnNextWhenSaved) {
    const std::string next = R"([{"id":"8","__objecttype__":1,"SerialNo":1},7,"x"])";
    const std::string text = R"({"WorkNodes":[{"id":"1","__objecttype__":0,"SerialNo":1},
        {"id":"3","__objecttype__":1,"SerialNo":2,"Next":)" +
                             next + R"(}],
      "WorkLines":[{"id":"5","StartID":"3","EndID":"1"},{"id":"6","StartID":"8","EndID":"3"}]})";
    Route copying(text);
    ASSERT_EQ(copying.Save(), 0);
    CDrawProcess p;
    C3DWfDataAdapter a(&p);
    CJsonObject taking;
    taking.CreateFromUtf8(text, C3DWfDataAdapter::RouteReading(true));
    ASSERT_EQ(a.LoadWFTakingFrom(taking), 0);
    ASSERT_EQ(a.SaveWFTakingRecords(taking), 0);
    for (const CJsonObject* saved : {&copying.saved, &taking}) {
        const std::string document = saved->ToJsonUtf8();
        ASSERT_EQ(SavedOrder(document), "1[8 3]");
        rapidjson::Document d;
        d.Parse(document.c_str());
        const rapidjson::Value& step = d["WorkNodes"][0]["Next"][1];
        ASSERT_TRUE(step.HasMember("Next")) << document;
        rapidjson::StringBuffer kept;
        rapidjson::Writer<rapidjson::StringBuffer> writer(kept);
        step["Next"].Accept(writer);
        EXPECT_EQ(kept.GetString(), next);
    }
    EXPECT_EQ(taking.ToJsonUtf8(), copying.saved.ToJsonUtf8());
}

// The save right after a load for saving leaves the records of the
// library's elements that already hold what PrevSave writes as they are,
// and brings every other one up to date: the text is that of a save that
// updates all of them, whatever form the geometry was stored in, and an
// element moved in between is written where it is now.
TEST(DataAdapter, ASaveRightAfterALoadUpdatesTheRecordsThatDifferFromWhatItWrites) {
    const std::string text = R"({"WorkNodes":[
        {"id":"1","__objecttype__":0,"SerialNo":1,"Size":[0,0],"Location":[5,6],"RectShape":[5,6,42,41]},
        {"id":"2","__objecttype__":0,"SerialNo":2,"Size":[1.0,2],"Location":[4294967295,3],
         "RectShape":[1,2,3,4,5]},
        {"id":"3","__objecttype__":0,"SerialNo":3,"Location":[7],"RectShape":[1,2,3]},
        {"id":"4","__objecttype__":1,"SerialNo":1,"Size":[0,0],"Location":[1,1],"RectShape":[1,1,37,37]}],
      "WorkLines":[
        {"id":"5","StartID":"1","EndID":"2","Size":[0,0],"StartPoint":[1,2],"EndPoint":[3,4],"ListPoint":[1,2,3,4]},
        {"id":"6","StartID":"2","EndID":"3","Size":[0,0],"StartPoint":[1,2],"EndPoint":[3,4],"ListPoint":[1,2,3]},
        {"id":"7","StartID":"4","EndID":"3","Size":[0,0],"StartPoint":[1,2,9],"EndPoint":[3,4]}]})";
    Route whole(text);
    whole.saved.CreateFromUtf8(text);
    ASSERT_EQ(whole.Save(), 0);
    for (bool move : {false, true}) {
        CDrawProcess p;
        C3DWfDataAdapter a(&p);
        CJsonObject document;
        document.CreateFromUtf8(text, C3DWfDataAdapter::RouteReading(true));
        ASSERT_EQ(a.LoadWFTakingFrom(document), 0);
        EXPECT_TRUE(p.FindObjByID(u"1")->StoredAsSaved());
        EXPECT_FALSE(p.FindObjByID(u"2")->StoredAsSaved());
        EXPECT_TRUE(p.FindObjByID(u"5")->StoredAsSaved());
        EXPECT_FALSE(p.FindObjByID(u"6")->StoredAsSaved());
        if (move) p.FindObjByID(u"1")->Move(CPoint(0, 0), CPoint(10, 20));
        ASSERT_EQ(a.SaveWFTakingRecords(document), 0);
        const std::string saved = document.ToJsonUtf8();
        if (!move) {
            EXPECT_EQ(saved, whole.saved.ToJsonUtf8());
        } else {
            EXPECT_NE(saved.find(R"("Location":[15,26],"RectShape":[15,26,62,51])"),
                      std::string::npos)
                << saved;
        }
    }
}

TEST(DataAdapter, AJoinOf100000NodesSavesInKeyOrder) {
    // 100,000 operations, or 100,000 work steps, into one operation, keyed in
    // reverse of their ids: a walk that gathered the join's predecessors
    // again for each of them would not finish here.
    constexpr int kJoined = 100000;
    for (const char kind : {'O', 'S'}) {
        std::string nodes, lines, joined;
        for (int i = 1; i <= kJoined; ++i) {
            nodes += kind + std::to_string(i) + ":" + std::to_string(kJoined - i) + " ";
            lines += std::to_string(i) + ">" + std::to_string(kJoined + 1) + " ";
        }
        nodes += "O" + std::to_string(kJoined + 1) + ":" + std::to_string(kJoined);
        for (int i = kJoined; i >= 1; --i) joined += std::to_string(i) + (i > 1 ? " " : "");
        const std::string last = std::to_string(kJoined + 1);
        const std::string expected = kind == 'O' ? joined + " " + last : last + "[" + joined + "]";
        Route big(RouteText(nodes, lines));
        ASSERT_EQ(big.loadCode, 0) << kind;
        ASSERT_EQ(big.Save(), 0) << kind;
        EXPECT_EQ(big.Order(), expected) << kind;
    }
}
