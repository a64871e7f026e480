// The replay command of the command-line tool, run as a program: a script
// played on the sample route writes its report and picture; a bad script is
// refused naming the event, with exit 2 and nothing written.
#include <gtest/gtest.h>

#include <QImage>

#include <sys/stat.h>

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
    // Scripts read as routes are: UTF-8 checked, nesting bounded, sizes and
    // event counts bounded, each refusal with its code.
    std::string manyEvents = R"({"events":[)";
    for (int i = 0; i <= 100000; ++i) manyEvents += i ? R"(,{"key":"A"})" : R"({"key":"A"})";
    manyEvents += "]}";
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {R"({"events":[{"press":[1,2]},{"fly":[1,2]}]})", "event 1: unknown event \"fly\""},
        {R"({"events":[{"move":["a",2]}]})", "event 0: a point is two integers"},
        {R"({"events":[)", "0x85040010"},
        {"{\"events\":[{\"item\":{\"a\":\"\xff\"}}]}", "0x85040013"},
        {R"({"events":[)" + std::string(200000, '[') + std::string(200000, ']') + "]}",
         "0x85040012"},
        {R"({"events":[{"zoom":"out","factor":1e-40}]})",
         "event 0: a zoom factor is a number from 1 to 100"},
        {R"({"events":[{"zoom":"in","factor":101}]})", "a zoom factor is a number from 1 to 100"},
        {manyEvents, "0x85090001"},
        {R"({"events":[]})" + std::string((16u << 20), ' '), "0x85040016"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        wftest::WriteFile(dir / "bad.json", c.script);
        const std::string report = (dir / "report.json").string(), png = (dir / "end.png").string();
        const wftest::CommandResult o =
            RunTool("replay " + Sample() + " " + (dir / "bad.json").string() + " -o " + report +
                    " --png " + png);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
        EXPECT_FALSE(std::filesystem::exists(report));
        EXPECT_FALSE(std::filesystem::exists(png));
    }
}

// A FIFO in the place of the script used to block the tool for good; it is
// refused at once, as routes are.
TEST(CliReplay, AFifoAsTheScriptIsRefusedAtOnce) {
    wftest::TempDir dir;
    const std::filesystem::path fifo = dir / "script.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const wftest::CommandResult o =
        wftest::RunCommand("timeout 20 " + std::string(WF_CLI_FILE) + " replay " + Sample() + " " +
                               fifo.string(),
                           true);
    EXPECT_EQ(o.status, 2) << o.output;
    EXPECT_NE(o.output.find("0x85040014"), std::string::npos) << o.output;
}

#if defined(__SANITIZE_ADDRESS__)
TEST(CliReplay, RunningOutOfMemoryGivesItsCode) {
    GTEST_SKIP() << "the address sanitizer needs an address space that a limit would take away";
}
#else
// With the address space limited, replay used to crash writing its report
// through a null buffer (the report's allocations went unchecked). At the
// limits between what the toolkit and the route need and what a run of many
// pastes needs, it now succeeds or reports 0x8007000E with exit 1, leaving
// the report file as it was.
TEST(CliReplay, RunningOutOfMemoryGivesItsCode) {
    wftest::TempDir dir;
    std::string events = R"({"press":[5,5]},{"move":[1270,790]},{"release":[1270,790]},)"
                         R"({"copy":true})";
    for (int i = 0; i < 150; ++i) events += R"(,{"paste":true})";
    wftest::WriteFile(dir / "script.json", R"({"events":[)" + events + "]}");
    wftest::WriteFile(dir / "empty.json", R"({"events":[]})");
    const std::filesystem::path report = dir / "report.json";
    const std::string before = "the previous report\n";
    const auto run = [&](long kib, const char* script) {
        wftest::WriteFile(report, before);
        return wftest::RunCommand("ulimit -v " + std::to_string(kib) + " && exec '" +
                                      WF_CLI_FILE + "' replay '" + Sample() + "' '" +
                                      (dir / script).string() + "' -o '" + report.string() + "'",
                                  true);
    };
    // The least limit (KiB, to 1 MiB) at which the script plays.
    const auto least = [&](const char* script) {
        long low = 1 << 10, high = 4L << 20;
        while (high - low > 1024) {
            const long mid = low + (high - low) / 2;
            (run(mid, script).status == 0 ? high : low) = mid;
        }
        return high;
    };
    // From what the toolkit and the route need to what the pastes need.
    const long start = least("empty.json");
    const long enough = least("script.json");
    ASSERT_GT(enough, start);
    int outOfMemory = 0;
    constexpr int kSteps = 24;
    for (int step = 0; step < kSteps; ++step) {
        const long kib = start + (enough - start) * step / kSteps;
        const wftest::CommandResult o = run(kib, "script.json");
        SCOPED_TRACE("within " + std::to_string(kib) + " KiB:\n" + o.output);
        if (o.status == 0) continue;
        ASSERT_EQ(o.status, 1);
        EXPECT_NE(o.output.find("0x8007000e"), std::string::npos);
        EXPECT_EQ(Read(report), before);
        ++outOfMemory;
    }
    EXPECT_GT(outOfMemory, 0);
}
#endif

namespace {

// The number of pixels of a PGM picture (binary, 8-bit) darker than white.
long InkedPixels(const std::string& pgm) {
    std::istringstream in(pgm);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (magic != "P5" || w <= 0 || h <= 0) return -1;
    long inked = 0;
    for (int i = 0; i < w * h; ++i)
        if (in.get() < 250) ++inked;
    return inked;
}

}  // namespace

// The print commands reached no handler; on the headless binding a print
// now writes the canvas to the PDF file the script answers, a cancelled one
// writes nothing, and a failed one is told in a message box.
TEST(CliReplay, PrintCommandsWriteTheCanvasToTheAnsweredPdf) {
    wftest::TempDir dir;
    const std::filesystem::path pdf = dir / "route.pdf", preview = dir / "preview.pdf";
    wftest::WriteFile(dir / "blocker", "a file where a folder is expected");
    wftest::WriteFile(dir / "print.json",
                      R"({"events":[{"answer":{"print":")" + pdf.string() +
                          R"("}},{"print":"dialog"},{"answer":{"print":null}},{"print":"direct"},)"
                          R"({"answer":{"print":")" + preview.string() +
                          R"("}},{"print":"preview"},{"answer":{"print":")" +
                          (dir / "blocker" / "x.pdf").string() + R"("}},{"print":"dialog"}]})");
    const std::string report = (dir / "report.json").string();
    const wftest::CommandResult o =
        RunTool("replay " + Sample() + " " + (dir / "print.json").string() + " -o " + report);
    ASSERT_EQ(o.status, 0) << o.output;
    rapidjson::Document r;
    r.Parse(Read(report).c_str());
    ASSERT_TRUE(r.IsObject());
    const auto& prints = r["prints"];
    ASSERT_EQ(prints.Size(), 4u);
    const char* const expected[][2] = {
        {"dialog", "printed"}, {"direct", "cancelled"}, {"preview", "printed"}, {"dialog", "failed"}};
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        EXPECT_STREQ(prints[i]["mode"].GetString(), expected[i][0]) << i;
        EXPECT_STREQ(prints[i]["outcome"].GetString(), expected[i][1]) << i;
    }
    ASSERT_EQ(r["message_boxes"].Size(), 1u);
    EXPECT_EQ(std::string(r["message_boxes"][0].GetString()).rfind("打印失败：", 0), 0u);

    const std::string bytes = Read(pdf);
    ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(preview));
    const wftest::CommandResult info = wftest::RunCommand("pdfinfo '" + pdf.string() + "'", true);
    if (info.status != 0) GTEST_SKIP() << "poppler's tools are not installed";
    EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
    // The page shows the route: its pictures and lines ink a part of it.
    const wftest::CommandResult page =
        wftest::RunCommand("pdftoppm -gray -r 24 -singlefile '" + pdf.string() + "'", false);
    const long inked = InkedPixels(page.output);
    EXPECT_GT(inked, 200) << "a blank page";
}
