// The script player's refusals at its own level: a coded exception raised by
// an event (of a verb a host added) stops the script at that event and
// becomes the refusal; reading a script bounds its nesting.
#include <gtest/gtest.h>

#include <string>

#include "replay/CDesignerScriptPlayer.h"
#include "foundation/ErrorCodes.h"
#include "foundation/RaiseException.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"

TEST(ScriptPlayer, ACodedExceptionOfAnEventStopsTheScriptWithItsIndexAndCode) {
    CHeadlessWindowSystem system(&MakeQtSurface);
    CScopedWindowSystem scope(system);
    CDesignerScriptPlayer player(system);
    int played = 0;
    player.AddVerb("fail", [&played](const GenericValue2& e, bool run, std::string*) {
        if (run) {
            ++played;
            if (e["fail"].GetBool()) RaiseVantorException(wf::kJsonMemberWrongType, u"wrong type");
        }
        return true;
    });
    std::string error;
    HRESULT code = 0;
    EXPECT_FALSE(player.Play(R"({"events":[{"fail":false},{"key":"A"},{"fail":true},{"fail":false}]})",
                             &error, &code));
    EXPECT_EQ(code, wf::kJsonMemberWrongType);
    EXPECT_EQ(error, "event 2 (fail): wrong type");
    EXPECT_EQ(played, 2);
    // The player stays usable: the next script plays.
    EXPECT_TRUE(player.Play(R"({"events":[{"fail":false}]})", &error, &code)) << error;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(played, 3);
}
