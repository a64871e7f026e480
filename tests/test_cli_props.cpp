/*
 * Runs the props command on a small route and checks the property page it prints, the edits it
 * saves and the input it refuses. Each test starts in a fresh folder where the fixture has added
 * two stations to a catalogue through the tool itself and written the route. Commands run inside
 * that folder, so they name files by relative paths. Results are judged by the printed text and by
 * reading single records back from the written JSON, which shows both what an edit changed and
 * what it left alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/CJsonObject.h"
#include "platform/CString.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using wftest::ReadFile;
using wftest::RunCommand;
using wftest::TempDir;
using wftest::WriteFile;

namespace {

// Node 1 has a station of the test catalogue, node 2 a station whose item
// has "properties" of the wrong type, node 3 a "MasterObject" that is not an
// object; ids 4 are twice in the route; line 5 joins 1 and 2.
const char* const kRoute = R"({"ProcessName":"t","WorkNodes":[
  {"id":"1","name":"压装","__objecttype__":0,"station_id":"S1","TextPosition":1,"MasterObject":{"p":12.5},
   "Next":[{"id":"2","name":"步","__objecttype__":1,"station_id":"S2"}]},
  {"id":"3","name":"检","__objecttype__":0,"MasterObject":"x"},
  {"id":"4","name":"甲"},{"id":"4","name":"乙"}],
 "WorkLines":[{"id":"5","StartID":"1","EndID":"2","LineColor":250,"LineWidth":0,"DrawLineType":7}]})";

// A property_name is the key looked up in a node's "MasterObject" and property_display_name is the
// caption of its row. Node 1 has a value for p (12.5) but none for q, so the page shows one filled
// and one empty row. The group 记录 has no rows and prints its heading alone.
const char* const kStation1 =
    R"({"station":{"ID":"S1","LineType":"装配线"},"item":{"element_type":0,"__objecttype__":0,)"
    R"("properties":{"参数":[{"property_name":"p","property_display_name":"节拍","property_description":"秒"},)"
    R"({"property_name":"q","type":"字符串","property_display_name":"程序"}],"记录":[]}}})";
// "properties" is an array here where kStation1 has an object, which is what makes an edit of node
// 2 fail.
const char* const kStation2 =
    R"({"station":{"ID":"S2","LineType":"装配线"},"item":{"element_type":0,"properties":[]}})";

class PropsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir / "cat/ProductLine");
        // The catalogue starts with an empty list of buttons, and the two station add calls below
        // fill it.
        WriteFile(m_dir / "cat/ProductLine/WFStationItem.json", R"({"ToolbarButtons":[]})");
        WriteFile(m_dir / "s1.json", kStation1);
        WriteFile(m_dir / "s2.json", kStation2);
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // catalogue that lacks its stations.
        ASSERT_EQ(Tool("station add s1.json --catalogue-dir cat").status, 0);
        ASSERT_EQ(Tool("station add s2.json --catalogue-dir cat").status, 0);
        WriteFile(m_dir / "route.json", kRoute);
    }

    // The arguments reach the shell unquoted, so a test must itself quote a value with a space, as
    // in '名称=新 名'.
    wftest::CommandResult Tool(const std::string& args) {
        return RunCommand("cd '" + m_dir.Path().string() + "' && '" WF_CLI "' " + args, true);
    }

    // One record of a written route, as compact JSON text.
    std::string Record(const std::string& file, const char* array, int index, int step = -1) {
        CJsonObject route;
        route.CreateFromFile(platform::FromUtf8((m_dir / file).string()));
        // v points into route, which therefore has to live until the text is made. The array and
        // the index must exist; neither is checked here.
        const GenericValue2* v =
            &(*route.FindMemberValue(array))[static_cast<rapidjson::SizeType>(index)];
        // The default of -1 stays at the record itself; 0 or more goes down to that entry of its
        // "Next".
        if (step >= 0) v = &v->FindMember("Next")->value[static_cast<rapidjson::SizeType>(step)];
        CJsonObject copy;
        // Both sides of a comparison are written out by the same code, so the layout of the files
        // does not matter.
        copy.CreateFromValue(*v);
        return copy.ToJsonUtf8();
    }

    TempDir m_dir;
};

}  // namespace

TEST_F(PropsCommand, PrintsThePageOfTheElementsItem) {
    const auto run = Tool("props route.json --element 1 --catalogue-dir cat");
    ASSERT_EQ(run.status, 0) << run.output;
    // The rows are looked for as one block, which fixes their order and lets no other row slip in
    // between. TextPosition 1 shows as the second choice, since the choices count from 0.
    EXPECT_NE(run.output.find("node 1 (item: station S1)\n"
                              "基本属性\n"
                              "  名称: 压装\n"
                              "  描述: \n"
                              "  字体: Sans Serif, -12, 400\n"
                              "  字体位置: 工位下方  [工位上方 | 工位下方]\n"
                              "参数\n"
                              "  节拍: 12.5  # 秒\n"
                              "  程序: \n"
                              "记录\n"),
              std::string::npos)
        << run.output;
    // Without edits or -o nothing is written.
    EXPECT_EQ(ReadFile(m_dir / "route.json"), kRoute);

    // A line needs no catalogue: its item is built in.
    const auto line = Tool("props route.json --element 5");
    ASSERT_EQ(line.status, 0) << line.output;
    EXPECT_NE(line.output.find("line 5 (item: built-in line)"), std::string::npos);
    // The colour number holds red in its lowest byte: 250 is 0x0000FA and prints as #FA0000.
    // Values outside the choices still show as one of them: width 0 as 1, and line type 7 as the
    // last of the three.
    EXPECT_NE(
        line.output.find("  颜色: #FA0000\n  线型: 实线\n  大小: 1  [1 | 2 | 3 | 4 | 5 | 6 | 7]\n"
                         "  方向: 从下垂直拐弯  [直线 | 从上垂直拐弯 | 从下垂直拐弯]\n"),
        std::string::npos)
        << line.output;
}

TEST_F(PropsCommand, EditsByCaptionAndWritesOnlyTheElementsRecord) {
    // Taken before the edit, to compare with the same records of out.json. Index 1 is node 3,
    // because node 2 is nested in node 1.
    const std::string before1 = Record("route.json", "WorkNodes", 1);
    const std::string beforeLine = Record("route.json", "WorkLines", 0);
    // A row is named by its caption alone or, as in 参数/程序, by its group and caption.
    const auto run = Tool(
        "props route.json --element 1 --catalogue-dir cat --set 节拍=20 --set 参数/程序=P7 "
        "--set 字体位置=工位上方 --set '名称=新 名' -o out.json");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadFile(m_dir / "route.json"), kRoute);
    const std::string node = Record("out.json", "WorkNodes", 0);
    EXPECT_NE(node.find(R"("name":"新 名")"), std::string::npos) << node;
    EXPECT_NE(node.find(R"("TextPosition":0)"), std::string::npos) << node;
    // The edited number is saved as a number, 20 becoming 20.0. The key q, which the node did not
    // have, is added as a string.
    EXPECT_NE(node.find(R"("MasterObject":{"p":20.0,"q":"P7"})"), std::string::npos) << node;
    EXPECT_NE(node.find(R"("Next":[{"id":"2")"), std::string::npos) << node;
    EXPECT_EQ(Record("out.json", "WorkNodes", 1), before1);
    EXPECT_EQ(Record("out.json", "WorkLines", 0), beforeLine);

    // Edits without -o go back into the route itself.
    const auto line =
        Tool("props route.json --element 5 --set 颜色=#0000FF --set 大小=9 --set 方向=直线");
    ASSERT_EQ(line.status, 0) << line.output;
    const std::string saved = Record("route.json", "WorkLines", 0);
    // Blue is the highest byte, so #0000FF is saved as 255 * 65536 = 16711680. Width 9 is saved as
    // given although the page offers only 1 to 7.
    EXPECT_NE(saved.find(R"("LineColor":16711680,"LineWidth":9,"DrawLineType":0)"),
              std::string::npos)
        << saved;
}

TEST_F(PropsCommand, BadInputGivesItsCodeAndWritesNothing) {
    struct Case {
        const char* args;
        const char* output;  // a part of the output
    };
    // The codes fall into groups: an id that is absent or there twice, a caption the page does not
    // have, an assignment without a caption or without "=", a value its row cannot take, JSON of
    // the wrong type, and bytes that are not UTF-8. The single quotes carry the raw bytes through
    // the shell unchanged.
    const Case cases[] = {
        {"--element 9", "0x88000010"},
        {"--element 4 --set 名称=x", "0x88000011"},
        {"--element 1 --catalogue-dir cat --set 颜色=#000000", "0x85070002"},
        {"--element 1 --catalogue-dir cat --set =1", "0x85070001"},
        {"--element 1 --catalogue-dir cat --set 名称", "0x85070001"},
        {"--element 5 --set 颜色=red", "0x85070004"},
        {"--element 5 --set 线型=9", "0x85070004"},
        {"--element 3 --set 名称=x", "0x85040002"},
        {"--element 2 --catalogue-dir cat --set 名称=x", "0x85040002"},
        // A numeric row takes a decimal number; it used to save 0 for anything else.
        {"--element 1 --catalogue-dir cat --set 节拍=abc", "0x85070004"},
        {"--element 1 --catalogue-dir cat --set 节拍=NaN", "0x85070004"},
        {"--element 1 --catalogue-dir cat --set 节拍=inf", "0x85070004"},
        {"--element 1 --catalogue-dir cat --set 节拍=", "0x85070004"},
        {"--element 1 --catalogue-dir cat --set 节拍=12abc", "0x85070004"},
        // Bytes that are not UTF-8 used to be saved as U+FFFD.
        {"--element 1 --set '名称=a\xff'", "0x85040013"},
        {"--element 1 --set '\xc0\xaf=x'", "0x85040013"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto run = Tool(std::string("props route.json ") + c.args + " -o out.json");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
        // No case may leave out.json behind, or this check would fail for the cases after it as
        // well.
        EXPECT_FALSE(fs::exists(m_dir / "out.json"));
        EXPECT_EQ(ReadFile(m_dir / "route.json"), kRoute);
    }
    // Here "WorkNodes" is itself of the wrong type, an object instead of an array, and gives the
    // same code as the wrongly typed "MasterObject" of node 3.
    WriteFile(m_dir / "nodes.json", R"({"WorkNodes":{},"WorkLines":[]})");
    const auto run = Tool("props nodes.json --element 1 --set 名称=x");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("0x85040002"), std::string::npos) << run.output;
}

// Names and values of the page are the document's text: a line break used to
// forge a second row, an escape sequence reached the terminal, a NUL cut the
// value short.
TEST_F(PropsCommand, DocumentTextPrintsEscaped) {
    // In a raw literal the backslashes reach the file, so these are JSON escapes. Only the tool's
    // parser turns them into a real line break, an escape character and a NUL.
    WriteFile(m_dir / "odd.json",
              R"({"WorkNodes":[{"id":"1","name":"a\n  描述: forged","__objecttype__":0,)"
              R"("description":"\u001b[31mred\u0000tail"}],"WorkLines":[]})");
    const auto run = Tool("props odd.json --element 1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("  名称: a\\u000a  描述: forged\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
    // The word after the NUL has to be there, which shows that the value was printed to its full
    // length.
    EXPECT_NE(run.output.find("\\u001b[31mred\\u0000tail"), std::string::npos) << run.output;
}
