#include "foundation/CJsonObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <new>
#include <vector>

#include "platform/AtomicFile.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonDeepCopy.h"
#include "foundation/JsonPassedValue.h"
#include "foundation/JsonTextReader.h"
#include "foundation/JsonTextWriter.h"
#include "platform/CString.h"

namespace {

// First pool chunk of a new object: a default element record fits in it.
constexpr size_t kSmallChunk = 1024;
constexpr size_t kMinChunk = 256;
constexpr size_t kCopyNextChunk = 512;
// Documents whose values take this much of their pool or more are written
// into a string reserved from that size, not from a count of the text.
constexpr size_t kEstimatedTextFrom = 1u << 20;

using wf::kJsonFileOpen;

[[noreturn]] void Raise(HRESULT code, const std::string& message) {
    throw CVantorException(code, platform::FromUtf8(message));
}

[[noreturn]] void RaiseCannotOpen(const std::string& path, int err) {
    Raise(kJsonFileOpen, "cannot open file " + path + ": " + wf::SystemReason(err));
}

// Pool chunk for a copy of value: the bytes the copy takes and a little more.
// Saving rewrites a loaded record's arrays in place, so a copied record
// usually lives in this one chunk; members it gains go to a small second one.
// The walk uses an explicit stack: values built in memory are not bound by
// the parser's nesting limit.
size_t CopyChunkFor(const GenericValue2& value) {
    constexpr size_t kInlineString = 13;  // shorter strings live inside the value
    auto stringBytes = [](rapidjson::SizeType length) -> size_t {
        return length > kInlineString ? (length + 8) & ~size_t(7) : 0;
    };
    size_t bytes = 0;
    std::vector<const GenericValue2*> stack{&value};
    while (!stack.empty()) {
        const GenericValue2* v = stack.back();
        stack.pop_back();
        if (v->IsObject()) {
            bytes += v->MemberCount() * sizeof(GenericValue2::Member);
            for (auto it = v->MemberBegin(); it != v->MemberEnd(); ++it) {
                bytes += stringBytes(it->name.GetStringLength());
                if (it->value.IsObject() || it->value.IsArray() || it->value.IsString())
                    stack.push_back(&it->value);
            }
        } else if (v->IsArray()) {
            bytes += v->Size() * sizeof(GenericValue2);
            for (const auto& e : v->GetArray()) {
                if (e.IsObject() || e.IsArray() || e.IsString()) stack.push_back(&e);
            }
        } else if (v->IsString()) {
            bytes += stringBytes(v->GetStringLength());
        }
    }
    return std::max(kMinChunk, bytes + 64);
}

}  // namespace

struct CJsonStorage {
    explicit CJsonStorage(size_t chunk, size_t nextChunk = 0)
        : allocator(chunk, nextChunk), document(&allocator, 256) {
        document.SetObject();
    }
    GenericAllocator2 allocator;
    GenericDocument2 document;
};

namespace {

CJsonStoragePtr NewStorage(size_t chunk, size_t nextChunk = 0) {
    return std::make_shared<CJsonStorage>(chunk, nextChunk);
}

}  // namespace

CJsonObject::CJsonObject()
    : m_owned(NewStorage(kSmallChunk)),
      m_document(&m_owned->document),
      m_value(&m_owned->document) {}

CJsonObject::CJsonObject(GenericDocument2* document, GenericValue2* value)
    : m_document(document), m_value(value) {
    if (!m_document || !m_value) {
        // A view of nothing behaves as an empty object of its own.
        ReplaceOwnedDocument(NewStorage(kSmallChunk));
    }
}

CJsonObject::CJsonObject(JsonTake take)
    : m_owned(std::move(take.storage)), m_document(nullptr), m_value(&take.value) {
    if (!m_owned) {
        ReplaceOwnedDocument(NewStorage(kSmallChunk));
        return;
    }
    m_document = &m_owned->document;
    if (!m_value->IsObject()) m_value->SetObject();
}

CJsonStoragePtr CJsonObject::CreateStorage() { return NewStorage(kSmallChunk); }

GenericAllocator2& CJsonObject::AllocatorOf(CJsonStorage& storage) { return storage.allocator; }

GenericValue2& CJsonObject::NewValue(CJsonStorage& storage) {
    return *new (storage.allocator.Malloc(sizeof(GenericValue2))) GenericValue2();
}

// A document of its own holding a copy of an object value (empty for
// anything else), its pool sized to fit.
CJsonStoragePtr CJsonObject::CopiedDocument(const GenericValue2& value) {
    CJsonStoragePtr owned = NewStorage(CopyChunkFor(value), kCopyNextChunk);
    if (value.IsObject())
        static_cast<GenericValue2&>(owned->document) = wfjson::DeepCopy(value, owned->allocator);
    return owned;
}

CJsonObject::~CJsonObject() = default;

void CJsonObject::ReplaceOwnedDocument(CJsonStoragePtr owned) {
    m_owned = std::move(owned);
    m_document = &m_owned->document;
    m_value = &m_owned->document;
}

GenericValue2& CJsonObject::EnsureObject() {
    if (!m_value->IsObject()) m_value->SetObject();
    return *m_value;
}

namespace wfjson {

bool ToLong(const GenericValue2& v, LONG& out) {
    if (v.IsInt()) {
        out = v.GetInt();
    } else if (v.IsInt64() || v.IsUint64()) {
        // Past the signed 32-bit range on either side (2^31 .. 2^32-1, which
        // an unsigned reading would wrap to negatives, included): saturated,
        // as doubles are.
        out = v.IsInt64() && v.GetInt64() < 0 ? std::numeric_limits<LONG>::min()
                                              : std::numeric_limits<LONG>::max();
    } else if (v.IsDouble()) {
        const double d = std::trunc(v.GetDouble());
        if (std::isnan(d)) out = 0;
        else if (d >= static_cast<double>(std::numeric_limits<LONG>::max()))
            out = std::numeric_limits<LONG>::max();
        else if (d <= static_cast<double>(std::numeric_limits<LONG>::min()))
            out = std::numeric_limits<LONG>::min();
        else out = static_cast<LONG>(d);
    } else {
        return false;
    }
    return true;
}

}  // namespace wfjson

// Parses into a fresh document; the content is replaced only when the whole
// text is a valid object.
void CJsonObject::ParseInto(std::string_view text, const JsonRouteReading& route) {
    ParseWith(
        [text, &route](GenericDocument2& document) {
            return wfjson::ReadText(text, document, wf::kMaxJsonDepth, route);
        },
        text.size());
}

void CJsonObject::ParseWith(const std::function<wfjson::TextReadResult(GenericDocument2&)>& read,
                            size_t textBytes) {
    // The pool starts small and grows with the document, so one start fits
    // records and whole routes alike; the document of a long text takes at
    // least as many bytes as the text.
    CJsonStoragePtr parsed = NewStorage(kSmallChunk);
    parsed->allocator.Expect(textBytes);
    // Numbers are read to the exact value they were written with, or a saved
    // and reloaded document would drift (see JsonTextReader.h).
    const wfjson::TextReadResult result = read(parsed->document);
    if (!result.ok) {
        const HRESULT code = result.tooDeep           ? wf::kJsonTooDeep
                             : result.invalidEncoding ? wf::kJsonInvalidEncoding
                                                      : wf::kJsonParseError;
        Raise(code, "JSON parse error at offset " + std::to_string(result.offset) + ": " +
                        result.message);
    }
    if (!parsed->document.IsObject()) {
        Raise(wf::kJsonNotObject, "JSON text is not an object");
    }
    // An object of its own (in a document or in a shared storage) gets the
    // parsed document; a view's value is overwritten in its document.
    if (m_owned) {
        ReplaceOwnedDocument(std::move(parsed));
    } else {
        *m_value = wfjson::DeepCopy(parsed->document, m_document->GetAllocator());
    }
}

void CJsonObject::CreateFrom(const std::u16string& text) { ParseInto(platform::ToUtf8(text)); }

void CJsonObject::CreateFromUtf8(std::string_view text, const JsonRouteReading& route) {
    ParseInto(text, route);
}

void CJsonObject::CreateFromFile(const std::u16string& path, const JsonRouteReading& route) {
    const std::string p = platform::ToUtf8(path);
    // Only a regular file is read. A FIFO or a device is refused before it is
    // opened (opening a FIFO to read waits for a writer); the file is opened
    // without waiting and looked at again, in case one was put there since.
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) RaiseCannotOpen(p, errno);
    if (!S_ISREG(st.st_mode)) Raise(kJsonFileOpen, "not a regular file: " + p);
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) RaiseCannotOpen(p, errno);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Raise(kJsonFileOpen, "not a regular file: " + p);
    }
    if (st.st_size > wf::kMaxJsonFileSize) {
        ::close(fd);
        Raise(wf::kJsonFileTooLarge, "file too large: " + p);
    }
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int err = errno;
        ::close(fd);
        RaiseCannotOpen(p, err);
    }
    // The text is read a block at a time as it is parsed; a file that
    // cannot be read to its end raises as one that cannot be opened.
    struct Closer {
        FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{f};
    ParseWith(
        [&](GenericDocument2& document) {
            wfjson::TextReadResult read =
                wfjson::ReadFileText(f, document, wf::kMaxJsonDepth, route);
            if (read.readError) Raise(kJsonFileOpen, "cannot read file " + p);
            return read;
        },
        static_cast<size_t>(st.st_size));
}

void CJsonObject::CreateFromValue(const GenericValue2& value) {
    if (&value == m_value) return;
    if (m_owned) {
        ReplaceOwnedDocument(CopiedDocument(value));
    } else {
        if (value.IsObject()) *m_value = wfjson::DeepCopy(value, m_document->GetAllocator());
        else m_value->SetObject();
    }
}

void CJsonObject::CopyMembersFrom(const GenericValue2& value) {
    if (!value.IsObject()) return;
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
        SetMemberCopy(std::string_view(it->name.GetString(), it->name.GetStringLength()),
                      it->value);
    }
}

std::string CJsonObject::ToJsonUtf8(bool pretty) const {
    // The compact text of a whole document is shorter than what its values
    // take of the pool, but for unusual texts (many long numbers or escaped
    // characters, which then cost a reallocation): for a large document that
    // bound is reserved rather than counting the text in a pass of its own
    // over every value. The part the text leaves is never touched, so it
    // takes no memory, only address space.
    if (!pretty && m_owned && m_value == &m_owned->document) {
        const size_t poolBytes = m_owned->allocator.Size();
        if (poolBytes >= kEstimatedTextFrom) return wfjson::WriteText(*m_value, false, poolBytes);
    }
    return wfjson::WriteText(*m_value, pretty);
}

std::u16string CJsonObject::ToJson() const { return platform::FromUtf8(ToJsonUtf8()); }

namespace {

// Writes value's text (indented) to path with the file writer's options;
// raises for every outcome but written and, when only creating, exists.
wf::WriteStatus SaveValue(const GenericValue2& value, const std::string& path,
                          const wf::WriteOptions& options) {
    std::string error;
    // The text streams into the file: a large route is never held whole.
    const auto produce = [&value](const wf::ChunkWrite& write) {
        return wfjson::WriteText(value, true, write);
    };
    const wf::WriteStatus status = wf::WriteFile(path, produce, options, &error);
    if (status == wf::WriteStatus::kNotRegularFile) Raise(wf::kJsonFileNotRegular, error);
    if (status == wf::WriteStatus::kFailed ||
        (status == wf::WriteStatus::kExists && options.replace)) {
        Raise(wf::kJsonFileWrite, error);
    }
    return status;
}

}  // namespace

void CJsonObject::SaveToFile(const std::u16string& path) const {
    SaveValue(*m_value, platform::ToUtf8(path), wf::WriteOptions{});
}

bool CJsonObject::SaveToNewFile(const std::u16string& path) const {
    wf::WriteOptions options;
    options.replace = false;
    return SaveValue(*m_value, platform::ToUtf8(path), options) == wf::WriteStatus::kWritten;
}

GenericValue2::MemberIterator CJsonObject::FindMemberIterator(std::string_view key) const {
    auto it = m_value->MemberBegin();
    for (; it != m_value->MemberEnd(); ++it) {
        if (wfjson::NameIs(it->name.GetString(), it->name.GetStringLength(), key)) break;
    }
    return it;
}

GenericValue2* CJsonObject::FindMemberValue(std::string_view key) const {
    if (!m_value->IsObject()) return nullptr;
    const auto it = FindMemberIterator(key);
    if (it == m_value->MemberEnd()) return nullptr;
    return &ReadBack(it->value);
}

GenericValue2& CJsonObject::ReadBack(GenericValue2& value) const {
    // A value passed through as text is read back before anyone sees it.
    if (wfjson::IsPassedValue(value))
        value = wfjson::ReadPassedValue(value, m_document->GetAllocator());
    return value;
}

void CJsonObject::FindMemberValues(std::initializer_list<std::string_view> keys,
                                   GenericValue2** out) const {
    const size_t count = keys.size();
    std::fill(out, out + count, nullptr);
    if (!m_value->IsObject()) return;
    // Most members have a length no key has: one test of a mask passes them.
    std::uint64_t lengths = 0;
    for (std::string_view key : keys) lengths |= std::uint64_t{1} << (key.size() & 63);
    size_t missing = count;
    for (auto it = m_value->MemberBegin(); it != m_value->MemberEnd() && missing > 0; ++it) {
        const size_t length = it->name.GetStringLength();
        if (length >= 64 || !(lengths >> length & 1)) continue;
        const char* name = it->name.GetString();
        size_t i = 0;
        for (std::string_view key : keys) {
            // The first member of a name is the one FindMemberValue gives.
            if (!out[i] && wfjson::NameIs(name, length, key)) {
                out[i] = &ReadBack(it->value);
                --missing;
                break;
            }
            ++i;
        }
    }
}

void CJsonObject::SetMemberValue(std::string_view key, GenericValue2& value) {
    if (GenericValue2* existing = FindMemberValue(key)) {
        *existing = value;  // moves
        return;
    }
    auto& alloc = m_document->GetAllocator();
    GenericValue2 name(key.data(), static_cast<rapidjson::SizeType>(key.size()), alloc);
    EnsureObject().AddMember(name, value, alloc);
}

void CJsonObject::SetMemberCopy(std::string_view key, const GenericValue2& value) {
    GenericValue2 copy = wfjson::DeepCopy(value, m_document->GetAllocator());
    SetMemberValue(key, copy);
}

bool CJsonObject::IsExist(const std::u16string& key) const {
    return FindMemberValue(platform::ToUtf8(key)) != nullptr;
}

bool CJsonObject::IsEmpty() const { return !m_value->IsObject() || m_value->MemberCount() == 0; }

std::pair<bool, std::u16string> CJsonObject::GetPropertyStringValue(
    const std::u16string& key) const {
    return ReadString(FindMemberValue(platform::ToUtf8(key)));
}

std::pair<bool, std::u16string> CJsonObject::ReadString(const GenericValue2* v) {
    if (!v || !v->IsString()) return {false, std::u16string()};
    return {true, platform::FromUtf8(std::string_view(v->GetString(), v->GetStringLength()))};
}

std::pair<bool, LONG> CJsonObject::GetPropertyLongValue(const std::u16string& key) const {
    return GetPropertyLongValue(std::string_view(platform::ToUtf8(key)));
}

std::pair<bool, LONG> CJsonObject::GetPropertyLongValue(std::string_view key) const {
    const GenericValue2* v = FindMemberValue(key);
    LONG out = 0;
    if (!v || !wfjson::ToLong(*v, out)) return {false, 0};
    return {true, out};
}

std::pair<bool, bool> CJsonObject::GetPropertyBoolValue(const std::u16string& key) const {
    const GenericValue2* v = FindMemberValue(platform::ToUtf8(key));
    if (!v) return {false, false};
    if (v->IsBool()) return {true, v->GetBool()};
    LONG n = 0;
    if (wfjson::ToLong(*v, n)) return {true, n != 0};
    return {false, false};
}

std::pair<bool, double> CJsonObject::GetPropertyDoubleValue(const std::u16string& key) const {
    const GenericValue2* v = FindMemberValue(platform::ToUtf8(key));
    if (!v || !v->IsNumber()) return {false, 0.0};
    return {true, v->GetDouble()};
}

std::u16string CJsonObject::GetStringValue(const std::u16string& key) const {
    return GetPropertyStringValue(key).second;
}

LONG CJsonObject::GetLongValue(const std::u16string& key) const {
    return GetPropertyLongValue(key).second;
}

void CJsonObject::SetStringValue(const std::u16string& key, const std::u16string& value) {
    const std::string utf8 = platform::ToUtf8(value);
    GenericValue2 v(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()),
                    m_document->GetAllocator());
    SetMemberValue(platform::ToUtf8(key), v);
}

void CJsonObject::SetLongValue(const std::u16string& key, LONG value) {
    GenericValue2 v(static_cast<int>(value));
    SetMemberValue(platform::ToUtf8(key), v);
}

void CJsonObject::SetBoolValue(const std::u16string& key, bool value) {
    GenericValue2 v(value);
    SetMemberValue(platform::ToUtf8(key), v);
}

void CJsonObject::SetDoubleValue(const std::u16string& key, double value) {
    // JSON has no NaN or infinity; they are stored as 0.
    GenericValue2 v(std::isfinite(value) ? value : 0.0);
    SetMemberValue(platform::ToUtf8(key), v);
}

void CJsonObject::RemoveMember(const std::u16string& key) {
    if (!m_value->IsObject()) return;
    const auto it = FindMemberIterator(platform::ToUtf8(key));
    // EraseMember keeps the order of the remaining members.
    if (it != m_value->MemberEnd()) m_value->EraseMember(it);
}

void CJsonObject::GetAllKey(std::list<std::u16string>& keys) const {
    if (!m_value->IsObject()) return;
    for (auto it = m_value->MemberBegin(); it != m_value->MemberEnd(); ++it) {
        keys.push_back(
            platform::FromUtf8(std::string_view(it->name.GetString(), it->name.GetStringLength())));
    }
}

std::vector<LONG> CJsonObject::GetIntArrayValue(const std::u16string& key) const {
    std::vector<LONG> out;
    GetIntArrayValue(platform::ToUtf8(key), out);
    return out;
}

bool CJsonObject::GetIntArrayValue(std::string_view key, std::vector<LONG>& out) const {
    return ReadIntArray(FindMemberValue(key), out);
}

bool CJsonObject::ReadIntArray(const GenericValue2* v, std::vector<LONG>& out) {
    out.clear();
    if (!v || !v->IsArray()) return false;
    out.reserve(v->Size());
    bool ints = true;
    for (const auto& e : v->GetArray()) {
        LONG n = 0;
        ints = ints && e.IsInt();
        if (wfjson::ToLong(e, n)) out.push_back(n);
    }
    return ints;
}

void CJsonObject::SetIntArrayValue(const std::u16string& key, const std::vector<LONG>& values) {
    SetIntArrayValue(platform::ToUtf8(key), values.data(), values.size());
}

void CJsonObject::SetIntArrayValue(std::string_view key, const LONG* values, size_t count) {
    // An array of the same length is overwritten in place: saving a record
    // again then takes no memory from its pool, which never gives any back.
    if (GenericValue2* existing = FindMemberValue(key);
        existing && existing->IsArray() && existing->Size() == count) {
        for (rapidjson::SizeType i = 0; i < existing->Size(); ++i) (*existing)[i].SetInt(values[i]);
        return;
    }
    auto& alloc = m_document->GetAllocator();
    GenericValue2 arr(rapidjson::kArrayType);
    arr.Reserve(static_cast<rapidjson::SizeType>(count), alloc);
    for (size_t i = 0; i < count; ++i) arr.PushBack(static_cast<int>(values[i]), alloc);
    SetMemberValue(key, arr);
}

std::vector<std::u16string> CJsonObject::GetStringArrayValue(const std::u16string& key) const {
    std::vector<std::u16string> out;
    const GenericValue2* v = FindMemberValue(platform::ToUtf8(key));
    if (!v || !v->IsArray()) return out;
    for (const auto& e : v->GetArray()) {
        if (e.IsString())
            out.push_back(platform::FromUtf8(std::string_view(e.GetString(), e.GetStringLength())));
    }
    return out;
}
