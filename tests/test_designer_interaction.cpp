// The designer's interaction through event scripts on the headless binding:
// each case plays a script on one small route and compares fields of the
// report (JSON pointers into it) with what the gesture must leave behind.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

#include "adapters/C3DWfDataAdapter.h"
#include "replay/CDesignerScriptPlayer.h"
#include "designer/CWfDesignerView.h"
#include "designer/DesignerCursors.h"
#include "model/CDrawProcess.h"
#include "platform/CCursor.h"
#include "platform/CString.h"
#include "platform/IClipboard.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"

namespace cursors = wfdesigner::cursors;

namespace {

// Three 100 x 60 operations in a chain, stored last to first so that a band
// over all of them lists "10" first; "L21" runs with one corner at (650, 230).
//   "12" (600, 300) .. (700, 360)
//   "11" (300, 200) .. (400, 260)
//   "10" ( 50,  40) .. (150, 100)
//   "L20" 10 -> 11 straight, from (146, 100) to (304, 200)
//   "L21" 11 -> 12 turning down: (400, 230) (650, 230) (650, 300)
// The identifiers' largest leading number is 12: new elements start at 13.
const char16_t kRoute[] =
    uR"({"WorkNodes":[
 {"id":"12","name":"C","element_type":0,"__objecttype__":0,"SerialNo":3,"Location":[600,300],"RectShape":[600,300,360,700]},
 {"id":"11","name":"B","element_type":0,"__objecttype__":0,"SerialNo":2,"Location":[300,200],"RectShape":[300,200,260,400]},
 {"id":"10","name":"A","element_type":0,"__objecttype__":0,"SerialNo":1,"Location":[50,40],"RectShape":[50,40,100,150]}],
 "WorkLines":[{"id":"L20","element_type":1,"StartID":"10","EndID":"11"},
              {"id":"L21","element_type":1,"StartID":"11","EndID":"12","DrawLineType":1}]})";

// Report pointers of the fixture's elements, in container order.
const char* const kC = "/elements/0";
const char* const kB = "/elements/1";
// Node "10" comes third because the route stores its nodes last to first. The lines "L20" and
// "L21" follow at /elements/3 and /elements/4, so the first element a script adds stands at
// /elements/5 as long as nothing was deleted before.
const char* const kA = "/elements/2";

// Writes the value without spaces or line breaks and with members in their stored order. A JSON
// string keeps its quotes, so the identifier 13 comes out as "13" in quotes while a serial number
// 13 comes out bare.
std::string Compact(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
}

// The script's events after the ones given, and the report it leaves.
class Session {
public:
    // The default argument turns the fixture array into a string, so each session owns its copy of
    // the route text. Tests that need other identifiers pass an edited copy.
    explicit Session(const std::u16string& route = kRoute) {
        // A fatal ASSERT cannot stand in a constructor because it returns from the function, so a
        // route that fails to load is recorded here and the test goes on.
        EXPECT_EQ(player.LoadRouteText(route), 0);
    }
    // Plays {"size": [800, 600], "events": [events]}.
    void Play(const std::string& events) {
        // A session can play several scripts in turn: the player is kept, so a later script starts
        // from the route, selection and held corners the earlier one left. The ASSERTs leave this
        // method alone and not the calling test, which then reads the report as it was before.
        std::string error;
        ASSERT_TRUE(player.Play(R"({"size":[800,600],"events":[)" + events + "]}", &error))
            << error;
        // Parsing replaces the whole document, so after a second script the fields come from the
        // newest report. Before the first call the document is null, and Field finds nothing in
        // it.
        report.Parse(player.Report(false).c_str());
        ASSERT_FALSE(report.HasParseError());
    }
    // The field as compact JSON, "<absent>" when there is none.
    std::string Field(const std::string& pointer) const {
        // A number in the pointer indexes an array, and an index past its end gives null just like
        // a missing member. That is how the tests check that no further element or notification
        // exists.
        const rapidjson::Value* v = rapidjson::Pointer(pointer.c_str()).Get(report);
        // Values are compared as text, so the kind of number counts: a scale of one reads 1.0 and
        // a serial reads 15.
        return v ? Compact(*v) : "<absent>";
    }

    // The order of these members matters. The window system must exist before the scope that
    // installs it and before the player that works on it, and destruction runs the other way
    // round, the player first.
    CHeadlessWindowSystem system{&MakeQtSurface};
    CScopedWindowSystem scope{system};
    CDesignerScriptPlayer player{system};
    rapidjson::Document report;
};

struct Expect {
    // A JSON pointer into the report, with elements and notifications counted from zero.
    std::string pointer;
    // The compact JSON text the field must equal, quotes included for strings, or <absent> when
    // the field must not be there.
    std::string json;
};

// One row of the table below. The name also becomes the test's name through CaseName, so two rows
// must still differ once their punctuation has been replaced.
struct ScriptCase {
    const char* name;
    // Events separated by commas, without the enclosing brackets, which Session::Play adds.
    // Strings such as kBandAll can therefore be continued with a text that starts with a comma.
    std::string events;
    std::vector<Expect> expect;
};

// A band over the whole route selects every node and both lines.
const std::string kBandAll = R"({"press":[20,20]},{"move":[780,580]},{"release":[780,580]})";
// The record of a notification with an empty list. A press on empty canvas leaves it, and so does
// a whole band: kBandAll selects five elements, yet this record from its press is the single
// notification. It is compared as text, so the order of the members counts.
const std::string kNotified1 = R"({"message":1951,"ids":[]})";

// Each event starts with a comma so that the result can follow a press directly; a count of zero
// gives an empty string. x alternates between fromX and fromX + 1, so that consecutive moves
// differ. With 10000 moves from 100 the last index is 9999, which is odd, so the drag ends at x =
// 101 and the node has moved by 1.
std::string Moves(int count, int fromX, int y) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += R"(,{"move":[)" + std::to_string(fromX + (i % 2)) + "," + std::to_string(y) + "]}";
    return out;
}

// The list is built on the first call and kept, so the returned reference stays valid. Zooming to
// 1.25 round (400, 300) scrolls by 400 x 1.25 - 400 = 100 and 300 x 1.25 - 300 = 75. Two half
// notches make one step up; two whole notches back then give 1 and 0.8, printed with the digits of
// a float. In a row the gap is 2 x 100, so "11" starts at 50 + 100 + 200 = 350; a column uses the
// same 200, which gives 40 + 60 + 200 = 300.
const std::vector<ScriptCase>& Cases() {
    static const std::vector<ScriptCase> cases = {
        // Placing: each press places a node with the next serial; the item stays.
        {"two presses place two nodes with serials n and n + 1",
         R"({"item":"node"},{"press":[500,500]},{"release":[500,500]},{"press":[650,500]},{"release":[650,500]})",
         {{"/elements/5/id", R"("13")"},
          {"/elements/6/id", R"("14")"},
          {"/next_serial", "15"},
          {"/selection", R"(["14"])"},
          {"/notifications/0/ids", R"(["13"])"},
          {"/notifications/1/ids", R"(["14"])"},
          {"/gesture/cursor", std::to_string(cursors::kNode)}}},
        {"a step item places a node of its object type under the other cursor",
         R"({"item":"step"},{"press":[500,500]},{"release":[500,500]})",
         {{"/elements/5/__objecttype__", "1"},
          {"/gesture/cursor", std::to_string(cursors::kNodeAlt)}}},
        {"escape drops the active item",
         R"({"item":"node"},{"key":"Escape"},{"press":[500,500]},{"release":[500,500]})",
         {{"/elements/5", "<absent>"}, {"/gesture/cursor", std::to_string(IDC_ARROW)}}},
        // Selection by presses.
        {"pressing the single selected node again sends no notification",
         R"({"press":[100,70]},{"release":[100,70]},{"press":[100,70]},{"release":[100,70]})",
         {{"/selection", R"(["10"])"}, {"/notifications", R"([{"message":1951,"ids":["10"]}])"}}},
        {"pressing empty canvas sends one notification with an empty list",
         R"({"press":[100,70]},{"release":[100,70]},{"press":[500,500]})",
         {{"/selection", "[]"},
          {"/notifications/1", kNotified1},
          {"/notifications/2", "<absent>"}}},
        // Lines.
        {"a line released on a node joins it and line mode stays",
         R"({"item":"line"},{"press":[100,70]},{"move":[200,150]},{"release":[650,330]})",
         {{"/elements/5/id", R"("13")"},
          {"/elements/5/StartID", R"("10")"},
          {"/elements/5/EndID", R"("12")"},
          {"/selection", R"(["13"])"},
          {"/notifications/1/ids", R"(["13"])"},
          {"/gesture/line_mode", "1"},
          {"/gesture/cursor", std::to_string(cursors::kLine)}}},
        {"the rubber line runs from the pressed node's centre to the mouse",
         R"({"item":"line"},{"press":[100,70]},{"move":[200,150]})",
         {{"/gesture/state", R"("line_rubber")"},
          {"/gesture/rubber", "[[100,70],[0,0],[200,150]]"}}},
        {"a line released on its own start node creates nothing and line mode stays",
         R"({"item":"line"},{"press":[100,70]},{"move":[120,80]},{"release":[120,80]})",
         {{"/elements/5", "<absent>"}, {"/next_serial", "13"}, {"/gesture/line_mode", "1"}}},
        {"the same relation again shows the message and uses up the serial",
         R"({"item":"line"},{"press":[100,70]},{"release":[350,230]})",
         {{"/elements/5", "<absent>"},
          {"/next_serial", "14"},
          {"/message_boxes", R"(["相同关系已存在"])"}}},
        {"the relation counts in either direction",
         R"({"item":"line"},{"press":[350,230]},{"release":[100,70]})",
         {{"/elements/5", "<absent>"}, {"/message_boxes", R"(["相同关系已存在"])"}}},
        {"ctrl held while a line item becomes active keeps line mode over empty canvas",
         R"({"key":"Ctrl","down":true},{"item":"line"},{"key":"Ctrl","down":false},{"press":[100,70]},{"release":[500,500]})",
         {{"/gesture/line_mode", "1"}, {"/gesture/sticky_line", "1"}, {"/elements/5", "<absent>"}}},
        {"without ctrl a release over empty canvas ends line mode",
         R"({"item":"line"},{"press":[100,70]},{"release":[500,500]})",
         {{"/gesture/line_mode", "0"}, {"/gesture/sticky_line", "0"}}},
        {"a right press leaves line mode",
         R"({"item":"line"},{"rpress":[500,500]})",
         {{"/gesture/line_mode", "0"}, {"/gesture/cursor", std::to_string(IDC_ARROW)}}},
        // Bands.
        {"a band from top left to bottom right selects nodes and the lines with points inside",
         kBandAll,
         {{"/selection", R"(["L21","L20","10","11","12"])"},
          {"/notifications", "[" + kNotified1 + "]"}}},
        {"a band from bottom right to top left selects the same",
         R"({"press":[780,580]},{"move":[20,20]},{"release":[20,20]})",
         {{"/selection", R"(["L21","L20","10","11","12"])"}}},
        {"a band of zero width selects nothing",
         R"({"press":[20,20]},{"move":[20,580]},{"release":[20,580]})",
         {{"/selection", "[]"}}},
        {"a band that meets a node's edge selects it",
         R"({"press":[20,20]},{"move":[60,50]},{"release":[60,50]})",
         {{"/selection", R"(["10"])"}}},
        {"a band press released where it started keeps the selection",
         R"({"press":[100,70]},{"release":[100,70]},{"press":[500,500]},{"release":[500,500]})",
         {{"/notifications/2", kNotified1}}},
        // Moves.
        {"a dragged node follows the mouse and its line follows it",
         R"({"press":[100,70]},{"move":[130,90]},{"move":[160,110]},{"release":[160,110]})",
         {{std::string(kA) + "/Location", "[110,80]"}, {"/elements/3/StartPoint/1", "140"}}},
        {"a node against the left edge stops at x >= 0 and follows again when the mouse comes back",
         R"({"press":[100,70]},{"move":[40,70]},{"move":[60,70]})",
         {{std::string(kA) + "/Location", "[10,40]"}}},
        {"a group of selected nodes moves together",
         kBandAll + R"(,{"press":[100,70]},{"move":[110,75]},{"release":[110,75]})",
         {{std::string(kA) + "/Location", "[60,45]"},
          {std::string(kB) + "/Location", "[310,205]"},
          {std::string(kC) + "/Location", "[610,305]"},
          {"/selection", "[]"}}},
        {"a group move that would push a node off the canvas is refused",
         kBandAll + R"(,{"press":[100,70]},{"move":[40,70]},{"release":[40,70]})",
         {{std::string(kA) + "/Location", "[50,40]"},
          {std::string(kB) + "/Location", "[300,200]"}}},
        {"a line drag within 1 device unit shows no rubber line",
         R"({"press":[225,150]},{"move":[226,151]})",
         {{"/gesture/state", R"("line_drag")"}, {"/gesture/rubber", "[[0,0],[0,0],[0,0]]"}}},
        {"a line drag of 2 device units shows the bent preview between the node borders",
         R"({"press":[225,150]},{"move":[227,150]})",
         {{"/gesture/rubber", "[[147,100],[227,150],[304,200]]"}}},
        {"a line drag changes nothing when released",
         R"({"press":[225,150]},{"move":[260,120]},{"release":[260,120]})",
         {{"/elements/3/ListPoint", "[146,100,304,200]"}, {"/gesture/state", R"("idle")"}}},
        // Decided: a pressed route point moves while editing, from the point
        // before it through the mouse to the point after it.
        {"a pressed line point previews from its neighbours through the mouse",
         R"({"press":[648,232]},{"move":[690,200]})",
         {{"/gesture/state", R"("line_point")"},
          {"/gesture/rubber", "[[400,230],[690,200],[650,300]]"}}},
        // Modes.
        {"locked: a press selects nothing",
         R"({"mode":"locked"},{"press":[100,70]},{"release":[100,70]})",
         {{"/selection", "[]"}, {"/notifications", "[]"}}},
        {"browse: a press selects but a drag does not move",
         R"({"mode":"browse"},{"press":[100,70]},{"move":[200,150]},{"release":[200,150]})",
         {{"/selection", R"(["10"])"}, {std::string(kA) + "/Location", "[50,40]"}}},
        {"delete in browse mode does nothing",
         R"({"mode":"browse"},{"press":[100,70]},{"release":[100,70]},{"key":"Delete"})",
         {{"/elements/4/id", R"("L21")"}, {"/selection", R"(["10"])"}}},
        // Decided: a right press selects what is under it before the menu.
        {"browse: a right press selects the element under it",
         R"({"mode":"browse"},{"rpress":[350,230]})",
         {{"/selection", R"(["11"])"}, {"/notifications/0/ids", R"(["11"])"}}},
        {"browse: a right press on a multiple selection keeps it",
         kBandAll + R"(,{"mode":"browse"},{"rpress":[350,230]})",
         {{"/selection", R"(["L21","L20","10","11","12"])"}}},
        {"edit: a right press empties the selection without a notification",
         R"({"press":[100,70]},{"release":[100,70]},{"rpress":[350,230]})",
         {{"/selection", "[]"}, {"/notifications/1", "<absent>"}}},
        // Wheel.
        // A wheel notch: 3 lines of a tenth of a page, a page a tenth of the
        // 1017 x 800 canvas; Ctrl zooms keeping the point under the mouse.
        {"ctrl+wheel zooms by 1.25 a notch round the point under the mouse",
         R"({"wheel":[400,300,120],"ctrl":true})",
         {{"/zoom/scale", "1.25"},
          {"/zoom/scroll", "[100,75]"},
          {"/zoom/total_device", "[1271,1000]"}}},
        {"ctrl+wheel near the corner keeps that point",
         R"({"wheel":[100,70,120],"ctrl":true})",
         {{"/zoom/scroll", "[25,17]"}}},
        {"half notches add up to one zoom step",
         R"({"wheel":[400,300,60],"ctrl":true},{"wheel":[400,300,60],"ctrl":true},{"wheel":[400,300,-120],"ctrl":true},{"wheel":[400,300,-120],"ctrl":true})",
         {{"/zoom/scale", "0.800000011920929"}}},
        {"half a notch does not zoom",
         R"({"wheel":[400,300,60],"ctrl":true})",
         {{"/zoom/scale", "1.0"}}},
        {"the plain wheel scrolls down and records the position",
         R"({"wheel":[400,300,-120]})",
         {{"/zoom/scroll", "[0,24]"}, {"/zoom/scale", "1.0"}}},
        {"shift+wheel scrolls sideways",
         R"({"wheel":[400,300,-120],"shift":true})",
         {{"/zoom/scroll", "[30,0]"}}},
        {"a node is placed where the scrolled canvas shows the press",
         R"({"wheel":[400,300,-120]},{"item":"node"},{"press":[500,500]})",
         {{"/elements/5/RectShape/1", "506"}}},
        // Align, delete, locate.
        {"align in a row from the first selected node, a gap of twice its width",
         kBandAll + R"(,{"align":0})",
         {{std::string(kB) + "/Location", "[350,40]"},
          {std::string(kC) + "/Location", "[650,40]"},
          {std::string(kA) + "/Location", "[50,40]"},
          {std::string(kC) + "/RectShape", "[650,40,100,750]"}}},
        {"align in a column",
         kBandAll + R"(,{"align":1})",
         {{std::string(kB) + "/Location", "[50,300]"},
          {std::string(kC) + "/Location", "[50,560]"}}},
        {"ctrl+D aligns in a row",
         kBandAll + R"(,{"key":"D","ctrl":true})",
         {{std::string(kB) + "/Location", "[350,40]"}}},
        {"ctrl+E aligns in a column",
         kBandAll + R"(,{"key":"E","ctrl":true})",
         {{std::string(kB) + "/Location", "[50,300]"}}},
        {"align of one node and one line does nothing",
         R"({"press":[20,20]},{"move":[160,110]},{"release":[160,110]},{"align":0})",
         {{"/selection", R"(["L20","10"])"}, {std::string(kA) + "/Location", "[50,40]"}}},
        {"delete of a node with its selected line deletes both with one notification",
         R"({"press":[20,20]},{"move":[160,110]},{"release":[160,110]},{"key":"Delete"})",
         {{"/elements/2/id", R"("L21")"},
          {"/elements/3", "<absent>"},
          {"/notifications", "[" + kNotified1 + "," + kNotified1 + "]"},
          {"/selection", "[]"}}},
        {"delete of a node takes its unselected lines too",
         R"({"press":[350,230]},{"release":[350,230]},{"key":"Delete"})",
         {{"/elements/1/id", R"("10")"}, {"/elements/2", "<absent>"}}},
        {"delete while a node is dragged ends the drag: the moves after it move nothing",
         R"({"press":[100,70]},{"move":[120,90]},{"key":"Delete"},{"move":[300,250]},)"
         R"({"move":[320,260]},{"release":[320,260]})",
         {{"/elements/1/id", R"("11")"},
          {"/elements/1/Location", "[300,200]"},
          {"/elements/3", "<absent>"},
          {"/gesture/state", R"("idle")"}}},
        {"locate selects the element with that identifier",
         R"({"locate":"L21"})",
         {{"/selection", R"(["L21"])"}, {"/notifications/0/ids", R"(["L21"])"}}},
        {"locate differing in letter case selects nothing",
         R"({"locate":"l21"})",
         {{"/selection", "[]"}, {"/notifications", "[]"}}},
        // Clipboard.
        {"paste with nothing on the clipboard empties the selection",
         R"({"press":[100,70]},{"release":[100,70]},{"paste":true})",
         {{"/selection", "[]"}, {"/elements/5", "<absent>"}, {"/notifications/1", "<absent>"}}},
        {"paste adds fresh copies 20 units right and down, lines after their nodes, with one "
         "notification",
         R"({"press":[20,20]},{"move":[420,280]},{"release":[420,280]},{"copy":true},{"paste":true})",
         {{"/elements/5/id", R"("13")"},
          {"/elements/5/Location", "[320,220]"},
          {"/elements/6/id", R"("14")"},
          {"/elements/6/Location", "[70,60]"},
          {"/elements/7/id", R"("15")"},
          {"/elements/7/StartID", R"("14")"},
          {"/elements/7/EndID", R"("13")"},
          {"/elements/8", "<absent>"},
          {"/selection", R"(["15","14","13"])"},
          {"/notifications/1/ids", R"(["15","14","13"])"},
          {"/notifications/2", "<absent>"}}},
        {"a repeated paste lands a further step away",
         R"({"press":[20,20]},{"move":[160,110]},{"release":[160,110]},{"copy":true},{"paste":true},{"paste":true})",
         {{"/elements/6/Location", "[90,80]"}}},
        // Bad input.
        {"presses outside the client area",
         R"({"press":[-50,-40]},{"move":[-60,900]},{"release":[2000,-5]})",
         {{"/elements/2/Location", "[50,40]"}, {"/gesture/state", R"("idle")"}}},
        {"a release without a press",
         R"({"release":[100,70]})",
         {{"/selection", "[]"}, {"/notifications", "[]"}}},
        // The second press only moves the anchor of the node move in progress.
        {"a second press before the release",
         R"({"press":[100,70]},{"press":[350,230]},{"move":[360,240]},{"release":[360,240]})",
         {{"/selection", R"(["10"])"},
          {std::string(kA) + "/Location", "[60,50]"},
          {std::string(kB) + "/Location", "[300,200]"}}},
        {"10,000 moves in one gesture",
         R"({"press":[100,70]})" + Moves(10000, 100, 70) + R"(,{"release":[101,70]})",
         {{std::string(kA) + "/Location", "[51,40]"}}},
        {"events after the owner window is destroyed are handled without notifying",
         R"({"destroy":"owner"},{"press":[100,70]},{"release":[100,70]},{"key":"Delete"})",
         {{"/notifications", "[]"}, {"/elements/2/id", R"("L21")"}}},
    };
    return cases;
}

// Holds no state of its own: each case makes its session in the test body, so no case sees
// elements or serials left by another.
class Script : public testing::TestWithParam<ScriptCase> {};

TEST_P(Script, LeavesTheExpectedReport) {
    Session session;
    // If the script is refused, Play returns early but this test continues, and the fields below
    // then read <absent> in addition to the first failure.
    session.Play(GetParam().events);
    // EXPECT rather than ASSERT, so that one run shows every field of the case that differs, each
    // labelled with its pointer.
    for (const Expect& e : GetParam().expect)
        EXPECT_EQ(session.Field(e.pointer), e.json) << e.pointer;
}

// The test framework accepts letters, digits and underscores in a parameter's name and refuses
// duplicates. Other characters become underscores one for one, so "ctrl+D aligns in a row" turns
// into ctrl_D_aligns_in_a_row.
std::string CaseName(const testing::TestParamInfo<ScriptCase>& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Designer, Script, testing::ValuesIn(Cases()), CaseName);

// A pressed route point moves to the release point while editing: the
// corner the line aims at changes, so its settled route does; in the other
// modes the press leaves the route as it was.
TEST(DesignerLinePoint, MovesWhenReleasedWhileEditingOnly) {
    // The press at (648, 232) is 2 units off the corner (650, 230) in both directions, near enough
    // to take hold of the point instead of the line as a whole.
    const char* const kDrag = R"({"press":[648,232]},{"move":[690,200]},{"release":[690,200]})";
    Session untouched, editing, browsing;
    // An empty event list is still played, because the report is filled by Play alone. Without
    // this call the reference route would read <absent>.
    untouched.Play("");
    editing.Play(kDrag);
    browsing.Play(std::string(R"({"mode":"browse"},)") + kDrag);
    // Element 4 is "L21", the line with the pressed corner. The unplayed session gives the
    // reference, so the test needs no knowledge of the settled route's exact points.
    EXPECT_NE(editing.Field("/elements/4/ListPoint"), untouched.Field("/elements/4/ListPoint"));
    EXPECT_EQ(browsing.Field("/elements/4/ListPoint"), untouched.Field("/elements/4/ListPoint"));
    // The press that takes hold of the point also selects its line.
    EXPECT_EQ(editing.Field("/selection"), R"(["L21"])");
}

// A corner released while editing stays where it was released: through
// later paints, and through a save and a load, until an end node moves;
// then the line is routed afresh.
TEST(DesignerLinePoint, AReleasedCornerStaysUntilAnEndMoves) {
    Session session;
    session.Play(R"({"press":[648,232]},{"move":[690,200]},{"release":[690,200]})");
    const std::string bent = session.Field("/elements/4/ListPoint");
    // ListPoint is a flat list of x and y values. The commas on both sides make sure that the pair
    // is neither the first nor the last point and that no longer number matches by accident.
    EXPECT_NE(bent.find(",690,200,"), std::string::npos) << bent;
    EXPECT_EQ(session.Field("/elements/4/HeldRoute"), "true");
    // Two resizes make the window paint again and end at the starting size. Since the player is
    // kept, this second script works on the line bent by the first.
    session.Play(R"({"resize":[700,500]},{"resize":[800,600]})");
    EXPECT_EQ(session.Field("/elements/4/ListPoint"), bent) << "after more paints";

    CJsonObject saved;
    // ValidateWF fills the object with the route as it would be saved and returns 0 on success.
    // Without that result there would be nothing meaningful to load below.
    ASSERT_EQ(C3DWfDataAdapter(session.player.View()->GetProcess()).ValidateWF(saved), 0);
    // The saved text goes into a new session with its own player, so a corner found there can only
    // have come from the text and not from state left in memory.
    Session reloaded(platform::FromUtf8(saved.ToJsonUtf8()));
    reloaded.Play("");
    // The checks below address the line by its index, so its place after the load is confirmed
    // first.
    ASSERT_EQ(reloaded.Field("/elements/4/id"), R"("L21")");
    EXPECT_EQ(reloaded.Field("/elements/4/ListPoint"), bent) << "after a save and a load";

    // The end node "12" dragged down and right by 20.
    reloaded.Play(R"({"press":[620,350]},{"move":[640,370]},{"release":[640,370]})");
    // The press at (620, 350) lies inside "12", which spans (600, 300) to (700, 360). Moving that
    // node shifts the line's end, so the released corner no longer has to hold.
    const std::string moved = reloaded.Field("/elements/4/ListPoint");
    EXPECT_EQ(moved.find(",690,200,"), std::string::npos) << moved;
    // The field disappears instead of turning false, which is why the test looks for <absent>.
    EXPECT_EQ(reloaded.Field("/elements/4/HeldRoute"), "<absent>");
}

TEST(DesignerClipboard, ACopiedRoutePastedBackValidatesWithFreshIdentifiers) {
    Session session;
    session.Play(kBandAll + R"(,{"copy":true},{"key":"Delete"},{"paste":true})");
    // Deleting the originals does not free their numbers, so the copies still start at 13. Nodes
    // are numbered first in container order: "12", "11" and "10" become 13, 14 and 15, then "L20"
    // and "L21" become 16 and 17. The selection lists them the other way round.
    EXPECT_EQ(session.Field("/selection"), R"(["17","16","15","14","13"])");
    // The copy is a whole route again: lines name the new nodes.
    EXPECT_EQ(session.Field("/elements/3/StartID"), R"("15")");
    // The delete emptied the container, so the pasted lines stand at 3 and 4 here and not after
    // the fixture. Element 3 is the copy of "L20": its ends 10 and 11 were translated to 15 and
    // 14.
    EXPECT_EQ(session.Field("/elements/3/EndID"), R"("14")");
    CJsonObject saved;
    EXPECT_EQ(C3DWfDataAdapter(session.player.View()->GetProcess()).ValidateWF(saved), 0);
}

// A paste takes a fresh identifier for each element it brings, or nothing at
// all: near the top of the range the serials left must cover the whole copy.
TEST(DesignerClipboard, APasteNeverRunsPastTheLastIdentifier) {
    std::u16string route = kRoute;
    // The value is three below the largest 32-bit signed integer, which leaves 2147483645,
    // 2147483646 and 2147483647 for new elements.
    const std::u16string from = uR"("id":"12")", to = uR"("id":"2147483644")";
    route.replace(route.find(from), from.size(), to);
    // The line that ends at the renamed node has to follow it, or it would refer to an identifier
    // that no longer exists. The 12 is the length of the replaced text: seven characters for the
    // quoted key, one for the colon and four for the quoted value.
    route.replace(route.find(uR"("EndID":"12")"), 12, uR"("EndID":"2147483644")");
    struct Case {
        std::string select;   // events before the copy
        std::string created;  // the identifiers the paste hands out
    } cases[] = {
        // One node: 2147483645 is free.
        {R"({"press":[350,230]},{"release":[350,230]})", R"(["2147483645"])"},
        // Three nodes and two lines need five identifiers; three are left.
        {kBandAll, "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        // Each case loads the route again, so identifiers handed out in the first case do not
        // reduce what the second one has left.
        Session session(route);
        session.Play(c.select + R"(,{"copy":true},{"paste":true})");
        std::string pasted = "[";
        // The fixture takes indexes 0 to 4, so whatever was pasted begins at 5. The loop ends at
        // the first missing index, and a refused paste leaves just the bracket pair.
        for (int i = 5; session.Field("/elements/" + std::to_string(i) + "/id") != "<absent>"; ++i)
            pasted += (pasted.size() > 1 ? "," : "") + session.Field("/elements/" + std::to_string(i) + "/id");
        EXPECT_EQ(pasted + "]", c.created);
        // Both sides are truth values: a message must appear exactly when nothing was created. A
        // message beside a successful paste fails as well as a silent refusal.
        EXPECT_EQ(session.Field("/message_boxes/0") != "<absent>", c.created == "[]");
    }
}

TEST(DesignerClipboard, TextThatIsNoFragmentChangesNothing) {
    // The four texts fail at different depths: one is no JSON, one lacks the lines, one has both
    // lists but nothing in them, and one is JSON without being an object.
    for (const char* text :
         {"not json", R"({"WorkNodes":[]})", R"({"WorkNodes":[],"WorkLines":[]})", "[1,2]"}) {
        Session session;
        // Emptied first, so that the bad text is all the clipboard holds and no fragment from an
        // earlier copy can be pasted in its place.
        IClipboard::Current().Empty();
        IClipboard::Current().SetData(u"WORKFLOWOBJ", text);
        session.Play(R"({"paste":true})");
        EXPECT_EQ(session.Field("/elements/5"), "<absent>") << text;
        // Nothing was selected before the paste, so a notification here could only come from the
        // refused paste itself.
        EXPECT_EQ(session.Field("/notifications"), "[]") << text;
    }
}

TEST(DesignerClipboard, CopyWritesTheFragmentAsPlainTextToo) {
    Session session;
    session.Play(R"({"press":[350,230]},{"release":[350,230]},{"copy":true})");
    std::string fragment, text;
    // The ASSERTs stop the test if a format is missing; otherwise two strings left empty would
    // compare equal below.
    ASSERT_TRUE(IClipboard::Current().GetData(u"WORKFLOWOBJ", &fragment));
    ASSERT_TRUE(IClipboard::Current().GetData(kClipboardPlainText, &text));
    EXPECT_EQ(fragment, text);
    rapidjson::Document document;
    document.Parse(fragment.c_str());
    ASSERT_TRUE(document.IsObject());
    // "L20" and "L21" both touch the copied node, but they were not selected, so the copy leaves
    // them out. The list is still written, as an empty array.
    EXPECT_EQ(Compact(document["WorkLines"]), "[]");
    // Checked with ASSERT because the next line reads the first entry, which must exist.
    ASSERT_EQ(document["WorkNodes"].Size(), 1u);
    // The copy keeps the original identifier; fresh ones are handed out at the paste, which is why
    // one copy can be pasted repeatedly.
    EXPECT_EQ(Compact(document["WorkNodes"][0]["id"]), R"("11")");
}

TEST(DesignerCursors, HotSpotsAsRegistered) {
    // Registration comes before the first load, so that the cursor numbers have images to be found
    // under.
    cursors::Register();
    // The array has the same name as the namespace alias. Its initialiser still reaches the
    // constants, because a name in front of :: is looked up among namespaces and types and not
    // among variables.
    const struct {
        UINT id;
        CPoint hotSpot;
    } cursors[] = {{cursors::kLine, {5, 5}},
                   {cursors::kNode, {30, 3}},
                   {cursors::kNodeAlt, {30, 3}}};
    for (const auto& c : cursors) {
        CursorImage image;
        ASSERT_TRUE(GetCursorImage(LoadCursorResource(c.id), &image)) << c.id;
        // The hot spot is the pixel of the image that marks the mouse position, counted from the
        // top left. For both node cursors it is near the upper right corner of the 32 x 32 image.
        EXPECT_EQ(image.hotSpot, c.hotSpot) << c.id;
        EXPECT_EQ(CSize(image.image.GetWidth(), image.image.GetHeight()), CSize(32, 32)) << c.id;
    }
}

TEST(ScriptPlayer, BadScriptsAreRefusedNamingTheEventAndPlayNothing) {
    const struct {
        const char* script;
        // The beginning of the expected message. Event numbers count from zero, so "event 1" means
        // the second event of the script.
        const char* error;
    } cases[] = {
        {R"({"events":[{"press":[1,2]},{"jump":[1,2]}]})", "event 1: unknown event \"jump\""},
        {R"({"events":[{"press":[1,2]},{"press":[1,2.5]}]})", "event 1: a point is two integers"},
        {R"({"events":[{"press":[1]}]})", "event 0: a point is two integers"},
        {R"({"events":[{"press":[1,2],"move":[3,4]}]})", "event 0: more than one verb"},
        {R"({"events":[{"key":"NoSuchKey"}]})", "event 0: a key is"},
        {R"({"events":[{"press":[1,2],"ctrl":1}]})", "event 0: \"ctrl\" is true or false"},
        {R"({"events":[{"zoom":"sideways"}]})", "event 0: zoom is"},
        {R"({"events":[{"answer":{"riddle":1}}]})", "event 0: unknown answer"},
        {R"({"events":[5]})", "event 0: an event is an object"},
        {R"({"events":[{"command":"save"}]})", "event 0: commands need an edit view"},
        {R"({"size":[0,10],"events":[]})", "size: a size is"},
        {R"({"events":{}})", "a script needs \"events\""},
        {R"({"events":[)", "the script cannot be read: JSON parse error at offset 11"},
        {R"([{"events":[]}])", "the script cannot be read: JSON text is not an object"},
    };
    for (const auto& c : cases) {
        // A new session for each script, so that the surface checked at the end cannot stem from
        // an earlier one.
        Session session;
        std::string error;
        // Calls the player directly, since Session::Play would wrap the text in a script of its
        // own and fail the test on a refusal.
        EXPECT_FALSE(session.player.Play(c.script, &error)) << c.script;
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test; details after the prefix may change freely. For the cut-off script the offset 11
        // is its full length, the point where the text ends.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " gave " << error;
        // The whole script is checked before anything runs. In the first case event 0 is a valid
        // press and event 1 is unknown, and still no surface was made.
        EXPECT_EQ(session.player.Surface(), nullptr) << "nothing played: " << c.script;
    }
}

}  // namespace

namespace {

// A designer whose property hook counts what it was asked to show.
class CCountingDesigner : public CWfDesignerView {
public:
    // The elements passed to the hook, in call order. The pointers are kept for comparison and are
    // not owned.
    std::vector<CDrawObject*> shown;
    // Receives the element as a pointer packed into lParam. It does not call the base method, so
    // the test sees the request and nothing else happens.
    LRESULT OnShowPropDlg(WPARAM, LPARAM lParam) override {
        shown.push_back(reinterpret_cast<CDrawObject*>(lParam));
        return 0;
    }
};

// A real designer window with one node, driven by mouse messages instead of a script. SetUp builds
// the route before the window is created, and TearDown destroys the window while the window system
// is still alive.
class DesignerWindow : public testing::Test {
protected:
    CHeadlessWindowSystem system{&MakeQtSurface};
    CScopedWindowSystem scope{system};
    CCountingDesigner view;
    CDrawWorkNode* node = nullptr;

    void SetUp() override {
        // The view is a member of the fixture, so it must not delete itself when its window is
        // destroyed.
        view.m_bAutoDelete = false;
        node = new CDrawWorkNode();
        node->SetID(u"7");
        // The presses at (150, 130) hit the centre of this rectangle, and (300, 300) lies well
        // outside it.
        node->SetRect(CRect(100, 100, 200, 160));
        view.GetProcess()->AddElement(node);
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
        // The canvas is as large as the window and nothing is scrolled or zoomed, so the tests can
        // use the same numbers for mouse positions and for places on the canvas.
        view.SetZoomSizes(CSize(600, 400));
        // Handles the messages that creation left waiting, so that what a test observes comes from
        // its own input.
        system.Pump();
    }
    void TearDown() override { view.DestroyWindow(); }
};

}  // namespace

TEST_F(DesignerWindow, ADoubleClickShowsThePropertiesOfTheOneSelectedElement) {
    // A double click on empty canvas while nothing is selected must not reach the property hook.
    system.LButtonDblClk(view, {300, 300});
    EXPECT_TRUE(view.shown.empty()) << "nothing selected";
    system.LButtonDown(view, {150, 130});
    system.LButtonUp(view, {150, 130});
    system.LButtonDblClk(view, {150, 130});
    // One entry in total: the double click counts once, and neither the first one nor the single
    // click added any. ASSERT protects the access to the first entry below.
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0], node);
}

TEST_F(DesignerWindow, APressConfinesTheMouseToTheClientAreaUntilTheRelease) {
    // The history may already hold entries from creating the window, so the test counts from here.
    const std::size_t before = system.ClipHistory().size();
    system.LButtonDown(view, {150, 130});
    ASSERT_EQ(system.ClipHistory().size(), before + 1);
    CRect client;
    view.GetClientRect(&client);
    // The confining rectangle is recorded in screen coordinates, so the client rectangle has to be
    // converted before the two can be compared.
    view.ClientToScreen(&client);
    EXPECT_EQ(system.ClipHistory().back(), client);
    system.MouseMove(view, {170, 140});
    system.LButtonUp(view, {170, 140});
    // Two entries since the start, one from the press and one from the release; the move between
    // them added none. The release is recorded as an empty rectangle.
    ASSERT_EQ(system.ClipHistory().size(), before + 2);
    EXPECT_TRUE(system.ClipHistory().back().IsRectEmpty()) << "released with the button";
}

TEST_F(DesignerWindow, EveryDragStepOfOneGestureIsOneDescribedEdit) {
    std::vector<CWfEditChange> told;
    // The observer gets a description of each finished edit and stores a copy, so the records can
    // be examined after both drags.
    view.SetEditObserver([&](const CWfEditChange& c) { told.push_back(c); });
    system.LButtonDown(view, {150, 130});
    // Five steps of one unit each take the node from x = 100 to 105. The edit counts as going on
    // throughout, and the observer hears nothing until the button is released.
    for (int i = 1; i <= 5; ++i) system.MouseMove(view, {150 + i, 130});
    EXPECT_TRUE(told.empty()) << "nothing is told while the drag goes on";
    EXPECT_TRUE(view.IsEditGoing());
    system.LButtonUp(view, {155, 130});
    // The node now spans x from 105 to 205, so this press at 160 hits it again and starts a second
    // gesture, which adds 10 units.
    system.LButtonDown(view, {160, 130});
    system.MouseMove(view, {170, 130});
    system.LButtonUp(view, {170, 130});
    // The revision counts finished edits and not mouse steps: six moves in two gestures give 2.
    EXPECT_EQ(view.GetEditRevision(), 2u);
    ASSERT_EQ(told.size(), 2u) << "two drags, two edits";
    EXPECT_EQ(told[0].kind, CWfDesignerView::EditKind::Move);
    ASSERT_EQ(told[0].after.size(), 1u) << "the node, its record before the first step";
    EXPECT_FALSE(told[0].gestureGoing);
    // The records hold the node's text before and after the whole drag, so they must differ
    // although each single step was small.
    EXPECT_NE(told[0].before[0].text, told[0].after[0].text);
    EXPECT_EQ(told[0].after[0].id, node->GetID());
    // Both drags add up: 100 + 5 + 10 = 115. y stays at 100 because the mouse kept its height.
    EXPECT_EQ(node->GetLocation(), CPoint(115, 100));
}
