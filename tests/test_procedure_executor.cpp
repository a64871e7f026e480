/*
 * Drives the procedure executor from end to end: a JSON table in a temporary folder maps command
 * names to a library and a function, the executor loads the library and calls the function, and
 * the tests read the returned code and the answers left in the argument object. The table and the
 * station catalogue are found relative to the current folder, so the fixture enters its temporary
 * folder before anything is read. A test writes its table first, then calls Run, then looks at
 * m_args, which is null until a run has filled it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "adapters/CWFCustomProcedureExecutor.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"
#include "platform/CString.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The build passes both library paths as macros: one library holds the route procedures, the other
// procedures that fail by raising.
const std::string kRouteTools = WF_ROUTETOOLS_FILE;
const std::string kThrowing = WF_THROWING_FILE;

// The parts are pasted into the JSON text unescaped, so a caller must already have escaped
// backslashes and quotes.
std::string Entry(const std::string& body, const std::string& procedure) {
    return R"({"BodyName":")" + body + R"(","ProcedureName":")" + procedure + R"("})";
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // The name is kept as a pointer and must outlive the object, which the string literals used
    // here do.
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        // The old value is copied because the pointer from getenv may be invalid after setenv.
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was absent is removed again, while one that was set but empty goes back to
    // empty; the optional keeps the two apart.
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// A current folder of its own with "ProductLine/" holding the files the
// executor and the route tools read.
class ProcedureExecutor : public testing::Test {
protected:
    ProcedureExecutor() : m_cwd(m_dir.Path()) {}

    // Takes the members without the outer braces and reloads the executor at once, so the next Run
    // sees the new table.
    void WriteTable(const std::string& members) {
        fs::create_directories(m_dir / "ProductLine");
        wftest::WriteFile(m_dir / "ProductLine" / "WFStationBody.json", "{" + members + "}");
        m_executor.CreateFromFile();
    }
    // Splits a comma-separated list into catalogue entries. For "ST-MC-01,ST-QC-01" the first
    // comma is at 8, which gives characters 0 to 7, and the second entry starts at 9 and runs to
    // the end. An empty list gives an empty array. The executor is not reloaded, since the
    // procedures read this file themselves when they run.
    void WriteCatalogue(const std::string& stationIds) {
        fs::create_directories(m_dir / "ProductLine");
        std::string buttons;
        for (std::size_t start = 0; start < stationIds.size();) {
            std::size_t comma = stationIds.find(',', start);
            if (comma == std::string::npos) comma = stationIds.size();
            buttons += (buttons.empty() ? "" : ",") + std::string(R"({"ID":")") +
                       stationIds.substr(start, comma - start) + R"(","LineType":"检测线"})";
            start = comma + 1;
        }
        wftest::WriteFile(m_dir / "ProductLine" / "WFStationItem.json",
                          R"({"ToolbarButtons":[)" + buttons + R"(],"ToolbarButtonConfig":{}})");
    }
    // The argument object is new for each run, so an answer found in it afterwards cannot be left
    // over from an earlier call. A null element stands for a command given with nothing selected.
    LONG Run(const std::u16string& name, CGeneralObject* element = nullptr) {
        m_args = std::make_unique<CJsonObject>();
        return m_executor.Execute(name, element, *m_args);
    }
    std::u16string Message() const { return m_args->GetStringValue(u"message"); }

    // Builds a work node with a "Next" array of the given number of empty objects, so 2 gives
    // [{},{}]; CountSteps reports that length as "count". The holder is gone on return, so the
    // array has to be copied into the node.
    static std::unique_ptr<CDrawWorkNode> Node(const std::u16string& station, int steps = 0) {
        auto node = std::make_unique<CDrawWorkNode>();
        node->SetID(u"7");
        node->SetName(u"气密检测");
        node->SetObjectType(0);
        node->SetRefStationID(station);
        std::string next = "[";
        for (int i = 0; i < steps; ++i) next += std::string(i ? "," : "") + "{}";
        CJsonObject holder;
        holder.CreateFromUtf8(R"({"Next":)" + next + "]}");
        node->SetMemberCopy("Next", *holder.FindMemberValue("Next"));
        return node;
    }

    // Declaration order matters: m_cwd is built from the path of m_dir, and being declared later
    // it is destroyed first, while the folder object still exists.
    wftest::TempDir m_dir;
    wftest::ScopedCwd m_cwd;
    CWFCustomProcedureExecutor m_executor;
    std::unique_ptr<CJsonObject> m_args;
};

TEST_F(ProcedureExecutor, WithoutTheProductLineFolderNothingIsConfigured) {
    m_executor.CreateFromFile();
    EXPECT_TRUE(m_executor.GetTable().IsEmpty());
    EXPECT_EQ(Run(u"CheckStation"), wf::kNothingDone);
    auto node = Node(u"S1");
    EXPECT_EQ(Run(u"CheckStation", node.get()), wf::kNothingDone);
}

TEST_F(ProcedureExecutor, UnreadableTableKeepsTheOneLoadedBefore) {
    WriteTable(R"("Count":)" + Entry(kRouteTools, "CountSteps"));
    // The reload meets broken JSON. The count of 2 further down can come only from the table
    // loaded before it, so a failed read must not clear that table.
    wftest::WriteFile(m_dir / "ProductLine" / "WFStationBody.json", "{ not json");
    m_executor.CreateFromFile();
    auto node = Node(u"S1", 2);
    EXPECT_EQ(Run(u"Count", node.get()), wf::kOk);
    EXPECT_EQ(m_args->GetLongValue(u"count"), 2);
}

// S1_Check runs CountSteps, Check runs DescribeLine (which refuses nodes).
TEST_F(ProcedureExecutor, StationEntryComesFirstThenThePlainOne) {
    // The first key tried is the station ID, an underscore and the command. S1 therefore finds
    // "S1_Check", while S2 has no entry of its own and falls back to "Check". The two entries run
    // different procedures so that the result tells which one was chosen.
    WriteTable(R"("S1_Check":)" + Entry(kRouteTools, "CountSteps") + R"(,"Check":)" +
               Entry(kRouteTools, "DescribeLine"));
    auto s1 = Node(u"S1", 3);
    EXPECT_EQ(Run(u"Check", s1.get()), wf::kOk);
    EXPECT_EQ(m_args->GetLongValue(u"count"), 3);

    auto s2 = Node(u"S2", 3);
    EXPECT_EQ(Run(u"Check", s2.get()), wf::kNoContainer);
    EXPECT_EQ(Message(), u"请选择一条工作线");
    EXPECT_FALSE(m_args->IsExist(u"count"));

    // Without an element only the plain entry is looked up.
    EXPECT_EQ(Run(u"Check"), wf::kNoContainer);
    EXPECT_EQ(Message(), u"请选择一条工作线");
    // The full key can also be asked for as a plain name. It then reaches CountSteps, which
    // refuses to work without a node, hence the other message.
    EXPECT_EQ(Run(u"S1_Check"), wf::kNoContainer);
    EXPECT_EQ(Message(), u"请选择一个工作节点");
}

TEST_F(ProcedureExecutor, ResultCodes) {
    // Each entry breaks one stage of a call: finding the entry, reading its members, loading the
    // library, finding the function, or running it. The empty procedure name is paired with a
    // library that does not exist, so an attempt to load it would show up as a generic failure.
    WriteTable(
        R"("Count":)" + Entry(kRouteTools, "CountSteps") + R"(,"NoLibrary":)" +
        Entry("/nonexistent/libnothing.so", "CountSteps") + R"(,"NoFunction":)" +
        Entry(kRouteTools, "NoSuchProcedure") + R"(,"LongName":)" +
        Entry(kRouteTools, "CountSteps" + std::string(300, 'x')) +
        R"(,"NotObject":"CountSteps","S1_Shadowed":[],"Shadowed":)" +
        Entry(kRouteTools, "CountSteps") + R"(,"EmptyProcedure":)" +
        Entry("/nonexistent/libnothing.so", "") +
        R"(,"NoBody":{"ProcedureName":"CountSteps"},"NumberBody":{"BodyName":5,"ProcedureName":"CountSteps"})" +
        R"(,"RaiseCoded":)" + Entry(kThrowing, "RaiseCoded") + R"(,"RaiseOther":)" +
        Entry(kThrowing, "RaiseOther"));
    auto node = Node(u"S1", 5);
    // What the procedures raise does not escape from Execute: the coded failure comes back as its
    // own code, the other as a generic failure.
    struct Case {
        const char16_t* name;
        LONG code;
    } cases[] = {
        {u"Count", wf::kOk},  // the procedure returned 5
        {u"Missing", wf::kNothingDone},
        {u"NoLibrary", wf::kGenericFailure},
        {u"NoFunction", wf::kGenericFailure},
        {u"LongName", wf::kGenericFailure},  // refused, not cut short
        {u"NotObject", wf::kJsonMemberWrongType},
        {u"Shadowed", wf::kJsonMemberWrongType},  // the station entry is not an object: no fallback
        {u"EmptyProcedure", wf::kNothingDone},    // 1 without loading the missing library
        {u"NoBody", wf::kNothingDone},
        {u"NumberBody", wf::kNothingDone},
        {u"RaiseCoded", wf::kJsonMemberAbsent},
        {u"RaiseOther", wf::kGenericFailure},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.name, node.get()), c.code) << platform::ToUtf8(c.name);
    }
    // Run again because later cases have run since; the load error describes the latest run, and
    // the successful one below empties it.
    EXPECT_EQ(Run(u"NoLibrary"), wf::kGenericFailure);
    EXPECT_NE(m_executor.GetLastLoadError().find("libnothing.so"), std::string::npos);
    EXPECT_EQ(Run(u"Count", node.get()), wf::kOk);
    EXPECT_TRUE(m_executor.GetLastLoadError().empty());
}

TEST_F(ProcedureExecutor, NegativeResultOfTheProcedureIsReturnedAsItIs) {
    WriteTable(R"("Describe":)" + Entry(kRouteTools, "DescribeLine"));
    EXPECT_EQ(Run(u"Describe"), wf::kNoContainer);
    EXPECT_FALSE(m_args->GetPropertyBoolValue(u"__result__").second);
}

// Bare names are looked for in the plug-in folder (default: beside the
// core library), paths are loaded as written, "\" read as "/".
TEST_F(ProcedureExecutor, LibraryNamesAreResolved) {
    // One copy lies directly in the plug-in folder, to be found by its bare name, and one in a
    // subfolder, to be reached by a path from the current folder.
    fs::create_directories(m_dir / "plugins" / "sub");
    fs::copy_file(kRouteTools, m_dir / "plugins" / "libcopied.so");
    fs::copy_file(kRouteTools, m_dir / "plugins" / "sub" / "librelative.so");
    // The four backslashes in the source are two in the JSON text and one in the parsed name,
    // which is then read as a slash.
    WriteTable(R"("Bundled":)" + Entry(fs::path(kRouteTools).filename().string(), "CountSteps") +
               R"(,"Copied":)" + Entry("libcopied.so", "CountSteps") + R"(,"Relative":)" +
               Entry("plugins\\\\sub\\\\librelative.so", "CountSteps"));
    auto node = Node(u"S1", 1);
    {
        // An empty value counts as no setting: the bundled library is found in the default folder,
        // and the copy, which is not there, fails to load.
        ScopedEnv unset("WFDESIGNER_PLUGIN_DIR", "");
        EXPECT_EQ(Run(u"Bundled", node.get()), wf::kOk);
        EXPECT_EQ(Run(u"Copied", node.get()), wf::kGenericFailure);
        EXPECT_EQ(Run(u"Relative", node.get()), wf::kOk);
    }
    // The same entry that failed above now succeeds without a reload of the table, so neither the
    // folder nor the failed load may be remembered between runs.
    ScopedEnv dir("WFDESIGNER_PLUGIN_DIR", (m_dir / "plugins").string());
    EXPECT_EQ(Run(u"Copied", node.get()), wf::kOk);
    EXPECT_EQ(m_args->GetLongValue(u"count"), 1);
}

TEST_F(ProcedureExecutor, CheckStationLooksTheStationUpInTheCatalogue) {
    WriteTable(R"("CheckStation":)" + Entry(kRouteTools, "CheckStation") +
               R"(,"ST-QC-01_CheckStation":)" + Entry(kRouteTools, "CheckLeakTestStation"));
    auto listed = Node(u"ST-MC-01");
    // Without a catalogue the check fails with the read error.
    EXPECT_EQ(Run(u"CheckStation", listed.get()), wf::kJsonFileOpen);
    EXPECT_FALSE(m_args->GetPropertyBoolValue(u"__result__").second);

    // No reload follows, as the catalogue is read during the check itself.
    WriteCatalogue("ST-MC-01,ST-QC-01");
    EXPECT_EQ(Run(u"CheckStation", listed.get()), wf::kOk);
    EXPECT_TRUE(m_args->GetPropertyBoolValue(u"__result__").second);

    // The return code says whether the check could be carried out, and "__result__" holds its
    // verdict. An unlisted station is thus kOk with a false verdict and a message for the user.
    auto unknown = Node(u"ST-XX-09");
    EXPECT_EQ(Run(u"CheckStation", unknown.get()), wf::kOk);
    EXPECT_FALSE(m_args->GetPropertyBoolValue(u"__result__").second);
    EXPECT_EQ(Message(), u"工位[ST-XX-09]不在工位目录中");

    auto none = Node(u"");
    EXPECT_EQ(Run(u"CheckStation", none.get()), wf::kOk);
    EXPECT_EQ(Message(), u"节点未指定工位");

    // The leak test station's own entry also wants the test pressure.
    auto leak = Node(u"ST-QC-01");
    EXPECT_EQ(Run(u"CheckStation", leak.get()), wf::kOk);
    EXPECT_FALSE(m_args->GetPropertyBoolValue(u"__result__").second);
    EXPECT_EQ(Message(), u"气密检测工序未设定测试压力(test_pressure)");
    // The whole text must be a number: "250kPa" is turned down although it begins with one, while
    // "250" and the JSON number 250.0 both pass.
    leak->SetStringValue(u"test_pressure", u"250kPa");
    EXPECT_EQ(Run(u"CheckStation", leak.get()), wf::kOk);
    EXPECT_FALSE(m_args->GetPropertyBoolValue(u"__result__").second);
    leak->SetStringValue(u"test_pressure", u"250");
    EXPECT_EQ(Run(u"CheckStation", leak.get()), wf::kOk);
    EXPECT_TRUE(m_args->GetPropertyBoolValue(u"__result__").second);
    leak->SetDoubleValue(u"test_pressure", 250.0);
    EXPECT_EQ(Run(u"CheckStation", leak.get()), wf::kOk);
    EXPECT_TRUE(m_args->GetPropertyBoolValue(u"__result__").second);
}

// The procedure works on the element's own JSON object, so a change lands
// in the document the element is a view of.
TEST_F(ProcedureExecutor, MarkInspectedEnablesThenMarksTheOperationInItsDocument) {
    WriteTable(R"("MarkInspected":)" + Entry(kRouteTools, "MarkInspected"));
    CJsonObject doc;
    doc.CreateFromUtf8(
        R"({"WorkNodes":[{"id":"1","name":"攻丝","element_type":0,"__objecttype__":0},
                                         {"id":"2","name":"粗镗","element_type":0,"__objecttype__":1}]})");
    // Both elements are views that point into this array, so it must not be resized while they are
    // in use.
    GenericValue2& nodes = *doc.FindMemberValue("WorkNodes");
    CDrawWorkNode operation(doc.Share(), &nodes[0]);
    CDrawWorkNode step(doc.Share(), &nodes[1]);

    // Asks whether the command applies instead of carrying it out. The procedure tells the two
    // apart by "CommandText", which Run leaves out; the check after the first question confirms
    // that asking changes nothing.
    auto ask = [&] {
        m_args = std::make_unique<CJsonObject>();
        m_args->SetStringValue(u"CommandText", u"MarkInspected");
        m_args->SetLongValue(u"ViewMode", 0);
        return m_executor.Execute(u"MarkInspected", &operation, *m_args);
    };
    EXPECT_EQ(ask(), wf::kOk);
    EXPECT_TRUE(m_args->GetPropertyBoolValue(u"__result__").second);
    EXPECT_FALSE(operation.IsExist(u"inspected"));

    EXPECT_EQ(Run(u"MarkInspected", &operation), wf::kOk);
    EXPECT_TRUE(m_args->GetPropertyBoolValue(u"__finished__").second);
    EXPECT_EQ(Message(), u"工序[攻丝]已标记为已检验");
    // Read through the document and not through the node, to prove that the change reached the
    // shared JSON.
    GenericValue2& stored = nodes[0];
    ASSERT_TRUE(stored.HasMember("inspected"));
    EXPECT_TRUE(stored["inspected"].GetBool());
    EXPECT_EQ(std::string(stored["inspected_at"].GetString()).size(), 20u);  // YYYY-MM-DDTHH:MM:SSZ

    // An operation already marked cannot be marked again, so the command is now answered as
    // disabled.
    EXPECT_EQ(ask(), wf::kOk);
    EXPECT_FALSE(m_args->GetPropertyBoolValue(u"__result__").second);

    // This record has object type 1 where the operation has 0; it is refused and stays unchanged.
    EXPECT_EQ(Run(u"MarkInspected", &step), wf::kNoContainer);
    EXPECT_FALSE(step.IsExist(u"inspected"));
}

TEST_F(ProcedureExecutor, DescribeLineReportsItsEnds) {
    WriteTable(R"("DescribeLine":)" + Entry(kRouteTools, "DescribeLine"));
    CDrawLine line;
    line.SetID(u"16");
    line.SetElementType(1);
    // No nodes 13 and 14 exist here, so the description must come from the line's own members.
    line.SetStringValue(u"StartID", u"13");
    line.SetStringValue(u"EndID", u"14");
    EXPECT_EQ(Run(u"DescribeLine", &line), wf::kOk);
    EXPECT_EQ(m_args->GetStringValue(u"StartID"), u"13");
    EXPECT_EQ(m_args->GetStringValue(u"EndID"), u"14");
    EXPECT_EQ(Message(), u"工作线[16]: 13 → 14");
}

TEST_F(ProcedureExecutor, CheckCatalogueNamesTheIncompleteAndRepeatedStations) {
    WriteTable(R"("CheckCatalogue":)" + Entry(kRouteTools, "CheckCatalogue"));
    EXPECT_EQ(Run(u"CheckCatalogue"), wf::kJsonFileOpen) << "no catalogue";
    struct Case {
        const char* stations;
        bool sound;
        LONG count;
        const char16_t* problems;
    };
    // An entry with a fault is named by its ID, or by its zero-based position if it has none: in
    // the third case the entry without an ID is "#2" and the bare number 7 is "#3". An ID used
    // twice is named once. The count covers faulty entries too, which makes it 4 there.
    const Case cases[] = {
        {R"([{"ID":"A","Caption":"a","LineType":"l"},{"ID":"B","Caption":"b","LineType":"l"}])",
         true, 2, u""},
        {R"([{"ID":"A","Caption":"a","LineType":"l"},{"ID":"A","Caption":"b","LineType":"l"}])",
         false, 2, u"A"},
        {R"([{"ID":"A","LineType":"l"},{"ID":"B","Caption":"b"},{"Caption":"c","LineType":"l"},7])",
         false, 4, u"A,B,#2,#3"},
        {R"([])", true, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stations);
        wftest::WriteFile(m_dir / "ProductLine" / "WFStationItem.json",
                          std::string(R"({"ToolbarButtons":)") + c.stations + "}");
        EXPECT_EQ(Run(u"CheckCatalogue"), wf::kOk);
        EXPECT_EQ(m_args->GetPropertyBoolValue(u"__result__").second, c.sound);
        EXPECT_EQ(m_args->GetLongValue(u"count"), c.count);
        EXPECT_EQ(m_args->GetStringValue(u"problems"), c.problems);
    }
    // A file that opens but holds no array of buttons gives a false verdict with kOk, unlike the
    // missing file at the start, which is an error.
    wftest::WriteFile(m_dir / "ProductLine" / "WFStationItem.json", R"({"ToolbarButtons":{}})");
    EXPECT_EQ(Run(u"CheckCatalogue"), wf::kOk);
    EXPECT_FALSE(m_args->GetPropertyBoolValue(u"__result__").second);
}

// The enabling answers of the menu's record and station-check items.
TEST_F(ProcedureExecutor, ShowRecordAndIsStationNodeAnswerWhereTheyApply) {
    WriteTable(R"("ShowRecord":)" + Entry(kRouteTools, "ShowRecord") + R"(,"IsStationNode":)" +
               Entry(kRouteTools, "IsStationNode"));
    auto withStation = Node(u"ST-MC-01");
    auto without = Node(u"");
    CDrawLine line;
    line.SetElementType(1);
    struct Case {
        const char16_t* procedure;
        CGeneralObject* element;
        bool applies;
    };
    const Case cases[] = {{u"IsStationNode", withStation.get(), true},
                          {u"IsStationNode", without.get(), false},
                          {u"IsStationNode", &line, false},
                          {u"IsStationNode", nullptr, false},
                          {u"ShowRecord", &line, true},
                          {u"ShowRecord", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.procedure) + (c.element ? " with an element" : " without"));
        // Filled by hand because Run would pass an empty argument object, and the procedure would
        // then act instead of answering.
        m_args = std::make_unique<CJsonObject>();
        m_args->SetStringValue(u"CommandText", c.procedure);
        EXPECT_EQ(m_executor.Execute(c.procedure, c.element, *m_args), wf::kOk);
        EXPECT_EQ(m_args->GetPropertyBoolValue(u"__result__").second, c.applies);
    }
    EXPECT_EQ(Run(u"ShowRecord", withStation.get()), wf::kOk);
    EXPECT_EQ(Message(), u"工作节点[7] 气密检测 工序 工位ST-MC-01");
    EXPECT_TRUE(m_args->IsExist(u"record"));
    // Without an element the question above is answered with kOk and false, but carrying the
    // command out is refused with an error code.
    EXPECT_EQ(Run(u"ShowRecord"), wf::kNoContainer);
}

}  // namespace
