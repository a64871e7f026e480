// The route check lists every rule failure with the save's codes, each
// naming its element; its first failure is the one a save reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfRouteCheck.h"
#include "foundation/CJsonObject.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawObject.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"
#include "support/RouteFixture.h"

namespace {

// One route with the failures it must give. A node is its type letter and its ID, as in "O1", and
// "1>2" is a line from node 1 to node 2; the unknown-type case uses X on purpose.
struct Case {
    const char* name;
    const char* nodes;
    const char* lines;
    // Each failure as "code:id", "code:" for the route as a whole.
    std::vector<std::string> failures;
};

// The cast gives %x the unsigned argument it needs, and 16 bytes hold the eight digits with their
// terminator. A null element adds nothing after the colon, which tells "88000008:" for a route
// without an end from "88000008:2" for one end too many.
std::string Text(const CWfRouteFailure& f) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(f.code));
    return std::string(hex) + ":" + (f.element ? platform::ToUtf8(f.element->GetID()) : "");
}

}  // namespace

TEST(RouteCheck, ListsEveryFailureInTheSavesOrderWithTheSavesCodes) {
    const Case cases[] = {
        {"valid", "O1 S2 O3", "2>1 1>3", {}},
        {"two ends and an isolated node",
         "O1 O2 O3",
         "1>2",
         {"88000008:2", "88000008:3", "88000002:3"}},
        {"operation into a step, and the step ends nothing",
         "O1 S2 O3",
         "1>2 1>3",
         {"88000005:L1", "88000006:1", "88000004:2"}},
        {"two successors, two steps without a way out",
         "O1 O2 O3 S4 S5",
         "1>2 1>3 2>3",
         {"88000006:1", "88000004:4", "88000004:5", "88000002:4", "88000002:5"}},
        {"a cycle: no end, no start",
         "O1 O2 O3",
         "1>2 2>3 3>1",
         {"88000008:", "88000001:", "88000007:", "88000009:1", "88000009:2", "88000009:3"}},
        {"unknown object type, so no final operation", "O1 X2", "1>2", {"88000008:", "8800000a:2"}},
        // The cycle runs through the second successor of node 1: the list
        // follows every successor, while the save stops at the first failure.
        {"a cycle behind a node with two successors",
         "O1 O2 O3 O4",
         "1>2 1>3 3>1 2>4",
         {"88000006:1", "88000001:", "88000007:", "88000009:1", "88000009:3"}},
    };
    for (const Case& c : cases) {
        CDrawProcess process;
        C3DWfDataAdapter adapter(&process);
        CJsonObject unused;
        ASSERT_EQ(adapter.LoadWFFromString(platform::FromUtf8(wftest::RouteText(c.nodes, c.lines)),
                                           unused),
                  0)
            << c.name;
        std::vector<std::string> got;
        const std::vector<CWfRouteFailure> failures = CWfRouteCheck::Run(process);
        for (const CWfRouteFailure& f : failures) got.push_back(Text(f));
        EXPECT_EQ(got, c.failures) << c.name;
        CJsonObject saved;
        const LONG code = adapter.SaveWF(saved);
        EXPECT_EQ(code, failures.empty() ? 0 : failures.front().code)
            << c.name << ": the first is the save's";
    }
}

TEST(RouteCheck, AnEmptyRouteIsOneFailureOfTheRoute) {
    CDrawProcess process;
    const auto failures = CWfRouteCheck::Run(process);
    // Stops the test here on any other count, as the lines below index the first failure.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].code, wf::kWfEmpty);
    EXPECT_EQ(failures[0].element, nullptr);
}
