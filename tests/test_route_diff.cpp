// The compare of two route versions: a table of edits to a small route and
// the report each gives, the command line's exit statuses and JSON members,
// and the colours of its picture at the elements' places.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <functional>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfRouteDiff.h"
#include "adapters/CWfRouteDiffReport.h"
#include "designer/CWfRouteDiffMarks.h"
#include "foundation/CJsonObject.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"
#include "support/TestSupport.h"

namespace {

// Two operations (1 -> 2) and a work step leading into the second (3 -> 2),
// stored as a planner's hand might leave it: no serial numbers, the step
// listed beside the operations instead of in a "Next".
constexpr const char* kBase = R"({"ProcessName":"壳体","WorkNodes":[
 {"id":"1","name":"粗车","element_type":0,"__objecttype__":0,"station_id":"ST-MC-01",
  "Location":[100,100],"RectShape":[100,100,136,136]},
 {"id":"2","name":"装配","element_type":0,"__objecttype__":0,"station_id":"ST-AS-01",
  "Location":[300,100],"RectShape":[300,100,136,336]},
 {"id":"3","name":"压装","element_type":0,"__objecttype__":1,"station_id":"ST-AS-01",
  "Location":[300,250],"RectShape":[300,250,286,336]}],
 "WorkLines":[{"id":"4","element_type":1,"__objecttype__":2,"StartID":"1","EndID":"2"},
  {"id":"5","element_type":1,"__objecttype__":2,"StartID":"3","EndID":"2"}]})";

using Edit = std::function<void(rapidjson::Document&)>;

// Records are picked by position, not by id: Node(d, 0) is the node with id "1" and Line(d, 1) the
// line with id "5". The reference points into the array, so take it again after a PushBack or an
// Erase, which can move the records.
rapidjson::Value& Node(rapidjson::Document& d, int i) { return d["WorkNodes"][i]; }
rapidjson::Value& Line(rapidjson::Document& d, int i) { return d["WorkLines"][i]; }

// The member must exist already, because rapidjson's operator[] asserts on a missing name; a new
// member goes in through AddMember instead. The document is passed for its allocator, which has to
// own whatever is stored in the record.
void SetInts(rapidjson::Document& d, rapidjson::Value& record, const char* key,
             std::initializer_list<int> values) {
    rapidjson::Value a(rapidjson::kArrayType);
    for (int v : values) a.PushBack(v, d.GetAllocator());
    // Assigning a rapidjson value moves it: the record takes the array over and a is left null, so
    // nothing is copied and a cannot be used again.
    record[key] = a;
}

// Passing the allocator makes rapidjson copy the text into the document, so the caller's string
// need not outlive the call. As in SetInts, the member must be there beforehand.
void SetText(rapidjson::Document& d, rapidjson::Value& record, const char* key, const char* text) {
    record[key].SetString(text, d.GetAllocator());
}

void AddRecord(rapidjson::Document& d, const char* array, const char* json) {
    // The record is parsed with the target document's allocator, so its memory lasts as long as d
    // does, although r itself ends with this function.
    rapidjson::Document r(&d.GetAllocator());
    r.Parse(json);
    // PushBack takes over the value it is given, so it gets a deep copy of the parsed record made
    // in d's allocator. The array named must exist in the document; the record lands at its end.
    d[array].PushBack(rapidjson::Value(r, d.GetAllocator()), d.GetAllocator());
}

// Each call parses kBase anew, so the edits of one case never leak into the next. A null edit
// gives the base route back, only rewritten in the writer's compact form.
std::string Edited(const Edit& edit) {
    rapidjson::Document d;
    d.Parse(kBase);
    if (edit) edit(d);
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    d.Accept(w);
    return b.GetString();
}

// ASSERT_EQ can be used here because the function returns void; a failure ends Load alone, not the
// test that called it. The loaded text is printed with the failure, since the same helper serves
// every row of the table.
void Load(const std::string& text, CDrawProcess& into) {
    C3DWfDataAdapter adapter(&into);
    CJsonObject unused;
    ASSERT_EQ(adapter.LoadWFFromString(platform::FromUtf8(text), unused), 0) << text;
}

// The route as the adapter saves it.
std::string Saved(const std::string& text) {
    // The route is loaded through one adapter and saved through a second one on the same process,
    // so the saved text can draw only on what the process itself holds.
    CDrawProcess process;
    Load(text, process);
    C3DWfDataAdapter adapter(&process);
    CJsonObject saved;
    // EXPECT rather than ASSERT, because a function that returns a value cannot hold gtest's fatal
    // assertions.
    EXPECT_EQ(adapter.SaveWF(saved), 0);
    return saved.ToJsonUtf8();
}

// A null edit marks the case whose two routes are identical; TableOfEdits derives the expected
// result of Same() from it. The report is the whole text, one line for each difference and then
// the summary, so a surplus line fails a case just as a missing one does.
struct Case {
    const char* what;
    Edit edit;
    const char* report;
};

// The edits are generic lambdas turned into std::function, which lets them name the document
// simply as auto&. In each report the four node counts come before the four line counts, and a
// move or a reconnection is counted apart from a change.
const Case kCases[] = {
    {"identical", nullptr, "summary: same, 3 nodes and 2 lines\n"},
    {"renamed node", [](auto& d) { SetText(d, Node(d, 0), "name", "精车"); },
     "changed node 1 \"精车\": name \"粗车\" -> \"精车\"\n"
     "summary: 1 differences; nodes 0 added, 0 removed, 1 changed, 0 moved; lines 0 added, 0 "
     "removed, 0 changed, 0 reconnected\n"},
    {"moved node",
     [](auto& d) {
         // Place and rectangle shift together. RectShape runs left, top, bottom, right:
         // [300,100,136,336] is 36 by 36, and [340,120,156,376] is still 36 by 36, at 40 further
         // right and 20 further down. With the size kept, the report is a move that tells the
         // Location only.
         SetInts(d, Node(d, 1), "Location", {340, 120});
         SetInts(d, Node(d, 1), "RectShape", {340, 120, 156, 376});
     },
     "moved node 2 \"装配\": Location [300,100] -> [340,120]\n"
     "summary: 1 differences; nodes 0 added, 0 removed, 0 changed, 1 moved; lines 0 added, 0 "
     "removed, 0 changed, 0 reconnected\n"},
    {"resized node (not a move)", [](auto& d) { SetInts(d, Node(d, 1), "RectShape", {300, 100, 150, 350}); },
     "changed node 2 \"装配\": RectShape [300,100,136,336] -> [300,100,150,350]\n"
     "summary: 1 differences; nodes 0 added, 0 removed, 1 changed, 0 moved; lines 0 added, 0 "
     "removed, 0 changed, 0 reconnected\n"},
    {"removed line", [](auto& d) { d["WorkLines"].Erase(d["WorkLines"].Begin() + 1); },
     "removed line 5 (3 -> 2)\n"
     "summary: 1 differences; nodes 0 added, 0 removed, 0 changed, 0 moved; lines 0 added, 1 "
     "removed, 0 changed, 0 reconnected\n"},
    // Identifiers that are not plain numbers pair as well as numbers do.
    {"added step",
     [](auto& d) {
         // The new rectangle is 36 by 36 again, with its bottom at 250 + 36 = 286 and its right at
         // 100 + 36 = 136.
         AddRecord(d, "WorkNodes",
                   R"({"id":"S6","name":"清洗","element_type":0,"__objecttype__":1,
                       "Location":[100,250],"RectShape":[100,250,286,136]})");
         // The line starts at the step just added and ends at the old step 3, so the route differs
         // by one node and one line, and the report puts the node first.
         AddRecord(d, "WorkLines",
                   R"({"id":"L7","element_type":1,"__objecttype__":2,"StartID":"S6","EndID":"3"})");
     },
     "added node S6 \"清洗\"\nadded line L7 (S6 -> 3)\n"
     "summary: 2 differences; nodes 1 added, 0 removed, 0 changed, 0 moved; lines 1 added, 0 "
     "removed, 0 changed, 0 reconnected\n"},
    {"line re-connected", [](auto& d) { SetText(d, Line(d, 1), "EndID", "1"); },
     "reconnected line 5 (3 -> 1): EndID \"2\" -> \"1\"\n"
     "summary: 1 differences; nodes 0 added, 0 removed, 0 changed, 0 moved; lines 0 added, 0 "
     "removed, 0 changed, 1 reconnected\n"},
    {"changed station", [](auto& d) { SetText(d, Node(d, 2), "station_id", "ST-QC-01"); },
     "changed node 3 \"压装\": station_id \"ST-AS-01\" -> \"ST-QC-01\"\n"
     "summary: 1 differences; nodes 0 added, 0 removed, 1 changed, 0 moved; lines 0 added, 0 "
     "removed, 0 changed, 0 reconnected\n"},
    {"member dropped, line colour changed",
     [](auto& d) {
         Node(d, 0).RemoveMember("station_id");
         // AddMember is needed because no line of kBase has a LineColor that operator[] could
         // reach.
         Line(d, 0).AddMember("LineColor", 255, d.GetAllocator());
     },
     "changed node 1 \"粗车\": station_id \"ST-MC-01\" -> (none)\n"
     "changed line 4 (1 -> 2): LineColor (none) -> 255\n"
     "summary: 2 differences; nodes 0 added, 0 removed, 1 changed, 0 moved; lines 0 added, 0 "
     "removed, 1 changed, 0 reconnected\n"},
};

TEST(RouteDiff, TableOfEdits) {
    for (const Case& c : kCases) {
        // Fresh processes for every case keep one route's elements out of the next comparison. The
        // order of the arguments to Compare matters: the first is the old side, so swapping them
        // would turn each "added" into "removed".
        CDrawProcess before, after;
        Load(kBase, before);
        Load(Edited(c.edit), after);
        const CWfRouteDiff diff = CWfRouteDiff::Compare(before, after);
        EXPECT_EQ(CWfRouteDiffReport::Text(diff), c.report) << c.what;
        // Same() is checked apart from the text, so the flag and the report cannot drift from each
        // other unnoticed.
        EXPECT_EQ(diff.Same(), c.edit == nullptr) << c.what;
    }
}

// Saving writes serial numbers, nests the step in its operation's "Next",
// and writes the geometry and defaults of every record: none of it is a
// difference, and the step's nesting does not make it a new element.
TEST(RouteDiff, ResavedRouteIsTheSame) {
    // The two assertions that follow make sure the saved text really has a nested step and serial
    // numbers. Without them the comparison could pass merely because the save had changed nothing.
    const std::string saved = Saved(kBase);
    ASSERT_NE(saved.find("\"Next\""), std::string::npos);
    ASSERT_NE(saved.find("\"SerialNo\""), std::string::npos);
    CDrawProcess before, after, again;
    Load(kBase, before);
    Load(saved, after);
    EXPECT_EQ(CWfRouteDiffReport::Text(CWfRouteDiff::Compare(before, after)),
              "summary: same, 3 nodes and 2 lines\n");
    // Renumbering an operation is a change of the route, though.
    rapidjson::Document renumbered;
    renumbered.Parse(saved.c_str());
    // The save gave the first operation the serial number 1, as the expected "1 -> 7" shows, and 7
    // stands in for a renumbering by hand.
    renumbered["WorkNodes"][0]["SerialNo"] = 7;
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> w(text);
    renumbered.Accept(w);
    Load(text.GetString(), again);
    // The old side is the saved route, not kBase: kBase has no serial numbers, so only the saved
    // one offers a written 1 to differ from.
    const CWfRouteDiff diff = CWfRouteDiff::Compare(after, again);
    // A fatal check, because the next statement indexes the list and needs exactly one entry
    // there.
    ASSERT_EQ(diff.Differences().size(), 1u);
    EXPECT_EQ(CWfRouteDiffReport::Line(diff.Differences()[0]),
              "changed node 1 \"粗车\": SerialNo 1 -> 7");
}

// ---- the command line ----------------------------------------------------

using wftest::RunCommand;

// Single quotes keep a program path with spaces together in the shell. The arguments are passed on
// as they are, so callers quote the paths inside them.
std::string Tool(const std::string& arguments) { return std::string("'") + WF_CLI_FILE + "' " + arguments; }

TEST(RouteDiffCommand, ExitStatuses) {
    wftest::TempDir dir;
    wftest::WriteFile(dir / "old.json", kBase);
    wftest::WriteFile(dir / "new.json", Edited([](auto& d) { SetText(d, Node(d, 0), "name", "精车"); }));
    // The array is never closed, so the text fails as JSON before any rule of a route could apply.
    wftest::WriteFile(dir / "broken.json", "{\"WorkNodes\": [");
    // Node 2 takes the id of node 1. An id has to be unique for elements to be paired across
    // versions, so this file is refused rather than compared.
    wftest::WriteFile(dir / "twice.json",
                      Edited([](auto& d) { SetText(d, Node(d, 1), "id", "1"); }));
    // Here a node and a line share an id, and a textual one. The same code is expected as for two
    // nodes with a repeated number, so uniqueness holds across both arrays and for ids that are
    // not numbers.
    wftest::WriteFile(dir / "twice-text.json", Edited([](auto& d) {
        SetText(d, Node(d, 0), "id", "N-1");
        SetText(d, Line(d, 1), "id", "N-1");
    }));
    // The trailing space separates this path from whatever argument is appended after it.
    const std::string old = "'" + (dir / "old.json").string() + "' ";
    // The tool's own save of the old route.
    ASSERT_EQ(RunCommand(Tool("save " + old + "'" + (dir / "saved.json").string() + "'")).status, 0);

    // Status 0 means the same route, 1 a route that differs, and 2 a file that could not be
    // compared. A script can thus tell a difference from a failure without reading the output.
    struct Expected {
        std::string other;
        int status;
        // Only the beginning of the output is compared. For broken.json it stops after four hex
        // digits, so the exact parse code is left open.
        const char* starts;
    } const table[] = {
        {"old.json", 0, "summary: same"},
        {"saved.json", 0, "summary: same"},
        {"new.json", 1, "changed node 1"},
        {"missing.json", 2, "0x85040014 "},
        {"broken.json", 2, "0x8504"},
        {"twice.json", 2, "0x88000011 "},
        {"twice-text.json", 2, "0x88000011 "},
    };
    for (const Expected& e : table) {
        const auto r = RunCommand(Tool("diff " + old + "'" + (dir / e.other).string() + "'"));
        EXPECT_EQ(r.status, e.status) << e.other << "\n" << r.output;
        // rfind with position 0 tries a match at the very start only, which makes it a prefix test
        // that does not search the rest of the output.
        EXPECT_EQ(r.output.rfind(e.starts, 0), 0u) << e.other << "\n" << r.output;
    }
    // Either side may be the bad one.
    EXPECT_EQ(RunCommand(Tool("diff '" + (dir / "missing.json").string() + "' " + old)).status, 2);
}

TEST(RouteDiffCommand, JsonMembersAndStationCaptions) {
    wftest::TempDir dir;
    wftest::WriteFile(dir / "old.json", kBase);
    wftest::WriteFile(dir / "new.json", Edited([](auto& d) {
        SetText(d, Node(d, 2), "station_id", "ST-QC-01");
        SetText(d, Line(d, 1), "EndID", "1");
    }));
    // The catalogue directory supplies the station captions that oldCaption and newCaption are
    // compared with; the station ids themselves come from the two routes.
    const auto r = RunCommand(Tool("diff --json --catalogue-dir '" +
                                   (wftest::SourceDir() / "config").string() + "' '" +
                                   (dir / "old.json").string() + "' '" +
                                   (dir / "new.json").string() + "'"));
    // Differing routes end with status 1 in JSON mode too, so 1 is the successful outcome here.
    // The check is fatal because the output is parsed next.
    ASSERT_EQ(r.status, 1) << r.output;
    rapidjson::Document j;
    ASSERT_FALSE(j.Parse(r.output.c_str()).HasParseError()) << r.output;
    EXPECT_FALSE(j["same"].GetBool());
    EXPECT_EQ(j["old"]["nodes"].GetInt(), 3);
    EXPECT_EQ(j["new"]["lines"].GetInt(), 2);
    EXPECT_EQ(j["summary"]["nodes"]["changed"].GetInt(), 1);
    EXPECT_EQ(j["summary"]["lines"]["reconnected"].GetInt(), 1);
    const auto& d = j["differences"];
    // The size is asserted before indexing, since rapidjson asserts on an index out of range and
    // would end the whole test program.
    ASSERT_EQ(d.Size(), 2u);
    EXPECT_STREQ(d[0]["kind"].GetString(), "changed");
    EXPECT_STREQ(d[0]["element"].GetString(), "node");
    EXPECT_STREQ(d[0]["id"].GetString(), "3");
    const auto& station = d[0]["members"][0];
    EXPECT_STREQ(station["member"].GetString(), "station_id");
    EXPECT_STREQ(station["old"].GetString(), "ST-AS-01");
    EXPECT_STREQ(station["new"].GetString(), "ST-QC-01");
    EXPECT_STREQ(station["oldCaption"].GetString(), "压装工位");
    EXPECT_STREQ(station["newCaption"].GetString(), "气密检测工位");
    EXPECT_STREQ(d[1]["kind"].GetString(), "reconnected");
    EXPECT_STREQ(d[1]["element"].GetString(), "line");
    // Start and end give the line as the new route has it, 3 -> 1, while oldEnd keeps the 2 it led
    // to before.
    EXPECT_STREQ(d[1]["start"].GetString(), "3");
    EXPECT_STREQ(d[1]["end"].GetString(), "1");
    EXPECT_STREQ(d[1]["oldEnd"].GetString(), "2");

    // A bad route in JSON: the code, its message and the file, as `check` gives them.
    const auto bad = RunCommand(Tool("diff --json '" + (dir / "old.json").string() + "' '" +
                                     (dir / "none.json").string() + "'"));
    EXPECT_EQ(bad.status, 2);
    rapidjson::Document b;
    ASSERT_FALSE(b.Parse(bad.output.c_str()).HasParseError()) << bad.output;
    EXPECT_STREQ(b["code"].GetString(), "0x85040014");
    EXPECT_TRUE(b["message"].IsString());
    EXPECT_EQ(std::string(b["file"].GetString()), (dir / "none.json").string());
}

// Whether a pixel of the colour lies within reach of (x, y).
bool ColourNear(const QImage& image, int x, int y, COLORREF colour, int reach = 1) {
    // The match is exact, with no tolerance, so a blended pixel at a soft edge does not count. A
    // point outside the image gives an invalid QColor, which equals no wanted colour.
    const QColor want(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    // The reach spans a square: 1 looks at 3 by 3 pixels, 2 at 5 by 5, and 0 at the one pixel
    // named.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.pixelColor(x + dx, y + dy) == want) return true;
    return false;
}

TEST(RouteDiffCommand, PictureMarksEachElementWhereItIs) {
    wftest::TempDir dir;
    wftest::WriteFile(dir / "old.json", kBase);
    // Node 1 renamed, node 2 moved, step 3 and its line removed, step 6 added.
    wftest::WriteFile(dir / "new.json", Edited([](auto& d) {
        SetText(d, Node(d, 0), "name", "精车");
        SetInts(d, Node(d, 1), "Location", {340, 120});
        SetInts(d, Node(d, 1), "RectShape", {340, 120, 156, 376});
        d["WorkNodes"].Erase(d["WorkNodes"].Begin() + 2);
        d["WorkLines"].Erase(d["WorkLines"].Begin() + 1);
        AddRecord(d, "WorkNodes",
                  R"({"id":"6","name":"清洗","element_type":0,"__objecttype__":1,
                      "Location":[100,250],"RectShape":[100,250,286,136]})");
        AddRecord(d, "WorkLines",
                  R"({"id":"7","element_type":1,"__objecttype__":2,"StartID":"6","EndID":"2"})");
    }));
    const std::string png = (dir / "diff.png").string();
    const auto r = RunCommand(Tool("diff '" + (dir / "old.json").string() + "' '" +
                                   (dir / "new.json").string() + "' --png '" + png + "'"));
    ASSERT_EQ(r.status, 1) << r.output;
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    using M = CWfRouteDiffMarks;
    // Frames are drawn this far outside an element's box, hence the "100 - gap" and "136 + gap"
    // below. The checks use route coordinates directly as pixels, so they hold only while the
    // picture is drawn unscaled from the route's origin.
    const int gap = M::kFrameGap;
    // Changed node 1: an amber frame round (100,100)-(136,136).
    EXPECT_TRUE(ColourNear(image, 100 - gap, 118, M::kChanged));
    EXPECT_TRUE(ColourNear(image, 118, 136 + gap, M::kChanged));
    // Added step 6: a green frame round (100,250)-(136,286).
    EXPECT_TRUE(ColourNear(image, 100 - gap, 268, M::kAdded));
    // Removed step 3: a pale ghost box at its old place, framed red.
    EXPECT_TRUE(ColourNear(image, 318, 262, M::kGhostFill, 0));
    // The left side of the old box is scanned from y 250 to 285 and one exact red pixel is enough,
    // so the frame need not be a solid stroke.
    bool red = false;
    for (int y = 250; y < 286; ++y) red = red || ColourNear(image, 300, y, M::kRemoved, 0);
    EXPECT_TRUE(red);
    // Moved node 2: a faint outline where it was, nothing of it round the new place.
    bool outline = false;
    // The same scan for the moved node, along x = 300 between y 100 and 135, where its left side
    // was before the move.
    for (int y = 100; y < 136; ++y) outline = outline || ColourNear(image, 300, y, M::kOldPlace, 0);
    EXPECT_TRUE(outline);
    // The new box starts at x 340 and its middle height is 120 + 18 = 138. A changed element would
    // have its frame there, so this shows that a move alone is not marked as a change.
    EXPECT_FALSE(ColourNear(image, 340 - gap, 138, M::kChanged, 2));
    // Elsewhere the picture is the route as drawn: no mark colour far from the elements.
    EXPECT_FALSE(ColourNear(image, 600, 400, M::kAdded, 3));
}

}  // namespace
