// Context menus in event scripts: a right press in browse mode shows the
// menu of the element under the mouse, the script answers it by caption (or
// identifier), and the report tells each menu shown (kind, items with their
// identifiers and whether they are enabled, the choice, the command's
// answer).
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <string>
#include <vector>

#include "replay/CDesignerScriptPlayer.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Two operations joined by a line: "11" at (300, 200) .. (400, 260), "10" at
// (50, 40) .. (150, 100), "L20" straight between them.
const char16_t kRoute[] =
    uR"({"WorkNodes":[
 {"id":"11","name":"B","element_type":0,"__objecttype__":0,"SerialNo":2,"Location":[300,200],"RectShape":[300,200,260,400]},
 {"id":"10","name":"A","element_type":0,"__objecttype__":0,"SerialNo":1,"Location":[50,40],"RectShape":[50,40,100,150]}],
 "WorkLines":[{"id":"L20","element_type":1,"StartID":"10","EndID":"11"}]})";

// Pasted unescaped into JSON text by Entry, so the path must hold no backslash or double quote.
const std::string kModule = WF_MENU_PROCEDURES_FILE;

// Builds one procedure entry by plain concatenation. Entry("Deny") gives an object whose BodyName
// is kModule and whose ProcedureName is Deny.
std::string Entry(const char* procedure) {
    return std::string(R"({"BodyName":")") + kModule + R"(","ProcedureName":")" + procedure +
           R"("})";
}

// Writes a value back as JSON without whitespace, members in their stored order, so a report value
// can be compared as text. Strings keep their quotes: a caption compares equal only to its quoted
// form.
std::string Compact(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
}

// The menus and procedures of a folder of their own, read by the player's
// view when it is made.
class ReplayMenus : public testing::Test {
protected:
    // m_cwd is initialised from m_dir, so m_dir must stay declared first. The files are written
    // here because each Play makes a player that reads them.
    ReplayMenus() : m_cwd(m_dir.Path()) {
        fs::create_directories(m_dir / "ProductLine");
        wftest::WriteFile(m_dir / "ProductLine" / "WFStationBody.json",
                          "{\"Grant\":" + Entry("Grant") + ",\"Deny\":" + Entry("Deny") + "}");
        // Command and Update name keys of WFStationBody.json. The top-level keys are the kinds the
        // report gives: 0 for a node, 1 for a line, 2 for the canvas. Deny as the Update procedure
        // is what grays the second item.
        wftest::WriteFile(m_dir / "ProductLine" / "WFContextMenu.json", R"({
            "0": [{"Type":"Item","ID":"Run","Caption":"运行","Command":"Grant"},
                  {"Type":"Separator"},
                  {"Type":"Item","ID":"Gray","Caption":"不可用","Command":"Grant","Update":"Deny"}],
            "1": [{"Type":"Item","ID":"Run","Caption":"运行线","Command":"Grant"}],
            "2": [{"Type":"Item","ID":"Canvas","Caption":"画布","Command":"Grant"}]})");
    }

    // Plays the events and returns the report, or the error as the only text.
    std::string Play(const std::string& events, std::string* error = nullptr) {
        // Made anew for each call, so run counts and menus never carry over between scripts. The
        // player is destroyed before the scope and the system it was built on.
        CHeadlessWindowSystem system{&MakeQtSurface};
        CScopedWindowSystem scope{system};
        CDesignerScriptPlayer player{system};
        EXPECT_EQ(player.LoadRouteText(kRoute), 0);
        std::string failure;
        if (!player.Play(R"({"size":[800,600],"events":[)" + events + "]}", &failure)) {
            // A caller that passes no error pointer still notices the failure, since the empty
            // text returned does not parse as JSON.
            if (error) *error = failure;
            return {};
        }
        return player.Report(false);
    }

    wftest::TempDir m_dir;
    wftest::ScopedCwd m_cwd;
};

struct Case {
    const char* name;
    std::string events;
    std::vector<std::pair<std::string, std::string>> expect;  // report pointer, compact JSON
};

// The trailing comma means another event must follow. This one is event 0.
const std::string kBrowse = R"({"mode":"browse"},)";
// The separator takes no identifier, so the items on either side of it are 30000 and 30001.
const std::string kNodeMenu =
    R"([{"id":30000,"text":"运行","enabled":true},{"separator":true},{"id":30001,"text":"不可用","enabled":false}])";

}  // namespace

TEST_F(ReplayMenus, EachMenuShownIsReportedAndAnsweredByCaption) {
    // An answer stands before the press it serves. (350, 230) is the centre of "11", which is
    // element 0; (225, 150) is halfway between the node centres (100, 70) and (350, 230), so it
    // hits the line, element 2 after the two nodes. (700, 100) misses them all.
    const std::vector<Case> cases = {
        {"a node's menu, its command chosen by caption",
         kBrowse + R"({"answer":{"menu":"运行"}},{"rpress":[350,230]})",
         {{"/menus/0/kind", "0"},
          {"/menus/0/items", kNodeMenu},
          {"/menus/0/chosen", "30000"},
          {"/menus/0/result", "0"},
          {"/menus/0/answer/__result__", "true"},
          {"/elements/0/runs", "1"}}},
        {"the caption of a grayed item dismisses the menu",
         kBrowse + R"({"answer":{"menu":"不可用"}},{"rpress":[350,230]})",
         {{"/menus/0/chosen", "0"},
          {"/menus/0/result", "<absent>"},
          {"/elements/0/runs", "<absent>"}}},
        {"an identifier answers too",
         kBrowse + R"({"answer":{"menu":30000}},{"rpress":[350,230]})",
         {{"/elements/0/runs", "1"}}},
        {"a line's menu shares the node menu's identifier for the same name",
         kBrowse + R"({"rpress":[350,230]},{"answer":{"menu":"运行线"}},{"rpress":[225,150]})",
         {{"/menus/1/kind", "1"},
          {"/menus/1/items", R"([{"id":30000,"text":"运行线","enabled":true}])"},
          {"/menus/1/chosen", "30000"},
          {"/elements/2/runs", "1"}}},
        {"the canvas menu on empty canvas, nothing chosen",
         kBrowse + R"({"rpress":[700,100]})",
         {{"/menus/0/kind", "2"},
          {"/menus/0/items/0/text", R"("画布")"},
          {"/menus/0/chosen", "0"},
          {"/menus/0/at", "[700,100]"}}},
        {"no menu outside browse mode", R"({"rpress":[350,230]})", {{"/menus", "[]"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rapidjson::Document report;
        report.Parse(Play(c.events).c_str());
        ASSERT_FALSE(report.HasParseError());
        for (const auto& [pointer, json] : c.expect) {
            const rapidjson::Value* v = rapidjson::Pointer(pointer.c_str()).Get(report);
            // A pointer that resolves to nothing reads as <absent>, which no JSON value can
            // produce, so a case can demand that a member is missing.
            EXPECT_EQ(v ? Compact(*v) : "<absent>", json) << pointer;
        }
    }
}

TEST_F(ReplayMenus, AMenuAnswerThatIsNeitherCaptionNorIdentifierIsRefused) {
    for (const char* answer : {"true", "-1", "{}", "null"}) {
        std::string error;
        EXPECT_EQ(Play(kBrowse + R"({"answer":{"menu":)" + answer + "}}", &error), "") << answer;
        // Counted from 0 after the browse event, so the answer itself is blamed; no press is
        // needed for the refusal.
        EXPECT_NE(error.find("event 1"), std::string::npos) << error;
        EXPECT_NE(error.find("caption"), std::string::npos) << error;
    }
}
