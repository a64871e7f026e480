// Stack mode of the diagnostic capture. Every test that depends on the
// marker files is in one test: tests of one program may run at once in
// separate processes, and they share the markers beside the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/CStackCapture.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/RaiseException.h"
#include "platform/CString.h"
#include "support/CaptureMarkers.h"

// Declared by hand with C linkage, so the symbol has the plain name that the test looks for in the
// last frame.
extern "C" int VantorRespond(void (*callback)(void*), void* context);

namespace {

// Kept out of line so that it has a frame of its own, which the test finds by name. The unused
// parameter is there to fit the callback type.
__attribute__((noinline)) void RaiseInsideService(void*) {
    RaiseVantorException(wf::kJsonMemberAbsent, u"json member [WorkNodes] not exist!");
}

// Calls the test module, which calls back into RaiseInsideService.
__attribute__((noinline)) CVantorException RaiseThroughService() {
    try {
        VantorRespond(&RaiseInsideService, nullptr);
    } catch (const CVantorException& e) {
        // Returned by value, because the caught object ends with the handler.
        return e;
    }
    // ADD_FAILURE records the failure and goes on; a fatal ASSERT could not be used in a function
    // that returns a value.
    ADD_FAILURE() << "nothing was raised";
    return CVantorException(0, u"");
}

// getline gives the same lines with or without a final line end, so the test has to check the last
// character of the text separately.
std::vector<std::string> Lines(const std::u16string& text) {
    std::vector<std::string> lines;
    std::istringstream in(platform::ToUtf8(text));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(StackCapture, MarkerFilesDecideTheStackText) {
    // The raise without a marker has to come first, before Create adds one below.
    wftest::CaptureMarkers markers;

    {
        SCOPED_TRACE("no marker file: no diagnostic, code and message kept");
        const CVantorException e = RaiseThroughService();
        EXPECT_EQ(e.GetCode(), wf::kJsonMemberAbsent);
        EXPECT_EQ(e.GetMessage(), u"json member [WorkNodes] not exist!");
        EXPECT_TRUE(e.GetStackInfo().empty());
    }

    markers.Create(".pdb");
    const CVantorException e = RaiseThroughService();
    EXPECT_EQ(e.GetCode(), wf::kJsonMemberAbsent);
    EXPECT_EQ(e.GetMessage(), u"json member [WorkNodes] not exist!");
    const std::vector<std::string> lines = Lines(e.GetStackInfo());
    ASSERT_GE(lines.size(), 3u) << platform::ToUtf8(e.GetStackInfo());

    // A frame is "module!symbol", with " at file:line" after it where the source is known.
    // Placeholders stand in for an unknown module or symbol, the latter with an error number.
    const std::regex frame(
        R"(^([^!\n]+|<no module>)!([^ \n]+|<no symbol>error:[0-9]+)( at [^\n]+:[0-9]+)?$)");
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, frame)) << line;

    // The raise itself, then the callback with its source line, and the
    // service's entry point as the last frame: the test body above it is cut.
    const std::string text = platform::ToUtf8(e.GetStackInfo());
    EXPECT_NE(text.find("RaiseVantorException"), std::string::npos) << text;
    const auto callback = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("RaiseInsideService") != std::string::npos;
    });
    ASSERT_NE(callback, lines.end()) << text;
    // rfind with position 0 can match at the start only, so this is a test for a prefix.
    EXPECT_EQ(callback->rfind("test_stack_capture!", 0), 0u) << *callback;
    EXPECT_NE(callback->find("test_stack_capture.cpp:"), std::string::npos) << *callback;
    EXPECT_EQ(lines.back().rfind("vantorcoreservice!VantorRespond", 0), 0u) << text;
    EXPECT_EQ(text.find("RaiseThroughService"), std::string::npos) << text;
    EXPECT_NE(text.back(), '\n') << "no line end after the last frame";

    {
        SCOPED_TRACE("threads raising at once each get their own complete walk");
        // The vector has its full size before the threads start and each thread writes its own
        // element, so no lock is needed; the texts are read after the joins.
        std::vector<std::u16string> texts(4);
        std::vector<std::thread> threads;
        for (std::u16string& t : texts) {
            threads.emplace_back([&t] { t = RaiseThroughService().GetStackInfo(); });
        }
        for (std::thread& t : threads) t.join();
        for (const std::u16string& t : texts) {
            const std::vector<std::string> own = Lines(t);
            ASSERT_FALSE(own.empty());
            EXPECT_NE(platform::ToUtf8(t).find("RaiseInsideService"), std::string::npos);
            EXPECT_EQ(own.back().rfind("vantorcoreservice!VantorRespond", 0), 0u)
                << platform::ToUtf8(t);
        }
    }
}

// The folder, a leading "lib" and the suffix are dropped. In "libsound.so-helper.so.2" the first
// ".so" runs on into "-helper" and is part of the name, so the cut is made at ".so.2" and
// "sound.so-helper" remains. The leading dot of ".hidden" does not start a suffix.
TEST(StackCapture, ModuleNameDropsLibPrefixAndSharedObjectSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/x/libvantorcoreservice.so.1", "vantorcoreservice"},
        {"libvantorcoreservice.so", "vantorcoreservice"},
        {"/lib/x86_64-linux-gnu/libc.so.6", "c"},
        {"/lib64/ld-linux-x86-64.so.2", "ld-linux-x86-64"},
        {"/usr/lib/libQt6Core.so.6.4.2", "Qt6Core"},
        {"/usr/lib/libsound.so-helper.so.2", "sound.so-helper"},
        {"/work/build/tests/test_stack_capture", "test_stack_capture"},
        {"/usr/bin/tool.bin", "tool"},
        {"/usr/bin/.hidden", ".hidden"},
    };
    for (const auto& [file, module] : cases)
        EXPECT_EQ(CStackCapture::ModuleNameOf(file), module) << file;
}
