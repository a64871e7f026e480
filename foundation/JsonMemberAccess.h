#pragma once
// Access to nested JSON members: objects and arrays of objects. Each accessor
// yields the member or raises a coded CVantorException through the raise
// sequence (which may attach a stack trace or a dump path):
//   0x85040001 "json member [key] not exist!"      member absent
//   0x85040002 "json member [key] is not Object!"  present, not an object
//   0x85040002 "json member [key] is not Array!"   present, not an array
// A member holding null fails the type test. Results are new objects owned
// by the caller. "Sharing" results refer to the member inside the same
// document; "copying" results hold a deep copy in a document of their own.
#include <list>
#include <string>
#include <utility>

#include "foundation/CJsonObject.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonDeepCopy.h"
#include "foundation/RaiseException.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"

namespace wfjson {

[[noreturn]] void RaiseAbsent(const std::u16string& key);
[[noreturn]] void RaiseNotObject(const std::u16string& key);
[[noreturn]] void RaiseNotArray(const std::u16string& key);

// The member's value, or a raised 0x85040001.
GenericValue2& RequireMember(const CJsonObject& json, const std::u16string& key);

}  // namespace wfjson

// A new wrapper of type T sharing the member's object.
template <class T = CJsonObject>
T* GetObjectValue(const CJsonObject& json, const std::u16string& key) {
    GenericValue2& v = wfjson::RequireMember(json, key);
    if (!v.IsObject()) wfjson::RaiseNotObject(key);
    return new T(json.Share(), &v);
}

// (created, view): an absent member is first added as an empty object.
std::pair<bool, CJsonObject*> AllocateObjectValue(CJsonObject& json, const std::u16string& key);

// One new T per array element, each sharing that element. Elements that are
// not objects are reported as "is not Object!" (a view needs an object).
template <class T>
std::list<T*> GetObjectArrayValue(const CJsonObject& json, const std::u16string& key) {
    GenericValue2& v = wfjson::RequireMember(json, key);
    if (!v.IsArray()) wfjson::RaiseNotArray(key);
    std::list<T*> out;
    CListAutoClean<T> guard(out);
    for (auto& e : v.GetArray()) {
        if (!e.IsObject()) wfjson::RaiseNotObject(key);
        out.push_back(new T(json.Share(), &e));
    }
    guard.Release();
    return out;
}

// One new default-constructed T per array element, with every member of the
// element copied into it (replacing defaults of the same name). An element
// that is not an object yields a T with only its defaults.
template <class T>
std::list<T*> CopyObjectArrayValue(const CJsonObject& json, const std::u16string& key) {
    GenericValue2& v = wfjson::RequireMember(json, key);
    if (!v.IsArray()) wfjson::RaiseNotArray(key);
    std::list<T*> out;
    CListAutoClean<T> guard(out);
    for (auto& e : v.GetArray()) {
        T* t = new T();
        out.push_back(t);
        t->CopyMembersFrom(e);
    }
    guard.Release();
    return out;
}

// (found, views) without raising: found is false and the list empty when the
// member is absent or not an array; elements that are not objects are skipped.
template <class T>
std::pair<bool, std::list<T*>> GetPropertyObjectArrayValue(const CJsonObject& json,
                                                           const std::u16string& key) {
    std::pair<bool, std::list<T*>> result{false, {}};
    GenericValue2* v = json.FindMemberValue(platform::ToUtf8(key));
    if (!v || !v->IsArray()) return result;
    result.first = true;
    CListAutoClean<T> guard(result.second);
    for (auto& e : v->GetArray()) {
        if (e.IsObject()) result.second.push_back(new T(json.Share(), &e));
    }
    guard.Release();
    return result;
}

// Sets the member to an array of deep copies of the list elements' JSON
// values, in list order; replaces the member's value whatever its type.
template <class T>
void SetObjectArrayValue(CJsonObject& json, const std::u16string& key, const std::list<T*>& list) {
    auto& alloc = json.GetAllocator();
    GenericValue2 arr(rapidjson::kArrayType);
    arr.Reserve(static_cast<rapidjson::SizeType>(list.size()), alloc);
    for (const T* item : list) {
        const CJsonObject& j = *item;
        arr.PushBack(wfjson::DeepCopy(*j.GetValue(), alloc), alloc);
    }
    json.SetMemberValue(platform::ToUtf8(key), arr);
}
