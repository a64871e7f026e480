// wfstudio's files on the offscreen platform: open, save and reopen, the
// modified mark, files that are not routes, the recent list, the recovery
// copy and pictures of the route.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QSvgRenderer>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>

#include <sys/inotify.h>
#include <unistd.h>

#include "CCanvasHost.h"
#include "CFlashMarker.h"
#include "CProblemsDock.h"
#include "CPropertiesDock.h"
#include "CRouteFile.h"
#include "CRouteProblems.h"
#include "CStudioActions.h"
#include "CStudioStatusBar.h"
#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfDesignerView.h"
#include "designer/CWFItemPropertyBase.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CDC.h"
#include "platform/CString.h"
#include "platform/CView.h"
#include "platform/headless/CHeadlessPrintService.h"
#include "platform/qt/CQtPrintService.h"
#include "platform/qt/QtPdfPage.h"
#include "support/RouteFixture.h"
#include "support/StudioFixture.h"
#include "support/StudioRename.h"

namespace fs = std::filesystem;
using wftest::ReadFile;
using wftest::kSample;
using wftest::Q;
using wftest::StudioFixture;

namespace {


// Counts nodes and lines together: the sample's 22 nodes and 21 lines give the 43 used below.
size_t ElementCount(CStudioWindow& w) {
    return w.Canvas()->View()->GetProcess()->GetAllElements().size();
}

// What the library's own save makes of a route file.
std::string LibrarySave(const fs::path& route) {
    // Works without any window, so the result is independent of what the studio does. The process
    // is declared before the adapter that points to it and therefore outlives it.
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    CJsonObject unused, saved;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns a string.
    EXPECT_EQ(adapter.LoadWFFromFile(platform::FromUtf8(route.string()), unused), 0);
    // The document handed to SaveWF is first filled from the same file, so it starts out with the
    // route's other root members.
    saved.CreateFromFile(platform::FromUtf8(route.string()));
    EXPECT_EQ(adapter.SaveWF(saved), 0);
    return saved.ToJsonUtf8();
}

void RenameFirstNode(CStudioWindow& w, const std::u16string& name) {
    ASSERT_TRUE(wftest::RenameFirstNode(w, name));
}

}  // namespace

TEST(StudioFiles, SaveWritesTheLibrarysOrderedDocumentAndReopeningGivesItBack) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    EXPECT_EQ(w.windowTitle(), "未命名路线[*] - wfstudio");
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    EXPECT_EQ(w.windowTitle(), "sample-route.json[*] - wfstudio");
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(w.Status()->CountsText(), "22 个节点，21 条连线");
    EXPECT_EQ(w.Status()->ValidationText(), "路线有效");

    const fs::path out = f / "saved.json";
    ASSERT_TRUE(w.SaveAs(Q(out)));
    // The library's order, and the other root members kept; sizes and
    // routes are what painting measured.
    EXPECT_EQ(wftest::SavedOrder(ReadFile(out)), wftest::SavedOrder(LibrarySave(kSample)));
    CJsonObject saved;
    saved.CreateFromFile(platform::FromUtf8(out.string()));
    EXPECT_EQ(saved.GetStringValue(u"ProcessVersion"), u"A.3");
    EXPECT_TRUE(saved.IsExist(u"Product"));
    EXPECT_EQ(w.FilePath(), Q(out));
    EXPECT_EQ(w.RecentFiles().front(), Q(out));

    // Reopened and saved again, the document is the same byte for byte.
    const std::string first = ReadFile(out);
    CStudioWindow& again = f.Open();
    ASSERT_TRUE(again.OpenFile(Q(out)));
    EXPECT_EQ(ElementCount(again), 43u);
    ASSERT_TRUE(again.Save());
    EXPECT_TRUE(ReadFile(out) == first);
}

TEST(StudioFiles, AnAppliedPropertyMarksTheRouteModifiedUntilSaved) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    const fs::path route = f.OpenRoute("route.json", ReadFile(kSample));
    ASSERT_FALSE(route.empty());
    // Revert reads the element again: the typed name is gone, nothing changed.
    ASSERT_TRUE(w.GoToElement("1"));
    CPropertyRow* nameRow = w.Properties()->Page()->GetProperty(0)->GetSubItem(0);
    // Typed into the page but not applied, so the element still has its old name and Revert can
    // bring it back.
    nameRow->SetValue(std::u16string(u"打错的名字"));
    w.Properties()->Revert();
    // The row is looked up again, so the check does not depend on the earlier pointer after the
    // page was read anew.
    EXPECT_EQ(w.Properties()->Page()->GetProperty(0)->GetSubItem(0)->GetValueText(), u"毛坯检验");
    EXPECT_FALSE(w.IsModified());
    RenameFirstNode(w, u"来料检验");
    EXPECT_TRUE(w.IsModified());
    ASSERT_TRUE(w.Save());
    EXPECT_FALSE(w.IsModified());
    // Searches the raw bytes, so the name must be stored as plain UTF-8 and not as escapes.
    EXPECT_NE(ReadFile(route).find("来料检验"), std::string::npos);
}

TEST(StudioFiles, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindow) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    RenameFirstNode(w, u"改名");
    // The fixture gives this answer to the question about unsaved changes.
    f.saveAnswer = QMessageBox::Cancel;
    // close() returns false when the window refuses to close.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(f.questions.size(), 1u);
    EXPECT_TRUE(w.isVisible());
    // Opening another route asks as well; Cancel keeps the work.
    EXPECT_FALSE(w.OpenFile(Q(kSample)));
    // The questions add up over the test: one from closing, one from opening.
    EXPECT_EQ(f.questions.size(), 2u);
    EXPECT_TRUE(w.IsModified());
    // With Discard the same close goes through although the route is still modified.
    f.saveAnswer = QMessageBox::Discard;
    EXPECT_TRUE(w.close());
}

TEST(StudioFiles, FilesThatAreNotRoutesAreRefusedAndTheOpenRouteStays) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    wftest::WriteFile(f / "text.json", "this is not JSON");
    wftest::WriteFile(f / "other.json", "{\"a\": 1}");
    wftest::WriteFile(f / "cut.json", ReadFile(kSample).substr(0, 900));
    fs::create_directory(f / "folder.json");
    const struct {
        const char* name;
        const char* says;
    } cases[] = {{"text.json", "不是路线文件"},
                 {"other.json", "不是路线文件"},
                 {"cut.json", "不是路线文件"},
                 {"folder.json", "文件夹"},
                 {"missing.json", "文件不存在"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.warnings.clear();
        EXPECT_FALSE(w.OpenFile(Q(f / c.name)));
        ASSERT_EQ(f.warnings.size(), 1u);
        EXPECT_TRUE(f.warnings[0].contains(c.says)) << f.warnings[0].toStdString();
        EXPECT_EQ(ElementCount(w), 43u);
        EXPECT_EQ(w.FilePath(), Q(kSample));
    }
    // Saving onto a folder is refused with a message; the folder stays.
    f.warnings.clear();
    EXPECT_FALSE(w.SaveAs(Q(f / "folder.json")));
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_TRUE(fs::is_directory(f / "folder.json"));
    EXPECT_EQ(w.FilePath(), Q(kSample));
    // Still usable: the route is saved as before.
    EXPECT_TRUE(w.SaveAs(Q(f / "still.json")));
}

// The canvas and the document a save keeps come from one reading of the
// file: a file that changes while it opens cannot give them two routes.
TEST(StudioFiles, OpeningReadsTheRouteFileOnce) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    const fs::path route = f / "route.json";
    wftest::WriteFile(route, ReadFile(kSample));
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Each open is followed by its close, so that two opens are not merged
    // into one event.
    ASSERT_GE(inotify_add_watch(watch, route.c_str(), IN_OPEN | IN_CLOSE), 0);
    ASSERT_TRUE(w.OpenFile(Q(route)));
    int opens = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(at);
            opens += (e->mask & IN_OPEN) != 0;
            at += sizeof(inotify_event) + e->len;
        }
    close(watch);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(ElementCount(w), 43u);
}

// What the window shows after opening a route, found by the rules alone,
// is what the library's full save of the same file reports: its code in the
// status bar, and every failure the planner's check lists on a container
// loaded afresh in the problems dock.
TEST(StudioFiles, TheCheckAfterOpeningFindsWhatTheSaveWould) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"sample.json", ReadFile(kSample)},
                 {"two-ends.json", wftest::RouteText("O1 O2 O3", "1>2")},
                 {"ring.json", wftest::RouteText("O1 O2 O3 S4 O5", "1>2 2>3 3>2 4>5")},
                 {"into-step.json", wftest::RouteText("O1 S2 O3", "1>2 2>3")},
                 {"lone.json", wftest::RouteText("O1 O2 S3", "1>2")},
                 {"unknown.json", wftest::RouteText("O1 X2 O3", "1>2 2>3")},
                 {"empty.json", wftest::RouteText("", "")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(f.OpenRoute(c.name, c.text).empty());
        CDrawProcess fresh;
        C3DWfDataAdapter adapter(&fresh);
        CJsonObject unused, saved;
        ASSERT_EQ(adapter.LoadWFFromString(platform::FromUtf8(c.text), unused), 0);
        const LONG code = adapter.SaveWF(saved);
        EXPECT_EQ(w.Status()->ValidationText().toStdString(),
                  code == 0 ? std::string("路线有效")
                            : "路线无效：" + CRouteFile::MessageOf(code));
        const std::vector<CRouteProblem> expected = CRouteProblems::Describe(fresh);
        QTreeWidget* rows = w.Problems()->Tree();
        ASSERT_EQ(rows->topLevelItemCount(), static_cast<int>(expected.size()));
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            EXPECT_EQ(rows->topLevelItem(i)->text(0).toStdString(), expected[i].CodeText()) << i;
            EXPECT_EQ(rows->topLevelItem(i)->text(2).toStdU16String(), expected[i].ElementText())
                << i;
        }
    }
}

TEST(StudioFiles, DocksAndGeometryComeBackInTheNextWindow) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    w.Problems()->hide();
    w.resize(1000, 700);
    // Closing has to come before the next window opens, because that window takes its layout from
    // what this one left behind.
    ASSERT_TRUE(w.close());
    CStudioWindow& next = f.Open();
    EXPECT_FALSE(next.Problems()->isVisible());
    // Shows that the hidden dock was remembered by itself and not that all docks stay hidden.
    EXPECT_TRUE(next.Properties()->isVisible());
    EXPECT_EQ(next.size(), QSize(1000, 700));
}

TEST(StudioFiles, ARecentFileThatIsGoneIsReportedAndTakenOffTheList) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    const fs::path route = f.OpenRoute("gone.json", ReadFile(kSample));
    ASSERT_FALSE(route.empty());
    ASSERT_TRUE(w.NewRoute());
    fs::remove(route);
    // The list is kept in the settings, for the next window too.
    CStudioWindow& next = f.Open();
    ASSERT_EQ(next.RecentFiles(), QStringList{Q(route)});
    next.OnOpenRecent(Q(route));
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_TRUE(f.warnings[0].contains("已不存在"));
    EXPECT_TRUE(next.RecentFiles().isEmpty());
    EXPECT_EQ(ElementCount(next), 0u);
}

TEST(StudioFiles, UnsavedWorkIsRecoveredAfterAWindowEndedWithoutClosing) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    const fs::path route = f.OpenRoute("route.json", ReadFile(kSample));
    ASSERT_FALSE(route.empty());
    EXPECT_FALSE(w.WriteRecovery()) << "nothing unsaved, nothing written";
    RenameFirstNode(w, u"恢复的名字");
    ASSERT_TRUE(w.WriteRecovery());

    CStudioWindow& next = f.Open();
    ASSERT_TRUE(next.OfferRecovery());
    EXPECT_TRUE(f.questions.back().contains(Q(route)));
    EXPECT_EQ(ElementCount(next), 43u);
    EXPECT_TRUE(next.IsModified());
    EXPECT_EQ(next.FilePath(), Q(route));
    EXPECT_EQ(next.Canvas()->View()->GetProcess()->GetAllElements().front()->GetName(),
              u"恢复的名字");
    // Saved, the recovered route is the ordered document of the same route.
    ASSERT_TRUE(next.Save());
    EXPECT_EQ(wftest::SavedOrder(ReadFile(route)), wftest::SavedOrder(LibrarySave(kSample)));
    CJsonObject saved;
    saved.CreateFromFile(platform::FromUtf8(route.string()));
    EXPECT_EQ(saved.GetStringValue(u"ProcessVersion"), u"A.3")
        << "the route's other members come back too";
    EXPECT_FALSE(saved.IsExist(CRouteFile::kSourceMember));
    next.FlushRecovery();
    EXPECT_FALSE(fs::exists(next.RecoveryPath().toStdString())) << "saved, nothing to recover";
}

TEST(StudioFiles, ACutOffRecoveryFileIsReportedAndKeptAside) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    RenameFirstNode(w, u"x");
    ASSERT_TRUE(w.WriteRecovery());
    w.FlushRecovery();
    const fs::path copy = w.RecoveryPath().toStdString();
    const std::string whole = ReadFile(copy);
    wftest::WriteFile(copy, whole.substr(0, whole.size() / 2));

    CStudioWindow& next = f.Open();
    EXPECT_FALSE(next.OfferRecovery());
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_TRUE(f.warnings[0].contains("无法读取"));
    EXPECT_FALSE(fs::exists(copy));
    int kept = 0;
    for (const auto& e : fs::directory_iterator(f.RecoveryDir()))
        if (e.path().filename().string().rfind(copy.filename().string() + ".", 0) == 0) {
            ++kept;
            EXPECT_EQ(ReadFile(e.path()), whole.substr(0, whole.size() / 2));
        }
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(next.OpenFile(Q(kSample))) << "the window stays usable";
}

TEST(StudioFiles, ASaveThatFailsValidationWritesNothingAndListsTheNodesConcerned) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    // Two of the three operations end the route.
    const fs::path route = f.OpenRoute("two-ends.json", wftest::RouteText("O1 O2 O3", "1>2"));
    ASSERT_FALSE(route.empty());
    const std::string before = ReadFile(route);
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(ReadFile(route), before);
    EXPECT_TRUE(w.Status()->ValidationText().startsWith("路线无效"));
    ASSERT_EQ(f.draftQuestions.size(), 1u) << "the draft was offered, and declined";
    // The save's failure as the edit view reported it, naming the node the
    // check found first for its code, then every rule failure the check
    // finds, each naming its node; no message repeats its code.
    QTreeWidget* rows = w.Problems()->Tree();
    ASSERT_EQ(rows->topLevelItemCount(), 4);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), "0x88000008");
    EXPECT_EQ(rows->topLevelItem(0)->text(2), "2 n2");
    EXPECT_TRUE(rows->topLevelItem(0)->text(1).startsWith("未保存"));
    const std::pair<QString, QString> listed[] = {
        {"0x88000008", "2 n2"}, {"0x88000008", "3 n3"}, {"0x88000002", "3 n3"}};
    for (int i = 0; i < 4; ++i) {
        const QString message = rows->topLevelItem(i)->text(1);
        EXPECT_FALSE(message.isEmpty()) << i;
        EXPECT_FALSE(message.contains("0x")) << message.toStdString();
        if (i == 0) continue;
        EXPECT_EQ(rows->topLevelItem(i)->text(0), listed[i - 1].first) << i;
        EXPECT_EQ(rows->topLevelItem(i)->text(2), listed[i - 1].second) << i;
    }

    // A double click on a row selects its node in the designer.
    QTreeWidgetItem* row = rows->topLevelItem(2);
    emit rows->itemDoubleClicked(row, 0);
    ASSERT_NE(w.Canvas()->View()->GetFocusOne(), nullptr);
    EXPECT_EQ(w.Canvas()->View()->GetFocusOne()->GetID(), u"3");
    ASSERT_NE(w.Properties()->Element(), nullptr);
    EXPECT_EQ(w.Properties()->Element()->GetID(), u"3");
    EXPECT_TRUE(w.Flash()->IsFlashing());
}

TEST(StudioFiles, TheProblemsDockMarksEveryNodeOfACycle) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_FALSE(f.OpenRoute("ring.json", wftest::RouteText("O1 O2 O3 S4 O5", "1>2 2>3 3>2 4>5"))
                     .empty());
    QTreeWidget* rows = w.Problems()->Tree();
    QStringList ring;
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        if (rows->topLevelItem(i)->text(0) == "0x88000009") ring << rows->topLevelItem(i)->text(2);
    EXPECT_EQ(ring, (QStringList{"2 n2", "3 n3"}));
}

TEST(StudioFiles, ExportsArePicturesOfTheDrawingsBoxOrOfTheSelection) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    CWfDesignerView* view = w.Canvas()->View();
    // The box the elements cover plus the margin, not the canvas extent.
    const CRect box = view->GetDrawingBounds(false);
    const CSize total = view->GetTotalSize();
    ASSERT_FALSE(box.IsRectEmpty());
    EXPECT_LT(box.Width() * box.Height(), total.cx * total.cy);
    // Count the coloured pixels of a node's place in a picture of area at scale.
    const auto coloured = [](const QImage& png, const CRect& r, const CRect& area, int scale) {
        int n = 0;
        for (int y = (r.top - area.top) * scale; y < (r.bottom - area.top) * scale; ++y)
            for (int x = (r.left - area.left) * scale; x < (r.right - area.left) * scale; ++x)
                n += (png.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
        return n;
    };

    ASSERT_TRUE(w.Export(Q(f / "route.png"), 2.0));
    QImage png(Q(f / "route.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(box.Width() * 2, box.Height() * 2));
    // Every node's picture is drawn where the node is in the box, at twice its place.
    for (CDrawObject* e : view->GetProcess()->GetAllElements()) {
        if (AsWorkNode(e)) {
            EXPECT_GT(coloured(png, e->GetRect(), box, 2), 100);
        }
    }

    // The selection alone: its box, and nothing of the other nodes.
    CDrawObject* one = view->GetProcess()->FindObjByID(u"5");
    ASSERT_NE(one, nullptr);
    view->SetFocusOne(one);
    const CRect part = view->GetDrawingBounds(true);
    EXPECT_EQ(part, CRect(one->GetRect().left - CWfDesignerView::kDrawingMargin,
                          one->GetRect().top - CWfDesignerView::kDrawingMargin,
                          one->GetRect().right + CWfDesignerView::kDrawingMargin,
                          one->GetRect().bottom + CWfDesignerView::kDrawingMargin));
    ASSERT_TRUE(w.Export(Q(f / "part.png"), 1.0, true));
    QImage partPng(Q(f / "part.png"));
    EXPECT_EQ(partPng.size(), QSize(part.Width(), part.Height()));
    EXPECT_GT(coloured(partPng, one->GetRect(), part, 1), 50);
    // The line on to the next node would cross the margin right of it.
    const CRect r = one->GetRect();
    const CRect strip(r.right + 4, r.CenterPoint().y - 3, part.right, r.CenterPoint().y + 3);
    EXPECT_EQ(coloured(partPng, strip, part, 1), 0) << "the unselected line is left out";
    view->ClearSelection();
    EXPECT_FALSE(w.Export(Q(f / "none.png"), 1.0, true)) << "no selection, no picture";
    f.warnings.clear();

    ASSERT_TRUE(w.Export(Q(f / "route.svg")));
    QSvgRenderer svg(Q(f / "route.svg"));
    EXPECT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, box.Width(), box.Height()));
    EXPECT_NE(ReadFile(f / "route.svg").find("<text"), std::string::npos) << "captions stay text";

    ASSERT_TRUE(w.Export(Q(f / "route.pdf")));
    const std::string pdf = ReadFile(f / "route.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);

    // A path taken by a folder is refused with a message, nothing else changes.
    fs::create_directory(f / "taken.png");
    EXPECT_FALSE(w.Export(Q(f / "taken.png"), 1.0));
    EXPECT_EQ(f.warnings.size(), 1u);
    EXPECT_TRUE(fs::is_directory(f / "taken.png"));
}

// 文件 > 打印 and 打印预览 go through the canvas's print commands to the
// installed print service: a headless one here writes the page to a PDF. On
// Qt's own service the preview dialog paints the canvas on a printing page.
TEST(StudioFiles, PrintAndPreviewPrintTheCanvas) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    QAction* print = w.Actions()->Get(CStudioActions::Print);
    QAction* preview = w.Actions()->Get(CStudioActions::PrintPreview);
    EXPECT_EQ(print->text(), QStringLiteral("打印(&P)..."));
    EXPECT_EQ(preview->text(), QStringLiteral("打印预览(&V)..."));

    CHeadlessPrintService headless;
    headless.SetPdfWriter(&WritePdfPage);
    headless.QueuePath((f / "printed.pdf").string());
    IPrintService* before = IPrintService::Install(&headless);
    print->trigger();
    IPrintService::Install(before);
    ASSERT_EQ(headless.GetAsked().size(), 1u);
    EXPECT_EQ(headless.GetAsked()[0].job.mode, PrintMode::Dialog);
    EXPECT_EQ(headless.GetAsked()[0].outcome, PrintOutcome::Printed);
    EXPECT_EQ(ReadFile(f / "printed.pdf").rfind("%PDF-", 0), 0u);

    // Qt's preview: the dialog asks for the page, which the view paints
    // through the printing mapping; closing it prints nothing.
    int paints = 0;
    QTimer::singleShot(500, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    CQtPrintService qt(f.Binding().Windows());
    PrintJob job;
    job.mode = PrintMode::Preview;
    job.extent = w.Canvas()->View()->GetTotalSize();
    std::string error;
    const PrintOutcome outcome = qt.Print(
        job,
        [&](CDC& dc, CPrintInfo& info) {
            EXPECT_TRUE(dc.IsPrinting());
            EXPECT_TRUE(info.m_bPreview);
            EXPECT_GT(dc.GetDeviceCaps(HORZRES), 0);
            w.Canvas()->View()->OnPrint(&dc, &info);
            ++paints;
        },
        &error);
    EXPECT_EQ(outcome, PrintOutcome::Cancelled) << error;
    EXPECT_GT(paints, 0);
}
