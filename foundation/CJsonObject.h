#pragma once
// A JSON object value inside a RapidJSON document. A default-constructed
// object owns a document of its own; one constructed from (document, value)
// is a view: reads and writes land in that document, and destroying the view
// frees neither. Keys and strings cross the interface as UTF-16 and are UTF-8
// inside the document.
//
// Parsing (CreateFrom, CreateFromFile) raises CVantorException with the codes
// of foundation/ErrorCodes.h: kJsonParseError (with the byte offset in the
// message), kJsonInvalidEncoding, kJsonTooDeep (text nested deeper than
// kMaxJsonDepth is refused), kJsonNotObject, kJsonFileOpen,
// kJsonFileTooLarge; a path that is not a regular file (a FIFO, a device, a
// folder) gives kJsonFileOpen at once, without waiting for a writer. SaveToFile
// raises kJsonFileWrite, or kJsonFileNotRegular for a path taken by something
// other than a file, and never leaves a half-written file behind (see
// platform/AtomicFile.h).
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "foundation/CCheckedCrtAllocator.h"
#include "foundation/CPoolAllocator.h"
#include "platform/Types.h"

using GenericAllocator2 = CPoolAllocator;
using GenericDocument2 =
    rapidjson::GenericDocument<rapidjson::UTF8<>, GenericAllocator2, CCheckedCrtAllocator>;
using GenericValue2 = rapidjson::GenericValue<rapidjson::UTF8<>, GenericAllocator2>;

// Storage that the values of many objects live in: the records of a route
// loaded together share one pool instead of a document each. It is freed with
// the last object that holds it; like any document it never gives back the
// memory of a single value.
struct CJsonStorage;
using CJsonStoragePtr = std::shared_ptr<CJsonStorage>;

// Marks construction of an object that takes over a value living in a
// storage: the object owns the value from then on (nothing else may read or
// write it) and keeps the storage alive.
struct JsonTake {
    CJsonStoragePtr storage;
    GenericValue2& value;
};

namespace wfjson {
struct TextReadResult;
}

// How a parse lays out the records of a route document: the objects in the
// root's "WorkNodes" and "WorkLines" arrays and in the "Next" arrays of the
// former. By default every value is read as it stands.
struct JsonRouteReading {
    // For a document whose route is saved back into it: an operation record
    // (in "WorkNodes") gets room for each member a save appends to it that
    // it lacks ("Next", "SerialNo"), so the save adds them where the
    // record's members stand instead of moving them all to a larger array
    // that the pool never gives back. The value read is the same.
    bool saveRoom = false;
    // Not null: the records keep only the members of these names, for a
    // reader that needs no more of them. The whole text is read and checked
    // all the same, so a text fails as it does read whole.
    const std::vector<std::string_view>* keptMembers = nullptr;
    // Not null: a record's member not named here whose value is an array or
    // an object keeps that value as its text (see foundation/JsonPassedValue.h),
    // for a document that is mostly written back as it was read. The value
    // reads back whole as soon as the member is looked up.
    const std::vector<std::string_view>* readMembers = nullptr;
};

class CJsonObject {
public:
    CJsonObject();
    CJsonObject(GenericDocument2* document, GenericValue2* value);
    // An object of its own holding the value, which must be an object (a
    // null storage gives an empty object).
    explicit CJsonObject(JsonTake take);
    virtual ~CJsonObject();

    CJsonObject(const CJsonObject&) = delete;
    CJsonObject& operator=(const CJsonObject&) = delete;

    // The document the object lives in, for making views of its members.
    GenericDocument2* Share() const { return m_document; }
    // The object value this instance reads and writes.
    GenericValue2* GetValue() const { return m_value; }
    bool IsView() const { return !m_owned; }

    // A new, empty storage, and the storage of this object's document (null
    // for a view), for objects that take values out of it.
    static CJsonStoragePtr CreateStorage();
    CJsonStoragePtr GetStorage() const { return m_owned; }
    // The allocator of a storage, and a value (null) placed in it for an
    // object to take.
    static GenericAllocator2& AllocatorOf(CJsonStorage& storage);
    static GenericValue2& NewValue(CJsonStorage& storage);

    // Replace the content with parsed JSON text (UTF-16 or UTF-8) or a file.
    // On failure the content is unchanged.
    void CreateFrom(const std::u16string& text);
    void CreateFromUtf8(std::string_view text, const JsonRouteReading& route = {});
    void CreateFromFile(const std::u16string& path, const JsonRouteReading& route = {});
    // Replace the content with a deep copy of an object value: the same result
    // as CreateFrom of that value's text, without the text.
    void CreateFromValue(const GenericValue2& value);
    // Copy every member of an object value into this object, replacing members
    // of the same name and appending the others, in the value's member order.
    void CopyMembersFrom(const GenericValue2& value);

    std::u16string ToJson() const;
    std::string ToJsonUtf8(bool pretty = false) const;
    // Writes the text (UTF-8, indented) atomically.
    void SaveToFile(const std::u16string& path) const;
    // The same, only when nothing has the name yet: false (nothing written)
    // when it has, so that a file created meanwhile by another process stays.
    bool SaveToNewFile(const std::u16string& path) const;

    bool IsExist(const std::u16string& key) const;
    bool IsEmpty() const;

    std::pair<bool, std::u16string> GetPropertyStringValue(const std::u16string& key) const;
    std::pair<bool, LONG> GetPropertyLongValue(const std::u16string& key) const;
    // The same by the member's UTF-8 name, for readers on a hot path.
    std::pair<bool, LONG> GetPropertyLongValue(std::string_view key) const;
    std::pair<bool, bool> GetPropertyBoolValue(const std::u16string& key) const;
    std::pair<bool, double> GetPropertyDoubleValue(const std::u16string& key) const;
    std::u16string GetStringValue(const std::u16string& key) const;
    LONG GetLongValue(const std::u16string& key) const;

    void SetStringValue(const std::u16string& key, const std::u16string& value);
    void SetLongValue(const std::u16string& key, LONG value);
    void SetBoolValue(const std::u16string& key, bool value);
    void SetDoubleValue(const std::u16string& key, double value);

    void RemoveMember(const std::u16string& key);
    // Appends the member names, in document order.
    void GetAllKey(std::list<std::u16string>& keys) const;

    std::vector<LONG> GetIntArrayValue(const std::u16string& key) const;
    void SetIntArrayValue(const std::u16string& key, const std::vector<LONG>& values);
    // The same with a UTF-8 key and caller-held storage, for the records'
    // geometry, which every load and save reads and writes. True when the
    // member is an array of 32-bit integers only, which then read as they
    // stand (and write back as the same text).
    bool GetIntArrayValue(std::string_view key, std::vector<LONG>& out) const;
    // The same for a member's value found already (null: no such member).
    static bool ReadIntArray(const GenericValue2* value, std::vector<LONG>& out);
    // GetPropertyStringValue's reading of a member's value found already.
    static std::pair<bool, std::u16string> ReadString(const GenericValue2* value);
    void SetIntArrayValue(std::string_view key, const LONG* values, size_t count);
    std::vector<std::u16string> GetStringArrayValue(const std::u16string& key) const;

    // The member's value, or null. The key is UTF-8.
    GenericValue2* FindMemberValue(std::string_view key) const;
    // Several members looked up in one pass over the object, for readers of
    // whole records: out[i] is what FindMemberValue(keys[i]) gives. Keys are
    // shorter than 64 bytes.
    void FindMemberValues(std::initializer_list<std::string_view> keys, GenericValue2** out) const;
    // Sets a member to a deep copy of value (added at the end when absent).
    void SetMemberCopy(std::string_view key, const GenericValue2& value);
    // Sets a member to value, which must use this object's allocator; value
    // is moved from (left null).
    void SetMemberValue(std::string_view key, GenericValue2& value);
    GenericAllocator2& GetAllocator() const { return m_document->GetAllocator(); }

private:
    static CJsonStoragePtr CopiedDocument(const GenericValue2& value);
    // The member of that UTF-8 name, or the end iterator; the value is an object.
    GenericValue2::MemberIterator FindMemberIterator(std::string_view key) const;
    // The value, read back first when it was passed through as text.
    GenericValue2& ReadBack(GenericValue2& value) const;
    void ReplaceOwnedDocument(CJsonStoragePtr owned);
    void ParseInto(std::string_view text, const JsonRouteReading& route = {});
    // Parses with read into a fresh document and takes it on success;
    // textBytes is the length of the text.
    void ParseWith(const std::function<wfjson::TextReadResult(GenericDocument2&)>& read,
                   size_t textBytes);
    GenericValue2& EnsureObject();

    // The object's own document, or the storage its value lives in; null for
    // a view.
    CJsonStoragePtr m_owned;
    GenericDocument2* m_document;
    GenericValue2* m_value;
};

namespace wfjson {

// Reads a JSON number as a signed 32-bit long. Integers of the signed range
// read as they are, and those of the unsigned 32-bit range keep their bits
// (so colours stored unsigned, 0xFFFFFFFF included, read back); any other
// number, integer or not, is truncated toward zero and saturated to
// [-2147483648, 2147483647]. Returns false for non-numbers.
bool ToLong(const GenericValue2& value, LONG& out);

// Whether a member's name is key. Records have a dozen or more members, many
// of a length with the key looked for: the first byte tells most of those
// apart without a call to compare the rest.
inline bool NameIs(const char* name, size_t length, std::string_view key) {
    return length == key.size() && (length == 0 || name[0] == key[0]) &&
           std::char_traits<char>::compare(name, key.data(), length) == 0;
}

}  // namespace wfjson
