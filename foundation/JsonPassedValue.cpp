#include "foundation/JsonPassedValue.h"

#include "foundation/ErrorCodes.h"
#include "foundation/JsonTextReader.h"
#include "foundation/JsonTextWriter.h"

namespace wfjson {

void PassedValueText::Name(std::string_view name) {
    Separate();
    AppendScalarText(GenericValue2(rapidjson::StringRef(name.data(), name.size())), m_text);
    m_afterName = true;
}

void PassedValueText::Scalar(const GenericValue2& v) {
    Separate();
    AppendScalarText(v, m_text);
}

GenericValue2 ReadPassedValue(const GenericValue2& passed, GenericAllocator2& alloc) {
    // The document parses into the caller's pool and lets the value go
    // without freeing anything (the pool frees nothing on its own). The
    // text is the writer's for a value read before, so it reads back.
    GenericDocument2 document(&alloc);
    ReadText(PassedText(passed), document, wf::kMaxJsonDepth);
    GenericValue2 value;
    value = static_cast<GenericValue2&>(document);  // moves
    return value;
}

}  // namespace wfjson
