/*
 * Runs the command line program as a child process and checks what a caller sees of it: the exit
 * status, the printed code and message, and the files left behind. Inputs are written to a
 * temporary folder, Wf builds and runs the command line, and results are read back as plain text
 * or through rapidjson. Both tests cover the plain and the --json form of the output.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <rapidjson/document.h>

#include "support/RouteFixture.h"
#include "support/TestSupport.h"

namespace {

struct CliRun {
    int status;
    std::string out;
};

// The arguments are appended as one string after a single blank, so the caller puts the blanks
// between options and paths itself.
CliRun Wf(const std::string& args) {
    const wftest::CommandResult r = wftest::RunCommand(std::string(WF_CLI_PATH) + " " + args, true);
    return {r.status, r.output};
}

}  // namespace

TEST(RouteCommands, CheckPrintsOkOrTheCodeAndItsMessage) {
    wftest::TempDir dir;
    wftest::WriteFile(dir / "good.json", wftest::RouteText("O1 O2", "1>2"));
    // Node 1 leads to both 2 and 3, which is the failure 0x88000006 expected below.
    wftest::WriteFile(dir / "bad.json", wftest::RouteText("O1 O2 O3", "1>2 1>3 2>3"));
    wftest::WriteFile(dir / "text.json", "no json here");

    EXPECT_EQ(Wf("check " + (dir / "good.json").string()).out, "ok\n");
    EXPECT_EQ(Wf("check " + (dir / "good.json").string()).status, 0);
    const CliRun bad = Wf("check " + (dir / "bad.json").string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "0x88000006 一个节点连向了多个不同的后续节点。\n");
    // Eleven characters are "0x", eight digits and the blank, so the code is pinned and the
    // message text is left open.
    EXPECT_EQ(Wf("check " + (dir / "text.json").string()).out.substr(0, 11), "0x85040010 ");

    const CliRun json = Wf("check --json " + (dir / "bad.json").string());
    EXPECT_EQ(json.status, 1);
    rapidjson::Document d;
    d.Parse(json.out.c_str());
    // Must hold before the members are read, since rapidjson allows a look-up by name on objects
    // only.
    ASSERT_TRUE(d.IsObject()) << json.out;
    EXPECT_STREQ(d["code"].GetString(), "0x88000006");
    EXPECT_STREQ(d["message"].GetString(), "一个节点连向了多个不同的后续节点。");
    EXPECT_EQ(Wf("check --json " + (dir / "good.json").string()).out,
              "{\"code\":\"0x00000000\",\"message\":\"ok\"}\n");
}

TEST(RouteCommands, SaveWritesTheOrderedDocumentOnlyWhenValid) {
    wftest::TempDir dir;
    // The number after the colon decides the order: node 2 has number 1 and so comes before node 1
    // with number 2. Step 4 leads into node 1 and is listed under it, hence "2 1[4] 3".
    wftest::WriteFile(dir / "route.json",
                      wftest::RouteText("O1:2 O2:1 O3:3 S4", "1>3 2>3 4>1",
                                        "\"ProcessName\":\"壳体\",\"Product\":{\"code\":\"X\"}"));
    const CliRun ok = Wf("save " + (dir / "route.json").string() + " " +
                         (dir / "out.json").string() + " --summary");
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_EQ(ok.out.substr(0, 3), "ok\n");
    EXPECT_NE(ok.out.find("2. n1 [id 1"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("     - n4 [id 4"), std::string::npos) << ok.out;
    const std::string saved = wftest::ReadFile(dir / "out.json");
    EXPECT_EQ(wftest::SavedOrder(saved), "2 1[4] 3");
    rapidjson::Document d;
    d.Parse(saved.c_str());
    EXPECT_STREQ(d["ProcessName"].GetString(), "壳体");
    EXPECT_EQ(d["WorkLines"].Size(), 3u);

    // A failing route, a missing input and an unwritable target leave OUT as it was.
    wftest::WriteFile(dir / "bad.json", wftest::RouteText("O1 S2", "1>2"));
    // Both failing saves below aim at this existing file, so reading it once after them covers the
    // two.
    wftest::WriteFile(dir / "kept.json", "{\"kept\":1}");
    const CliRun bad =
        Wf("save " + (dir / "bad.json").string() + " " + (dir / "kept.json").string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out.substr(0, 11), "0x88000005 ");
    EXPECT_EQ(
        Wf("save " + (dir / "missing.json").string() + " " + (dir / "kept.json").string()).status,
        1);
    EXPECT_EQ(wftest::ReadFile(dir / "kept.json"), "{\"kept\":1}");
    // The route itself is valid here, so the failure comes from the target, whose folder does not
    // exist.
    const CliRun unwritable = Wf("save --json " + (dir / "route.json").string() + " " +
                                 (dir / "no/such/dir/x.json").string());
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.out.find("\"0x85040015\""), std::string::npos) << unwritable.out;
}
