// Drafts in wfstudio on the offscreen platform, with the planner's keys: a
// save the rules refuse offers the draft dialog, the draft reopens as the
// canvas was, and the route made valid saves as the ordered document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "CCanvasHost.h"
#include "CDraftDialog.h"
#include "CRouteProblems.h"
#include "CStudioStatusBar.h"
#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfDraft.h"
#include "designer/CWfDesignerView.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CString.h"
#include "support/RouteFixture.h"
#include "support/StudioFixture.h"

namespace fs = std::filesystem;
using wftest::kSample;
using wftest::Q;
using wftest::ReadFile;
using wftest::StudioFixture;

namespace {

CDrawProcess& Process(CStudioWindow& w) { return *w.Canvas()->View()->GetProcess(); }

void Key(CStudioWindow& w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(&w, key, mods);
    StudioFixture::Settle();
}

bool IsDraftFile(const fs::path& path) {
    CJsonObject doc;
    doc.CreateFromFile(platform::FromUtf8(path.string()));
    return CWfDraft::IsDraft(doc);
}

}  // namespace

TEST(StudioDrafts, ARefusedRouteSavedAsADraftReopensAsItWasAndOnceValidSavesTheOrderedDocument) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    const fs::path route = f.OpenRoute("route.json", ReadFile(kSample));
    ASSERT_FALSE(route.empty());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // The planner deletes the route's first line and presses Ctrl+S.
    const CDrawObject* line = nullptr;
    for (CDrawObject* e : Process(w).GetAllElements())
        if (!line && AsLine(e)) line = e;
    ASSERT_TRUE(w.GoToElement(QString::fromStdU16String(line->GetID())));
    // Delete is the canvas's own key: it goes to the canvas, as after a click on the line.
    QTest::keyClick(w.Canvas()->Viewport(), Qt::Key_Delete);
    StudioFixture::Settle();
    ASSERT_EQ(Process(w).GetAllElements().size(), 42u);
    const CWfDraft::Records onCanvas = CWfDraft::Capture(Process(w));
    f.draftAnswer = CDraftDialog::kSaveDraft;
    Key(w, Qt::Key_S, Qt::ControlModifier);

    // The dialog was given every failure of the check, each naming its element.
    ASSERT_EQ(f.draftQuestions.size(), 1u);
    const std::vector<CRouteProblem>& problems = f.draftQuestions[0];
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.size(), CRouteProblems::Describe(Process(w)).size());
    for (const CRouteProblem& p : problems) {
        EXPECT_FALSE(p.elementId.empty()) << p.message;
        EXPECT_FALSE(p.elementName.empty()) << p.message;
    }
    EXPECT_TRUE(IsDraftFile(route));
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(w.windowTitle(), "route.json（草稿）[*] - wfstudio");
    EXPECT_EQ(w.Status()->DraftText(), "草稿");
    const fs::path kept = f / "kept-draft.json";
    fs::copy_file(route, kept);

    // Undone, the route passes again: Ctrl+S writes the ordered document and
    // the mark goes, from the file and from the title.
    Key(w, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Process(w).GetAllElements().size(), 43u);
    Key(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.draftQuestions.size(), 1u) << "no dialog for a valid route";
    EXPECT_FALSE(IsDraftFile(route));
    EXPECT_EQ(wftest::SavedOrder(ReadFile(route)), wftest::SavedOrder(ReadFile(kSample)));
    EXPECT_EQ(w.windowTitle(), "route.json[*] - wfstudio");
    EXPECT_TRUE(w.Status()->DraftText().isEmpty()) << w.Status()->DraftText().toStdString();

    // The draft opened in a new window is the canvas as it was, element by
    // element, and says so.
    CStudioWindow& again = f.Open();
    ASSERT_TRUE(again.OpenFile(Q(kept)));
    const CWfDraft::Records reopened = CWfDraft::Capture(Process(again));
    EXPECT_EQ(reopened.nodes, onCanvas.nodes);
    EXPECT_EQ(reopened.lines, onCanvas.lines);
    EXPECT_EQ(again.windowTitle(), "kept-draft.json（草稿）[*] - wfstudio");
    EXPECT_EQ(again.Status()->DraftText(), "草稿");
    EXPECT_FALSE(again.IsModified());
}

TEST(StudioDrafts, TheDialogListsEveryFailureAndItsAnswersAreCarriedOut) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    const fs::path route = f.OpenRoute("two-ends.json", wftest::RouteText("O1 O2 O3", "1>2"));
    ASSERT_FALSE(route.empty());
    const std::string before = ReadFile(route);
    const std::vector<CRouteProblem> problems = CRouteProblems::Describe(Process(w));

    // The dialog itself: a row per failure, the element by identifier and name.
    {
        CDraftDialog dialog(problems, &w);
        QTreeWidget* rows = dialog.Problems();
        ASSERT_EQ(rows->topLevelItemCount(), 3);
        const char* listed[][2] = {{"0x88000008", "2 n2"}, {"0x88000008", "3 n3"},
                                   {"0x88000002", "3 n3"}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rows->topLevelItem(i)->text(0), listed[i][0]);
            EXPECT_EQ(rows->topLevelItem(i)->text(2), listed[i][1]);
            EXPECT_FALSE(rows->topLevelItem(i)->text(1).isEmpty());
        }
        EXPECT_TRUE(dialog.GoToButton()->isEnabled());
    }
    // Each button, clicked in the shown dialog, is its answer.
    const std::pair<QPushButton* (CDraftDialog::*)() const, int> buttons[] = {
        {&CDraftDialog::DraftButton, CDraftDialog::kSaveDraft},
        {&CDraftDialog::GoToButton, CDraftDialog::kGoToFirst},
        {&CDraftDialog::CancelButton, CDraftDialog::kCancel}};
    for (const auto& [button, answer] : buttons) {
        QTimer::singleShot(0, &w, [button = button] {
            auto* shown = qobject_cast<CDraftDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            QTest::mouseClick((shown->*button)(), Qt::LeftButton);
        });
        EXPECT_EQ(CDraftDialog::Ask(problems, &w), answer);
    }
    // A failure of the route as a whole has nothing to go to.
    CDraftDialog whole({{wf::kWfEmpty, "x", {}, {}}}, &w);
    EXPECT_FALSE(whole.GoToButton()->isEnabled());

    // In the window: going to the first problem selects its node and writes nothing.
    f.draftAnswer = CDraftDialog::kGoToFirst;
    EXPECT_FALSE(w.Save());
    ASSERT_NE(w.Canvas()->View()->GetFocusOne(), nullptr);
    EXPECT_EQ(w.Canvas()->View()->GetFocusOne()->GetID(), u"2");
    EXPECT_EQ(ReadFile(route), before);
    // Cancel writes nothing either; a draft is written whole.
    f.draftAnswer = CDraftDialog::kCancel;
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(ReadFile(route), before);
    f.draftAnswer = CDraftDialog::kSaveDraft;
    EXPECT_TRUE(w.Save());
    EXPECT_TRUE(IsDraftFile(route));
    EXPECT_EQ(f.draftQuestions.size(), 3u);
}
