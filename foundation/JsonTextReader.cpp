#include "foundation/JsonTextReader.h"

#include <algorithm>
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

#include "foundation/JsonPassedValue.h"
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

// Whether key is one of names (every member name of every record is
// looked up).
bool Listed(const std::vector<std::string_view>& names, std::string_view key) {
    for (std::string_view name : names) {
        if (NameIs(name.data(), name.size(), key)) return true;
    }
    return false;
}

// Forwards the reader's events to the document, converting numbers. kRoute:
// the document is read as a route, with room or kept members (see
// JsonRouteReading); other documents are read without that bookkeeping.
// kPass: some members are passed through as text (JsonRouteReading::
// readMembers). A reading without it, such as a check's, pays no per-value
// test for it.
template <bool kRoute, bool kPass>
class NumberConvertingHandler {
public:
    // maxDepth: deepest nesting of arrays and objects accepted; checkEscapes:
    // the text read so far holds "\u" escapes, the only way a lone surrogate
    // gets in (read whenever a string is handed over).
    NumberConvertingHandler(GenericDocument2& document, int maxDepth, const bool& checkEscapes,
                            const JsonRouteReading& route = {})
        : m_document(document),
          m_maxDepth(maxDepth),
          m_checkEscapes(checkEscapes),
          m_saveRoom(route.saveRoom),
          m_kept(route.keptMembers),
          m_read(route.readMembers) {}

    // A value left out (see Key) is read and checked like any other, and
    // only not handed to the document.
    bool Null() { return Skipped() || Passed(GenericValue2()) || m_document.Null(); }
    bool Bool(bool b) { return Skipped() || Passed(GenericValue2(b)) || m_document.Bool(b); }
    bool Int(int i) { return Skipped() || Passed(GenericValue2(i)) || m_document.Int(i); }
    bool Uint(unsigned u) { return Skipped() || Passed(GenericValue2(u)) || m_document.Uint(u); }
    bool Int64(std::int64_t i) {
        return Skipped() || Passed(GenericValue2(i)) || m_document.Int64(i);
    }
    bool Uint64(std::uint64_t u) {
        return Skipped() || Passed(GenericValue2(u)) || m_document.Uint64(u);
    }
    bool Double(double d) { return Skipped() || Passed(GenericValue2(d)) || m_document.Double(d); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) {
        return (!m_checkEscapes || WholeCharacters(s, n)) &&
               (Skipped() || Passed(GenericValue2(rapidjson::StringRef(s, n))) ||
                m_document.String(s, n, copy));
    }
    bool StartObject() { return Deeper() && (Opened(true) || m_document.StartObject()); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) {
        if (m_checkEscapes && !WholeCharacters(s, n)) return false;
        if constexpr (kRoute) {
            if (m_skipFrom) return true;
            if constexpr (kPass) {
                if (m_passFrom) {
                    m_passed.Name(std::string_view(s, n));
                    return true;
                }
            }
            if (NoteKey(std::string_view(s, n))) {
                // The member's value follows: it is skipped up to its end.
                m_skipFrom = m_depth;
                ++m_skippedMembers[m_depth];
                return true;
            }
        }
        return m_document.Key(s, n, copy);
    }
    bool EndObject(rapidjson::SizeType members) {
        bool result = true;
        if (Closed(result)) return result;
        if constexpr (kRoute) {
            if (IsRecord()) EndRecord(members);
        }
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() { return Deeper() && (Opened(false) || m_document.StartArray()); }
    bool EndArray(rapidjson::SizeType elements) {
        bool result = true;
        if (Closed(result)) return result;
        --m_depth;
        return m_document.EndArray(elements);
    }
    // An object or array opening: true when a skipped or passed-through
    // value takes it, so that the document does not; otherwise the route's
    // bookkeeping enters its level.
    bool Opened(bool object) {
        if constexpr (kRoute) {
            if (m_skipFrom) return true;
            if constexpr (kPass) {
                if (StartPassed(object)) return true;
            }
            EnterLevel(!object);
        }
        return false;
    }
    // Its end: true, with result set, when a skipped or passed-through value
    // takes it.
    bool Closed(bool& result) {
        if constexpr (kRoute) {
            if (m_skipFrom) {
                result = EndSkipped();
                return true;
            }
            if constexpr (kPass) {
                if (m_passFrom) {
                    result = EndPassed();
                    return true;
                }
            }
        }
        return false;
    }

    // The text has the JSON number grammar (the reader checked it).
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        const char* end = s + n;
        const bool negative = n > 0 && s[0] == '-';
        // Integers, nearly every number of a route, are read in one pass
        // over their digits; up to 19 digits cannot overflow 64 bits.
        const char* digits = negative ? s + 1 : s;
        std::uint64_t magnitude = 0;
        const char* digit = digits;
        for (; digit != end && static_cast<unsigned char>(*digit - '0') < 10 && digit - digits < 19;
             ++digit)
            magnitude = magnitude * 10 + static_cast<unsigned>(*digit - '0');
        bool integral = digit == end && digit != digits;
        if (!integral && digit - digits == 19) {
            // Longer runs of digits: the general reading decides.
            integral = std::find_if(digit, end, [](char c) {
                           return c == '.' || c == 'e' || c == 'E';
                       }) == end;
            if (integral) {
                const auto [q, ec] = std::from_chars(digits, end, magnitude);
                integral = ec == std::errc() && q == end;
            }
        }
        if (integral) {
            if constexpr (kPass) {
                // An integer's text (JSON has no leading zeros) is what
                // the writer writes for it, but for "-0", written 0.
                if (m_passFrom &&
                    (!negative || (magnitude != 0 && magnitude <= 0x8000000000000000ull))) {
                    m_passed.Number(std::string_view(s, n));
                    return true;
                }
            }
            if (!negative) {
                if (magnitude <= std::numeric_limits<unsigned>::max())
                    return Uint(static_cast<unsigned>(magnitude));
                return Uint64(magnitude);
            }
            if (magnitude <= 0x80000000ull)
                return Int(static_cast<int>(-static_cast<std::int64_t>(magnitude)));
            if (magnitude <= 0x8000000000000000ull)
                return Int64(static_cast<std::int64_t>(0 - magnitude));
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
        return Double(value);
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

    // Where a level of a route document stands: its records are the
    // objects in the root's "WorkNodes" and "WorkLines" arrays (depth 3) and
    // in the "Next" arrays of the former (depth 5).
    enum class Level : unsigned char { kOther, kNodes, kLines, kSteps };
    static constexpr int kRootDepth = 1;
    static constexpr int kRecordsDepth = 2;
    static constexpr int kRecordDepth = 3;
    static constexpr int kStepsDepth = 4;
    static constexpr int kStepDepth = 5;

    bool IsRecord() const {
        return (m_depth == kRecordDepth && m_level[kRecordsDepth] != Level::kOther) ||
               (m_depth == kStepDepth && m_level[kStepsDepth] == Level::kSteps);
    }
    // After Deeper, for an array or object handed to the document.
    void EnterLevel(bool array) {
        if (m_depth == kRecordsDepth) {
            m_level[kRecordsDepth] = array ? m_rootKey : Level::kOther;
        } else if (m_depth == kStepsDepth) {
            m_level[kStepsDepth] =
                array && m_recordKeyIsNext && m_level[kRecordsDepth] == Level::kNodes
                    ? Level::kSteps
                    : Level::kOther;
        }
        if (m_depth <= kStepDepth) m_skippedMembers[m_depth] = 0;
        if (m_depth == kRecordDepth) m_recordKeyIsNext = m_hasNext = m_hasSerialNo = false;
    }
    // Notes a key handed to the document; true when a record leaves the
    // member out.
    bool NoteKey(std::string_view key) {
        if (m_depth == kRootDepth) {
            m_rootKey = key == "WorkNodes"   ? Level::kNodes
                        : key == "WorkLines" ? Level::kLines
                                             : Level::kOther;
            return false;
        }
        if (!IsRecord()) return false;
        if (m_depth == kRecordDepth) m_recordKeyIsNext = key == "Next";
        if (m_kept && !Listed(*m_kept, key)) return true;
        if constexpr (kPass) m_passNext = !Listed(*m_read, key);
        if (m_depth == kRecordDepth) {
            m_hasNext = m_hasNext || m_recordKeyIsNext;
            m_hasSerialNo = m_hasSerialNo || key == "SerialNo";
        }
        return false;
    }
    // The record ends with members handed over: those left out leave the
    // count, and an operation record gets its room.
    void EndRecord(rapidjson::SizeType& members) {
        members -= m_skippedMembers[m_depth];
        if (!m_saveRoom || m_level[kRecordsDepth] != Level::kNodes || m_depth != kRecordDepth)
            return;
        // Room is a member whose name is null, which no text can give;
        // StripRoom drops it from the member count once the value is built.
        const rapidjson::SizeType room = !m_hasNext + !m_hasSerialNo;
        for (rapidjson::SizeType i = 0; i < room; ++i) {
            m_document.Null();
            m_document.Null();
        }
        members += room;
    }
    // A scalar event: true when it is (the whole of) a skipped value.
    bool Skipped() {
        if constexpr (!kRoute) return false;
        if (!m_skipFrom) return false;
        if (m_depth == m_skipFrom) m_skipFrom = 0;
        return true;
    }
    bool EndSkipped() {
        --m_depth;
        if (m_depth == m_skipFrom) m_skipFrom = 0;
        return true;
    }

    // A scalar event: true when it is part of a value passed through as
    // text. A scalar member's value is read as it stands.
    bool Passed(const GenericValue2& v) {
        if constexpr (!kPass) return false;
        m_passNext = false;
        if (!m_passFrom) return false;
        m_passed.Scalar(v);
        return true;
    }
    // After Deeper: true when the array or object goes into the text of a
    // passed value, as the member's whole value or inside one.
    bool StartPassed(bool object) {
        if (m_passNext) {
            m_passNext = false;
            m_passFrom = m_depth;
            m_passed.Begin();
        } else if (!m_passFrom) {
            return false;
        }
        m_passed.Start(object);
        return true;
    }
    // The end of an array or object in a passed value; at the end of the
    // whole value its text goes to the document as the member's value.
    // Records mostly repeat the same few texts (every caption in the
    // palette's font): a text equal to one of the last few is not copied
    // again, the value refers to the copy in the pool. Copies of such a
    // value into other documents copy the text (JsonDeepCopy.cpp).
    bool EndPassed() {
        m_passed.End();
        if (m_depth-- != m_passFrom) return true;
        m_passFrom = 0;
        const std::string_view text = m_passed.Text();
        const auto n = static_cast<rapidjson::SizeType>(text.size());
        for (const SharedText& shared : m_sharedTexts) {
            if (shared.length == n && std::memcmp(shared.text, text.data(), n) == 0)
                return m_document.String(shared.text, n, false);
        }
        auto* copy = static_cast<char*>(m_document.GetAllocator().Malloc(n + 1));
        std::memcpy(copy, text.data(), n);
        copy[n] = '\0';
        m_sharedTexts[m_nextSharedText++ % kSharedTexts] = {copy, n};
        return m_document.String(copy, n, false);
    }

    GenericDocument2& m_document;
    const int m_maxDepth;
    const bool& m_checkEscapes;
    const bool m_saveRoom;
    const std::vector<std::string_view>* const m_kept;
    const std::vector<std::string_view>* const m_read;
    // The member whose name was just handed over passes an array or object
    // value through as text; the depth of the value being passed (0: none)
    // and its text so far.
    bool m_passNext = false;
    int m_passFrom = 0;
    PassedValueText m_passed;
    // The last passed texts copied into the pool (a length of 0 is unused:
    // every text holds its mark).
    struct SharedText {
        const char* text = nullptr;
        rapidjson::SizeType length = 0;
    };
    static constexpr unsigned kSharedTexts = 4;
    SharedText m_sharedTexts[kSharedTexts];
    unsigned m_nextSharedText = 0;
    // The last key of the root, the kind of the arrays at depths 2 and 4,
    // and what the record being read holds.
    Level m_rootKey = Level::kOther;
    Level m_level[kStepsDepth + 1] = {};
    bool m_recordKeyIsNext = false;
    bool m_hasNext = false;
    bool m_hasSerialNo = false;
    // Members left out of the record open at each depth; the depth of the
    // record whose member's value is being skipped (0: none).
    rapidjson::SizeType m_skippedMembers[kStepDepth + 1] = {};
    int m_skipFrom = 0;
    int m_depth = 0;
    bool m_tooDeep = false;
    bool m_tooLarge = false;
    bool m_loneSurrogate = false;
};

// Calls parse with the handler a reading asks for: the plain one unless the
// document is read as a route, and the one passing members through as text
// only for a reading that names the members it reads.
template <class Parse>
bool WithHandler(GenericDocument2& target, int maxDepth, const bool& checkEscapes,
                 const JsonRouteReading& route, Parse&& parse) {
    if (route.readMembers) {
        NumberConvertingHandler<true, true> handler(target, maxDepth, checkEscapes, route);
        return parse(handler);
    }
    if (route.saveRoom || route.keptMembers) {
        NumberConvertingHandler<true, false> handler(target, maxDepth, checkEscapes, route);
        return parse(handler);
    }
    NumberConvertingHandler<false, false> handler(target, maxDepth, checkEscapes, route);
    return parse(handler);
}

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
                        const JsonRouteReading& route) {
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
            return WithHandler(target, maxDepth, escapes, route, [&](auto& handler) {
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
            });
        };
        document.Populate(generate);
        if (!parsed.IsError() && route.saveRoom) StripRoom(document);
    };
    if (IsUtf8(text)) {
        read(std::integral_constant<unsigned, kFastFlags>());
        if (!parsed.IsError()) return result;
    }
    read(std::integral_constant<unsigned, kCheckingFlags>());
    if (!parsed.IsError()) return result;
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
                            const JsonRouteReading& route) {
    {
        rapidjson::ParseResult parsed;
        Utf8FileStream input(file);
        auto generate = [&](GenericDocument2& target) {
            // Strings are checked for a lone surrogate once the blocks read
            // hold an escape.
            return WithHandler(target, maxDepth, input.EscapesSeen(), route, [&](auto& handler) {
                rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, CCheckedCrtAllocator>
                    reader;
                parsed = reader.Parse<rapidjson::kParseNumbersAsStringsFlag>(input, handler);
                return !parsed.IsError();
            });
        };
        document.Populate(generate);
        // The reader stops where the stream ends: at the end of the file,
        // at bytes that are not UTF-8 or that cannot be read, or at a NUL
        // byte. Only in the first case has it seen the whole text.
        if (!parsed.IsError() && input.Complete()) {
            if (route.saveRoom) StripRoom(document);
            return {};
        }
        if (input.ReadError()) return ReadFailure();
    }
    // Anything else is read again from the whole text, which reports it as
    // the text reader does.
    std::string text;
    if (std::fseek(file, 0, SEEK_SET) != 0) return ReadFailure();
    std::vector<char> block(Utf8FileStream::kBlock);
    size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), file)) > 0) text.append(block.data(), n);
    if (std::ferror(file)) return ReadFailure();
    return ReadText(text, document, maxDepth, route);
}

}  // namespace wfjson
