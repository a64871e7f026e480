// CJsonObject::CreateFrom on arbitrary bytes: either a coded exception, or an
// object whose text parses back to the same text. The same bytes as a file
// give the same outcome (code, offset and message alike), and the file
// stream beneath hands over exactly the bytes of a UTF-8 text after a
// leading byte-order mark, whatever blocks it reads them in.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "foundation/CJsonObject.h"
#include "foundation/Utf8FileStream.h"
#include "platform/CString.h"

namespace {

// The document's text, or the code and message of the failure.
std::string Outcome(CJsonObject& json, const std::function<void()>& read) {
    try {
        read();
        return json.ToJsonUtf8();
    } catch (const CVantorException& e) {
        RequireCoded(e);
        WF_FUZZ_REQUIRE(json.IsEmpty());
        return std::to_string(e.GetCode()) + e.what();
    }
}

void CheckFileReading(const std::string& text) {
    const std::string path = wffuzz::PrivateFolder() + "/text.json";
    wffuzz::WriteBytes(path, text);
    CJsonObject fromText, fromFile;
    WF_FUZZ_REQUIRE(Outcome(fromFile, [&] { fromFile.CreateFromFile(platform::FromUtf8(path)); }) ==
                    Outcome(fromText, [&] { fromText.CreateFromUtf8(text); }));

    std::string_view body(text);
    const size_t mark = body.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    body.remove_prefix(mark);

    std::FILE* f = std::fopen(path.c_str(), "rb");
    WF_FUZZ_REQUIRE(f != nullptr);
    wfjson::Utf8FileStream stream(f, 4 + text.size() % 13);
    // The mark is skipped with the first block, unless that block is not
    // UTF-8: then nothing at all is handed over.
    const size_t start = stream.Tell();
    WF_FUZZ_REQUIRE(start == mark || (start == 0 && stream.Peek() == '\0'));
    std::string taken;
    for (;;) {
        const size_t at = stream.Tell();
        WF_FUZZ_REQUIRE(at == start + taken.size());
        const char c = stream.Take();
        if (stream.Tell() == at) break;
        taken.push_back(c);
    }
    const bool complete = stream.Complete();
    std::fclose(f);
    WF_FUZZ_REQUIRE(complete == wfjson::IsUtf8(body));
    WF_FUZZ_REQUIRE(complete ? taken == body : body.substr(0, taken.size()) == taken);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckFileReading(text);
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
