// A route document from fuzzed text painted as the canvas paints it: load
// it, settle the line routes, and draw every element (selected ones with
// their marks) into a small picture. Coordinates may be anything a record
// holds, so the geometry of nodes, captions, routes and arrows meets the
// ends of the 32-bit range; the sanitizers stop the run on any overflow.
//
// The first byte says whether the elements are drawn selected; the rest is
// the document. The measured extent covers at least the canvas margin, and
// a second paint of the settled routes measures the same extent.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfCanvasPainter.h"
#include "foundation/CJsonObject.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"
#include "platform/qt/CQtDC.h"

// Qt's font lookup leaves a few bytes of fontconfig's own state allocated at
// exit; the leak check ignores them.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool selected = (data[0] & 1) != 0;
    const std::u16string text =
        platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    CQtDC::EnsureGuiApplication();
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    CJsonObject unused;
    const LONG loaded = adapter.LoadWFFromString(text, unused);
    WF_FUZZ_REQUIRE(loaded <= 0);
    if (loaded != 0) return 0;
    if (selected) {
        for (CDrawObject* element : process.GetAllElements()) element->SetCurSelected(1);
    }

    CWfCanvasPainter::SettleRoutes(process);
    // A picture far smaller than the drawing: what lies outside is clipped,
    // but every element still computes all of its geometry.
    CQtDC dc(CSize(64, 64));
    WF_FUZZ_REQUIRE(dc.IsValid());
    const CSize extent = CWfCanvasPainter::PaintElements(dc, process, CSize(64, 64), CSize(0, 0));
    WF_FUZZ_REQUIRE(extent.cx >= CWfCanvasPainter::kCanvasMargin &&
                    extent.cy >= CWfCanvasPainter::kCanvasMargin);
    const CSize again = CWfCanvasPainter::PaintElements(dc, process, CSize(64, 64), CSize(0, 0));
    WF_FUZZ_REQUIRE(again == extent);
    return 0;
}
