// The route sheet command: its rows in CSV and Markdown against what the
// route's order, the save's nesting and the property pages give, the PDF's
// text, the HTML read back by libxml2's parser, and its failures.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CJsonObject.h"
#include "platform/CString.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using wftest::ReadFile;
using wftest::RunCommand;
using wftest::TempDir;
using wftest::WriteFile;

namespace {

// Operations O2 and O1 both lead into O3 (stored O3, O2, O1, so that the
// product line's order, O2 O1 O3, is neither the stored nor the serial
// order); into O3 lead the step chain 定位 -> 夹紧 and the step 清理 (stored
// in the reverse of the order the save nests them). Station S1 has two groups of
// extended rows, both with a row captioned 说明. O2's name holds markup, O3's
// value a comma and quotes.
const char* const kJoin = R"({"WorkNodes":[
  {"id":"3","name":"总装","__objecttype__":0,"SerialNo":3,"station_id":"S1","description":"最后一道",
   "MasterObject":{"r":"注意, \"防护\""}},
  {"id":"2","name":"焊接<b>&","__objecttype__":0,"SerialNo":2},
  {"id":"1","name":"下料","__objecttype__":0,"SerialNo":1,"station_id":"S1",
   "MasterObject":{"p":12.5,"q":"O100"}},
  {"id":"11","name":"夹紧","__objecttype__":1,"SerialNo":3},
  {"id":"10","name":"定位","__objecttype__":1,"SerialNo":2,"station_id":"S1","MasterObject":{"p":3}},
  {"id":"12","name":"清理","__objecttype__":1,"SerialNo":1}],
 "WorkLines":[{"id":"20","StartID":"1","EndID":"3"},{"id":"21","StartID":"2","EndID":"3"},
  {"id":"22","StartID":"10","EndID":"11"},{"id":"23","StartID":"11","EndID":"3"},
  {"id":"24","StartID":"12","EndID":"3"}]})";

const char* const kCatalogue = R"({"ToolbarButtons":[{"ID":"S1","LineType":"装配线","Caption":"站一"}],
 "ToolbarButtonConfig":{"S1":{"element_type":0,"__objecttype__":0,"properties":{
  "参数":[{"property_name":"p","property_display_name":"节拍","type":"数值"},
          {"property_name":"q","property_display_name":"程序","type":"字符串"},
          {"property_name":"s","property_display_name":"说明","type":"字符串"}],
  "记录":[{"property_name":"r","property_display_name":"说明","type":"字符串"}]}}}})";

std::vector<std::string> Split(const std::string& text, const std::string& by) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(by, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + by.size();
    }
}

std::string Join(const std::vector<std::string>& parts, const std::string& by) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) text += (i ? by : "") + parts[i];
    return text;
}

// RFC 4180 records: quoted fields may hold commas, quotes and line breaks.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// The body rows of the first Markdown table after the line start, as cells.
std::vector<std::vector<std::string>> MarkdownTable(const std::string& text,
                                                    const std::string& after = {}) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(after.empty() ? text : text.substr(text.find(after)));
    std::string line;
    bool inTable = false;
    while (std::getline(lines, line)) {
        if (line.rfind("| ", 0) != 0) {
            if (inTable) break;
            continue;
        }
        inTable = true;
        if (line.rfind("| ---", 0) == 0 || line.rfind("| 工序号", 0) == 0) continue;
        std::vector<std::string> cells = Split(line.substr(2, line.size() - 4), " | ");
        rows.push_back(cells);
    }
    return rows;
}

// Markdown's escapes of markup characters taken back.
std::string Unescape(std::string text) {
    for (const auto& [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, std::string(from).size(), to);
    }
    return text;
}

class SheetCommand : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir / "cat/ProductLine");
        WriteFile(m_dir / "cat/ProductLine/WFStationItem.json", kCatalogue);
        WriteFile(m_dir / "join.json", kJoin);
        fs::copy_file(wftest::SourceDir() / "examples/sample-route.json", m_dir / "sample.json");
        fs::copy_file(wftest::SourceDir() / "examples/broken-route.json", m_dir / "broken.json");
        fs::create_directories(m_dir / "config/ProductLine");
        fs::copy_file(wftest::SourceDir() / "config/ProductLine/WFStationItem.json",
                      m_dir / "config/ProductLine/WFStationItem.json");
    }

    wftest::CommandResult Tool(const std::string& args) {
        return RunCommand("cd '" + m_dir.Path().string() + "' && '" WF_CLI "' " + args, true);
    }

    // The sheet of route written as format, read back.
    std::string Sheet(const std::string& route, const std::string& out, const std::string& dir) {
        const auto run = Tool("sheet " + route + " -o " + out + " --catalogue-dir " + dir);
        EXPECT_EQ(run.status, 0) << run.output;
        return ReadFile(m_dir / out);
    }

    // The names of each saved operation's steps, in "Next" order, by
    // operation name: what the save nests.
    std::map<std::string, std::vector<std::string>> SavedSteps(const std::string& route) {
        const auto run = Tool("save " + route + " saved.json");
        EXPECT_EQ(run.status, 0) << run.output;
        CJsonObject saved;
        saved.CreateFromFile(platform::FromUtf8((m_dir / "saved.json").string()));
        std::map<std::string, std::vector<std::string>> steps;
        for (const auto& op : saved.FindMemberValue("WorkNodes")->GetArray()) {
            auto& list = steps[op["name"].GetString()];
            for (const auto& step : op["Next"].GetArray()) list.push_back(step["name"].GetString());
        }
        return steps;
    }

    TempDir m_dir;
};

struct TableCase {
    const char* route;
    const char* catalogueDir;
    // Markdown rows: 工序号|工步号|名称|工位|工位名称|属性 (properties joined by <br>).
    std::vector<std::string> rows;
    // The CSV's property columns, when checked.
    const char* csvColumns;
};

const TableCase kTableCases[] = {
    {"join.json",
     "cat",
     {"2||焊接&lt;b&gt;&amp;|||",
      "1||下料|S1|站一|节拍：12.5<br>程序：O100<br>说明：<br>说明：",
      "3||总装|S1|站一|节拍：0<br>程序：<br>说明：<br>说明：注意, \"防护\"",
      "|1|清理|||",
      "|2|定位|S1|站一|节拍：3<br>程序：<br>说明：<br>说明：",
      "|3|夹紧|||"},
     "节拍,程序,参数/说明,记录/说明"},
    {"sample.json",
     "config",
     {"1||毛坯检验|ST-QC-02|视觉检测工位|相机数量：0<br>检测程序：<br>节拍：0<br>检测项目：",
      "2||粗铣底面|ST-MC-02|加工中心工位|主轴转速：0<br>刀库容量：0<br>夹具编号：<br>节拍：0<br>"
      "加工程序号：<br>工件坐标系：",
      "3||钻定位孔|ST-MC-02|加工中心工位|*", "4||精铣端面|ST-MC-02|加工中心工位|*",
      "5||镗轴承孔|ST-MC-01|数控车床工位|主轴转速：0<br>夹具编号：<br>节拍：0<br>加工程序号：<br>"
      "切削液：<br>工艺说明：",
      "|1|装夹找正|||", "|2|粗镗|||", "|3|精镗|||", "6||攻丝|ST-MC-01|数控车床工位|*",
      "7||去毛刺|ST-MC-03|去毛刺工位|毛刷转速：0<br>节拍：0<br>去毛刺方式：", "8||清洗|||",
      "9||压装轴承|ST-AS-01|压装工位|*", "|4|涂油|||", "|5|压入|||",
      "10||涂胶封合|ST-AS-03|涂胶工位|*", "11||拧紧端盖|ST-AS-02|拧紧工位|*", "|6|预拧|||",
      "|7|终拧|||", "12||气密检测|ST-QC-01|气密检测工位|*", "|8|充气|||", "|9|保压|||",
      "|10|检漏|||"},
     nullptr},
};

}  // namespace

// Operations in product-line order, steps nested as the save nests them,
// properties as the item's page rows: the same rows in Markdown and CSV.
TEST_F(SheetCommand, ListsOperationsStepsAndPageRowsInOrder) {
    for (const TableCase& c : kTableCases) {
        SCOPED_TRACE(c.route);
        const std::string md = Sheet(c.route, "out.md", c.catalogueDir);
        EXPECT_NE(md.find(std::string("- 路线文件：") + c.route + "\n"), std::string::npos) << md;
        EXPECT_NE(md.find("- 校验：通过\n"), std::string::npos) << md;
        const auto rows = MarkdownTable(md);
        ASSERT_EQ(rows.size(), c.rows.size()) << md;
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 7u) << md;
            std::vector<std::string> want = Split(c.rows[i], "|");
            std::vector<std::string> got = {rows[i][0], rows[i][1], rows[i][2],
                                            rows[i][3], rows[i][4], rows[i][6]};
            if (want.back() == "*") got.back() = want.back() = "*";  // rows shown above
            EXPECT_EQ(Join(got, "|"), c.rows[i]) << "row " << i;
        }

        // The CSV's rows carry the same nodes, each step with its operation.
        const std::string csv = Sheet(c.route, "out.csv", c.catalogueDir);
        ASSERT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u);
        const auto records = ParseCsv(csv.substr(3));
        ASSERT_EQ(records.size(), rows.size() + 1) << csv;
        const auto& head = records[0];
        ASSERT_GE(head.size(), 8u);
        EXPECT_EQ(Join({head.begin(), head.begin() + 8}, ","),
                  "工序号,工序名称,工步号,工步名称,工位,工位名称,描述,状态");
        if (c.csvColumns) {
            EXPECT_EQ(Join({head.begin() + 8, head.end()}, ","), c.csvColumns);
        }
        std::string operation;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& r = records[i + 1];
            ASSERT_EQ(r.size(), head.size()) << csv;
            const bool step = !rows[i][1].empty();
            if (!step) operation = r[1];
            EXPECT_EQ(r[0], step ? records[i][0] : rows[i][0]) << "row " << i;
            EXPECT_EQ(r[1], operation);
            EXPECT_EQ(r[2], rows[i][1]);
            EXPECT_EQ(step ? r[3] : r[1], Unescape(rows[i][2]));
            EXPECT_EQ(r[4], rows[i][3]);
            EXPECT_EQ(r[5], rows[i][4]);
            // Each property of the Markdown cell stands in its column (by
            // its label, or GROUP/LABEL where groups share the label).
            for (const std::string& property : Split(rows[i][6], "<br>")) {
                if (property.empty()) continue;
                const size_t colon = property.find("：");
                const std::string label = property.substr(0, colon);
                const std::string value = property.substr(colon + std::string("：").size());
                bool found = false;
                for (size_t k = 8; k < head.size(); ++k) {
                    const bool named = head[k] == label ||
                                       (head[k].size() > label.size() &&
                                        head[k].compare(head[k].size() - label.size() - 1,
                                                        std::string::npos, "/" + label) == 0);
                    found = found || (named && r[k] == value);
                }
                EXPECT_TRUE(found) << property << " in row " << i;
            }
        }

        // The steps under each operation are those the save nests, in its order.
        std::map<std::string, std::vector<std::string>> listed;
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i][1].empty()) listed[records[i + 1][1]].push_back(rows[i][2]);
        for (const auto& [op, steps] : SavedSteps(c.route)) {
            if (!steps.empty()) {
                EXPECT_EQ(listed[op], steps) << op;
            }
        }
    }
}

// A route that breaks the rules still gets its sheet: the header tells the
// failure, and the nodes the order does not reach are listed apart.
TEST_F(SheetCommand, TellsTheFailureAndListsUnreachedNodes) {
    const std::string md = Sheet("broken.json", "broken.md", "config");
    EXPECT_NE(md.find("- 校验：未通过 0x88000005 "), std::string::npos) << md;
    EXPECT_EQ(MarkdownTable(md).size(), 3u) << md;
    const auto unreached = MarkdownTable(md, "## 未到达的节点\n");
    ASSERT_EQ(unreached.size(), 1u) << md;
    EXPECT_EQ(unreached[0][2], "预拧");

    const std::string csv = Sheet("broken.json", "broken.csv", "config");
    const auto records = ParseCsv(csv.substr(3));
    ASSERT_EQ(records.size(), 5u) << csv;
    EXPECT_EQ(records[4][3], "预拧");
    EXPECT_EQ(records[4][7], "未到达");
}

// The PDF lists the operations in the table's order, numbers its pages, and
// page 1 is kept as a picture of a sheet (the documentation's, by make screenshots).
TEST_F(SheetCommand, PdfTextListsTheOperationsInOrder) {
    const auto run = Tool("sheet sample.json -o sheet.pdf --catalogue-dir config");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto text = RunCommand("pdftotext -layout '" + (m_dir / "sheet.pdf").string() + "' -");
    ASSERT_EQ(text.status, 0);
    // The picture's captions come first; the table starts at its caption row.
    const size_t table = text.output.find("工序号");
    ASSERT_NE(table, std::string::npos) << text.output;
    size_t at = table;
    for (const char* name : {"毛坯检验", "粗铣底面", "钻定位孔", "精铣端面", "镗轴承孔", "装夹找正",
                             "精镗", "攻丝", "去毛刺", "清洗", "压装轴承", "涂胶封合", "拧紧端盖",
                             "预拧", "终拧", "气密检测", "检漏"}) {
        const size_t next = text.output.find(name, at);
        ASSERT_NE(next, std::string::npos) << name << " after offset " << at << "\n"
                                           << text.output;
        at = next;
    }
    EXPECT_NE(text.output.find("第 1 页，共 2 页"), std::string::npos);
    EXPECT_NE(text.output.find("第 2 页，共 2 页"), std::string::npos);
    const auto shot = RunCommand("pdftoppm -png -r 96 -singlefile -f 1 -l 1 '" +
                                 (m_dir / "sheet.pdf").string() + "' '" +
                                 (wftest::ScreenshotDir() / "route-sheet-page").string() + "'");
    EXPECT_EQ(shot.status, 0);
}

namespace {

struct ParsedHtml {
    std::vector<std::string> errors;
    htmlDocPtr doc = nullptr;
    ~ParsedHtml() {
        if (doc) xmlFreeDoc(doc);
    }
    std::vector<std::string> Texts(const char* xpath) const {
        std::vector<std::string> texts;
        xmlXPathContextPtr context = xmlXPathNewContext(doc);
        xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST xpath, context);
        if (found && found->nodesetval) {
            for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
                xmlChar* content = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
                texts.push_back(content ? reinterpret_cast<const char*>(content) : "");
                xmlFree(content);
            }
        }
        xmlXPathFreeObject(found);
        xmlXPathFreeContext(context);
        return texts;
    }
};

void CollectError(void* sink, xmlErrorPtr error) {
    static_cast<ParsedHtml*>(sink)->errors.push_back(
        std::to_string(error->line) + ": " + (error->message ? error->message : "?"));
}

}  // namespace

// The HTML page parses without a single error or warning and reads back
// the table's names, in order, with the markup of a name kept as text.
TEST_F(SheetCommand, HtmlParsesCleanlyAndReadsBack) {
    const std::string html = Sheet("join.json", "sheet.html", "cat");
    ParsedHtml parsed;
    htmlParserCtxtPtr context = htmlNewParserCtxt();
    xmlSetStructuredErrorFunc(&parsed, &CollectError);
    parsed.doc = htmlCtxtReadMemory(context, html.data(), static_cast<int>(html.size()),
                                    "sheet.html", "UTF-8", HTML_PARSE_PEDANTIC | HTML_PARSE_NONET);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    htmlFreeParserCtxt(context);
    ASSERT_NE(parsed.doc, nullptr);
    EXPECT_EQ(Join(parsed.errors, "\n"), "");
    EXPECT_EQ(Join(parsed.Texts("//table[1]/tbody/tr/td[3]"), "|"),
              "焊接<b>&|下料|总装|清理|定位|夹紧");
    EXPECT_EQ(Join(parsed.Texts("//table[1]/tbody/tr/@class"), "|"),
              "operation|operation|operation|step|step|step");
    const auto picture = parsed.Texts("//img/@src");
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_EQ(picture[0].rfind("data:image/png;base64,iVBORw0KGgo", 0), 0u);
    EXPECT_NE(html.find("counter(page)"), std::string::npos);
}

// Bad input is a coded failure with exit status 1, and an output that
// existed is left as it was.
TEST_F(SheetCommand, BadInputIsACodedFailure) {
    WriteFile(m_dir / "bad.json", "{\"WorkNodes\": [");
    WriteFile(m_dir / "kept.csv", "kept");
    fs::create_directories(m_dir / "folder.csv");
    const struct {
        const char* args;
        const char* code;
    } cases[] = {
        {"sheet missing.json -o kept.csv", "0x85040014 "},
        {"sheet bad.json -o kept.csv", "0x85040010 "},
        {"sheet join.json -o kept.txt", "0x850b0001 "},
        {"sheet join.json -o kept.csv --format doc", "0x850b0001 "},
        {"sheet join.json -o no/such/folder/out.csv", "0x85040015 "},
        {"sheet join.json -o folder.csv", "0x85040015 "},
    };
    for (const auto& c : cases) {
        const auto run = Tool(std::string(c.args) + " --catalogue-dir cat");
        EXPECT_EQ(run.status, 1) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.code), std::string::npos) << c.args << "\n" << run.output;
    }
    EXPECT_EQ(ReadFile(m_dir / "kept.csv"), "kept");
    EXPECT_FALSE(fs::exists(m_dir / "kept.txt"));
    // --format chooses over the ending.
    const auto run = Tool("sheet join.json -o sheet.txt --format md --catalogue-dir cat");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadFile(m_dir / "sheet.txt").rfind("# 工艺卡\n", 0), 0u);
}
