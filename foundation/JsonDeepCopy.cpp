#include "foundation/JsonDeepCopy.h"

#include <cstring>
#include <new>

namespace wfjson {
struct DeepCopyAccess;
}  // namespace wfjson

namespace rapidjson {

// The copier needs the raw layout of a value. RapidJSON makes every document
// class a friend of its values; this specialisation for a tag type of ours is
// such a class and does nothing but the copy.
template <>
class GenericDocument<UTF8<>, CPoolAllocator, wfjson::DeepCopyAccess> {
public:
    using Value = GenericValue2;
    using Member = Value::Member;

    static void Copy(Value& dst, const Value& src, CPoolAllocator& alloc) {
        switch (src.GetType()) {
            case kObjectType: {
                const SizeType n = src.data_.o.size;
                Member* members = n ? static_cast<Member*>(alloc.Malloc(n * sizeof(Member))) : nullptr;
                const Member* from = src.GetMembersPointer();
                for (SizeType i = 0; i < n; ++i) {
                    new (&members[i].name) Value();
                    new (&members[i].value) Value();
                    CopyString(members[i].name, from[i].name, alloc);
                    Copy(members[i].value, from[i].value, alloc);
                }
                dst.data_.f.flags = Value::kObjectFlag;
                dst.SetMembersPointer(members);
                dst.data_.o.size = dst.data_.o.capacity = n;
                break;
            }
            case kArrayType: {
                const SizeType n = src.data_.a.size;
                Value* elements = n ? static_cast<Value*>(alloc.Malloc(n * sizeof(Value))) : nullptr;
                const Value* from = src.GetElementsPointer();
                for (SizeType i = 0; i < n; ++i) {
                    new (&elements[i]) Value();
                    Copy(elements[i], from[i], alloc);
                }
                dst.data_.f.flags = Value::kArrayFlag;
                dst.SetElementsPointer(elements);
                dst.data_.a.size = dst.data_.a.capacity = n;
                break;
            }
            case kStringType:
                CopyString(dst, src, alloc);
                break;
            default:
                // Null, booleans and numbers live in the value itself.
                std::memcpy(static_cast<void*>(&dst.data_), &src.data_, sizeof(src.data_));
                break;
        }
    }

    static void CopyReplacing(Value& dst, const Value& src, std::string_view key, Value& replacement,
                              CPoolAllocator& alloc) {
        const SizeType n = src.data_.o.size;
        const Member* from = src.GetMembersPointer();
        bool present = false;
        for (SizeType i = 0; i < n; ++i) present = present || IsKey(from[i].name, key);
        const SizeType total = present ? n : n + 1;
        Member* members = static_cast<Member*>(alloc.Malloc(total * sizeof(Member)));
        for (SizeType i = 0; i < n; ++i) {
            new (&members[i].name) Value();
            new (&members[i].value) Value();
            CopyString(members[i].name, from[i].name, alloc);
            if (IsKey(from[i].name, key)) members[i].value = replacement;
            else Copy(members[i].value, from[i].value, alloc);
        }
        if (!present) {
            new (&members[n].name) Value(key.data(), static_cast<SizeType>(key.size()), alloc);
            new (&members[n].value) Value();
            members[n].value = replacement;
        }
        dst.data_.f.flags = Value::kObjectFlag;
        dst.SetMembersPointer(members);
        dst.data_.o.size = dst.data_.o.capacity = total;
    }

private:
    static bool IsKey(const Value& name, std::string_view key) {
        return name.GetStringLength() == key.size() && std::memcmp(name.GetString(), key.data(), key.size()) == 0;
    }

    static void CopyString(Value& dst, const Value& src, CPoolAllocator& alloc) {
        // A string referring to constant text keeps referring to it, as
        // RapidJSON's own copy does; other strings are copied.
        if (src.data_.f.flags == Value::kConstStringFlag) {
            std::memcpy(static_cast<void*>(&dst.data_), &src.data_, sizeof(src.data_));
        } else {
            dst.SetStringRaw(StringRef(src.GetString(), src.GetStringLength()), alloc);
        }
    }
};

}  // namespace rapidjson

namespace wfjson {

GenericValue2 DeepCopy(const GenericValue2& source, GenericAllocator2& allocator) {
    GenericValue2 copy;
    rapidjson::GenericDocument<rapidjson::UTF8<>, CPoolAllocator, DeepCopyAccess>::Copy(copy, source, allocator);
    return copy;
}

GenericValue2 DeepCopyReplacing(const GenericValue2& object, std::string_view key, GenericValue2& value,
                                GenericAllocator2& allocator) {
    if (!object.IsObject()) return GenericValue2(rapidjson::kObjectType);
    GenericValue2 copy;
    rapidjson::GenericDocument<rapidjson::UTF8<>, CPoolAllocator, DeepCopyAccess>::CopyReplacing(copy, object, key,
                                                                                                 value, allocator);
    return copy;
}

}  // namespace wfjson
