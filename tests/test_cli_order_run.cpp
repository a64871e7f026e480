// The order and run commands of the command-line tool, run as a program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/TestSupport.h"

namespace {

using Outcome = wftest::CommandResult;

// Arguments are joined on as they are, without quoting, so a caller must quote whatever needs it.
Outcome RunTool(const std::string& arguments) {
    return wftest::RunCommand(std::string(WF_CLI_FILE) + " " + arguments);
}

std::string Sample() { return (wftest::SourceDir() / "examples" / "sample-route.json").string(); }

TEST(CliOrder, PrintsTheOperationsOfTheSampleRouteInLineOrder) {
    const Outcome o = RunTool("order " + Sample());
    EXPECT_EQ(o.status, 0);
    // The whole output is compared, so the tab after the number, the newline at the end and the
    // absence of any other text all count.
    EXPECT_EQ(o.output,
              "1\t毛坯检验\n2\t粗铣底面\n3\t钻定位孔\n4\t精铣端面\n5\t镗轴承孔\n6\t攻丝\n"
              "7\t去毛刺\n8\t清洗\n9\t压装轴承\n10\t涂胶封合\n11\t拧紧端盖\n12\t气密检测\n");
}

TEST(CliOrder, FailuresPrintTheCodeAndExitWithOne) {
    wftest::TempDir dir;
    // A lone node with no work line at all: the file is read, but the route can't be put in order.
    wftest::WriteFile(dir / "isolated.json",
                      R"({"WorkNodes":[{"id":"1","name":"a"}],"WorkLines":[]})");
    Outcome o = RunTool("order " + (dir / "isolated.json").string());
    EXPECT_EQ(o.status, 1);
    // Ten characters are just the code, \"0x\" and eight hex digits. The wording after it is free
    // to change.
    EXPECT_EQ(o.output.substr(0, 10), "0x88000002");
    o = RunTool("order " + (dir / "missing.json").string());
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.output.substr(0, 10), "0x85040014");
}

TEST(CliRun, RunsTheBundledTableOnAnElementOfTheRoute) {
    const std::string config = " --config-dir " + (wftest::SourceDir() / "config").string();
    // Element 33 is a work line, and its two ends come back as StartID and EndID after the result
    // code.
    Outcome o = RunTool("run DescribeLine " + Sample() + " --element 33" + config);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.output,
              "0x00000000\n{\"StartID\":\"1\",\"EndID\":\"2\",\"__result__\":true,\"message\":"
              "\"工作线[33]: 1 → 2\"}\n");

    // A step nested in its operation is found, and refused: it is not an operation.
    o = RunTool("run MarkInspected " + Sample() + " --element 13" + config);
    EXPECT_EQ(o.status, 1);
    // The eleventh character is the newline, so the code must stand alone on its line.
    EXPECT_EQ(o.output.substr(0, 11), "0x80070057\n");

    // The record the procedure changed is printed after the arguments.
    o = RunTool("run MarkInspected " + Sample() + " --element 5" + config);
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.output.find("\"inspected\":true"), std::string::npos);

    // An unknown procedure still prints a result code and an empty argument object, and needs no
    // element to get that far.
    o = RunTool("run NoSuchProcedure " + Sample() + config);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.output, "0x00000001\n{}\n");

    // Here the name is known but no element has the id, so the failure comes from the lookup in
    // the route.
    o = RunTool("run DescribeLine " + Sample() + " --element 999" + config);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.output.substr(0, 10), "0x88000010");
}

}  // namespace
