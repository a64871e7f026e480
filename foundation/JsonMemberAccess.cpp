/*
 * Looks up members by UTF-16 keys converted to UTF-8, and turns an absent or wrongly typed member
 * into a coded exception quoting the key.
 */
#include "foundation/JsonMemberAccess.h"

namespace wfjson {

void RaiseAbsent(const std::u16string& key) {
    RaiseVantorException(wf::kJsonMemberAbsent, u"json member [" + key + u"] not exist!");
}

void RaiseNotObject(const std::u16string& key) {
    RaiseVantorException(wf::kJsonMemberWrongType, u"json member [" + key + u"] is not Object!");
}

void RaiseNotArray(const std::u16string& key) {
    RaiseVantorException(wf::kJsonMemberWrongType, u"json member [" + key + u"] is not Array!");
}

GenericValue2& RequireMember(const CJsonObject& json, const std::u16string& key) {
    GenericValue2* v = json.FindMemberValue(platform::ToUtf8(key));
    // RaiseAbsent does not return, so the dereference below never sees a null pointer.
    if (!v) RaiseAbsent(key);
    return *v;
}

}  // namespace wfjson

std::pair<bool, CJsonObject*> AllocateObjectValue(CJsonObject& json, const std::u16string& key) {
    const std::string k = platform::ToUtf8(key);
    GenericValue2* v = json.FindMemberValue(k);
    bool created = false;
    if (!v) {
        GenericValue2 empty(rapidjson::kObjectType);
        json.SetMemberValue(k, empty);
        // The view must point at the value held in the document, not at the local empty, hence the
        // second lookup.
        v = json.FindMemberValue(k);
        created = true;
    }
    // An existing null, number or array is refused here, not overwritten.
    if (!v->IsObject()) {
        RaiseVantorException(wf::kJsonMemberWrongType,
                             u"AllocateObjectValue json member [" + key + u"] is not Object!");
    }
    return {created, new CJsonObject(json.Share(), v)};
}
