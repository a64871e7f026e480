#include "foundation/JsonTextReader.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include <locale.h>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "foundation/Utf8FileStream.h"

namespace wfjson {
namespace {

// The "C" locale, for the rare numbers std::from_chars cannot represent.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// A number beyond the range of a double: std::from_chars leaves the value
// alone, so strtod decides between underflow (a zero or subnormal, which is
// the value) and overflow (infinity, which JSON cannot hold).
bool OutOfRangeDouble(const char* text, size_t length, double& out) {
    const std::string copy(text, length);
    out = strtod_l(copy.c_str(), nullptr, CLocale());
    return std::isfinite(out);
}

// Forwards the reader's events to the document, converting numbers.
class NumberConvertingHandler {
public:
    // maxDepth: deepest nesting of arrays and objects accepted; checkEscapes:
    // the text holds "\u" escapes, the only way a lone surrogate gets in.
    NumberConvertingHandler(GenericDocument2& document, int maxDepth, bool checkEscapes,
                            JsonRecordRoom room = JsonRecordRoom::kExact)
        : m_document(document),
          m_maxDepth(maxDepth),
          m_checkEscapes(checkEscapes),
          m_saveRoom(room == JsonRecordRoom::kSaveRoom) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(std::int64_t i) { return m_document.Int64(i); }
    bool Uint64(std::uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) {
        return (!m_checkEscapes || WholeCharacters(s, n)) && m_document.String(s, n, copy);
    }
    bool StartObject() {
        if (!Deeper()) return false;
        if (m_saveRoom) EnterLevel(false);
        return m_document.StartObject();
    }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) {
        if (m_saveRoom) NoteKey(std::string_view(s, n));
        return (!m_checkEscapes || WholeCharacters(s, n)) && m_document.Key(s, n, copy);
    }
    bool EndObject(rapidjson::SizeType members) {
        if (m_saveRoom && m_inRecords && m_depth == kRecordDepth) {
            // Room is a member whose name is null, which no text can give;
            // StripRoom drops it from the member count once the value is built.
            const rapidjson::SizeType room = !m_hasNext + !m_hasSerialNo;
            for (rapidjson::SizeType i = 0; i < room; ++i) {
                if (!m_document.Null() || !m_document.Null()) return false;
            }
            members += room;
        }
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() {
        if (!Deeper()) return false;
        if (m_saveRoom) EnterLevel(true);
        return m_document.StartArray();
    }
    bool EndArray(rapidjson::SizeType elements) {
        --m_depth;
        return m_document.EndArray(elements);
    }

    // The text has the JSON number grammar (the reader checked it).
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        const char* end = s + n;
        const bool negative = n > 0 && s[0] == '-';
        bool integral = true;
        for (const char* p = s; p != end; ++p) {
            if (*p == '.' || *p == 'e' || *p == 'E') {
                integral = false;
                break;
            }
        }
        if (integral) {
            std::uint64_t magnitude = 0;
            const char* digits = negative ? s + 1 : s;
            const auto [p, ec] = std::from_chars(digits, end, magnitude);
            if (ec == std::errc() && p == end) {
                if (!negative) {
                    if (magnitude <= std::numeric_limits<unsigned>::max())
                        return m_document.Uint(static_cast<unsigned>(magnitude));
                    return m_document.Uint64(magnitude);
                }
                if (magnitude <= 0x80000000ull)
                    return m_document.Int(static_cast<int>(-static_cast<std::int64_t>(magnitude)));
                if (magnitude <= 0x8000000000000000ull)
                    return m_document.Int64(static_cast<std::int64_t>(0 - magnitude));
            }
            // Larger integers are doubles, as the reader makes them.
        }
        double value = 0;
        const auto [p, ec] = std::from_chars(s, end, value);
        if (ec == std::errc::result_out_of_range) {
            if (!OutOfRangeDouble(s, n, value)) {
                m_tooLarge = true;
                return false;
            }
        } else if (ec != std::errc() || p != end) {
            m_tooLarge = true;  // not expected after the reader's own check
            return false;
        }
        return m_document.Double(value);
    }

    bool TooLarge() const { return m_tooLarge; }
    bool TooDeep() const { return m_tooDeep; }
    bool LoneSurrogate() const { return m_loneSurrogate; }

private:
    // Refusing a level stops the reader at once, which bounds both its own
    // recursion and the depth of the values it builds.
    bool Deeper() {
        if (++m_depth <= m_maxDepth) return true;
        m_tooDeep = true;
        return false;
    }

    // The reader validates the bytes of the text but lets an escaped low
    // surrogate without its high half ("\udc00") through as the three bytes
    // ED B0 80, which are not UTF-8: the document could be written but never
    // read again. Such a string fails the read, as a lone high surrogate does.
    bool WholeCharacters(const char* s, rapidjson::SizeType n) {
        const char* end = s + n;
        for (const char* p = s; p < end; ++p) {
            p = static_cast<const char*>(std::memchr(p, 0xED, static_cast<size_t>(end - p)));
            if (!p) break;
            if (p + 1 < end && (static_cast<unsigned char>(p[1]) & 0xE0) == 0xA0) {
                m_loneSurrogate = true;
                return false;
            }
        }
        return true;
    }

    // Depths of the root object, of its "WorkNodes" array and of the records in it.
    static constexpr int kRootDepth = 1;
    static constexpr int kRecordsDepth = 2;
    static constexpr int kRecordDepth = 3;

    // After Deeper: where the array or object just started stands.
    void EnterLevel(bool array) {
        if (m_depth == kRecordsDepth) m_inRecords = array && m_rootKeyIsWorkNodes;
        if (m_depth == kRecordDepth) m_hasNext = m_hasSerialNo = false;
    }
    void NoteKey(std::string_view key) {
        if (m_depth == kRootDepth) {
            m_rootKeyIsWorkNodes = key == "WorkNodes";
        } else if (m_depth == kRecordDepth && m_inRecords) {
            m_hasNext = m_hasNext || key == "Next";
            m_hasSerialNo = m_hasSerialNo || key == "SerialNo";
        }
    }

    GenericDocument2& m_document;
    const int m_maxDepth;
    const bool m_checkEscapes;
    const bool m_saveRoom;
    // Save room: the last key of the root, whether the array at depth 2 is
    // the root's "WorkNodes", and what the record being read holds.
    bool m_rootKeyIsWorkNodes = false;
    bool m_inRecords = false;
    bool m_hasNext = false;
    bool m_hasSerialNo = false;
    int m_depth = 0;
    bool m_tooDeep = false;
    bool m_tooLarge = false;
    bool m_loneSurrogate = false;
};

// The members of room the handler left at the ends of the route's records
// leave the member counts; the arrays keep them as spare capacity. Every
// "WorkNodes" array of the root got room as it was read.
void StripRoom(GenericDocument2& document) {
    if (!document.IsObject()) return;
    for (auto& root : document.GetObject()) {
        if (!root.value.IsArray() || root.name != "WorkNodes") continue;
        for (GenericValue2& record : root.value.GetArray()) {
            if (!record.IsObject()) continue;
            while (record.MemberCount() > 0 && (record.MemberEnd() - 1)->name.IsNull())
                record.EraseMember(record.MemberEnd() - 1);
        }
    }
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where the JSON text starts: after a whole byte-order mark at the very
// start, the only one skipped. Any other bytes of a mark, and a mark
// anywhere else, are what they are: bytes the reader refuses.
size_t StartOfText(std::string_view text) {
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
}

}  // namespace

TextReadResult ReadText(std::string_view text, GenericDocument2& document, int maxDepth,
                        JsonRecordRoom room) {
    // The handler refuses nesting past maxDepth, which stops the recursive
    // reader at once: its call depth stays within maxDepth levels. A text
    // that the scan finds to be UTF-8 needs no check of its strings.
    constexpr unsigned kFastFlags = rapidjson::kParseNumbersAsStringsFlag;
    // Any failure is reported as the iterative, checking reader sees it: the
    // two readers word some failures differently ("document is empty" for a
    // text starting with "]"), and the reports stay as they always were.
    constexpr unsigned kCheckingFlags =
        kFastFlags | rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
    TextReadResult result;
    rapidjson::ParseResult parsed;
    bool tooLarge = false, tooDeep = false, loneSurrogate = false;
    const bool escapes = text.find("\\u") != std::string_view::npos;
    const size_t start = StartOfText(text);
    auto read = [&](auto flags) {
        auto generate = [&](GenericDocument2& target) {
            NumberConvertingHandler handler(target, maxDepth, escapes, room);
            // Offsets count from the first byte of the text, a byte-order
            // mark included, as they do for a file.
            rapidjson::MemoryStream input(text.data(), text.size());
            while (input.Tell() < start) input.Take();
            rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, CCheckedCrtAllocator>
                reader;
            parsed = reader.Parse<decltype(flags)::value>(input, handler);
            // The reader takes a NUL byte for the end of the text: what
            // follows fails as any text with more after its value does.
            if (!parsed.IsError() && input.Tell() != text.size())
                parsed.Set(rapidjson::kParseErrorDocumentRootNotSingular, input.Tell());
            tooLarge = handler.TooLarge();
            tooDeep = handler.TooDeep();
            loneSurrogate = handler.LoneSurrogate();
            return !parsed.IsError();
        };
        document.Populate(generate);
    };
    if (IsUtf8(text)) {
        read(std::integral_constant<unsigned, kFastFlags>());
        if (!parsed.IsError()) {
            if (room == JsonRecordRoom::kSaveRoom) StripRoom(document);
            return result;
        }
    }
    read(std::integral_constant<unsigned, kCheckingFlags>());
    if (!parsed.IsError()) {
        if (room == JsonRecordRoom::kSaveRoom) StripRoom(document);
        return result;
    }
    result.ok = false;
    result.offset = parsed.Offset();
    result.invalidEncoding = parsed.Code() == rapidjson::kParseErrorStringInvalidEncoding;
    result.tooDeep = tooDeep;
    result.message =
        tooDeep    ? "nested deeper than " + std::to_string(maxDepth) + " levels"
        : tooLarge ? "Number too big to be stored in double."
        : loneSurrogate
            ? rapidjson::GetParseError_En(rapidjson::kParseErrorStringUnicodeSurrogateInvalid)
            : rapidjson::GetParseError_En(parsed.Code());
    return result;
}

namespace {

TextReadResult ReadFailure() {
    TextReadResult failed;
    failed.ok = false;
    failed.readError = true;
    failed.message = "the file cannot be read";
    return failed;
}

}  // namespace

TextReadResult ReadFileText(std::FILE* file, GenericDocument2& document, int maxDepth,
                            JsonRecordRoom room) {
    {
        rapidjson::ParseResult parsed;
        Utf8FileStream input(file);
        auto generate = [&](GenericDocument2& target) {
            // Escapes are not looked for ahead of reading: every string is
            // checked for a lone surrogate.
            NumberConvertingHandler handler(target, maxDepth, true, room);
            rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, CCheckedCrtAllocator>
                reader;
            parsed = reader.Parse<rapidjson::kParseNumbersAsStringsFlag>(input, handler);
            return !parsed.IsError();
        };
        document.Populate(generate);
        // The reader stops where the stream ends: at the end of the file,
        // at bytes that are not UTF-8 or that cannot be read, or at a NUL
        // byte. Only in the first case has it seen the whole text.
        if (!parsed.IsError() && input.Complete()) {
            if (room == JsonRecordRoom::kSaveRoom) StripRoom(document);
            return {};
        }
        if (input.ReadError()) {
            TextReadResult failed;
            failed.ok = false;
            failed.readError = true;
            failed.message = "the file cannot be read";
            return failed;
        }
    }
    // Anything else is read again from the whole text, which reports it as
    // the text reader does.
    std::string text;
    if (std::fseek(file, 0, SEEK_SET) != 0) return ReadFailure();
    std::vector<char> block(Utf8FileStream::kBlock);
    size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), file)) > 0) text.append(block.data(), n);
    if (std::ferror(file)) return ReadFailure();
    return ReadText(text, document, maxDepth, room);
}

}  // namespace wfjson
