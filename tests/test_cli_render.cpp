// The render command of the command-line tool, run as a program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <string>

#include "support/TestSupport.h"

namespace {

using Outcome = wftest::CommandResult;

Outcome RunTool(const std::string& arguments) { return wftest::RunCommand(std::string(WF_CLI_FILE) + " " + arguments); }

std::string Sample() { return (wftest::SourceDir() / "examples" / "sample-route.json").string(); }

}  // namespace

TEST(CliRender, DrawsTheSampleRouteAndItsSelection) {
    wftest::TempDir dir;
    const std::string plain = (dir / "plain.png").string(), selected = (dir / "selected.png").string();
    Outcome o = RunTool("render " + Sample() + " -o " + plain);
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(o.output, plain + ": 1726 x 718, 43 elements\n");
    o = RunTool("render " + Sample() + " -o " + selected + " --select 3");
    ASSERT_EQ(o.status, 0) << o.output;

    const QImage a(QString::fromStdString(plain)), b(QString::fromStdString(selected));
    ASSERT_EQ(a.size(), QSize(1726, 718));
    ASSERT_EQ(b.size(), a.size());
    int ink = 0, differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if ((a.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++ink;
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++differing;
                EXPECT_EQ(b.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;  // only black marks are added
            }
        }
    EXPECT_GT(ink, 20000);
    EXPECT_GT(differing, 4 * 20);
    EXPECT_LE(differing, 4 * 36);
}

TEST(CliRender, FailuresExitWithOneAndWriteNothing) {
    wftest::TempDir dir;
    const std::string out = (dir / "out.png").string();
    Outcome o = RunTool("render " + (dir / "missing.json").string() + " -o " + out);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.output.substr(0, 10), "0x85040014");
    o = RunTool("render " + Sample() + " -o " + out + " --select 999");
    EXPECT_EQ(o.status, 1);
    o = RunTool("render " + Sample() + " -o " + (dir / "no-folder" / "out.png").string());
    EXPECT_EQ(o.status, 1);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}
