// The command-line tool as a whole, run as a program: its usage, how file
// failures and odd characters are printed, and running out of memory.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Outcome = wftest::CommandResult;

// Runs the tool with arguments (shell words), standard error included.
Outcome Tool(const std::string& arguments) {
    return wftest::RunCommand(std::string("'") + WF_CLI_FILE + "' " + arguments, true);
}

// The same with the address space of the process limited to kib KiB.
Outcome ToolWithin(long kib, const std::string& arguments) {
    return wftest::RunCommand(
        "ulimit -v " + std::to_string(kib) + " && exec '" + WF_CLI_FILE + "' " + arguments, true);
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

}  // namespace

TEST(CliTool, UsageVersionAndHelp) {
    Outcome o = Tool("frobnicate x.json");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.output.rfind("wfdesigner: unknown command \"frobnicate\"\n", 0), 0u) << o.output;
    EXPECT_NE(o.output.find("Usage: wfdesigner"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("  check "), std::string::npos) << o.output;

    o = Tool("");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.output.rfind("wfdesigner: a command is required\n", 0), 0u) << o.output;

    o = Tool("--version");
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(std::regex_match(o.output, std::regex("wfdesigner [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << o.output;

    // A parse error of a known command is a usage error too.
    EXPECT_EQ(Tool("check").status, 2);

    // Every description line of every help text starts with a capital letter
    // (or a name) and none ends with a full stop.
    const std::regex described(R"(^  ([-A-Za-z,]+)( [A-Z]+( REQUIRED)?)? {2,}(.*)$)");
    for (const char* command :
         {"", "list", "check", "save", "order", "stations", "station", "render", "run", "diff"}) {
        o = Tool(std::string(command) + " --help");
        ASSERT_EQ(o.status, 0) << command;
        std::istringstream lines(o.output);
        int described_lines = 0;
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (!std::regex_match(line, m, described)) continue;
            const std::string text = m[4];
            ++described_lines;
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[0])) || text[0] == '"')
                << command << ": " << line;
            EXPECT_NE(text.back(), '.') << command << ": " << line;
        }
        EXPECT_GT(described_lines, 0) << command;
    }

    // What running a procedure means for the process is said where it is run.
    o = Tool("run --help");
    EXPECT_NE(o.output.find("ProductLine/WFStationBody.json is read from the current folder"),
              std::string::npos);
    EXPECT_NE(o.output.find("loaded into this process"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("if it crashes, the tool dies with it"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("if it hangs, the tool waits"), std::string::npos) << o.output;
}

// The commands that read and write routes start without the toolkit's
// libraries (and the memory they take); the drawing commands bring them in.
TEST(CliTool, OnlyTheDrawingCommandsLoadTheToolkit) {
    wftest::TempDir dir;
    const std::string route = Quoted(fs::path(WF_SOURCE_DIR) / "examples" / "sample-route.json");
    const auto loaded = [](const std::string& arguments) {
        return wftest::RunCommand(std::string("LD_DEBUG=files '") + WF_CLI_FILE + "' " + arguments,
                                  true);
    };
    for (const std::string& arguments :
         {"check " + route, "order " + route, "save " + route + " " + Quoted(dir / "out.json")}) {
        const Outcome o = loaded(arguments);
        EXPECT_EQ(o.status, 0) << arguments << "\n" << o.output;
        EXPECT_EQ(o.output.find("libQt6Core"), std::string::npos) << arguments;
    }
    const Outcome o = loaded("render " + route + " --output " + Quoted(dir / "route.png"));
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("libQt6Core"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "route.png"));
}

TEST(CliTool, FileFailuresNameTheFile) {
    wftest::TempDir dir;
    const fs::path missing = dir / "no such route.json";
    const fs::path route = dir / "route.json";
    wftest::WriteFile(route, R"({"WorkNodes":[{"id":"1","name":"a"},{"id":"2","name":"b"}],)"
                             R"("WorkLines":[{"id":"3","StartID":"1","EndID":"2"}]})");
    wftest::WriteFile(dir / "blocker", "a file where a folder is expected");
    const fs::path unwritable = dir / "blocker" / "out.json";
    struct Case {
        std::string args;
        std::string code;
        fs::path file;
    };
    const Case cases[] = {
        {"check " + Quoted(missing), "0x85040014", missing},
        {"save " + Quoted(missing) + " " + Quoted(dir / "out.json"), "0x85040014", missing},
        {"save " + Quoted(route) + " " + Quoted(unwritable), "0x85040015", unwritable},
        {"order " + Quoted(missing), "0x85040014", missing},
        {"list " + Quoted(missing), "0x85040014", missing},
        {"render " + Quoted(missing) + " -o " + Quoted(dir / "out.png"), "0x85040014", missing},
        {"run Any " + Quoted(missing), "0x85040014", missing},
    };
    for (const Case& c : cases) {
        const Outcome o = Tool(c.args);
        EXPECT_EQ(o.status, 1) << c.args;
        EXPECT_EQ(o.output.rfind(c.code + " ", 0), 0u) << c.args << "\n" << o.output;
        EXPECT_NE(o.output.find(c.file.string()), std::string::npos) << c.args << "\n" << o.output;
    }
    const Outcome json = Tool("check --json " + Quoted(missing));
    EXPECT_NE(json.output.find("\"file\":\"" + missing.string() + "\""), std::string::npos)
        << json.output;
}

// A NUL, a line break or a TAB inside an identifier or a name used to cut the
// printed line or pass for a column break, so that two elements looked alike.
TEST(CliTool, ControlCharactersInNamesPrintEscaped) {
    wftest::TempDir dir;
    const fs::path route = dir / "route.json";
    wftest::WriteFile(
        route, R"({"WorkNodes":[{"id":"a\u0000b","name":"x\ny","__objecttype__":0},)"
               R"({"id":"a","name":"t\tu\\v","__objecttype__":0}],)"
               R"("WorkLines":[{"id":"L\u001f","name":"","StartID":"a\u0000b","EndID":"a"}]})");
    Outcome o = Tool("order " + Quoted(route));
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(o.output, "a\\u0000b\tx\\u000ay\na\tt\\u0009u\\\\v\n");

    o = Tool("list " + Quoted(route));
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("id=a\\u0000b name=x\\u000ay rect="), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("id=L\\u001f name= a\\u0000b -> a\n"), std::string::npos) << o.output;

    fs::create_directories(dir / "cat/ProductLine");
    wftest::WriteFile(
        dir / "s.json",
        R"({"station":{"ID":"S\u0000X","LineType":"G\u0007","Caption":"c\rd"},"item":{}})");
    o = Tool("station add " + Quoted(dir / "s.json") + " --catalogue-dir " + Quoted(dir / "cat"));
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("added station S\\u0000X to"), std::string::npos) << o.output;
    o = Tool("stations --catalogue-dir " + Quoted(dir / "cat"));
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(o.output.rfind("G\\u0007\n  S\\u0000X   c\\u000dd ", 0), 0u) << o.output;
}

// A full disk under standard output used to go unnoticed: the commands
// exited 0 with nothing written. The failed write is reported on standard
// error with its code, exit 1.
TEST(CliTool, AFailedWriteOnStandardOutputFailsTheCommand) {
    wftest::TempDir dir;
    const std::string route = Quoted(fs::path(WF_SOURCE_DIR) / "examples" / "sample-route.json");
    wftest::WriteFile(dir / "script.json", R"({"events":[{"key":"A"}]})");
    for (const std::string& arguments :
         {"list " + route, "props " + route + " --element 1", "order " + route, "check " + route,
          "replay " + route + " " + Quoted(dir / "script.json"), std::string("--help")}) {
        SCOPED_TRACE(arguments);
        const Outcome written = Tool(arguments + " > /dev/null");
        EXPECT_EQ(written.status, 0) << written.output;
        const Outcome o = wftest::RunCommand(
            std::string("( '") + WF_CLI_FILE + "' " + arguments + " 2>&1 >/dev/full )", true);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.output.find("0x85040015 "), std::string::npos) << o.output;
        EXPECT_NE(o.output.find("standard output"), std::string::npos) << o.output;
    }
}

#if defined(__SANITIZE_ADDRESS__)
TEST(CliTool, RunningOutOfMemoryGivesItsCodeAndKeepsTheFiles) {
    GTEST_SKIP() << "the address sanitizer needs an address space that a limit would take away";
}
#else
// A command whose memory runs out (an address-space limit on the process)
// reports 0x8007000E and leaves every file it would write as it was; it
// used to end in an abort or a crash. The limits tried run from the least
// the tool starts with to the least the command succeeds with.
TEST(CliTool, RunningOutOfMemoryGivesItsCodeAndKeepsTheFiles) {
    wftest::TempDir dir;
    std::string nodes, lines;
    constexpr int kNodes = 20000;
    for (int i = 1; i <= kNodes; ++i) {
        nodes += (i > 1 ? "," : "") + std::string(R"({"id":")") + std::to_string(i) +
                 R"(","name":"n)" + std::to_string(i) + R"(","__objecttype__":0})";
        if (i < kNodes) {
            lines += (i > 1 ? "," : "") + std::string(R"({"id":"L)") + std::to_string(i) +
                     R"(","StartID":")" + std::to_string(i) + R"(","EndID":")" +
                     std::to_string(i + 1) + "\"}";
        }
    }
    wftest::WriteFile(dir / "route.json",
                      R"({"WorkNodes":[)" + nodes + R"(],"WorkLines":[)" + lines + "]}");
    std::string properties;
    for (int i = 0; i < 30000; ++i) {
        properties += (i ? "," : "") + std::string(R"({"name":"p)") + std::to_string(i) +
                      R"(","value":")" + std::string(100, 'v') + "\"}";
    }
    wftest::WriteFile(
        dir / "station.json",
        R"({"station":{"ID":"BIG","LineType":"g"},"item":{"properties":[)" + properties + "]}}");
    const std::string oldOut = "the previous output\n";
    const std::string oldCatalogue = R"({"ToolbarButtons":[],"ToolbarButtonConfig":{}})";
    fs::create_directories(dir / "cat/ProductLine");
    const fs::path out = dir / "out.json";
    const fs::path catalogue = dir / "cat/ProductLine/WFStationItem.json";

    // The least limit (KiB) in [low, high] at which works(limit) holds,
    // given that it holds at high and fails at low.
    auto least = [](long low, long high, const std::function<bool(long)>& works) {
        while (high - low > 256) {
            const long mid = low + (high - low) / 2;
            (works(mid) ? high : low) = mid;
        }
        return high;
    };
    const long start =
        least(1024, 4L << 20, [](long kib) { return ToolWithin(kib, "--version").status == 0; });

    struct Command {
        std::string args;
        fs::path file;
        std::string before;
    };
    const Command commands[] = {
        {"save " + Quoted(dir / "route.json") + " " + Quoted(out), out, oldOut},
        {"station add " + Quoted(dir / "station.json") + " --catalogue-dir " + Quoted(dir / "cat"),
         catalogue, oldCatalogue},
    };
    for (const Command& c : commands) {
        auto run = [&](long kib) {
            wftest::WriteFile(c.file, c.before);
            return ToolWithin(kib, c.args);
        };
        const long enough = least(start, 4L << 20, [&](long kib) { return run(kib).status == 0; });
        int outOfMemory = 0;
        constexpr int kSteps = 48;
        for (int step = 0; step < kSteps; ++step) {
            const long kib = start + (enough - start) * step / kSteps;
            const Outcome o = run(kib);
            SCOPED_TRACE(c.args + " within " + std::to_string(kib) + " KiB:\n" + o.output);
            if (o.status == 0) continue;
            ASSERT_EQ(o.status, 1);
            EXPECT_NE(o.output.find("0x8007000e"), std::string::npos);
            EXPECT_EQ(wftest::ReadFile(c.file), c.before);
            ++outOfMemory;
        }
        EXPECT_GT(outOfMemory, 0) << c.args;
    }
}
#endif
