// The route sheet's printed pages: a row taller than a page continues on
// the next without losing a line, and every page repeats the caption row
// and tells its number.
#include <gtest/gtest.h>

#include <string>

#include "editor/CWfRouteSheet.h"
#include "editor/CWfSheetPages.h"
#include "platform/CString.h"
#include "platform/CView.h"
#include "platform/qt/QtPdfPage.h"
#include "support/TestSupport.h"

namespace {

// The search resumes one byte after each match rather than after its end, so overlapping
// occurrences would count as well. Texts are UTF-8 bytes on both sides, which is all find needs.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(SheetPages, ARowTallerThanAPageContinuesOnTheNext) {
    CWfRouteSheet sheet;
    sheet.m_routeName = u"long.json";
    CWfSheetOperation tall;
    tall.operation.serial = 1;
    tall.operation.name = u"长工序";
    // One hundred and fifty properties in a single operation give a row that has to spread over
    // several pages. Each carries its number in both name and value, so a lost, doubled or
    // misplaced line can be named.
    for (int i = 1; i <= 150; ++i) {
        const std::u16string n = platform::FromUtf8(std::to_string(i));
        tall.operation.properties.push_back({u"组", u"参数" + n, u"值" + n});
    }
    CWfSheetOperation after;
    after.operation.serial = 2;
    after.operation.name = u"后续工序";
    after.steps.push_back({});
    after.steps.back().serial = 1;
    after.steps.back().name = u"收尾";
    // The operations are copied into the sheet, so both must be complete by now.
    sheet.m_operations = {tall, after};

    wftest::TempDir dir;
    CWfSheetPages layout(sheet, nullptr, CSize());
    PrintJob job;
    job.extent = CWfSheetPages::kPage;
    std::string error;
    ASSERT_EQ(WritePdfPage((dir / "long.pdf").string(), job,
                           [&](CDC& dc, CPrintInfo& info) { layout.Print(dc, info); }, &error),
              PrintOutcome::Printed)
        << error;
    // The count is read after printing, and the page texts below are checked against it.
    const int pages = layout.GetPageCount();
    EXPECT_GE(pages, 3);
    const auto text = wftest::RunCommand("pdftotext -layout '" + (dir / "long.pdf").string() + "' -");
    ASSERT_EQ(text.status, 0);
    size_t at = 0;
    for (int i = 1; i <= 150; ++i) {
        // The newline pins the value to the end of its line: "值1" followed by anything more does
        // not match.
        const std::string row = "参数" + std::to_string(i) + "：值" + std::to_string(i) + "\n";
        EXPECT_EQ(Count(text.output, row), 1u) << row;
        const size_t next = text.output.find(row);
        // Every row must lie after the one before it, which proves the order across page breaks. A
        // missing row would give npos and pass here, but the count above has caught it already.
        EXPECT_GT(next, at) << row;
        at = next;
    }
    EXPECT_GT(text.output.find("后续工序"), at);
    EXPECT_GT(text.output.find("收尾"), text.output.find("后续工序"));
    // The caption appears once on each page, so its total equals the number of pages.
    EXPECT_EQ(Count(text.output, "工序号"), static_cast<size_t>(pages));
    for (int p = 1; p <= pages; ++p)
        EXPECT_EQ(Count(text.output, "第 " + std::to_string(p) + " 页，共 " +
                                         std::to_string(pages) + " 页"),
                  1u);
}
