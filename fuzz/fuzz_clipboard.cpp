// Clipboard content from fuzzed text pasted onto a designer view of a small
// route, twice, then copied and pasted again: the reader of the
// "WORKFLOWOBJ" fragment (a route document of nodes and the lines between
// them), the fresh identifiers and the offsets of repeated pastes, at any
// coordinates and widths. Every element of the view keeps an identifier of
// its own, and the report stays whole.
#include <cstdint>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "replay/CDesignerScriptPlayer.h"
#include "designer/CWfDesignerView.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonTextReader.h"
#include "model/CDrawProcess.h"
#include "platform/IClipboard.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtSurface.h"

extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace {

const char16_t kRoute[] =
    uR"({"WorkNodes":[
 {"id":"11","name":"B","__objecttype__":0,"Location":[300,200],"RectShape":[300,200,260,400]},
 {"id":"10","name":"A","__objecttype__":0,"Location":[50,40],"RectShape":[50,40,100,150]}],
 "WorkLines":[{"id":"L20","StartID":"10","EndID":"11"}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    CQtDC::EnsureGuiApplication();
    static CHeadlessWindowSystem system(&MakeQtSurface);
    CScopedWindowSystem scope(system);
    CDesignerScriptPlayer player(system);
    WF_FUZZ_REQUIRE(player.LoadRouteText(kRoute) == 0);
    IClipboard::Current().SetData(u"WORKFLOWOBJ",
                                  std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    HRESULT code = 0;
    const bool played = player.Play(
        R"({"size":[640,480],"events":[{"paste":true},{"paste":true},{"key":"A","ctrl":true},)"
        R"({"copy":true},{"paste":true},{"move":[300,300]}]})",
        &error, &code);
    WF_FUZZ_REQUIRE(played || code < 0);

    std::set<std::u16string> ids;
    for (const CDrawObject* element : player.View()->GetProcess()->GetAllElements())
        WF_FUZZ_REQUIRE(ids.insert(element->GetID()).second);
    GenericDocument2 report;
    WF_FUZZ_REQUIRE(wfjson::ReadText(player.Report(false), report, wf::kMaxJsonDepth).ok);
    return 0;
}
