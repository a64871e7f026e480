#include "foundation/JsonDeepCopy.h"

#include <cstring>
#include <new>

#include "foundation/JsonPassedValue.h"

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
            CopyMembers(members, src.GetMembersPointer(), n, nullptr, alloc);
            dst.data_.f.flags = Value::kObjectFlag;
            dst.SetMembersPointer(members);
            dst.data_.o.size = dst.data_.o.capacity = n;
            break;
        }
        case kArrayType: {
            const SizeType n = src.data_.a.size;
            Value* elements = n ? static_cast<Value*>(alloc.Malloc(n * sizeof(Value))) : nullptr;
            const Value* from = src.GetElementsPointer();
            if (n) std::memcpy(static_cast<void*>(elements), from, n * sizeof(Value));
            for (SizeType i = 0; i < n; ++i) {
                if (OwnsMemory(from[i])) Copy(elements[i], from[i], alloc);
            }
            dst.data_.f.flags = Value::kArrayFlag;
            dst.SetElementsPointer(elements);
            dst.data_.a.size = dst.data_.a.capacity = n;
            break;
        }
        case kStringType: CopyString(dst, src, alloc); break;
        default:
            // Null, booleans and numbers live in the value itself.
            std::memcpy(static_cast<void*>(&dst.data_), &src.data_, sizeof(src.data_));
            break;
        }
    }

    static void CopyReplacing(Value& dst, const Value& src, std::string_view key,
                              Value& replacement, CPoolAllocator& alloc) {
        const SizeType n = src.data_.o.size;
        const Member* from = src.GetMembersPointer();
        SizeType replaced = n;
        for (SizeType i = 0; i < n && replaced == n; ++i) {
            if (IsKey(from[i].name, key)) replaced = i;
        }
        const bool present = replaced < n;
        const SizeType total = present ? n : n + 1;
        Member* members = static_cast<Member*>(alloc.Malloc(total * sizeof(Member)));
        CopyMembers(members, from, n, &key, alloc);
        if (present) {
            members[replaced].value = replacement;
        } else {
            new (&members[n].name) Value(key.data(), static_cast<SizeType>(key.size()), alloc);
            new (&members[n].value) Value();
            members[n].value = replacement;
        }
        dst.data_.f.flags = Value::kObjectFlag;
        dst.SetMembersPointer(members);
        dst.data_.o.size = dst.data_.o.capacity = total;
    }

    static void Append(Value& object, Value::StringRefType key, Value& value,
                       CPoolAllocator& alloc) {
        const SizeType n = object.data_.o.size;
        if (n == object.data_.o.capacity) {
            // The members move over as they are; the old array is left to the pool.
            Member* members = static_cast<Member*>(alloc.Malloc((n + 1) * sizeof(Member)));
            if (n)
                std::memcpy(static_cast<void*>(members), object.GetMembersPointer(),
                            n * sizeof(Member));
            object.SetMembersPointer(members);
            object.data_.o.capacity = n + 1;
        }
        Member& m = object.GetMembersPointer()[n];
        new (&m.name) Value(key);
        new (&m.value) Value();
        m.value = value;
        object.data_.o.size = n + 1;
    }

private:
    // Objects, arrays and strings whose text lives outside the value; a copy
    // of the value's bytes is a whole copy of anything else (short strings
    // are kept inside the value, constant strings are shared). A value passed
    // through as text refers to text in its document's pool, which a reading
    // shares between records: it is copied like a string of its own.
    static bool OwnsMemory(const Value& v) {
        const auto flags = v.data_.f.flags;
        return flags == Value::kCopyStringFlag || flags == Value::kObjectFlag ||
               flags == Value::kArrayFlag || IsSharedPassedText(v);
    }
    static bool IsSharedPassedText(const Value& v) {
        return v.data_.f.flags == Value::kConstStringFlag && wfjson::IsPassedValue(v);
    }

    // Copies n members into place; the values of members named skip (when
    // given) are left null. Members are copied as they are, in one block;
    // only names and values that refer to memory of their own are copied
    // again.
    static void CopyMembers(Member* to, const Member* from, SizeType n,
                            const std::string_view* skip, CPoolAllocator& alloc) {
        if (n) std::memcpy(static_cast<void*>(to), from, n * sizeof(Member));
        for (SizeType i = 0; i < n; ++i) {
            if (OwnsMemory(from[i].name)) CopyString(to[i].name, from[i].name, alloc);
            if (skip && IsKey(from[i].name, *skip)) new (&to[i].value) Value();
            else if (OwnsMemory(from[i].value)) Copy(to[i].value, from[i].value, alloc);
        }
    }

    static bool IsKey(const Value& name, std::string_view key) {
        return name.GetStringLength() == key.size() &&
               std::memcmp(name.GetString(), key.data(), key.size()) == 0;
    }

    static void CopyString(Value& dst, const Value& src, CPoolAllocator& alloc) {
        // A string referring to constant text keeps referring to it, as
        // RapidJSON's own copy does; other strings are copied.
        if (src.data_.f.flags == Value::kConstStringFlag && !IsSharedPassedText(src)) {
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
    rapidjson::GenericDocument<rapidjson::UTF8<>, CPoolAllocator, DeepCopyAccess>::Copy(
        copy, source, allocator);
    return copy;
}

GenericValue2 DeepCopyReplacing(const GenericValue2& object, std::string_view key,
                                GenericValue2& value, GenericAllocator2& allocator) {
    if (!object.IsObject()) return GenericValue2(rapidjson::kObjectType);
    GenericValue2 copy;
    rapidjson::GenericDocument<rapidjson::UTF8<>, CPoolAllocator, DeepCopyAccess>::CopyReplacing(
        copy, object, key, value, allocator);
    return copy;
}

void AppendMember(GenericValue2& object, GenericValue2::StringRefType key, GenericValue2& value,
                  GenericAllocator2& allocator) {
    rapidjson::GenericDocument<rapidjson::UTF8<>, CPoolAllocator, DeepCopyAccess>::Append(
        object, key, value, allocator);
}

}  // namespace wfjson
