/*
 * Turns error codes into message text through reporters that read a JSON error file, and checks
 * what a user would be shown. Most tests write a small file below a temporary configuration root,
 * build a reporter on it, then ask for the text or read back the boxes a headless message box
 * recorded. The bundled file is checked through the shared reporter instance against constants
 * parsed from the header's source text. The installed message box and the environment are
 * process-wide, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "foundation/CErrorInfoReporter.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "platform/CHeadlessMessageBox.h"
#include "platform/CString.h"
#include "support/TestSupport.h"

namespace {

// A reporter of its own, reading the error file of a given configuration root.
class CTestReporter : public CErrorInfoReporter {
public:
    explicit CTestReporter(const std::filesystem::path& root) {
        const char* previous = std::getenv("WFDESIGNER_CONFIG_ROOT");
        // Copied into a string first, because the later setenv may invalidate the pointer getenv
        // returned. Init() has to run between the two setenv calls, while the variable names root.
        const std::string saved = previous ? previous : "";
        setenv("WFDESIGNER_CONFIG_ROOT", root.c_str(), 1);
        Init();
        setenv("WFDESIGNER_CONFIG_ROOT", saved.c_str(), 1);
    }
};

void WriteErrorFile(const wftest::TempDir& dir, const std::string& content) {
    const auto folder = dir.Path() / "ComponentCfg/AssemblyProcess/error_info";
    std::filesystem::create_directories(folder);
    wftest::WriteFile(folder / "errorinfo.json", content);
}

// Installs a recording message box for the scope.
struct RecordingBox {
    RecordingBox() : previous(IMessageBox::Install(&box)) {}
    ~RecordingBox() { IMessageBox::Install(previous); }
    // Must stay declared before previous: members are initialised in declaration order, so the box
    // is complete when Install receives its address.
    CHeadlessMessageBox box{true};
    IMessageBox* previous;
};

}  // namespace

TEST(ErrorInfo, ReportsTheEntryOfANegativeCode) {
    wftest::TempDir dir;
    // Four shapes of entry: text plus an unrelated member, an object without "info", a key with an
    // upper-case hex digit, and a string where an object is expected.
    WriteErrorFile(dir, R"({"0x88000005":{"info":"连线不能从工序指向工步。","other":1},
                           "0x88000006":{"code":6},
                           "0x8800000A":{"info":"upper case"},
                           "0x88000007":"not an object"})");
    CTestReporter reporter(dir.Path());
    RecordingBox rec;

    // HRESULT is signed: 0x88000005 is negative, whereas 0 and 1 are success codes and must not
    // open a box.
    reporter.ReportError(0);
    reporter.ReportError(1);
    EXPECT_TRUE(rec.box.GetShown().empty());

    reporter.ReportError(wf::kWfOperationToStep);
    reporter.ReportError(wf::kWfMultipleSuccessors);  // entry without "info"
    reporter.ReportError(wf::kWfUnknownObjectType);   // only an upper-case entry
    const auto shown = rec.box.GetShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, u"连线不能从工序指向工步。");
    EXPECT_EQ(shown[0].caption, u"");
    EXPECT_EQ(shown[0].type, MB_OK);
    EXPECT_EQ(shown[1].text, u"");
    EXPECT_EQ(shown[2].text, u"未知错误！");

    try {
        reporter.ReportError(wf::kWfNoStartCandidate);
        FAIL() << "an entry that is not an object is reported as such";
    } catch (const CVantorException& e) {
        EXPECT_EQ(e.GetCode(), wf::kJsonMemberWrongType);
    }
    // Keys are built with lower-case digits and matched exactly, which is why the "0x8800000A"
    // entry above was not found and the fallback text appeared.
    EXPECT_EQ(CErrorInfoReporter::CodeKey(wf::kWfUnknownObjectType), u"0x8800000a");
}

TEST(ErrorInfo, WithoutAReadableFileEveryCodeIsUnknown) {
    for (const char* content : {"", "{not json"}) {
        wftest::TempDir dir;
        // Writes the file just for non-empty content, so one loop body serves a missing file as
        // well as one that does not parse.
        if (*content) WriteErrorFile(dir, content);
        CTestReporter reporter(dir.Path());
        EXPECT_EQ(reporter.GetErrorMessage(wf::kWfEmpty), u"未知错误！") << content;
    }
}

// Every code the library returns has a message in the bundled error file.
TEST(ErrorInfo, TheBundledFileHasAMessageForEveryCode) {
    const std::string header = wftest::ReadFile(wftest::SourceDir() / "foundation/ErrorCodes.h");
    const std::regex constant(R"(constexpr HRESULT (k\w+) = ([^;]+);)");
    const std::regex result(R"(MakeResult\((0x[0-9A-Fa-f]+)u?\))");
    const std::map<std::string, HRESULT> standard = {
        {"S_OK", S_OK}, {"S_FALSE", S_FALSE}, {"E_INVALIDARG", E_INVALIDARG}, {"E_FAIL", E_FAIL}};

    CErrorInfoReporter* reporter = CErrorInfoReporter::GetInstance();
    int count = 0;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), constant);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1], value = (*it)[2];
        HRESULT code = 0;
        std::smatch m;
        if (std::regex_match(value, m, result)) {
            // Goes through unsigned long because the value exceeds a signed 32-bit range:
            // 0x88000005 is read as 2281701381 and becomes -2013265915 as an HRESULT.
            code = static_cast<HRESULT>(std::stoul(m[1], nullptr, 16));
        } else if (standard.count(value)) {
            code = standard.at(value);
        } else {
            ADD_FAILURE() << name << ": cannot read the value " << value;
            continue;
        }
        ++count;
        const std::u16string message = reporter->GetErrorMessage(code);
        EXPECT_NE(message, u"未知错误！")
            << name << " (" << platform::ToUtf8(CErrorInfoReporter::CodeKey(code)) << ")";
        EXPECT_FALSE(message.empty()) << name;
    }
    // The reading of the header itself works.
    EXPECT_GE(count, 20);
    EXPECT_EQ(reporter->GetErrorMessage(wf::kWfCycle),
              u"工艺路线中存在闭环：连线首尾相接形成了循环。");
}

TEST(ErrorInfo, HeadlessBoxAnswersWithTheFirstButton) {
    CHeadlessMessageBox box(true);
    EXPECT_EQ(box.ShowMessage(u"a", u"", MB_OK), IDOK);
    EXPECT_EQ(box.ShowMessage(u"b", u"c", MB_YESNO), IDYES);
    EXPECT_EQ(box.GetShown().size(), 2u);
    CHeadlessMessageBox other(true);
    // Install returns the box it displaces, null if there was none, so this line also fails when
    // an earlier test left its box installed.
    EXPECT_EQ(IMessageBox::Install(&other), nullptr);
    EXPECT_EQ(&IMessageBox::Current(), &other);
    // Installing null does not leave the program without a box: Current() falls back to the
    // default headless one.
    EXPECT_EQ(IMessageBox::Install(nullptr), &other);
    EXPECT_EQ(&IMessageBox::Current(), &CHeadlessMessageBox::Default());
}
