// File > 导出工艺卡 in wfstudio: the sheet of the canvas's route written in
// the chosen file's format, a PDF then shown in a print preview that the
// test closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include "CStudioActions.h"
#include "support/StudioFixture.h"

using wftest::kSample;
using wftest::Q;
using wftest::ReadFile;
using wftest::RunCommand;
using wftest::StudioFixture;

namespace {

QPrintPreviewDialog* OpenPreview(CStudioWindow& w) {
    for (QPrintPreviewDialog* d : w.findChildren<QPrintPreviewDialog*>())
        if (d->isVisible()) return d;
    return nullptr;
}

}  // namespace

TEST(StudioSheet, ExportsTheSheetAndPreviewsAPdf) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    // The action is in the File menu, beside the exports.
    QMenu* file = nullptr;
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == QStringLiteral("文件(&F)")) file = a->menu();
    ASSERT_NE(file, nullptr);
    QAction* action = w.Actions()->Get(CStudioActions::ExportSheet);
    EXPECT_TRUE(file->actions().contains(action));
    EXPECT_EQ(action->text(), QStringLiteral("导出工艺卡(&K)..."));

    // A name without a known ending becomes a PDF.
    f.paths.push_back(Q(f / "sheet"));
    action->trigger();
    f.Settle();
    EXPECT_TRUE(f.warnings.empty());
    const auto text = RunCommand("pdftotext -layout '" + (f / "sheet.pdf").string() + "' -");
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.output.find("路线文件：sample-route.json"), std::string::npos) << text.output;
    const size_t table = text.output.find("工序号");
    ASSERT_NE(table, std::string::npos);
    EXPECT_LT(text.output.find("毛坯检验", table), text.output.find("气密检测", table));

    // The preview shows the file's pages without blocking the test.
    QPrintPreviewDialog* preview = OpenPreview(w);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("工艺卡预览"));
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->pageCount(), 2);
    preview->close();
    f.Settle();
    EXPECT_EQ(OpenPreview(w), nullptr);

    // Other formats are written without a preview; the sheet is that of the
    // route on the canvas.
    f.paths.push_back(Q(f / "sheet.csv"));
    action->trigger();
    f.Settle();
    EXPECT_EQ(OpenPreview(w), nullptr);
    const std::string csv = ReadFile(f / "sheet.csv");
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF工序号,工序名称,", 0), 0u);
    EXPECT_NE(csv.find("\r\n5,镗轴承孔,1,装夹找正,"), std::string::npos) << csv;

    // A folder in the way is told, and nothing is written.
    std::filesystem::create_directories(f / "taken.md");
    f.paths.push_back(Q(f / "taken.md"));
    action->trigger();
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_TRUE(f.warnings[0].startsWith(QStringLiteral("无法写入工艺卡。"))) << f.warnings[0].toStdString();
}
