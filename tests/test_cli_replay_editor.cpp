// The replay command driving the edit view: commands by name, answers for
// the file dialog and the name box, and a report of every notification,
// the error displays and the log lines written.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

// Each node is 36 wide and high. Node "1" runs from (100, 100) to (136, 136), so its middle is
// (118, 118), the point the scripts press; the line "3" leads from "1" to "2".
constexpr char kRoute[] =
    R"({"WorkNodes":[{"id":"1","name":"n1","element_type":0,"__objecttype__":0,"RectShape":[100,100,136,136]},)"
    R"({"id":"2","name":"n2","element_type":0,"__objecttype__":0,"RectShape":[300,100,336,136]}],)"
    R"("WorkLines":[{"id":"3","element_type":1,"__objecttype__":2,"StartID":"1","EndID":"2"}]})";

// googletest makes a new fixture object for each test, so each one gets an empty folder and a log
// of its own.
class CliReplayEditor : public testing::Test {
protected:
    wftest::TempDir dir;

    // Takes just the events, separated by commas, and wraps them into a full script with a canvas
    // of 800 x 600. The log folder is set in front of the command, so it holds for that one
    // process and leaves the environment of the test program alone. The report lands in
    // report.json of the test's folder.
    wftest::CommandResult Replay(const std::string& events) {
        wftest::WriteFile(dir / "route.json", kRoute);
        wftest::WriteFile(dir / "script.json", R"({"size":[800,600],"events":[)" + events + "]}");
        return wftest::RunCommand(
            "WFDESIGNER_LOG_DIR='" + (dir / "logs").string() + "' '" WF_CLI_FILE "' replay '" +
                (dir / "route.json").string() + "' '" + (dir / "script.json").string() + "' -o '" +
                (dir / "report.json").string() + "'",
            true);
    }
};

TEST_F(CliReplayEditor, CommandsAndAnswersReportNotificationsDisplaysAndTheLog) {
    // An answer stands before the event that asks for it: the name text comes before the double
    // click that opens the name editor, and the null file, a cancelled dialog, before the open
    // command.
    const wftest::CommandResult run = Replay(
        R"({"command":"cmd_wfedit_save"},)"
        R"({"answer":{"text":"钻孔","end":"Return"}},)"
        R"({"press":[118,118]},{"release":[118,118]},{"dblclick":[118,118]},{"release":[118,118]},)"
        R"({"command":"cmd_wfedit_node"},{"press":[500,400]},{"release":[500,400]},)"
        R"({"command":"cmd_wfedit_save"},)"
        R"({"answer":{"file":null}},{"command":"cmd_wfedit_open"},{"command":"CMD_WFEDIT_OPEN"})");
    ASSERT_EQ(run.status, 0) << run.output;
    rapidjson::Document r;
    const std::string text = wftest::ReadFile(dir / "report.json");
    r.Parse(text.c_str());
    ASSERT_TRUE(r.IsObject()) << text;

    // The saved document to the parent, the rename's selection change
    // around the name editor's message, then the placed node.
    struct Notice {
        unsigned message;
        std::vector<std::string> ids;
    };
    // The list is in the order of the events. The first save names the nodes "1" and "2" but not
    // the line "3"; the placed node gets "4", the next number after those of the route. The second
    // save fails and so adds no further 1952.
    const std::vector<Notice> expected = {
        {1952, {"1", "2"}}, {1951, {"1"}}, {1225, {"1"}}, {1951, {"1"}}, {1951, {"4"}}};
    // The sizes must agree before the loop, which indexes the report by the expected count;
    // RapidJSON asserts on an index past the end of an array.
    ASSERT_EQ(r["notifications"].Size(), expected.size()) << text;
    for (rapidjson::SizeType i = 0; i < expected.size(); ++i) {
        const auto& n = r["notifications"][i];
        EXPECT_EQ(n["message"].GetUint(), expected[i].message) << i;
        std::vector<std::string> ids;
        for (const auto& id : n["ids"].GetArray()) ids.push_back(id.GetString());
        EXPECT_EQ(ids, expected[i].ids) << i;
    }
    for (const auto& e : r["elements"].GetArray()) {
        if (std::string(e["id"].GetString()) == "1") {
            EXPECT_EQ(std::string(e["name"].GetString()), "钻孔");
        }
    }

    // The second save fails (two operations end no line): one display, one
    // log line; the cancelled open changes nothing and shows nothing.
    ASSERT_EQ(r["error_displays"].Size(), 1u) << text;
    const auto& shown = r["error_displays"][0];
    ASSERT_EQ(shown["items"].Size(), 1u);
    EXPECT_EQ(std::string(shown["items"][0]["code"].GetString()), "0x88000008");
    EXPECT_EQ(std::string(shown["items"][0]["position"].GetString()), "WfDesignerView:2184");
    EXPECT_EQ(shown["style"].GetInt(), 16);
    EXPECT_TRUE(shown["recorded"].IsNull());
    ASSERT_EQ(r["log_written"].Size(), 1u);
    const std::string line = r["log_written"][0].GetString();
    EXPECT_NE(
        line.find(
            "[40000] errormsg CWfEditView::ExecCommand (WfDesignerView:2185): m_pAdaptor->SaveWF"),
        std::string::npos)
        << line;
    // Two nodes and a line from the route plus the placed node make four; the failed save and the
    // cancelled open leave them in place.
    EXPECT_EQ(r["elements"].Size(), 4u);
    EXPECT_EQ(r["message_boxes"].Size(), 0u);
}

TEST_F(CliReplayEditor, BadCommandsAndAnswersAreRefusedBeforeAnythingPlays) {
    // One wrong thing in each: a command that is no string, an "end" other than the accepted
    // "Return", an "end" that is no string, a text that is a number, and an "end" given with a
    // file answer.
    const char* const scripts[] = {
        R"({"command":5})",
        R"({"answer":{"text":"x","end":"Enter"}})",
        R"({"answer":{"text":"x","end":true}})",
        R"({"answer":{"text":7,"end":"Return"}})",
        R"({"answer":{"file":"a.json","end":"Return"}})",
    };
    for (const char* events : scripts) {
        // A valid command goes first, so the bad entry is event 1 and the message has to name the
        // right position, not just the start of the script.
        const wftest::CommandResult run =
            Replay(std::string(R"({"command":"cmd_wfedit_node"},)") + events);
        EXPECT_EQ(run.status, 2) << events << "\n" << run.output;
        EXPECT_NE(run.output.find("event 1"), std::string::npos) << run.output;
        // Event 0 could have been played, yet a refused script must leave no report behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "report.json")) << events;
    }
}

}  // namespace
