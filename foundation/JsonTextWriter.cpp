#include "foundation/JsonTextWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <rapidjson/internal/dtoa.h>
#include <rapidjson/internal/ieee754.h>

#include "foundation/JsonPassedValue.h"
#include "platform/MemoryAdvice.h"

namespace wfjson {
namespace {

constexpr size_t kHugePagedText = 256u * 1024 * 1024;
constexpr size_t kPrefaultAhead = 4u * 1024 * 1024;

using rapidjson::SizeType;

// A double as the Writer formats it; NaN and infinity, which JSON cannot
// hold, as 0. Returns the end of the text in buffer (32 bytes).
char* WriteDouble(double d, char* buffer) {
    if (rapidjson::internal::Double(d).IsNanOrInf()) {
        *buffer = '0';
        return buffer + 1;
    }
    return rapidjson::internal::dtoa(d, buffer);
}

// Walks a value depth first with a stack of its own. The visitor gets
// Start (with the number of arrays and objects around it) and End around
// each array and object, Key before each member's value, and Scalar for
// everything else; the walk ends as soon as a call returns false.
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
            if (!visitor.Start(*value, stack.size())) return false;
            stack.push_back({value, 0, value->MemberCount(), true});
        } else if (value->IsArray()) {
            if (!visitor.Start(*value, stack.size())) return false;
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

// What follows the backslash for each byte that is escaped: 'u' for the
// control characters written as "\u00XX" (hexadecimal in capitals). All
// other bytes, UTF-8 sequences included, are written as they are.
struct EscapeLetters {
    char letter[256] = {};
    constexpr EscapeLetters() {
        for (int c = 0; c < 0x20; ++c) letter[c] = 'u';
        letter[static_cast<unsigned char>('\b')] = 'b';
        letter[static_cast<unsigned char>('\t')] = 't';
        letter[static_cast<unsigned char>('\n')] = 'n';
        letter[static_cast<unsigned char>('\f')] = 'f';
        letter[static_cast<unsigned char>('\r')] = 'r';
        letter[static_cast<unsigned char>('"')] = '"';
        letter[static_cast<unsigned char>('\\')] = '\\';
    }
};
constexpr EscapeLetters kEscapeLetters;

// Whether any of the eight bytes at p is below 0x20, '"' or '\\' (never
// false when one is; may be true for a byte after one that is).
bool MayNeedEscape(const unsigned char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const std::uint64_t quote = w ^ (kOnes * '"'), backslash = w ^ (kOnes * '\\');
    return ((((w - kOnes * 0x20) & ~w) | ((quote - kOnes) & ~quote) |
             ((backslash - kOnes) & ~backslash)) &
            kHigh) != 0;
}

// Bytes a string byte grows by when written.
size_t EscapeGrowth(unsigned char c) {
    const char letter = kEscapeLetters.letter[c];
    return letter == 0 ? 0 : letter == 'u' ? 5 : 1;
}

size_t StringSize(const GenericValue2& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.GetString());
    const auto* end = p + s.GetStringLength();
    size_t size = 2 + static_cast<size_t>(end - p);
    while (end - p >= 8) {
        if (MayNeedEscape(p)) {
            for (int i = 0; i < 8; ++i) size += EscapeGrowth(p[i]);
        }
        p += 8;
    }
    for (; p < end; ++p) size += EscapeGrowth(*p);
    return size;
}

size_t Digits(std::uint64_t u) {
    size_t n = 1;
    for (; u >= 10000; u /= 10000) n += 4;
    return n + (u >= 10) + (u >= 100) + (u >= 1000);
}

// Writes the text of a passed-through value (see JsonPassedValue.h), which
// is already what the compact writer gives for it: as it is, or indented as
// the walk would indent the value read back, its lines at depth + 1 inside.
// The text is the writer's own, so its strings are closed and its brackets
// balance; only their bytes are looked at.
template <class Out>
void WritePassedText(std::string_view text, bool pretty, size_t depth, Out& out) {
    if (!pretty) {
        out.Append(text.data(), text.size());
        return;
    }
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* run = p;
    auto flushTo = [&](const char* upTo) {
        out.Append(run, static_cast<size_t>(upTo - run));
        run = upTo;
    };
    auto newLine = [&] {
        out.Put('\n');
        out.Fill(' ', 2 * depth);
    };
    while (p < end) {
        switch (*p) {
        case '"':
            for (++p; *p != '"'; ++p) {
                if (*p == '\\') ++p;
            }
            ++p;
            break;
        case '{':
        case '[':
            if (p[1] == '}' || p[1] == ']') {
                p += 2;
                break;
            }
            flushTo(++p);
            ++depth;
            newLine();
            break;
        case ',':
            flushTo(++p);
            newLine();
            break;
        case ':':
            flushTo(p);
            out.Append(": ", 2);
            run = ++p;
            break;
        case '}':
        case ']':
            flushTo(p);
            --depth;
            newLine();
            ++p;
            break;
        default: ++p; break;
        }
    }
    flushTo(end);
}

// Counts what a writer would put out.
struct CountingOut {
    size_t size = 0;
    void Put(char) { ++size; }
    void Append(const char*, size_t n) { size += n; }
    void Fill(char, size_t n) { size += n; }
};

// Adds up the bytes the writers put out. Each array or object brings its
// brackets, separators and (indented) line breaks at once: n values take
// n - 1 commas, and members a colon each ("name": value when indented);
// indented, each value starts a line at the depth inside, and the closing
// bracket of a non-empty one starts a line at its own depth.
class SizeCounter {
public:
    explicit SizeCounter(bool pretty) : m_pretty(pretty) {}

    bool Start(const GenericValue2& v, size_t depth) {
        const size_t n = v.IsObject() ? v.MemberCount() : v.Size();
        ++m_depth;
        m_size += 2;
        if (n == 0) return true;
        m_size += n - 1;
        if (v.IsObject()) m_size += m_pretty ? 2 * n : n;
        if (m_pretty) m_size += n * (1 + 2 * (depth + 1)) + 1 + 2 * depth;
        return true;
    }
    bool End(const GenericValue2&) {
        --m_depth;
        return true;
    }
    bool Key(const GenericValue2& name) {
        m_size += StringSize(name);
        return true;
    }
    bool Scalar(const GenericValue2& v) {
        switch (v.GetType()) {
        case rapidjson::kNullType:
        case rapidjson::kTrueType: m_size += 4; break;
        case rapidjson::kFalseType: m_size += 5; break;
        case rapidjson::kStringType:
            if (IsPassedValue(v)) {
                CountingOut count;
                WritePassedText(PassedText(v), m_pretty, m_depth, count);
                m_size += count.size;
            } else {
                m_size += StringSize(v);
            }
            break;
        default:
            if (v.IsDouble()) {
                char buffer[32];
                m_size += static_cast<size_t>(WriteDouble(v.GetDouble(), buffer) - buffer);
            } else if (v.IsInt64()) {
                const std::int64_t i = v.GetInt64();
                m_size += i < 0 ? 1 + Digits(0 - static_cast<std::uint64_t>(i))
                                : Digits(static_cast<std::uint64_t>(i));
            } else {
                m_size += Digits(v.GetUint64());
            }
            break;
        }
        return true;
    }

    size_t Size() const { return m_size; }

private:
    const bool m_pretty;
    size_t m_size = 0;
    size_t m_depth = 0;  // arrays and objects around the value
};

// The output: bytes collect in a buffer that goes to the consumer whenever
// it is full, and at the end. The buffer is left uninitialised and no larger
// than the text needs: one record's text is a few hundred bytes, and an edit
// writes thousands of them, each with a stream of its own.
class ChunkStream {
public:
    static constexpr size_t kChunk = 64 * 1024;
    static constexpr size_t kSmallestChunk = 256;

    explicit ChunkStream(const std::function<bool(std::string_view)>& consumer,
                         size_t expected = kChunk)
        : m_consumer(consumer),
          m_size(std::clamp(expected, kSmallestChunk, kChunk)),
          m_buffer(new char[m_size]),
          m_next(m_buffer.get()),
          m_end(m_next + m_size) {}

    void Put(char c) {
        if (m_next == m_end) Drain();
        *m_next++ = c;
    }
    void Append(const char* p, size_t n) {
        if (n <= static_cast<size_t>(m_end - m_next)) {
            std::memcpy(m_next, p, n);
            m_next += n;
            return;
        }
        while (n > 0) {
            if (m_next == m_end) Drain();
            const size_t k = std::min(n, static_cast<size_t>(m_end - m_next));
            std::memcpy(m_next, p, k);
            m_next += k;
            p += k;
            n -= k;
        }
    }
    void Fill(char c, size_t n) {
        while (n > 0) {
            if (m_next == m_end) Drain();
            const size_t k = std::min(n, static_cast<size_t>(m_end - m_next));
            std::memset(m_next, c, k);
            m_next += k;
            n -= k;
        }
    }
    // Hands over what is left; false when the consumer refused a chunk.
    bool Finish() {
        Drain();
        return m_ok;
    }

private:
    void Drain() {
        const size_t n = static_cast<size_t>(m_next - m_buffer.get());
        if (n > 0 && m_ok) m_ok = m_consumer(std::string_view(m_buffer.get(), n));
        m_next = m_buffer.get();
    }

    const std::function<bool(std::string_view)>& m_consumer;
    size_t m_size;
    std::unique_ptr<char[]> m_buffer;
    char* m_next;
    char* m_end;
    bool m_ok = true;
};

// A string value, quoted and escaped.
template <class Out>
void WriteString(const GenericValue2& s, Out& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto* p = reinterpret_cast<const unsigned char*>(s.GetString());
    const auto* end = p + s.GetStringLength();
    out.Put('"');
    const unsigned char* run = p;
    for (;;) {
        while (end - p >= 8 && !MayNeedEscape(p)) p += 8;
        while (p < end && !kEscapeLetters.letter[*p]) ++p;
        if (p == end) break;
        out.Append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
        const char letter = kEscapeLetters.letter[*p];
        const char escape[6] = {'\\', letter, '0', '0', kHex[*p >> 4], kHex[*p & 15]};
        out.Append(escape, letter == 'u' ? 6 : 2);
        run = ++p;
    }
    out.Append(reinterpret_cast<const char*>(run), static_cast<size_t>(end - run));
    out.Put('"');
}

template <class Out>
void WriteNumber(const GenericValue2& v, Out& out) {
    char buffer[32];
    char* end;
    if (v.IsDouble()) {
        end = WriteDouble(v.GetDouble(), buffer);
    } else if (v.IsInt64()) {
        end = std::to_chars(buffer, buffer + sizeof buffer, v.GetInt64()).ptr;
    } else {
        end = std::to_chars(buffer, buffer + sizeof buffer, v.GetUint64()).ptr;
    }
    out.Append(buffer, static_cast<size_t>(end - buffer));
}

// Any value but an array or an object.
template <class Out>
void WriteScalar(const GenericValue2& v, Out& out) {
    switch (v.GetType()) {
    case rapidjson::kNullType: out.Append("null", 4); return;
    case rapidjson::kFalseType: out.Append("false", 5); return;
    case rapidjson::kTrueType: out.Append("true", 4); return;
    case rapidjson::kStringType: WriteString(v, out); return;
    default: WriteNumber(v, out); return;
    }
}

// Writes the text of the walk: the rules of RapidJSON's Writer, and of its
// PrettyWriter with an indent of two spaces (a line per value or member, a
// space after the colon, empty arrays and objects as "[]" and "{}").
template <class Out>
class TextEmitter {
public:
    TextEmitter(Out& out, bool pretty) : m_out(out), m_pretty(pretty) {}

    bool Start(const GenericValue2& v, size_t) {
        ValuePrefix();
        const bool object = v.IsObject();
        m_out.Put(object ? '{' : '[');
        m_levels.push_back({object, 0});
        return true;
    }
    bool End(const GenericValue2&) {
        const Level level = m_levels.back();
        m_levels.pop_back();
        if (m_pretty && level.count > 0) NewLine();
        m_out.Put(level.object ? '}' : ']');
        return true;
    }
    bool Key(const GenericValue2& name) {
        LinePrefix(m_levels.back());
        String(name);
        return true;
    }
    bool Scalar(const GenericValue2& v) {
        ValuePrefix();
        if (IsPassedValue(v)) WritePassedText(PassedText(v), m_pretty, m_levels.size(), m_out);
        else WriteScalar(v, m_out);
        return true;
    }

private:
    struct Level {
        bool object;
        size_t count;  // elements, or members
    };

    void NewLine() {
        m_out.Put('\n');
        m_out.Fill(' ', 2 * m_levels.size());
    }
    // Before an element of an array or the name of a member.
    void LinePrefix(Level& level) {
        if (level.count++ > 0) m_out.Put(',');
        if (m_pretty) NewLine();
    }
    void ValuePrefix() {
        if (m_levels.empty()) return;
        if (!m_levels.back().object) LinePrefix(m_levels.back());
        else if (m_pretty) m_out.Append(": ", 2);
        else m_out.Put(':');
    }

    void String(const GenericValue2& s) { WriteString(s, m_out); }

    Out& m_out;
    const bool m_pretty;
    std::vector<Level> m_levels;
};

// Output into a string, for the text of single values.
struct StringOut {
    std::string& text;
    void Put(char c) { text.push_back(c); }
    void Append(const char* p, size_t n) { text.append(p, n); }
    void Fill(char c, size_t n) { text.append(n, c); }
};

bool Write(const GenericValue2& value, bool pretty, ChunkStream& stream) {
    TextEmitter<ChunkStream> emitter(stream, pretty);
    Walk(value, emitter);
    return stream.Finish();
}

}  // namespace

void AppendScalarText(const GenericValue2& scalar, std::string& text) {
    StringOut out{text};
    WriteScalar(scalar, out);
}

size_t TextSize(const GenericValue2& value, bool pretty) {
    SizeCounter counter(pretty);
    Walk(value, counter);
    return counter.Size();
}

std::string WriteText(const GenericValue2& value, bool pretty) {
    // Should the count ever fall short, appending still gives the right
    // text, only with a reallocation.
    return WriteText(value, pretty, TextSize(value, pretty));
}

std::string WriteText(const GenericValue2& value, bool pretty, size_t reserve) {
    std::string text;
    text.reserve(reserve);
    // The text fills the reserved memory front to back, and huge pages save
    // most of its faults, for a text of up to kHugePagedText. A larger one
    // takes small pages: on a system that hands free memory back to its host,
    // that many huge pages are memory brought in fresh. The text of a
    // million-node route (840 MB) took 1.5 s to write with its first 256 MiB
    // on huge pages and 1.0 s on small pages only; a 100,000-node route's
    // took 65 ms on huge pages against 104 ms on small ones.
    const bool huge = text.capacity() <= kHugePagedText;
    if (huge) platform::AdviseHugePages(text.data(), text.capacity());
    // On small pages, the pages a little ahead of the text are brought in
    // a few megabytes at a time (the reserve may be well beyond the text).
    size_t prefaulted = 0;
    const std::function<bool(std::string_view)> append = [&](std::string_view chunk) {
        if (!huge && text.size() + chunk.size() > prefaulted) {
            const size_t ahead = std::min(kPrefaultAhead, text.capacity() - prefaulted);
            platform::PrefaultForWriting(text.data() + prefaulted, ahead);
            prefaulted += ahead;
        }
        text.append(chunk);
        return true;
    };
    ChunkStream stream(append, reserve);
    Write(value, pretty, stream);
    return text;
}

bool WriteText(const GenericValue2& value, bool pretty,
               const std::function<bool(std::string_view)>& write) {
    ChunkStream stream(write);
    return Write(value, pretty, stream);
}

}  // namespace wfjson
