// CJsonObject::CreateFrom on arbitrary bytes: either a coded exception, or an
// object whose text parses back to the same text.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "foundation/CJsonObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CJsonObject json;
    try {
        json.CreateFromUtf8(text);
    } catch (const CVantorException& e) {
        RequireCoded(e);
        WF_FUZZ_REQUIRE(json.IsEmpty());
        return 0;
    }
    const std::string once = json.ToJsonUtf8();
    CJsonObject again;
    again.CreateFromUtf8(once);
    WF_FUZZ_REQUIRE(again.ToJsonUtf8() == once);
    // The UTF-16 interface gives the same document.
    CJsonObject wide;
    wide.CreateFrom(json.ToJson());
    WF_FUZZ_REQUIRE(wide.ToJsonUtf8() == once);
    return 0;
}
