// The designer's bundled context menu on the Qt binding, offscreen: a real
// QMenu shows the items with the grayed one disabled, and the item chosen
// with the keyboard runs its procedure once Qt's loop delivers the command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <filesystem>

#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "model/CDrawWorkNode.h"
#include "platform/qt/CQtServices.h"
#include "platform/qt/CQtWindowSystem.h"
#include "support/TestSupport.h"
#include "support/PumpUntilIdle.h"

namespace {

namespace fs = std::filesystem;

class CSelectingView : public CWfDesignerView {
public:
    void SelectOnly(CDrawObject* element) {
        m_selection.clear();
        m_selection.push_back(element);
    }
};

TEST(QtContextMenu, TheBundledNodeMenuIsAQMenuAndItsChoiceRuns) {
    ASSERT_TRUE(CQtWindowSystem::EnsureApplication());
    wftest::TempDir dir;
    fs::create_directories(dir / "ProductLine");
    for (const char* file : {"WFStationBody.json", "WFStationItem.json", "WFContextMenu.json"})
        fs::copy_file(wftest::SourceDir() / "config/ProductLine" / file,
                      dir / "ProductLine" / file);
    wftest::ScopedCwd cwd(dir.Path());

    CQtBinding binding;
    CSelectingView view;
    view.m_bAutoDelete = false;
    view.SetMode(CWfDesignerView::WFVM_BROWSE);
    ASSERT_TRUE(view.Create(nullptr, u"画布", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    auto* node = new CDrawWorkNode();
    node->SetID(u"8");
    node->SetName(u"清洗");
    node->SetElementType(0);
    node->SetObjectType(0);
    node->SetRect(CRect(10, 10, 50, 50));
    view.GetProcess()->AddElement(node);
    view.SelectOnly(node);

    // The node names no station, so the station check is grayed; Down
    // passes it and the separator on the way to the inspection.
    QStringList shown;
    QTimer::singleShot(0, qApp, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        for (QAction* a : popup->actions())
            shown << (a->isSeparator() ? QStringLiteral("-")
                                       : a->text() + (a->isEnabled() ? "" : " (grayed)"));
        for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
            QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(popup, &k);
        }
    });
    const UINT chosen = view.ShowContextMenu(0, CPoint(20, 20));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("查看记录"), QStringLiteral("检查工位 (grayed)"),
                                  QStringLiteral("-"), QStringLiteral("标记为已检验"),
                                  QStringLiteral("统计工步")}));
    EXPECT_EQ(chosen, static_cast<UINT>(CWfDesignerView::kFirstCommandID + 2));
    EXPECT_FALSE(node->IsExist(u"inspected")) << "the command is posted, not run inside the menu";
    wftest::PumpUntilIdle();
    EXPECT_TRUE(node->GetPropertyBoolValue(u"inspected").second);
    view.DestroyWindow();
}

}  // namespace
