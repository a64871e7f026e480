// `wfdesigner save ROUTE OUT --draft` on every kind of invalid route: the
// draft is written (exit 0), `list` reads back the same elements and
// `check` refuses it with the original's code; --json lists the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "support/RouteFixture.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The arguments are pasted into a shell command line as they stand, so callers put their paths in
// single quotes and a path must hold no single quote itself.
wftest::CommandResult Wf(const std::string& args) {
    return wftest::RunCommand(std::string(WF_CLI_PATH) + " " + args);
}

// The lines `list` prints, each without its indent (a step listed in its
// operation's "Next" is indented), sorted.
std::vector<std::string> Listed(const fs::path& route) {
    const wftest::CommandResult r = Wf("list '" + route.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::string> lines;
    std::istringstream in(r.output);
    // Each printed line must hold something other than spaces: for a blank one find_first_not_of
    // gives npos and substr throws.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(line.find_first_not_of(' ')));
    // Writing a draft moves nested steps to the top, which changes the order of the lines. Sorting
    // takes the order out of the comparison but keeps repeats, so an element written twice still
    // shows as a difference.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The code is the text before the first space of the output; output without a space comes back
// whole. The exit status is not looked at.
std::string CheckCode(const fs::path& route) {
    const std::string out = Wf("check '" + route.string() + "'").output;
    return out.substr(0, out.find(' '));
}

}  // namespace

TEST(CliDraft, EveryInvalidRouteIsWrittenAsADraftThatReadsBackTheSameAndFailsTheSame) {
    wftest::TempDir dir;
    // The text is a std::string because the cases build or read theirs at run time; what only
    // labels a failure.
    struct Case {
        const char* what;
        std::string text;
    };
    // One route per rule a loaded route can break, and the bundled broken
    // route, whose steps are nested in their operations' "Next".
    const Case cases[] = {
        {"no element", wftest::RouteText("", "")},
        {"operation to step", wftest::RouteText("O1 S2 O3 O4", "1>2 2>3")},
        {"a lone work step", wftest::RouteText("S1", "")},
        {"two final operations", wftest::RouteText("O1 O2 O3", "1>3", "\"Keep\":{\"a\":[1,2]}")},
        {"two successors", wftest::RouteText("O1 O2 O3", "1>2 1>3 2>3")},
        {"a step leading nowhere", wftest::RouteText("O1 O2 S3", "1>2")},
        {"a lone operation", wftest::RouteText("O1", "")},
        {"another object type", wftest::RouteText("O1 X2 O3", "1>2 2>3")},
        {"a cycle", wftest::RouteText("O1 O2 O3 S4 O5", "1>2 2>3 3>2 4>5")},
        {"a line to itself", wftest::RouteText("O1 O2 O3", "1>3 2>2")},
        {"the broken example", wftest::ReadFile(wftest::SourceDir() / "examples/broken-route.json")},
        {"an ordered document with a line gone",
         R"({"WorkNodes":[{"id":"1","name":"n1","element_type":0,"__objecttype__":0,)"
         R"("Next":[{"id":"3","name":"n3","element_type":0,"__objecttype__":1}]},)"
         R"({"id":"2","name":"n2","element_type":0,"__objecttype__":0,"Next":[]}],)"
         R"("WorkLines":[{"id":"4","element_type":1,"__objecttype__":2,"StartID":"3","EndID":"1"}]})"},
    };
    // Counts from 1 and names the files, so the case with "Keep", fourth in the table, becomes
    // draft4.json, which is read by that name after the loop. A case put in before it shifts the
    // number.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path route = dir / ("route" + std::to_string(++n) + ".json");
        const fs::path draft = dir / ("draft" + std::to_string(n) + ".json");
        wftest::WriteFile(route, c.text);
        const std::string code = CheckCode(route);
        // rfind with position 0 is a test for a prefix. A route that passed the check would make
        // the later comparison of codes meaningless, so the test stops here.
        ASSERT_EQ(code.rfind("0x88", 0), 0u) << "the route is invalid: " << code;

        const wftest::CommandResult saved =
            Wf("save '" + route.string() + "' '" + draft.string() + "' --draft");
        EXPECT_EQ(saved.status, 0) << saved.output;
        // This first line is 11 characters long with its line break, which is where the next check
        // starts reading the code.
        EXPECT_EQ(saved.output.rfind("ok (draft)\n", 0), 0u) << saved.output;
        // The refusals follow, the save's first.
        EXPECT_EQ(saved.output.substr(11, code.size()), code) << saved.output;

        EXPECT_EQ(Listed(draft), Listed(route));
        // The draft must fail by the same rule as its route: flattening the nodes may neither mend
        // the route nor break another rule first.
        EXPECT_EQ(CheckCode(draft), code);
        rapidjson::Document d;
        // Text that does not parse leaves the document null, so the assertion after it guards the
        // member lookups below.
        d.Parse(wftest::ReadFile(draft).c_str());
        ASSERT_TRUE(d.IsObject());
        EXPECT_TRUE(d["__draft__"].IsTrue());
        // With the equal listings above, this shows that nested steps were moved to the top and
        // not copied there.
        for (const auto& node : d["WorkNodes"].GetArray())
            EXPECT_FALSE(node.HasMember("Next")) << "every node at the top, once";
    }
    // The other root members stay, in their places.
    const std::string withKeep = wftest::ReadFile(dir / "draft4.json");
    // Compares offsets in the text. A lost "Keep" gives npos, the largest value, and fails too.
    EXPECT_LT(withKeep.find("\"Keep\":{\"a\":[1,2]}"), withKeep.find("\"WorkNodes\""));
}

TEST(CliDraft, JsonListsTheFailuresASaveWouldRefuseAndAFileFailureIsReported) {
    wftest::TempDir dir;
    // Neither 2 nor 3 has a line leading on, so both are listed under 0x88000008. No line touches
    // 3 at all, and it is listed again under 0x88000002: three failures from two elements.
    wftest::WriteFile(dir / "two-ends.json", wftest::RouteText("O1 O2 O3", "1>2"));
    const wftest::CommandResult r = Wf("save '" + (dir / "two-ends.json").string() + "' '" +
                                       (dir / "d.json").string() + "' --draft --json");
    EXPECT_EQ(r.status, 0);
    rapidjson::Document d;
    d.Parse(r.output.c_str());
    ASSERT_TRUE(d.IsObject()) << r.output;
    // The code tells how the write went, not whether the route is valid, so it is zero beside a
    // list of failures.
    EXPECT_STREQ(d["code"].GetString(), "0x00000000");
    EXPECT_TRUE(d["draft"].IsTrue());
    const auto& failures = d["failures"];
    // The size is asserted first because the loop indexes three entries, and the order of the
    // entries is part of what is expected.
    ASSERT_EQ(failures.Size(), 3u);
    const char* expected[][2] = {{"0x88000008", "2"}, {"0x88000008", "3"}, {"0x88000002", "3"}};
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        EXPECT_STREQ(failures[i]["code"].GetString(), expected[i][0]);
        EXPECT_STREQ(failures[i]["id"].GetString(), expected[i][1]);
        // The fixture names an element after its id, so id 2 must come with the name "n2".
        EXPECT_EQ(std::string(failures[i]["name"].GetString()), std::string("n") + expected[i][1]);
        EXPECT_GT(failures[i]["message"].GetStringLength(), 0u);
    }

    // A folder where the draft goes: refused with the file's code, exit 1.
    fs::create_directory(dir / "taken.json");
    const wftest::CommandResult taken = Wf("save '" + (dir / "two-ends.json").string() + "' '" +
                                           (dir / "taken.json").string() + "' --draft");
    EXPECT_EQ(taken.status, 1);
    EXPECT_NE(taken.output.find("taken.json"), std::string::npos) << taken.output;
    // The folder must still be there as a folder, neither replaced by the draft nor removed.
    EXPECT_TRUE(fs::is_directory(dir / "taken.json"));
}
