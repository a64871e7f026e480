/*
 * Runs the command-line tool as a child process to check how stations are added, updated, removed
 * and listed in a catalogue folder. A run has two halves, opening a pipe to the tool and draining
 * it, so a test can wait for a single run or have many going side by side. The tests compare the
 * exit status, parts of the printed text and the catalogue file left on disk. The catalogue file
 * is all that carries state from one run to the next, so the order of the runs matters wherever
 * they share a folder.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace fs = std::filesystem;
using wftest::ReadFile;
using wftest::TempDir;
using wftest::WriteFile;

namespace {

// The status is the exit status of the command, or -1 when the pipe could not be opened or the
// command did not exit normally.
struct ToolRun {
    int status;
    std::string output;  // stdout and stderr together
};

// Starts the tool with arguments (shell words) in folder dir; null when it cannot.
FILE* StartTool(const fs::path& dir, const std::string& args) {
    // The change of folder makes relative file names in args resolve against dir; should it fail,
    // the && keeps the tool from running in the wrong place. popen hands over standard output
    // alone, so standard error is merged into it. The folder stands in single quotes and must not
    // contain one itself.
    const std::string command = "cd '" + dir.string() + "' && '" WF_CLI "' " + args + " 2>&1";
    return popen(command.c_str(), "r");
}

// Reads what a started tool prints until it ends.
ToolRun FinishTool(FILE* pipe) {
    // A null pipe is accepted here, so Tool can pass on the result of StartTool unchecked; the
    // status -1 then fails the caller's comparison.
    if (!pipe) return {-1, "popen failed"};
    ToolRun run{0, {}};
    std::array<char, 4096> buffer{};
    size_t n;
    // Everything is read before pclose. Closing the pipe sooner would lose output and could end a
    // tool that is still printing with SIGPIPE.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    // pclose waits for the process and returns a wait status, not the exit status itself: on Linux
    // an exit with 1 arrives as 256, which WEXITSTATUS turns back into 1.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs the tool with arguments in folder dir.
ToolRun Tool(const fs::path& dir, const std::string& args) {
    return FinishTool(StartTool(dir, args));
}

const char* const kS1 =
    R"({"station":{"ID":"S1","LineType":"装配线","Caption":"压装工位","Image":"st_press.bmp"},)"
    R"("item":{"element_type":0,"__objecttype__":0,"default_text":"压装","image":"st_press.bmp"}})";

}  // namespace

TEST(StationCommand, EditsAndListsTheCatalogueOfTheChosenFolder) {
    TempDir dir;
    fs::create_directories(dir / "cat/ProductLine");
    fs::create_directory(dir / "work");
    WriteFile(dir / "work/s1.json", kS1);
    WriteFile(dir / "work/s1-new.json",
              R"({"station":{"ID":"S1","LineType":"检测线","Caption":"新"},"item":{}})");
    // Removing a station takes its "ID" alone, so this file has no "item"; adding from a file
    // without one is refused, as no-item.json shows.
    WriteFile(dir / "work/s1-id.json", R"({"station":{"ID":"S1"}})");
    WriteFile(dir / "work/s2.json", R"({"station":{"ID":"S2"},"item":{}})");
    WriteFile(dir / "work/no-item.json", R"({"station":{"ID":"S3"}})");
    WriteFile(dir / "work/no-id.json", R"({"station":{"ID":""},"item":{}})");
    WriteFile(dir / "work/bad.json", R"({"station":)");

    // FILE is relative to the folder the tool is started in, the catalogue to --catalogue-dir.
    struct Step {
        std::string args;
        int status;
        const char* output;  // a part of the output
    };
    // The steps build on each other and cannot be reordered. S1 is added, refused a second time,
    // then moved by the update from its first group to another. As it was the only station of the
    // first group, asking for that group then fails, and after the removal the listing counts 0
    // stations in 0 groups.
    const Step steps[] = {
        {"station add s1.json --catalogue-dir ../cat", 0,
         "added station S1 to ProductLine/WFStationItem.json"},
        {"station add s1.json --catalogue-dir ../cat", 1,
         "error 0x85060003: station S1 is already in the catalogue"},
        {"station update s2.json --catalogue-dir ../cat", 1,
         "error 0x85060004: station S2 is not in the catalogue"},
        {"station remove s2.json --catalogue-dir ../cat", 1, "error 0x85060004"},
        {"station add no-item.json --catalogue-dir ../cat", 1,
         "error 0x85040001: json member [item] not exist!"},
        {"station add no-id.json --catalogue-dir ../cat", 1, "error 0x85060002"},
        {"station add bad.json --catalogue-dir ../cat", 1, "error 0x85040010: JSON parse error"},
        {"station add missing.json --catalogue-dir ../cat", 1,
         "error 0x85040014: cannot open file missing.json"},
        {"station add s2.json --catalogue-dir ../nowhere", 1,
         "cannot change into the catalogue folder ../nowhere"},
        {"stations --catalogue-dir ../cat", 0,
         "装配线\n  S1         压装工位         st_press.bmp\n1 station(s) in 1 group(s)\n"},
        {"station update s1-new.json --catalogue-dir ../cat", 0, "updated station S1"},
        {"stations --group 检测线 --catalogue-dir ../cat", 0, "检测线\n  S1         新"},
        {"stations --group 装配线 --catalogue-dir ../cat", 1, "the catalogue has no group 装配线"},
        {"station remove s1-id.json --catalogue-dir ../cat", 0, "removed station S1 from"},
        {"stations --catalogue-dir ../cat", 0, "0 station(s) in 0 group(s)"},
        // Without a ProductLine folder there is no catalogue to show.
        {"stations", 1, "error 0x85040015"},
    };
    for (const auto& s : steps) {
        // Each step is a new process, so it sees the effect of earlier steps only through the
        // file.
        const ToolRun run = Tool(dir / "work", s.args);
        EXPECT_EQ(run.status, s.status) << s.args << "\n" << run.output;
        EXPECT_NE(run.output.find(s.output), std::string::npos) << s.args << "\n" << run.output;
    }
    // Removing the last station keeps the file with both containers empty. The whole text is
    // compared, so the indentation and the missing final line break count too.
    EXPECT_EQ(ReadFile(dir / "cat/ProductLine/WFStationItem.json"),
              "{\n  \"ToolbarButtons\": [],\n  \"ToolbarButtonConfig\": {}\n}");
}

TEST(StationCommand, EditsOfAnUnreadableCatalogueAreRefused) {
    TempDir dir;
    fs::create_directory(dir / "ProductLine");
    WriteFile(dir / "ProductLine/WFStationItem.json", "{ broken");
    WriteFile(dir / "s1.json", kS1);
    // Without --catalogue-dir the catalogue is looked for under the folder the tool is started in,
    // here the temporary one.
    const ToolRun run = Tool(dir.Path(), "station add s1.json");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("error 0x85040010"), std::string::npos) << run.output;
    // Going on from an empty catalogue instead would overwrite whatever a user could still rescue
    // from the broken file.
    EXPECT_EQ(ReadFile(dir / "ProductLine/WFStationItem.json"), "{ broken");
}

TEST(StationCommand, ListingTheBundledCatalogueLeavesItUnchanged) {
    const fs::path file = wftest::SourceDir() / "config/ProductLine/WFStationItem.json";
    // The listing runs on the file in the source tree itself, not on a copy, so its content is
    // taken beforehand and compared at the end.
    const std::string before = ReadFile(file);
    const ToolRun run = Tool(wftest::SourceDir(), "stations --catalogue-dir config");
    EXPECT_EQ(run.status, 0) << run.output;
    // The spaces between the columns are part of the comparison, so a change of the column widths
    // fails here.
    EXPECT_NE(run.output.find("机加线\n  ST-MC-01   数控车床工位     st_lathe.bmp\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  ST-QC-02   视觉检测工位     st_vision.png\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("8 station(s) in 3 group(s)"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(file), before);
}

// Many processes adding stations at once, starting without a catalogue file:
// every one that reports success finds its station and item in the file, and
// of two adding the same "ID" one succeeds and the other is refused.
TEST(StationCommand, ConcurrentAddsAllReachTheFile) {
    TempDir dir;
    fs::create_directory(dir / "ProductLine");
    constexpr int kProcesses = 12;
    for (int i = 0; i < kProcesses; ++i) {
        // The number appears both in the identifier and in the item, for example "P3" with "n": 3,
        // so an item stored under another process's station would be noticed.
        WriteFile(dir / ("s" + std::to_string(i) + ".json"),
                  R"({"station":{"ID":"P)" + std::to_string(i) + R"("},"item":{"n":)" +
                      std::to_string(i) + "}}");
    }
    WriteFile(dir / "same.json", R"({"station":{"ID":"SAME"},"item":{}})");
    std::vector<std::string> commands;
    for (int i = 0; i < kProcesses; ++i)
        commands.push_back("station add s" + std::to_string(i) + ".json");
    // These two take the places 12 and 13 in the list, after the processes 0 to 11, and are picked
    // out by that position below.
    commands.push_back("station add same.json");
    commands.push_back("station add same.json");

    // All started before any is read, so that they run side by side.
    std::vector<FILE*> pipes;
    for (const std::string& args : commands) {
        pipes.push_back(StartTool(dir.Path(), args));
        ASSERT_NE(pipes.back(), nullptr);
    }
    std::vector<ToolRun> runs;
    // The pipes are drained one after another while the rest keep running; a tool that fills its
    // pipe just waits for its turn. The file may be read only after this loop, when all processes
    // have ended.
    for (FILE* pipe : pipes) runs.push_back(FinishTool(pipe));

    const std::string file = ReadFile(dir / "ProductLine/WFStationItem.json");
    for (int i = 0; i < kProcesses; ++i) {
        const std::string id = "P" + std::to_string(i);
        EXPECT_EQ(runs[i].status, 0) << runs[i].output;
        if (runs[i].status != 0) continue;
        // The closing quote belongs to the searched text; without it "P1" would also be found in
        // "P10" and "P11".
        EXPECT_NE(file.find("\"ID\": \"" + id + "\""), std::string::npos)
            << id << " reported added, not in\n"
            << file;
        EXPECT_NE(file.find("\"" + id + "\": {\n      \"n\": " + std::to_string(i)),
                  std::string::npos)
            << id << "\n"
            << file;
    }
    const ToolRun& first = runs[kProcesses];
    const ToolRun& second = runs[kProcesses + 1];
    // Which of the two wins depends on timing, so the test accepts either and then looks for the
    // duplicate error in the output of the one that lost.
    EXPECT_EQ((first.status == 0) + (second.status == 0), 1) << first.output << second.output;
    EXPECT_NE((first.status == 0 ? second : first).output.find("error 0x85060003"),
              std::string::npos);
    // Two entries with the same "ID" could be written even though one process reported a refusal,
    // so the occurrences in the file are counted as well.
    size_t same = 0;
    for (size_t at = file.find("\"ID\": \"SAME\""); at != std::string::npos;
         at = file.find("\"ID\": \"SAME\"", at + 1))
        ++same;
    EXPECT_EQ(same, 1u) << file;
}
