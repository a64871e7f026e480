/*
 * Runs the property dialog modally with no real screen and checks its registered template, what
 * each button does to the edited element, and a save that fails. The fixture installs a window
 * system and a message box that tests can script and read. Because DoModal blocks, a test queues
 * its steps first; they run inside the loop, edit a row of the page and post a button command. The
 * page passes the edit on to the node when OK saves it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editor/CWFItemPropertyDialog.h"
#include "editor/CWFItemPropertyForWorkNode.h"
#include "model/CDrawWorkNode.h"
#include "platform/CHeadlessMessageBox.h"
#include "platform/WindowMessages.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"

namespace {

class PropertyDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Install returns the box that was in place; TearDown puts it back, since m_box dies with
        // the fixture.
        m_before = IMessageBox::Install(&m_box);
        m_node->CreateFromUtf8(R"({"name":"n","TextPosition":1})");
        m_item.CreateFromUtf8(R"({"properties":{}})");
    }
    void TearDown() override { IMessageBox::Install(m_before); }

    // m_scope is built from m_system, so m_system is declared first and is destroyed after it.
    CHeadlessWindowSystem m_system{&MakeQtSurface};
    CScopedWindowSystem m_scope{m_system};
    CHeadlessMessageBox m_box{true};
    IMessageBox* m_before = nullptr;
    std::unique_ptr<CDrawWorkNode> m_node = std::make_unique<CDrawWorkNode>();
    CWFItemObject m_item;
};

}  // namespace

TEST_F(PropertyDialog, TemplateIsRegisteredWhenTheLibraryIsLoaded) {
    DialogTemplate t;
    ASSERT_TRUE(FindDialogTemplate(IDD_WFITEM_PROPERTY, &t));
    EXPECT_EQ(t.caption, u"属性编辑");
    EXPECT_EQ(t.size, CSize(280, 271));
    EXPECT_EQ(t.fontFace, u"MS Shell Dlg");
    EXPECT_EQ(t.fontPoints, 8);
    ASSERT_EQ(t.controls.size(), 3u);
    EXPECT_EQ(t.controls[0].id, static_cast<UINT>(IDOK));
    EXPECT_EQ(t.controls[0].text, u"确定");
    EXPECT_EQ(t.controls[0].rect, CRect(88, 250, 138, 264));
    EXPECT_EQ(t.controls[1].id, static_cast<UINT>(IDCANCEL));
    EXPECT_EQ(t.controls[1].text, u"取消");
    EXPECT_EQ(t.controls[1].rect, CRect(142, 250, 192, 264));
    EXPECT_EQ(t.controls[2].id, IDC_WFITEM_PROPERTY_GRID);
    EXPECT_EQ(t.controls[2].rect, CRect(7, 9, 275, 245));
    EXPECT_FALSE(t.controls[2].style & WS_VISIBLE);
}

TEST_F(PropertyDialog, OkSavesThePageCancelLeavesTheElement) {
    CWFItemPropertyForWorkNode page(*m_node, m_item);
    page.CreateFrom();
    struct Case {
        int button;
        const char* name;  // after the dialog
    };
    // Cancel goes first because both rounds share one page and node: after an OK the name would
    // already be 改 and a cancel could prove nothing.
    const Case cases[] = {{IDCANCEL, "n"}, {IDOK, "改"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CWFItemPropertyDialog dialog(page);
        m_system.QueueModalStep([&](CWnd& d) {
            EXPECT_EQ(dialog.GetGridRect(), DialogUnitsToPixels(CRect(7, 9, 275, 245)));
            EXPECT_FALSE(d.GetDlgItem(IDC_WFITEM_PROPERTY_GRID)->IsWindowVisible());
            page.GetProperty(0)->GetSubItem(0)->SetValueFromText(u"改");
            d.PostMessage(WM_COMMAND, static_cast<WPARAM>(c.button), 0);
        });
        EXPECT_EQ(dialog.DoModal(), c.button);
        EXPECT_EQ(platform::ToUtf8(m_node->GetName()), c.name);
        EXPECT_EQ(dialog.GetGridRect(), CRect()) << "no window after the dialog";
    }
}

TEST_F(PropertyDialog, AFailedSaveIsShownAndKeepsTheDialogOpen) {
    CWFItemPropertyForWorkNode page(*m_node, m_item);
    page.CreateFrom();
    // The page was read before MasterObject became a number, so CreateFrom succeeds and it is Save
    // that fails.
    m_node->SetLongValue(u"MasterObject", 3);
    const std::string before = m_node->ToJsonUtf8();
    CWFItemPropertyDialog dialog(page);
    bool stillOpen = false;
    m_system.QueueModalStep([&](CWnd& d) {
        page.GetProperty(0)->GetSubItem(0)->SetValueFromText(u"改");
        d.PostMessage(WM_COMMAND, IDOK, 0);
    });
    // Runs only if the failed OK left the loop going. No step sends IDCANCEL, yet DoModal returns
    // it once the queue is used up.
    m_system.QueueModalStep([&](CWnd& d) { stillOpen = CWnd::IsWindow(d.GetSafeHwnd()); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialog.GetSaveResult(), MakeResult(0x85040002u));
    ASSERT_EQ(m_box.GetShown().size(), 1u);
    EXPECT_EQ(m_node->ToJsonUtf8(), before);
}
