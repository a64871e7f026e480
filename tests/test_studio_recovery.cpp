// wfstudio's recovery copies and route files changed on disk, on the
// offscreen platform: each window owns a copy of its own, only the copy of
// a window that is gone (here, a process killed) is offered, and a route
// file another program changed is neither overwritten unasked nor left
// stale while the window is idle.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include "CAutosaveCapture.h"
#include "CCanvasHost.h"
#include "CRouteFileWatch.h"
#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfDraft.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"
#include "support/RouteFixture.h"
#include "support/StudioFixture.h"
#include "support/StudioRename.h"

namespace fs = std::filesystem;
using wftest::kSample;
using wftest::Q;
using wftest::ReadFile;
using wftest::StudioFixture;

namespace {

std::u16string FirstName(CStudioWindow& w) {
    return w.Canvas()->View()->GetProcess()->GetAllElements().front()->GetName();
}

size_t ElementCount(CStudioWindow& w) {
    return w.Canvas()->View()->GetProcess()->GetAllElements().size();
}

// The recovery copies in the folder (not the lock files, not those kept aside).
std::vector<fs::path> Copies(const fs::path& folder) {
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".json") copies.push_back(e.path());
    return copies;
}

}  // namespace

TEST(StudioRecovery, OnlyTheWorkOfAWindowThatIsGoneIsOfferedAndAQuittingWindowRemovesOnlyItsOwn) {
    StudioFixture f;
    const fs::path route = f / "route.json";
    wftest::WriteFile(route, ReadFile(kSample));

    // Window A, in a process of its own, renames a node and autosaves.
    QProcess a;
    a.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    a.start(WF_RECOVERY_CHILD, {Q(f.Dir()), Q(f.RecoveryDir()), Q(route), QStringLiteral("甲的工作")});
    QString said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said += QString::fromLocal8Bit(a.readAllStandardOutput());
            return said.contains('\n') || a.state() == QProcess::NotRunning;
        },
        30000));
    ASSERT_TRUE(said.startsWith("ready ")) << said.toStdString();
    const fs::path copyOfA = said.mid(6).trimmed().toStdString();
    const std::string workOfA = ReadFile(copyOfA);

    // Window B starts beside the live A: nothing is offered.
    CStudioWindow& b = f.Open();
    EXPECT_FALSE(b.OfferRecovery());
    EXPECT_TRUE(f.questions.empty());
    // B works, autosaves and quits without saving: its copy goes, A's stays.
    ASSERT_TRUE(b.OpenFile(Q(route)));
    ASSERT_TRUE(wftest::RenameFirstNode(b, u"乙的工作"));
    ASSERT_TRUE(b.WriteRecovery());
    b.FlushRecovery();
    const fs::path copyOfB = b.RecoveryPath().toStdString();
    ASSERT_TRUE(fs::exists(copyOfB));
    EXPECT_NE(copyOfB, copyOfA);
    ASSERT_TRUE(b.close());
    b.FlushRecovery();
    EXPECT_FALSE(fs::exists(copyOfB));
    EXPECT_EQ(Copies(f.RecoveryDir()), std::vector<fs::path>{copyOfA});
    EXPECT_EQ(ReadFile(copyOfA), workOfA);

    // A is killed; started again, the window is offered A's work.
    a.kill();
    ASSERT_TRUE(a.waitForFinished(10000));
    f.questions.clear();
    CStudioWindow& again = f.Open();
    ASSERT_TRUE(again.OfferRecovery());
    ASSERT_EQ(f.questions.size(), 1u);
    EXPECT_TRUE(f.questions[0].contains(Q(route)));
    EXPECT_EQ(FirstName(again), u"甲的工作");
    EXPECT_TRUE(again.IsModified());
    EXPECT_EQ(again.FilePath(), Q(route));
    // Taken up, the work is in this window's copy; the old one is kept aside.
    again.FlushRecovery();
    EXPECT_EQ(Copies(f.RecoveryDir()), std::vector<fs::path>{again.RecoveryPath().toStdString()});
    EXPECT_FALSE(fs::exists(copyOfA));
}

TEST(StudioRecovery, ACopyTakenInPartsStartsAgainWhenTheRouteChangesBetweenThem) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_FALSE(f.OpenRoute("route.json", ReadFile(kSample)).empty());
    ASSERT_TRUE(wftest::RenameFirstNode(w, u"一改"));
    w.Capture()->SetTurn(0, 4);  // four elements a turn
    ASSERT_TRUE(w.WriteRecovery());
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.Capture()->Running()) << "taken in parts";
    // The planner renames the node between two parts.
    ASSERT_TRUE(wftest::RenameFirstNode(w, u"二改"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.RecoveryPending(); }, 10000));
    EXPECT_GE(w.Capture()->Turns(), 11) << "43 elements, four a turn";

    // The copy is the route as it stands now, element by element.
    CDrawProcess copy;
    C3DWfDataAdapter adapter(&copy);
    CJsonObject unused;
    ASSERT_EQ(adapter.LoadWFFromFile(platform::FromUtf8(w.RecoveryPath().toStdString()), unused), 0);
    const CWfDraft::Records copied = CWfDraft::Capture(copy);
    const CWfDraft::Records now = CWfDraft::Capture(*w.Canvas()->View()->GetProcess());
    EXPECT_EQ(copied.nodes, now.nodes);
    EXPECT_EQ(copied.lines, now.lines);
    EXPECT_EQ(copy.GetAllElements().front()->GetName(), u"二改");
}

TEST(StudioRecovery, ARouteChangedOnDiskSinceItWasOpenedIsNotOverwrittenUnasked) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    const fs::path route = f.OpenRoute("route.json", ReadFile(kSample));
    ASSERT_FALSE(route.empty());
    ASSERT_TRUE(wftest::RenameFirstNode(w, u"这里的修改"));
    // Another program writes the file meanwhile.
    const std::string theirs = wftest::RouteText("O1 O2", "1>2");
    wftest::WriteFile(route, theirs);
    EXPECT_TRUE(w.DiskWatch()->ChangedOnDisk());

    f.changedAnswer = CStudioPrompts::kCancel;
    EXPECT_FALSE(w.Save());
    ASSERT_EQ(f.questions.size(), 1u);
    EXPECT_TRUE(f.questions[0].contains(Q(route)));
    EXPECT_EQ(ReadFile(route), theirs);
    EXPECT_TRUE(w.IsModified());

    // Saved elsewhere: their file stays, the window goes on with the new one.
    f.changedAnswer = CStudioPrompts::kSaveElsewhere;
    f.paths.push_back(Q(f / "mine.json"));
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(ReadFile(route), theirs);
    EXPECT_EQ(w.FilePath(), Q(f / "mine.json"));
    EXPECT_NE(ReadFile(f / "mine.json").find("这里的修改"), std::string::npos);

    // The window's own saves leave nothing to ask about; another change
    // does, and overwriting is the planner's choice.
    ASSERT_TRUE(wftest::RenameFirstNode(w, u"再改"));
    EXPECT_FALSE(w.DiskWatch()->ChangedOnDisk());
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(f.questions.size(), 2u);
    ASSERT_TRUE(wftest::RenameFirstNode(w, u"三改"));
    wftest::WriteFile(f / "mine.json", theirs);
    f.changedAnswer = CStudioPrompts::kOverwrite;
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(f.questions.size(), 3u);
    EXPECT_NE(ReadFile(f / "mine.json").find("三改"), std::string::npos);
}

TEST(StudioRecovery, AChangeOnDiskWhileTheWindowIsIdleOffersToLoadTheFileAgain) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    const fs::path route = f.OpenRoute("route.json", ReadFile(kSample));
    ASSERT_FALSE(route.empty());
    ASSERT_TRUE(wftest::RenameFirstNode(w, u"未保存的修改"));
    f.reloadAnswer = true;
    wftest::WriteFile(route, wftest::RouteText("O1 O2", "1>2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.questions.empty(); }, 10000));
    EXPECT_TRUE(f.questions[0].contains("丢弃")) << "the unsaved changes are named";
    EXPECT_EQ(ElementCount(w), 3u);
    EXPECT_FALSE(w.IsModified());
    EXPECT_FALSE(w.DiskWatch()->ChangedOnDisk());

    // Declined, the window keeps its work, and the next save asks first.
    f.reloadAnswer = false;
    f.questions.clear();
    ASSERT_TRUE(wftest::RenameFirstNode(w, u"保留"));
    wftest::WriteFile(route, wftest::RouteText("O1 O2 O3", "1>2 2>3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.questions.empty(); }, 10000));
    EXPECT_EQ(FirstName(w), u"保留");
    EXPECT_FALSE(w.Save()) << "the changed file is not overwritten unasked";
    EXPECT_EQ(f.questions.size(), 2u);
}

// The window knows a route file as it was before reading it: a change made
// while it opens, after the read and before the watch begins, is told too.
TEST(StudioRecovery, AChangeBetweenReadingARouteAndWatchingItIsTold) {
    StudioFixture f;
    const fs::path route = f / "route.json";
    wftest::WriteFile(route, wftest::RouteText("O1 O2", "1>2"));
    const CRouteFileWatch::Identity read = CRouteFileWatch::Of(Q(route));
    wftest::WriteFile(route, wftest::RouteText("O1 O2 O3", "1>2 2>3"));
    CRouteFileWatch watch;
    int told = 0;
    QObject::connect(&watch, &CRouteFileWatch::changed, [&] { ++told; });
    watch.Watch(Q(route), read);
    EXPECT_TRUE(watch.ChangedOnDisk());
    EXPECT_TRUE(QTest::qWaitFor([&] { return told == 1; }, 10000));
    // Known as it is now, nothing is told.
    watch.Watch(Q(route), CRouteFileWatch::Of(Q(route)));
    EXPECT_FALSE(watch.ChangedOnDisk());
}
