// A route document from fuzzed text through the data adapter: load it into
// a container, save it. Result codes are 0 or negative. When both succeed,
// the saved document is a fixed point: loading it into a fresh container
// and saving again gives the same text. A failed save leaves the result
// object as it was.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "adapters/C3DWfDataAdapter.h"
#include "foundation/CJsonObject.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"

namespace {

// Loads text and saves into a result that already holds a member of its
// own; returns the save's code (or the load's when it failed).
LONG LoadAndSave(const std::u16string& text, std::string& saved, bool& loadedOk) {
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    CJsonObject unused;
    const LONG loaded = adapter.LoadWFFromString(text, unused);
    WF_FUZZ_REQUIRE(loaded <= 0);
    WF_FUZZ_REQUIRE(unused.ToJsonUtf8() == "{}");
    loadedOk = loaded == 0;
    if (!loadedOk) return loaded;

    CJsonObject result;
    result.SetStringValue(u"ProcessName", u"保留");
    const std::string before = result.ToJsonUtf8();
    const LONG code = adapter.SaveWF(result);
    WF_FUZZ_REQUIRE(code <= 0);
    if (code != 0) {
        WF_FUZZ_REQUIRE(result.ToJsonUtf8() == before);
        return code;
    }
    // Saving keeps the members it does not write.
    WF_FUZZ_REQUIRE(result.GetStringValue(u"ProcessName") == u"保留");
    saved = result.ToJsonUtf8();
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Bytes that are not UTF-8 reach the adapter as replacement characters.
    const std::u16string text =
        platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

    std::string once;
    bool loaded = false;
    if (LoadAndSave(text, once, loaded) != 0) return 0;

    std::string twice;
    const LONG again = LoadAndSave(platform::FromUtf8(once), twice, loaded);
    WF_FUZZ_REQUIRE(loaded);
    WF_FUZZ_REQUIRE(again == 0);
    WF_FUZZ_REQUIRE(twice == once);
    return 0;
}
