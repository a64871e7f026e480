// Bad input that the readers must survive with a coded result and without
// losing what was saved: the cases found by fuzzing, and those of the
// reliability table that no other test program covers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "adapters/C3DWfDataAdapter.h"
#include "foundation/CJsonObject.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "platform/CImageFile.h"
#include "platform/CString.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Parsing text into an object that holds {"kept":1} raises kJsonParseError
// and leaves the object as it was.
void ExpectParseErrorKeepingContent(const char* text) {
    CJsonObject json;
    json.SetLongValue(u"kept", 1);
    try {
        json.CreateFromUtf8(text);
        ADD_FAILURE() << "accepted " << text;
    } catch (const CVantorException& e) {
        EXPECT_EQ(e.GetCode(), wf::kJsonParseError) << text;
    }
    EXPECT_EQ(json.ToJsonUtf8(), R"({"kept":1})") << text;
}

// Writes a little-endian 32-bit field of a file's bytes.
void Put32(std::string& bytes, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

namespace {}  // namespace

// Numbers the reader's own conversion got wrong (found by fuzzing): a zero
// with a far exponent read as an arbitrary tiny number (0e-199 as
// -1.88e-183, different from run to run), and long significands with far
// exponents read outside its table of powers. Every number now reads as the
// correctly rounded value, integers keep their kinds, and a number beyond
// the range of a double is refused.
TEST(BadInput, NumbersReadAsTheirCorrectlyRoundedValue) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {R"({"a":0e-199})", R"({"a":0.0})"},
        {R"({"a":-0e-300})", R"({"a":-0.0})"},
        {R"({"a":0.0E-23})", R"({"a":0.0})"},
        {R"({"a":0.000000000000000000000000})", R"({"a":0.0})"},
        {R"({"a":[0,-0,0.0,0e5,5e-31,0.1,1e-400,4.9e-324]})",
         R"({"a":[0,0,0.0,0.0,5e-31,0.1,0.0,5e-324]})"},
        {R"({"a":1234567890123456789012345678901234567890e-340})",
         R"({"a":1.2345678901234568e-301})"},
        {R"({"a":[4294967295,4294967296,-2147483648,-2147483649]})",
         R"({"a":[4294967295,4294967296,-2147483648,-2147483649]})"},
        {R"({"a":[18446744073709551615,18446744073709551616]})",
         R"({"a":[18446744073709551615,18446744073709553000.0]})"},
        {R"({"a":1.7976931348623157e308})", R"({"a":1.7976931348623157e308})"},
        // Text inside strings is not a number.
        {R"({"0e-30":"0e-30","b":0e-30})", R"({"0e-30":"0e-30","b":0.0})"},
    };
    for (const auto& c : cases) {
        CJsonObject json;
        json.CreateFromUtf8(c.text);
        EXPECT_EQ(json.ToJsonUtf8(), c.written) << c.text;
    }
    CJsonObject negative;
    negative.CreateFromUtf8(R"({"a":-0.0e-99})");
    const double a = negative.GetPropertyDoubleValue(u"a").second;
    EXPECT_EQ(a, 0.0);
    EXPECT_TRUE(std::signbit(a));
    CJsonObject integer;
    integer.CreateFromUtf8(R"({"a":-2147483648,"b":4294967295})");
    EXPECT_TRUE(integer.FindMemberValue("a")->IsInt());
    EXPECT_TRUE(integer.FindMemberValue("b")->IsUint());

    // Too large for a double, or cut short: refused, content kept.
    for (const char* bad :
         {R"({"a":30000002000000000000000080000400000000000000000000000000000E000000307})",
          R"({"a":1.8e308})", R"({"a":0e-199e})"}) {
        ExpectParseErrorKeepingContent(bad);
    }
}

// A 32-bit member holding an integer past the 32-bit range used to wrap
// (-3000000000 read as 1294967296, 4294967295 as -1) while a double of the
// same size saturated.
TEST(BadInput, LongMembersSaturateLikeDoubles) {
    constexpr LONG kMin = -2147483647 - 1, kMax = 2147483647;
    struct Case {
        const char* number;
        LONG read;
    };
    const Case cases[] = {
        {"-3000000000", kMin},         {"-3e9", kMin},
        {"2147483648", kMax},          {"3000000000", kMax},
        {"4294967295", kMax},          {"4294967296", kMax},
        {"4.294967296e9", kMax},       {"-9223372036854775808", kMin},
        {"9223372036854775807", kMax}, {"18446744073709551615", kMax},
        {"-2147483648", kMin},         {"-2147483649", kMin},
        {"2147483647", kMax},          {"-2.9", -2},
    };
    for (const Case& c : cases) {
        CJsonObject json;
        json.CreateFromUtf8(std::string(R"({"n":)") + c.number + R"(,"a":[)" + c.number + "]}");
        EXPECT_EQ(json.GetLongValue(u"n"), c.read) << c.number;
        std::vector<LONG> values;
        json.GetIntArrayValue("a", values);
        EXPECT_EQ(values, std::vector<LONG>{c.read}) << c.number;
    }
}

// An escaped low surrogate without its high half used to be read as bytes
// that are not UTF-8: the document was written with them and could then not
// be read again, so a saved catalogue or route became unreadable (found by
// fuzzing). It is refused like a lone high surrogate; a proper pair reads.
TEST(BadInput, LoneSurrogateEscapesAreRefused) {
    for (const char* text :
         {R"({"a":"\udc00"})", R"({"\uDE26":1})", R"({"a":"x\udddDy"})", R"({"a":"\ud800"})"}) {
        ExpectParseErrorKeepingContent(text);
    }
    CJsonObject pair;
    pair.CreateFromUtf8(R"({"a":"\ud83d\ude00 \u5de5"})");
    EXPECT_EQ(pair.GetStringValue(u"a"), u"\U0001F600 工");
    CJsonObject again;
    again.CreateFromUtf8(pair.ToJsonUtf8());
    EXPECT_EQ(again.ToJsonUtf8(), pair.ToJsonUtf8());
}

// A route where only some nodes carry a "SerialNo" (written by hand): the
// saved document states the key every node was ordered by, so that opening
// and saving it again gives the same document. Without it, the saved route's
// first operation had no number, the whole route was numbered afresh when
// opened, and the second save reordered the operations (found by fuzzing).
TEST(BadInput, PartlyNumberedRouteSavesToAFixedPoint) {
    const char* route = R"({"WorkNodes":[
        {"id":"O1","__objecttype__":0,"SerialNo":1},
        {"id":"O2","__objecttype__":0,"SerialNo":2,"Next":[{"id":"S1","__objecttype__":1},{"id":"S2"}]}],
      "WorkLines":[{"StartID":"O1","EndID":"O2"},{"StartID":"S1","EndID":"S2"},{"StartID":"S2","EndID":"O2"}]})";
    std::string once, twice;
    for (std::string* out : {&once, &twice}) {
        CDrawProcess process;
        C3DWfDataAdapter adapter(&process);
        CJsonObject unused, saved;
        ASSERT_EQ(adapter.LoadWFFromString(platform::FromUtf8(out == &once ? route : once), unused),
                  0);
        ASSERT_EQ(adapter.SaveWF(saved), 0);
        *out = saved.ToJsonUtf8();
    }
    EXPECT_EQ(twice, once);
    // S2 has no object type, so it is an operation joining O1 at O2; ordered
    // as 0, it comes first and says so.
    CJsonObject saved;
    saved.CreateFromUtf8(once);
    const GenericValue2& first = (*saved.FindMemberValue("WorkNodes"))[0];
    EXPECT_STREQ(first["id"].GetString(), "S2");
    EXPECT_EQ(first["SerialNo"].GetInt(), 0);
}

// A folder that cannot be written (simulated, since the tests run as root:
// the parent of the file is a file): the save raises and nothing is made.
TEST(BadInput, SaveWhereTheFolderCannotBeWrittenRaisesAndKeepsWhatIsThere) {
    wftest::TempDir dir;
    wftest::WriteFile(dir / "ProductLine", "not a folder");
    CJsonObject route;
    route.SetStringValue(u"ProcessName", u"壳体");
    try {
        route.SaveToFile((dir / "ProductLine/route.json").u16string());
        FAIL() << "no exception";
    } catch (const CVantorException& e) {
        EXPECT_EQ(e.GetCode(), wf::kJsonFileWrite);
    }
    EXPECT_EQ(wftest::ReadFile(dir / "ProductLine"), "not a folder");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1u);
}

// A 90-byte bitmap file declaring 8395 x 2642 pixels with a compression code
// the decoder does not know (above 0x7FFFFFFF): the decoder took it as
// uncompressed and padded the missing rows, spending seconds on a picture of
// nothing (found by fuzzing). Only uncompressed pixels and bit fields are read.
TEST(BadInput, BitmapOfAnUnknownCompressionIsRefused) {
    wftest::TempDir dir;
    const auto plain = dir / "plain.bmp";
    wftest::WriteBmp(plain, 2, 2, [](int x, int y) { return 0x102030u * (x + 2 * y + 1); });
    const std::string whole = wftest::ReadFile(plain);
    ASSERT_NE(CImageFile::LoadBmp(plain.string(), 0, 0), nullptr);

    // The same header with the unknown code (at offset 30), small and whole,
    // then declaring 8395 x 2642 pixels with 36 bytes of them.
    std::string odd = whole;
    Put32(odd, 30, 0xFFFFBA00u);
    const auto path = dir / "odd.bmp";
    wftest::WriteFile(path, odd);
    EXPECT_EQ(CImageFile::LoadBmp(path.string(), 0, 0), nullptr);
    Put32(odd, 18, 8395);
    Put32(odd, 22, 2642);
    odd.resize(54 + 36, '\x7F');
    wftest::WriteFile(path, odd);
    EXPECT_EQ(CImageFile::LoadBmp(path.string(), 36, 36), nullptr);
    EXPECT_EQ(CImageFile::LoadBmp(path.string(), 0, 0), nullptr);
}

// A PNG file whose chunk declares more bytes than the file holds (here: 1 GiB
// in a 300-byte file) is refused before it is decoded: the decoder would
// first grow its buffer to the declared length (found by fuzzing, as a 2 GiB
// allocation). A whole file with bytes after its end chunk still reads.
TEST(BadInput, PngWhoseChunkRunsPastTheEndIsRefused) {
    const std::string png = wftest::ReadFile(
        wftest::SourceDir() / "config/ComponentCfg/AssemblyProcess/wf_images/st_glue.png");
    const size_t iend = png.rfind("IEND");
    ASSERT_NE(iend, std::string::npos);
    const std::string body = png.substr(0, iend - 4);  // up to the end chunk's length
    wftest::TempDir dir;
    auto load = [&](const std::string& bytes) {
        const std::string path = (dir / "p.png").string();
        wftest::WriteFile(path, bytes);
        return CImageFile::LoadPng(path);
    };
    ASSERT_NE(load(png), nullptr);
    EXPECT_NE(load(png + "trailing bytes"), nullptr);
    EXPECT_EQ(load(body + std::string("\x40\x00\x00\x00IDAT", 8) + "short"), nullptr);
    EXPECT_EQ(load(body + std::string("\x00\x00\x00\x10tEXt", 8) + "short"), nullptr);
    EXPECT_EQ(load(body), nullptr);  // no end chunk
}
