// Reading and writing JSON text: the written text is the one RapidJSON's own
// writers give, its size is known before writing, any depth of value built in
// memory can be written, saved files hold the same bytes, and the reader's
// fast path for UTF-8 text reports failures as the checking path does.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/AtomicFile.h"
#include "foundation/CJsonObject.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonTextWriter.h"
#include "foundation/Utf8FileStream.h"
#include "platform/CString.h"
#include "support/TestSupport.h"

namespace {

std::string RapidJsonText(const GenericValue2& value, bool pretty) {
    rapidjson::StringBuffer buffer;
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        value.Accept(writer);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Every kind of value and string byte the writers treat differently, and
// strings long enough to cross the writer's chunks.
std::string VariedText() {
    std::string text =
        R"({"escapes":"quote \" backslash \\ slash / \b\f\n\r\t","controls":"\u0000\u0001\u001f\u007f",)"
        R"("non_ascii":"工序 é 😀","key \"quoted\"\n":1,"empty_array":[],"empty_object":{},)"
        R"("nested":[[],[{}],[[1,[2,{"a":[]}]]],{"b":{"c":{"d":null}}}],"bools":[true,false,null],)"
        R"("ints":[0,-1,2147483647,-2147483648,4294967295,4294967296,-4294967297,)"
        R"(9223372036854775807,-9223372036854775808,18446744073709551615],)"
        R"("doubles":[0.5,-0.0,1e300,-2.2250738585072014e-308,5e-324,0.1,123456789.125,1e21,1.5e-7,)"
        R"(18446744073709551616,3.0],"objects":[{"x":1,"y":"2"},{"z":[3]}])";
    std::string longText;
    for (int i = 0; i < 20000; ++i) longText += i % 7 == 0 ? "\\u0002\\\"" : "ab工";
    text += ",\"long\":\"" + longText + "\"";
    for (int i = 0; i < 3000; ++i)
        text += ",\"m" + std::to_string(i) + "\":[" + std::to_string(i * 37) + ",\"v\\t\"]";
    return text + "}";
}

// The document's text, or the code and message of the failure.
std::string Outcome(const std::function<void(CJsonObject&)>& read) {
    CJsonObject json;
    try {
        read(json);
        return json.ToJsonUtf8();
    } catch (const CVantorException& e) {
        return "code " + std::to_string(e.GetCode()) + ": " + e.what();
    }
}

// The outcomes of the same bytes given as a string and as a file.
std::pair<std::string, std::string> BothOutcomes(const std::string& text,
                                                 const wftest::TempDir& dir) {
    const std::filesystem::path path = dir / "route.json";
    wftest::WriteFile(path, text);
    return {Outcome([&](CJsonObject& json) { json.CreateFromUtf8(text); }),
            Outcome([&](CJsonObject& json) {
                json.CreateFromFile(platform::FromUtf8(path.string()));
            })};
}

}  // namespace

TEST(JsonText, WrittenTextIsRapidJsonsAndItsSizeIsKnownBeforehand) {
    CJsonObject json;
    json.CreateFromUtf8(VariedText());
    for (bool pretty : {false, true}) {
        const std::string expected = RapidJsonText(*json.GetValue(), pretty);
        const std::string written = json.ToJsonUtf8(pretty);
        EXPECT_EQ(written, expected) << "pretty " << pretty;
        EXPECT_EQ(wfjson::TextSize(*json.GetValue(), pretty), expected.size())
            << "pretty " << pretty;
    }
    // Values of every kind at the root, as the writers give them.
    for (const char* text :
         {"[]", "{}", "[1]", "\"s\"", "-7", "2.5", "null", "[[]]", "{\"a\":{}}"}) {
        GenericDocument2 d;
        d.Parse(text);
        ASSERT_FALSE(d.HasParseError()) << text;
        for (bool pretty : {false, true}) {
            EXPECT_EQ(wfjson::WriteText(d, pretty), RapidJsonText(d, pretty)) << text;
            EXPECT_EQ(wfjson::TextSize(d, pretty), RapidJsonText(d, pretty).size()) << text;
        }
    }
}

// A large document's text is written into room reserved from the pool's
// size, not from a count of the text: the same text, whether it is shorter
// than the pool (the usual route) or, with escaped characters in short
// strings, several times longer.
TEST(JsonText, LargeDocumentsWriteTheirTextWhateverItsLengthAgainstThePool) {
    std::string varied = VariedText();
    varied.pop_back();
    std::string records = varied, escapes = "{\"controls\":[";
    for (int i = 0; i < 40; ++i) records += ",\"copy" + std::to_string(i) + "\":" + VariedText();
    for (int i = 0; i < 100000; ++i) {
        escapes += i ? "," : "";
        escapes += "\"\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006\\u0007\\u0008\\u000e\\u000f\"";
    }
    const std::pair<std::string, bool> cases[] = {{records + "}", false}, {escapes + "]}", true}};
    for (const auto& [text, longerThanPool] : cases) {
        CJsonObject json;
        json.CreateFromUtf8(text);
        ASSERT_GE(json.GetAllocator().Size(), 1u << 20);
        const std::string written = json.ToJsonUtf8();
        EXPECT_EQ(written, RapidJsonText(*json.GetValue(), false));
        EXPECT_EQ(written.size() > json.GetAllocator().Size(), longerThanPool);
    }
}

// Raw values can hold numbers JSON cannot: they are written as 0, as
// SetDoubleValue stores them, so the text stays whole and reads back.
TEST(JsonText, NumbersJsonCannotHoldAreWrittenAsZero) {
    CJsonObject json;
    json.SetLongValue(u"before", 1);
    GenericValue2 nan(std::numeric_limits<double>::quiet_NaN());
    json.SetMemberValue("nan", nan);
    GenericValue2 list(rapidjson::kArrayType);
    list.PushBack(-std::numeric_limits<double>::infinity(), json.GetAllocator());
    list.PushBack(2.5, json.GetAllocator());
    json.SetMemberValue("list", list);
    json.SetLongValue(u"after", 2);
    const std::string expected = R"({"before":1,"nan":0,"list":[0,2.5],"after":2})";
    EXPECT_EQ(json.ToJsonUtf8(), expected);
    EXPECT_EQ(wfjson::TextSize(*json.GetValue(), false), expected.size());
    EXPECT_EQ(wfjson::TextSize(*json.GetValue(), true), json.ToJsonUtf8(true).size());
    CJsonObject back;
    EXPECT_NO_THROW(back.CreateFromUtf8(json.ToJsonUtf8(true)));
    EXPECT_EQ(back.GetLongValue(u"after"), 2);
}

TEST(JsonText, ValuesNestedDeeperThanTheReaderAllowsAreWritten) {
    auto nested = [](CJsonObject& json, int depth) {
        GenericValue2 deep(rapidjson::kArrayType);
        for (int i = 1; i < depth; ++i) {
            GenericValue2 outer(rapidjson::kArrayType);
            outer.PushBack(deep, json.GetAllocator());
            deep = outer;
        }
        json.SetMemberValue("deep", deep);
    };
    constexpr int kDepth = 200000;
    CJsonObject json;
    nested(json, kDepth);
    EXPECT_EQ(json.ToJsonUtf8(),
              "{\"deep\":" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}");
    // The indented text grows with the square of the depth: checked at a
    // depth RapidJSON's recursive writer still manages.
    CJsonObject shallower;
    nested(shallower, 1000);
    EXPECT_EQ(shallower.ToJsonUtf8(true), RapidJsonText(*shallower.GetValue(), true));
    EXPECT_EQ(wfjson::TextSize(*shallower.GetValue(), true),
              RapidJsonText(*shallower.GetValue(), true).size());
}

TEST(JsonText, SavedFileHoldsTheIndentedText) {
    wftest::TempDir dir;
    CJsonObject json;
    json.CreateFromUtf8(VariedText());
    const auto path = dir / "route.json";
    wftest::WriteFile(path, "old content");
    json.SaveToFile(path.u16string());
    EXPECT_EQ(wftest::ReadFile(path), RapidJsonText(*json.GetValue(), true));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0644));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file left";
}

// A producer that fails or throws part way leaves the target as it was and
// no temporary file; a chunk the file system refuses is reported.
TEST(JsonText, StreamedFileIsAbandonedWhenTheContentFails) {
    wftest::TempDir dir;
    const auto path = (dir / "kept.json").string();
    wftest::WriteFile(path, "kept");
    std::string error;
    EXPECT_FALSE(wf::WriteFileAtomically(
        path, [](const wf::ChunkWrite& write) { return write("partial") && false; }, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_THROW(wf::WriteFileAtomically(path,
                                         [](const wf::ChunkWrite& write) -> bool {
                                             write("partial");
                                             throw std::runtime_error("no memory");
                                         }),
                 std::runtime_error);
    EXPECT_EQ(wftest::ReadFile(path), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file left";

    EXPECT_TRUE(wf::WriteFileAtomically(
        path,
        [](const wf::ChunkWrite& write) { return write("one ") && write("") && write("two"); },
        &error));
    EXPECT_EQ(wftest::ReadFile(path), "one two");
}

// The reader takes a fast path for text that is UTF-8; the scan deciding it
// must refuse exactly what the reader's own check refuses, with the same
// offsets (the sequences around the edges of each range, and a long run of
// ASCII before the fault).
TEST(JsonText, EncodingScanAgreesWithTheReader) {
    struct Case {
        std::string text;
        size_t offset;  // of the failure; 0 for valid text
    };
    const std::string run = "abcdefghijklmnopqrst";
    const Case cases[] = {
        {"{\"a\":\"\xC2\x80\xDF\xBF\"}", 0},
        {"{\"a\":\"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\"}", 0},
        {"{\"a\":\"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"}", 0},
        {"{\"name\":\"\xC3\x28\"}", 9},
        {"{\"a\":\"\xC1\xBF\"}", 6},
        {"{\"a\":\"" + run + "\xE0\x9F\xBF\"}", 26},
        {"{\"a\":\"\xED\xA0\x80\"}", 6},
        {"{\"a\":\"\xF4\x90\x80\x80\"}", 6},
        {"{\"a\":\"\xF5\x80\x80\x80\"}", 6},
        {"{\"a\":\"x\xF0\x9F\x98\"}", 7},
        {"{\"a\":\"" + run + run + "\x80\"}", 46},
        {"{\"\xFF\":1}", 2},
    };
    for (const auto& c : cases) {
        CJsonObject json;
        try {
            json.CreateFromUtf8(c.text);
            EXPECT_EQ(c.offset, 0u) << c.text << ": accepted";
        } catch (const CVantorException& e) {
            EXPECT_EQ(e.GetCode(), wf::kJsonInvalidEncoding) << c.text;
            EXPECT_EQ(std::string(e.what()), "JSON parse error at offset " +
                                                 std::to_string(c.offset) +
                                                 ": Invalid encoding in string.")
                << c.text;
        }
    }
}

// Failures of UTF-8 text are worded as the checking reader words them, also
// where the fast reader would word them differently.
TEST(JsonText, ParseFailuresKeepTheirWording) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"]", "JSON parse error at offset 0: The document is empty."},
        {":{\"a\":1}", "JSON parse error at offset 0: The document is empty."},
        {"{\"a\":1}\xC3\xA9",
         "JSON parse error at offset 7: The document root must not be followed by other values."},
        {"{\"a\":[1,]}", "JSON parse error at offset 8: Invalid value."},
        {"{\"a\":1e400}", "JSON parse error at offset 5: Number too big to be stored in double."},
        {"{\"a\":\"\\udc00\"}",
         "JSON parse error at offset 13: The surrogate pair in string is invalid."},
    };
    for (const auto& c : cases) {
        CJsonObject json;
        try {
            json.CreateFromUtf8(c.text);
            ADD_FAILURE() << c.text << ": accepted";
        } catch (const CVantorException& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

// A file is read a block at a time; whatever the text and wherever the
// blocks cut it, reading the file gives what reading its text gives: the
// same document, or the same code and message.
TEST(JsonText, FilesReadInBlocksAsTheirText) {
    constexpr size_t kBlock = 64 * 1024;
    auto padded = [](size_t before, const std::string& tail) {
        // A string member that puts the tail's first byte at offset before.
        std::string text = "{\"pad\":\"";
        text.append(before - text.size() - 3, 'p');
        return text + "\",\"" + tail;
    };
    std::vector<std::pair<std::string, std::string>> cases;  // what, text
    for (size_t shift = 0; shift < 4; ++shift) {
        // Characters of two, three and four bytes cut by the end of a block.
        cases.push_back({"cut " + std::to_string(shift),
                         padded(kBlock - shift, "k\":\"\xC3\xA9\xE5\xB7\xA5\xF0\x9F\x98\x80\"}")});
    }
    cases.push_back({"bad byte after the first block", padded(kBlock + 10, "k\":\"a\xFF\"}")});
    cases.push_back({"bad byte at the cut", padded(kBlock - 1, "k\xC3\x28\":1}")});
    cases.push_back({"text ends inside a character", padded(kBlock + 5, "k\":1}") + "\xE5\xB7"});
    cases.push_back({"syntax error in a later block", padded(3 * kBlock, "k\":[1,}")});
    cases.push_back({"NUL byte after a whole object", std::string("{\"a\":1}\0{\"b\"", 12)});
    cases.push_back(
        {"byte-order mark", "\xEF\xBB\xBF" + padded(2 * kBlock, "k\":\"\xE5\xB7\xA5\"}")});
    cases.push_back({"byte-order mark and an error", "\xEF\xBB\xBF{\"a\":}"});
    cases.push_back({"lone surrogate escape", padded(kBlock, "k\":\"\\udc00\"}")});
    // Strings are checked for escapes once a block holds one: also when the
    // end of a block cuts the escape after its backslash.
    cases.push_back({"escape cut after its backslash", padded(kBlock - 5, "k\":\"\\udc00\"}")});
    cases.push_back({"escape in a later string", padded(2 * kBlock, "a\":1,\"k\":\"\\udc00\"}")});
    cases.push_back({"empty file", ""});
    cases.push_back({"only a byte-order mark", "\xEF\xBB\xBF"});

    wftest::TempDir dir;
    for (const auto& [what, text] : cases) {
        const auto [fromText, fromFile] = BothOutcomes(text, dir);
        EXPECT_EQ(fromFile, fromText) << what;
    }
}

// Only a whole byte-order mark at the very start is skipped, and a text is
// accepted only when all of it was read: stray bytes of a mark, a second
// mark and anything after a NUL byte are refused. A string and a file of
// the same bytes give the same outcome, with offsets that count the mark.
TEST(JsonText, MarksAndNulBytesGiveTheSameOutcomeAsStringAndFile) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view text;
        HRESULT code;  // 0: accepted as "{...}" below
        size_t offset;
        std::string_view message;
    };
    constexpr std::string_view kRoot = "The document root must not be followed by other values.";
    const Case cases[] = {
        {"\xEF\xBB\xBF{\"a\":1}"sv, 0, 0, "{\"a\":1}"},
        {"\xEF\xBB\xBF \n{}\t"sv, 0, 0, "{}"},
        {"\xEF\xBB{}"sv, wf::kJsonParseError, 0, "Invalid value."},
        {"\xEF{}"sv, wf::kJsonParseError, 0, "Invalid value."},
        {"\xBB\xBF{\"a\":1}"sv, wf::kJsonParseError, 0, "Invalid value."},
        {"\xBF{}"sv, wf::kJsonParseError, 0, "Invalid value."},
        {"\xEF\xBF{}"sv, wf::kJsonParseError, 0, "Invalid value."},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}"sv, wf::kJsonParseError, 3, "Invalid value."},
        {" \xEF\xBB\xBF{}"sv, wf::kJsonParseError, 1, "Invalid value."},
        {"{}\xEF\xBB\xBF"sv, wf::kJsonParseError, 2, kRoot},
        {"\xEF\xBB\xBF"sv, wf::kJsonParseError, 3, "The document is empty."},
        {"\xEF\xBB\xBF{\"a\":}"sv, wf::kJsonParseError, 8, "Invalid value."},
        {"\xEF\xBB\xBF{\"a\":\"\xFF\"}"sv, wf::kJsonInvalidEncoding, 9,
         "Invalid encoding in string."},
        {"{\"a\":1}\0garbage"sv, wf::kJsonParseError, 7, kRoot},
        {"{\"a\":1}\0,\"b\":2}"sv, wf::kJsonParseError, 7, kRoot},
        {"{\"a\":1} \0"sv, wf::kJsonParseError, 8, kRoot},
        {"\xEF\xBB\xBF{\"a\":1}\0"sv, wf::kJsonParseError, 10, kRoot},
        {"\0{}"sv, wf::kJsonParseError, 0, "The document is empty."},
        {"{\"a\":\"x\0y\"}"sv, wf::kJsonParseError, 7,
         "Missing a closing quotation mark in string."},
    };
    wftest::TempDir dir;
    for (const Case& c : cases) {
        const std::string text(c.text);
        const std::string expected =
            c.code == 0 ? std::string(c.message)
                        : "code " + std::to_string(c.code) + ": JSON parse error at offset " +
                              std::to_string(c.offset) + ": " + std::string(c.message);
        const auto [fromText, fromFile] = BothOutcomes(text, dir);
        EXPECT_EQ(fromText, expected) << "string " << testing::PrintToString(text);
        EXPECT_EQ(fromFile, expected) << "file " << testing::PrintToString(text);
    }
}

// The file stream hands over every byte, whole characters at a time, across
// block ends that cut characters of every length; it ends early at bytes
// that are not UTF-8 and at a character the file's end cuts.
TEST(JsonText, FileStreamHandsOverWholeCharacters) {
    constexpr size_t kBlock = wfjson::Utf8FileStream::kBlock;
    wftest::TempDir dir;
    auto read = [&](const std::string& content, std::string& taken) {
        const std::filesystem::path path = dir / "text";
        wftest::WriteFile(path, content);
        std::FILE* f = std::fopen(path.string().c_str(), "rb");
        wfjson::Utf8FileStream stream(f);
        // Offsets count a skipped byte-order mark.
        const size_t start = content.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
        taken.clear();
        while (stream.Peek() != '\0') {
            EXPECT_EQ(stream.Tell(), start + taken.size());
            taken.push_back(stream.Take());
        }
        const bool complete = stream.Complete();
        std::fclose(f);
        return complete;
    };
    const std::string characters[] = {"\xC3\xA9", "\xE5\xB7\xA5", "\xF0\x9F\x98\x80"};
    std::string taken;
    for (const std::string& c : characters) {
        for (size_t before = kBlock - 4; before <= kBlock + 1; ++before) {
            const std::string content = std::string(before, 'a') + c + c + "z";
            EXPECT_TRUE(read(content, taken)) << before;
            EXPECT_EQ(taken, content) << before;
            // The same character cut off by the end of the file.
            const std::string cutOff = std::string(before, 'a') + c.substr(0, c.size() - 1);
            EXPECT_FALSE(read(cutOff, taken)) << before;
            EXPECT_EQ(taken, std::string(before, 'a')) << "the whole characters before it";
        }
    }
    EXPECT_TRUE(read("\xEF\xBB\xBF{}", taken));
    EXPECT_EQ(taken, "{}");
    EXPECT_TRUE(read("", taken));
    EXPECT_EQ(taken, "");
    // A bad byte in the second block: the first is handed over, then the stream ends.
    EXPECT_FALSE(read(std::string(kBlock + 3, 'a') + "\xFF" + "bbb", taken));
    EXPECT_EQ(taken.size(), kBlock);
}

// A route read passing the arrays and objects of some record members
// through as text holds the same document: its text, compact and indented,
// and its size are those of the route read whole, from a string or a file;
// a passed member reads back as the value read whole; and bad text inside a
// passed member fails as it does read whole.
// Records that pass the same text hold it once in their document; a copy of
// such a record into another document holds a text of its own, which stays
// whole after the first document is gone.
TEST(JsonText, EqualPassedTextsAreHeldOnceAndCopiedWhole) {
    const std::string font = R"({"family":"宋体","height":-13,"weight":400,"italic":0,)"
                             R"("underline":0,"strikethrough":0,"charset":134,"quality":1})";
    auto route = [&font](bool sameFont) {
        std::string text = R"({"WorkNodes":[)";
        for (int i = 0; i < 200; ++i) {
            std::string own = font;
            if (!sameFont) own.replace(own.find("-13"), 3, std::to_string(-100 - i));
            text += std::string(i ? "," : "") + R"({"id":")" + std::to_string(i) +
                    R"(","Font":)" + own + "}";
        }
        return text + R"(],"WorkLines":[]})";
    };
    const std::vector<std::string_view> read = {"Next"};
    JsonRouteReading passing;
    passing.readMembers = &read;
    auto poolBytes = [](const CJsonObject& json) {
        return CJsonObject::AllocatorOf(*json.GetStorage()).Size();
    };
    CJsonObject same, distinct;
    same.CreateFromUtf8(route(true), passing);
    distinct.CreateFromUtf8(route(false), passing);
    EXPECT_GT(poolBytes(distinct), poolBytes(same) + 150 * font.size())
        << "each record of the first route would hold its own copy of the font";

    CJsonObject copy;
    {
        CJsonObject source;
        source.CreateFromUtf8(route(true), passing);
        copy.CreateFromValue((*source.GetValue())["WorkNodes"][7]);
        // The source's pool, where the shared text lives, is freed here.
    }
    CJsonObject expected;
    expected.CreateFromUtf8(R"({"id":"7","Font":)" + font + "}");
    EXPECT_EQ(copy.ToJsonUtf8(), expected.ToJsonUtf8());
    ASSERT_NE(copy.FindMemberValue("Font"), nullptr);
    EXPECT_EQ(CJsonObject(copy.Share(), copy.FindMemberValue("Font")).GetLongValue(u"height"), -13);
}

TEST(JsonText, MembersPassedThroughAsTextReadAndWriteAsReadWhole) {
    const std::string varied = VariedText();
    const std::string route =
        R"({"WorkNodes":[{"id":"1","Font":)" + varied + R"(,"Next":[{"id":"2","deep":[[)" + varied +
        R"(]],"n":1e21,"z":[-0,-1,0,-0.0],"e":[],"o":{}}]}],"WorkLines":[{"id":"3","x":)" + varied +
        R"(,"ListPoint":[1,2]}],"Other":)" + varied + "}";
    const std::vector<std::string_view> read = {"Next", "ListPoint"};
    JsonRouteReading passing;
    passing.readMembers = &read;
    JsonRouteReading roomAndPassing = passing;
    roomAndPassing.saveRoom = true;

    wftest::TempDir dir;
    const std::filesystem::path path = dir / "route.json";
    wftest::WriteFile(path, route);
    CJsonObject whole;
    whole.CreateFromUtf8(route);
    for (const JsonRouteReading* reading : {&passing, &roomAndPassing}) {
        CJsonObject fromText, fromFile;
        fromText.CreateFromUtf8(route, *reading);
        fromFile.CreateFromFile(platform::FromUtf8(path.string()), *reading);
        for (bool pretty : {false, true}) {
            const std::string expected = whole.ToJsonUtf8(pretty);
            // (Compared as a whole: the texts are too long for a diff.)
            EXPECT_TRUE(fromText.ToJsonUtf8(pretty) == expected) << "pretty " << pretty;
            EXPECT_TRUE(fromFile.ToJsonUtf8(pretty) == expected) << "pretty " << pretty;
            EXPECT_EQ(wfjson::TextSize(*fromText.GetValue(), pretty), expected.size());
        }
        // The passed members hold text until looked up; then the value.
        const GenericValue2& node = (*fromText.GetValue())["WorkNodes"][0];
        const GenericValue2& wholeNode = (*whole.GetValue())["WorkNodes"][0];
        EXPECT_TRUE(node["Font"].IsString());
        EXPECT_TRUE(node["Next"].IsArray());
        EXPECT_TRUE((*fromText.GetValue())["Other"].IsObject()) << "not a record's member";
        CJsonObject nodeView(fromText.Share(), &(*fromText.GetValue())["WorkNodes"][0]);
        ASSERT_NE(nodeView.FindMemberValue("Font"), nullptr);
        EXPECT_TRUE(*nodeView.FindMemberValue("Font") == wholeNode["Font"]);
        CJsonObject stepView(fromText.Share(), &(*fromText.GetValue())["WorkNodes"][0]["Next"][0]);
        EXPECT_EQ(stepView.GetLongValue(u"n"), 2147483647);
        EXPECT_TRUE(*stepView.FindMemberValue("deep") == wholeNode["Next"][0]["deep"]);
        EXPECT_TRUE(fromText.ToJsonUtf8(true) == whole.ToJsonUtf8(true)) << "after reading back";
    }

    // Bad text inside a member that would be passed through.
    const std::string tooDeep = std::string(300, '[') + std::string(300, ']');
    for (const std::string& bad : std::vector<std::string>{"[1,]", "1e400", "\"\\udc00\"",
                                                           "{\"a\" 1}", "\"\x01\"", tooDeep}) {
        const std::string text =
            R"({"WorkNodes":[{"id":"1","Font":{"k":[)" + bad + R"(]}}],"WorkLines":[]})";
        EXPECT_EQ(Outcome([&](CJsonObject& json) { json.CreateFromUtf8(text, passing); }),
                  Outcome([&](CJsonObject& json) { json.CreateFromUtf8(text); }))
            << bad;
        EXPECT_NE(Outcome([&](CJsonObject& json) { json.CreateFromUtf8(text); }).find("code "),
                  std::string::npos)
            << bad;
    }
}
