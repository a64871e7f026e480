#include "foundation/JsonTextWriter.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <rapidjson/internal/dtoa.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/writer.h>

namespace wfjson {
namespace {

using rapidjson::SizeType;

// Walks a value depth first with a stack of its own. The visitor gets
// Start and End around each array and object, Key before each member's
// value, and Scalar for everything else; the walk ends as soon as a call
// returns false.
template <class Visitor>
bool Walk(const GenericValue2& root, Visitor& visitor) {
    struct Frame {
        const GenericValue2* container;
        SizeType next;
        SizeType count;
        bool object;
    };
    std::vector<Frame> stack;
    const GenericValue2* value = &root;
    while (value) {
        if (value->IsObject()) {
            if (!visitor.Start(*value)) return false;
            stack.push_back({value, 0, value->MemberCount(), true});
        } else if (value->IsArray()) {
            if (!visitor.Start(*value)) return false;
            stack.push_back({value, 0, value->Size(), false});
        } else if (!visitor.Scalar(*value)) {
            return false;
        }
        value = nullptr;
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next < top.count) {
                const SizeType i = top.next++;
                if (top.object) {
                    const auto member = top.container->MemberBegin() + i;
                    if (!visitor.Key(member->name)) return false;
                    value = &member->value;
                } else {
                    value = &(*top.container)[i];
                }
                break;
            }
            if (!visitor.End(*top.container)) return false;
            stack.pop_back();
        }
    }
    return true;
}

// Bytes a string byte grows by when written: control characters become
// "\u00XX" or a two-character escape, and '"' and '\' are escaped; all other
// bytes, UTF-8 sequences included, are written as they are.
struct EscapeGrowth {
    unsigned char extra[256] = {};
    constexpr EscapeGrowth() {
        for (int c = 0; c < 0x20; ++c) extra[c] = 5;
        for (unsigned char c : {'\b', '\t', '\n', '\f', '\r', '"', '\\'}) extra[c] = 1;
    }
};
constexpr EscapeGrowth kEscapeGrowth;

size_t StringSize(const GenericValue2& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.GetString());
    const SizeType n = s.GetStringLength();
    size_t size = 2 + size_t{n};
    for (SizeType i = 0; i < n; ++i) size += kEscapeGrowth.extra[p[i]];
    return size;
}

size_t Digits(std::uint64_t u) {
    size_t n = 1;
    while (u >= 10) {
        u /= 10;
        ++n;
    }
    return n;
}

// Counts the bytes the writers put out, following their rules for commas,
// colons, newlines and indentation.
class SizeCounter {
public:
    explicit SizeCounter(bool pretty) : m_pretty(pretty) {}

    bool Start(const GenericValue2& v) {
        Prefix();
        m_levels.push_back({v.IsArray(), 0});
        ++m_size;
        return true;
    }
    bool End(const GenericValue2&) {
        const bool empty = m_levels.back().count == 0;
        m_levels.pop_back();
        if (m_pretty && !empty) m_size += 1 + Indent();
        ++m_size;
        return true;
    }
    bool Key(const GenericValue2& name) {
        Prefix();
        m_size += StringSize(name);
        return true;
    }
    bool Scalar(const GenericValue2& v) {
        Prefix();
        switch (v.GetType()) {
            case rapidjson::kNullType:
            case rapidjson::kTrueType: m_size += 4; break;
            case rapidjson::kFalseType: m_size += 5; break;
            case rapidjson::kStringType: m_size += StringSize(v); break;
            default:
                if (v.IsDouble()) {
                    const double d = v.GetDouble();
                    if (rapidjson::internal::Double(d).IsNanOrInf()) return false;  // the writer stops here
                    char buffer[32];
                    m_size += static_cast<size_t>(rapidjson::internal::dtoa(d, buffer) - buffer);
                } else if (v.IsInt64()) {
                    const std::int64_t i = v.GetInt64();
                    m_size += i < 0 ? 1 + Digits(0 - static_cast<std::uint64_t>(i)) : Digits(static_cast<std::uint64_t>(i));
                } else {
                    m_size += Digits(v.GetUint64());
                }
                break;
        }
        return true;
    }

    size_t Size() const { return m_size; }

private:
    struct Level {
        bool inArray;
        size_t count;
    };

    size_t Indent() const { return 2 * m_levels.size(); }

    void Prefix() {
        if (m_levels.empty()) return;
        Level& level = m_levels.back();
        if (!m_pretty) {
            if (level.count > 0) ++m_size;
        } else if (level.inArray) {
            m_size += (level.count > 0 ? 2 : 1) + Indent();  // ",\n" or "\n", then the indent
        } else if (level.count == 0) {
            m_size += 1 + Indent();  // "\n" and the first name's indent
        } else {
            m_size += 2;  // ": " after a name, ",\n" before the next one
            if (level.count % 2 == 0) m_size += Indent();
        }
        ++level.count;
    }

    const bool m_pretty;
    std::vector<Level> m_levels;
    size_t m_size = 0;
};

// The writers' output stream: bytes collect in a buffer that goes to the
// consumer whenever the writer asks for more room than is left (the Writer
// reserves the worst case of a string, six bytes a byte, before writing it).
class ChunkStream {
public:
    using Ch = char;
    static constexpr size_t kChunk = 64 * 1024;

    explicit ChunkStream(const std::function<bool(std::string_view)>& consumer)
        : m_consumer(consumer), m_buffer(kChunk), m_next(m_buffer.data()), m_end(m_next + m_buffer.size()) {}

    void Reserve(size_t n) {
        if (static_cast<size_t>(m_end - m_next) < n) Spill(n);
    }
    void PutUnsafe(char c) { *m_next++ = c; }
    void Put(char c) {
        Reserve(1);
        PutUnsafe(c);
    }
    void Fill(char c, size_t n) {
        Reserve(n);
        std::memset(m_next, c, n);
        m_next += n;
    }
    // The writers call this at the end of the text; Finish hands it over.
    void Flush() {}

    // Hands over what is left; false when the consumer refused a chunk.
    bool Finish() {
        Drain();
        return m_ok;
    }

private:
    void Drain() {
        const size_t n = static_cast<size_t>(m_next - m_buffer.data());
        if (n > 0 && m_ok) m_ok = m_consumer(std::string_view(m_buffer.data(), n));
        m_next = m_buffer.data();
    }
    void Spill(size_t n) {
        Drain();
        if (m_buffer.size() < n) {
            m_buffer.resize(n);
            m_next = m_buffer.data();
        }
        m_end = m_buffer.data() + m_buffer.size();
    }

    const std::function<bool(std::string_view)>& m_consumer;
    std::vector<char> m_buffer;
    char* m_next;
    char* m_end;
    bool m_ok = true;
};

// The writers reach their stream through these (found by argument lookup);
// RapidJSON's generic forms would call Put byte by byte.
void PutReserve(ChunkStream& stream, size_t count) { stream.Reserve(count); }
void PutUnsafe(ChunkStream& stream, char c) { stream.PutUnsafe(c); }
void PutN(ChunkStream& stream, char c, size_t n) { stream.Fill(c, n); }

// Replays the walk as writer events, as GenericValue::Accept does.
template <class Writer>
struct WriterVisitor {
    Writer& writer;

    bool Start(const GenericValue2& v) { return v.IsObject() ? writer.StartObject() : writer.StartArray(); }
    bool End(const GenericValue2& v) { return v.IsObject() ? writer.EndObject(v.MemberCount()) : writer.EndArray(v.Size()); }
    bool Key(const GenericValue2& name) { return writer.Key(name.GetString(), name.GetStringLength()); }
    bool Scalar(const GenericValue2& v) {
        switch (v.GetType()) {
            case rapidjson::kNullType: return writer.Null();
            case rapidjson::kFalseType: return writer.Bool(false);
            case rapidjson::kTrueType: return writer.Bool(true);
            case rapidjson::kStringType: return writer.String(v.GetString(), v.GetStringLength());
            default:
                if (v.IsDouble()) return writer.Double(v.GetDouble());
                if (v.IsInt()) return writer.Int(v.GetInt());
                if (v.IsUint()) return writer.Uint(v.GetUint());
                if (v.IsInt64()) return writer.Int64(v.GetInt64());
                return writer.Uint64(v.GetUint64());
        }
    }
};

bool Write(const GenericValue2& value, bool pretty, ChunkStream& stream) {
    if (pretty) {
        rapidjson::PrettyWriter<ChunkStream> writer(stream);
        writer.SetIndent(' ', 2);
        WriterVisitor<decltype(writer)> visitor{writer};
        Walk(value, visitor);
    } else {
        rapidjson::Writer<ChunkStream> writer(stream);
        WriterVisitor<decltype(writer)> visitor{writer};
        Walk(value, visitor);
    }
    return stream.Finish();
}

}  // namespace

size_t TextSize(const GenericValue2& value, bool pretty) {
    SizeCounter counter(pretty);
    Walk(value, counter);
    return counter.Size();
}

std::string WriteText(const GenericValue2& value, bool pretty) {
    std::string text;
    // Should the count ever fall short, appending still gives the right
    // text, only with a reallocation.
    text.reserve(TextSize(value, pretty));
    const std::function<bool(std::string_view)> append = [&text](std::string_view chunk) {
        text.append(chunk);
        return true;
    };
    ChunkStream stream(append);
    Write(value, pretty, stream);
    return text;
}

bool WriteText(const GenericValue2& value, bool pretty, const std::function<bool(std::string_view)>& write) {
    ChunkStream stream(write);
    return Write(value, pretty, stream);
}

}  // namespace wfjson
