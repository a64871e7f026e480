// Event scripts from fuzzed text played on a designer view of a small route,
// as `wfdesigner replay` plays them: the script reader (encoding, nesting,
// size and event bounds), the check of every verb and then the gestures,
// keys, zooms, clipboard, print and answers on the headless binding, under
// the sanitizers. A freed element that the view still paints or selects, an
// overflow in the geometry of a gesture, a coded exception escaping an event
// all end the run.
//
// The first byte picks the route (three operations in a chain, the same at
// the ends of the coordinate range, or none); the rest is the script. A
// refused script has a negative code or none; the report is whole JSON with
// every member and a finite, positive scale.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "replay/CDesignerScriptPlayer.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonTextReader.h"
#include "platform/CView.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtSurface.h"

extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace {

const char16_t kChain[] =
    uR"({"WorkNodes":[
 {"id":"12","name":"C","__objecttype__":0,"SerialNo":3,"Location":[600,300],"RectShape":[600,300,360,700]},
 {"id":"11","name":"B","__objecttype__":0,"SerialNo":2,"Location":[300,200],"RectShape":[300,200,260,400]},
 {"id":"13","name":"s","__objecttype__":1,"Location":[320,420],"RectShape":[320,420,470,370]},
 {"id":"10","name":"A","__objecttype__":0,"SerialNo":1,"Location":[50,40],"RectShape":[50,40,100,150]}],
 "WorkLines":[{"id":"L20","StartID":"10","EndID":"11"},
              {"id":"L22","StartID":"13","EndID":"11","LineWidth":3},
              {"id":"L21","StartID":"11","EndID":"12","DrawLineType":1}]})";

const char16_t kEnds[] =
    uR"({"WorkNodes":[
 {"id":"1","name":"far","__objecttype__":0,"Location":[2147483600,2147483600],"RectShape":[2147483600,2147483600,2147483647,2147483647]},
 {"id":"2","name":"near","__objecttype__":0,"Location":[-2147483648,-2147483648],"RectShape":[-2147483648,-2147483648,-2147483600,-2147483600]}],
 "WorkLines":[{"id":"3","StartID":"1","EndID":"2","DrawLineType":2}]})";

const char16_t kEmpty[] = uR"({"WorkNodes":[],"WorkLines":[]})";

// The headless printer of the target paints the page into a small picture
// instead of writing a file.
PrintOutcome PaintPage(const std::string&, const PrintJob&, const IPrintService::PaintPage& paint,
                       std::string*) {
    CQtDC dc(CSize(64, 48));
    WF_FUZZ_REQUIRE(dc.IsValid());
    dc.m_bPrinting = true;
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, 64, 48);
    paint(dc, info);
    return PrintOutcome::Printed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) return 0;
    CQtDC::EnsureGuiApplication();
    static CHeadlessWindowSystem system(&MakeQtSurface);
    CScopedWindowSystem scope(system);
    CDesignerScriptPlayer player(system);
    player.SetPdfWriter(&PaintPage);
    const char16_t* routes[] = {kChain, kEnds, kEmpty};
    WF_FUZZ_REQUIRE(player.LoadRouteText(routes[data[0] % 3]) == 0);

    const std::string script(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    HRESULT code = 0;
    if (!player.Play(script, &error, &code)) {
        WF_FUZZ_REQUIRE(code <= 0);
        WF_FUZZ_REQUIRE(!error.empty());
    }

    GenericDocument2 report;
    WF_FUZZ_REQUIRE(wfjson::ReadText(player.Report(false), report, wf::kMaxJsonDepth).ok);
    WF_FUZZ_REQUIRE(report.IsObject());
    for (const char* member : {"elements", "selection", "zoom", "gesture", "view_mode",
                               "next_serial", "notifications", "message_boxes", "menus", "prints",
                               "log"})
        WF_FUZZ_REQUIRE(report.HasMember(member));
    const double scale = report["zoom"]["scale"].GetDouble();
    WF_FUZZ_REQUIRE(std::isfinite(scale) && scale > 0);
    return 0;
}
