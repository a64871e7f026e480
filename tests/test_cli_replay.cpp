// The replay command of the command-line tool, run as a program: a script
// played on the sample route writes its report and picture; a bad script is
// refused naming the event, with exit 2 and nothing written.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "support/TestSupport.h"

namespace {

// The second argument has standard error read along with standard output, so the refusals checked
// below are found in the output. The arguments are shell words pasted in without quotes, so the
// paths passed here must hold no spaces.
wftest::CommandResult RunTool(const std::string& arguments) {
    return wftest::RunCommand(std::string(WF_CLI_FILE) + " " + arguments, true);
}

std::string Sample() { return (wftest::SourceDir() / "examples" / "sample-route.json").string(); }

// A file that cannot be opened gives an empty string instead of an error; parsing that yields no
// object, so the caller's check for an object stops the test.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

TEST(CliReplay, WritesTheReportAndThePictureOfTheEnd) {
    wftest::TempDir dir;
    // Node "1" of the sample lies at (280, 90) .. (328, 138): dragged by
    // (40, 30) it ends at (320, 120).
    wftest::WriteFile(
        dir / "drag.json",
        R"({"size":[640,480],"events":[{"press":[300,110]},{"move":[340,140]},{"release":[340,140]}]})");
    // Both outputs go into the test's own temporary folder, so a file found there was written by
    // this run.
    const std::string report = (dir / "report.json").string(), png = (dir / "end.png").string();
    const wftest::CommandResult o =
        RunTool("replay " + Sample() + " " + (dir / "drag.json").string() + " -o " + report +
                " --png " + png);
    // Without a successful run there is no report to look at, so the test ends here and shows what
    // the tool printed.
    ASSERT_EQ(o.status, 0) << o.output;
    rapidjson::Document r;
    r.Parse(Read(report).c_str());
    ASSERT_TRUE(r.IsObject());
    bool found = false;
    for (const auto& e : r["elements"].GetArray()) {
        // The kind is compared as well as the identifier, so an element of another kind with the
        // same "id" is passed over.
        if (std::string(e["id"].GetString()) != "1" || std::string(e["kind"].GetString()) != "node")
            continue;
        found = true;
        // Where inside the node the press lands does not matter, just the way from press to move:
        // 340 - 300 = 40 and 140 - 110 = 30 are added to the corner (280, 90).
        EXPECT_EQ(e["Location"][0].GetInt(), 320);
        EXPECT_EQ(e["Location"][1].GetInt(), 120);
    }
    EXPECT_TRUE(found);
    // Press, move and release together give a single notification, not one for each event.
    EXPECT_EQ(r["notifications"].Size(), 1u);
    EXPECT_EQ(std::string(r["notifications"][0]["ids"][0].GetString()), "1");
    // An image that is missing or cannot be decoded loads as a null QImage of size 0 x 0, so this
    // also proves the picture was written. The size is the script's "size".
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(640, 480));
}

TEST(CliReplay, ABadScriptExitsWithTwoNamingTheEventAndWritesNothing) {
    wftest::TempDir dir;
    // Events are counted from zero. In the first script the press is valid and is event 0, so the
    // unknown one is event 1; the last script breaks off as JSON, so no event can be named.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {R"({"events":[{"press":[1,2]},{"fly":[1,2]}]})", "event 1: unknown event \"fly\""},
        {R"({"events":[{"move":["a",2]}]})", "event 0: a point is two integers"},
        {R"({"events":[)", "the script is not JSON"},
    };
    for (const auto& c : cases) {
        wftest::WriteFile(dir / "bad.json", c.script);
        const std::string report = (dir / "report.json").string(), png = (dir / "end.png").string();
        const wftest::CommandResult o =
            RunTool("replay " + Sample() + " " + (dir / "bad.json").string() + " -o " + report +
                    " --png " + png);
        EXPECT_EQ(o.status, 2) << c.script;
        EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
        // The first script has a valid event before the bad one, and still neither output file may
        // appear.
        EXPECT_FALSE(std::filesystem::exists(report)) << c.script;
        EXPECT_FALSE(std::filesystem::exists(png)) << c.script;
    }
}
