// Dump mode of the diagnostic capture: an ELF core file under the common
// documents folder. The marker-file cases are one test, since tests of one
// program may run at once and share the markers beside the program.
#include <gtest/gtest.h>

#include <elf.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/RaiseException.h"
#include "platform/CString.h"
#include "support/CaptureMarkers.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Kept out of line so that it has its own stack frame, since the last check of the test looks for
// this name in the backtrace of the core. The exception is returned by value, so the caller can
// read the diagnostic attached during the raise after the catch has ended.
__attribute__((noinline)) CVantorException RaiseForDump() {
    try {
        RaiseVantorException(wf::kJsonMemberWrongType, u"json member [Next] is not Array!");
    } catch (const CVantorException& e) {
        return e;
    }
    // Code 0 differs from the code raised above, so a raise that returned normally would fail the
    // caller's check of GetCode().
    return CVantorException(0, u"");
}

bool HaveGdb() { return std::system("command -v gdb >/dev/null 2>&1") == 0; }

// Collects standard output until fread returns 0. If the pipe can't be opened the result is empty,
// which makes a later search for a name fail rather than pass.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 4096> buffer;
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        output.append(buffer.data(), n);
    pclose(pipe);
    return output;
}

}  // namespace

TEST(DumpCapture, DumpModeWritesCoreUnderCommonDocuments) {
    wftest::CaptureMarkers markers;
    wftest::TempDir temp;
    const fs::path documents = temp / "Public/Documents";
    const fs::path log = temp / "Public/Velmor/Velmor Vantor/1.0/Log";
    // Only Documents is made here. The sibling Velmor tree stays absent, which is what the first
    // raise needs.
    fs::create_directories(documents);
    ASSERT_EQ(setenv("WFDESIGNER_COMMON_DOCUMENTS", documents.c_str(), 1), 0);
    // Both markers: dump mode wins.
    markers.Create(".pdb");
    markers.Create(".dump");

    {
        SCOPED_TRACE("the dump folder's parents are missing: no dump, no diagnostic");
        const CVantorException e = RaiseForDump();
        EXPECT_EQ(e.GetCode(), wf::kJsonMemberWrongType);
        EXPECT_TRUE(e.GetStackInfo().empty()) << platform::ToUtf8(e.GetStackInfo());
        EXPECT_FALSE(fs::exists(temp / "Public/Velmor"));
    }

    // Log now exists but Dump and the folder below it don't, so the second raise has to create
    // those itself.
    fs::create_directories(log);
    const CVantorException e = RaiseForDump();
    EXPECT_EQ(e.GetCode(), wf::kJsonMemberWrongType);
    EXPECT_EQ(e.GetMessage(), u"json member [Next] is not Array!");
    const std::string dump = platform::ToUtf8(e.GetStackInfo());
    // The text is compared unresolved, with "/../" still in it, so the prefix can't be built from
    // the log path although both name the same place.
    const std::string folder =
        documents.string() + "/../Velmor/Velmor Vantor/1.0/Log/Dump/" + markers.Base() + "/";
    // Fatal, because a diagnostic shorter than the prefix would make substr(folder.size()) below
    // throw.
    ASSERT_EQ(dump.substr(0, folder.size()), folder) << dump;
    // Four digits and five pairs of digits, then a version 4 UUID: its third group starts with 4
    // and its fourth with 8, 9, a or b.
    const std::regex name(
        R"(Throw-[0-9]{4}(-[0-9]{2}){5}-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\.dmp)");
    EXPECT_TRUE(std::regex_match(dump.substr(folder.size()), name)) << dump;

    // The one file in the folder is the complete core: no temporary left.
    ASSERT_TRUE(fs::is_regular_file(dump));
    EXPECT_EQ(fs::status(dump).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "the core holds the process's memory";
    EXPECT_EQ(std::distance(fs::directory_iterator(log / "Dump" / markers.Base()),
                            fs::directory_iterator()),
              1);
    // Zeroed first, so a file too short to hold a header fails the checks below instead of
    // comparing stray memory.
    Elf64_Ehdr header{};
    std::ifstream(dump, std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof(header));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.e_ident), SELFMAG),
              std::string(ELFMAG, SELFMAG));
    EXPECT_EQ(header.e_type, ET_CORE);
    EXPECT_GT(header.e_phnum, 1);

    // A process writes at most kMaxDumpsPerProcess core files; every later
    // raise carries a stack trace instead, and the log says once that the
    // limit was reached.
    ASSERT_EQ(setenv("WFDESIGNER_LOG_DIR", (temp / "log-records").c_str(), 1), 0);
    // Starts at 2 because the core checked above was the first; the raise without a folder must
    // not have used up a place. With a limit of 5, raises 2 to 5 would name core files and 6 to 8
    // would carry traces.
    for (int raise = 2; raise <= kMaxDumpsPerProcess + 3; ++raise) {
        SCOPED_TRACE("raise " + std::to_string(raise));
        const CVantorException more = RaiseForDump();
        EXPECT_EQ(more.GetCode(), wf::kJsonMemberWrongType);
        const std::string diagnostic = platform::ToUtf8(more.GetStackInfo());
        if (raise <= kMaxDumpsPerProcess) {
            EXPECT_TRUE(fs::is_regular_file(diagnostic)) << diagnostic;
        } else {
            EXPECT_NE(diagnostic.find("RaiseVantorException"), std::string::npos) << diagnostic;
            EXPECT_EQ(diagnostic.find(".dmp"), std::string::npos) << diagnostic;
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(log / "Dump" / markers.Base()),
                            fs::directory_iterator()),
              kMaxDumpsPerProcess);
    // All log files are joined, so a second notice is found whichever file it went to.
    std::string records;
    for (const auto& file : fs::directory_iterator(temp / "log-records"))
        records += wftest::ReadFile(file.path());
    const std::string notice =
        "dump limit reached: " + std::to_string(kMaxDumpsPerProcess) + " core files";
    const auto first = records.find(notice);
    EXPECT_NE(first, std::string::npos) << records;
    // If the notice was missing, first + 1 wraps round to 0 and this search finds nothing either,
    // so only the check above fails.
    EXPECT_EQ(records.find(notice, first + 1), std::string::npos) << records;
    unsetenv("WFDESIGNER_LOG_DIR");

    if (!HaveGdb()) {
        GTEST_SKIP() << "gdb is not installed; the core was not opened";
    }
    // The quotes are needed because the dump path contains a space. -nx ignores the user's gdb
    // start-up files, and turning debuginfod off avoids fetching symbols over the network.
    const std::string bt = RunCommand("gdb -nx -batch -ex 'set debuginfod enabled off' -ex bt '" +
                                      markers.Executable().string() + "' '" + dump + "' 2>&1");
    EXPECT_NE(bt.find("RaiseVantorException"), std::string::npos) << bt;
    EXPECT_NE(bt.find("RaiseForDump"), std::string::npos) << bt;
    // Google Test builds the test's class name from the suite and test names, so this matches the
    // frame of the test body that called RaiseForDump.
    EXPECT_NE(bt.find("DumpCapture_DumpModeWritesCoreUnderCommonDocuments"), std::string::npos)
        << bt;
}
