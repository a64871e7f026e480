// The view container dialog on the headless binding: embedding a view by
// run-time class or object, adopting a window, the sizing rule with the
// minimum tracking size, child 16 following the dialog, and creation
// failures.
#include <gtest/gtest.h>

#include <functional>

#include "designer/CViewContainer.h"
#include "platform/CHeadlessMessageBox.h"
#include "platform/CScrollView.h"
#include "platform/InputRouting.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"

namespace {

// A scroll view whose content size the test chooses; it sets it in
// OnInitialUpdate, as a real view does.
class CSizedView : public CScrollView {
    DECLARE_DYNCREATE(CSizedView)

public:
    static CSize s_total;
    int initialUpdates = 0;
    void OnInitialUpdate() override {
        ++initialUpdates;
        SetScrollSizes(MM_TEXT, s_total);
    }
};
CSize CSizedView::s_total(1000, 800);
IMPLEMENT_DYNCREATE(CSizedView, CScrollView)

class CRefusingView : public CView {
public:
    bool PreCreateWindow(CREATESTRUCT&) override { return false; }
};

class ViewContainer : public ::testing::Test {
protected:
    ViewContainer() { m_before = IMessageBox::Install(&m_box); }
    ~ViewContainer() override { IMessageBox::Install(m_before); }

    // Runs the dialog modally; inspect sees it during the loop.
    INT_PTR Run(CViewContainer& dlg, const std::function<void(CViewContainer&)>& inspect) {
        m_system.QueueModalStep([&](CWnd&) {
            inspect(dlg);
            dlg.EndDialog(IDOK);
        });
        return dlg.DoModal();
    }

    CHeadlessWindowSystem m_system{&MakeQtSurface};
    CScopedWindowSystem m_scope{m_system};
    CHeadlessMessageBox m_box{true};
    IMessageBox* m_before;
};

// The template: 598 × 356 dialog units, a client of 897 × 579 pixels.
const CSize kTemplateClient(897, 579);

TEST_F(ViewContainer, ScrollViewSizesTheDialogToItsContent) {
    struct Case {
        CSize total;
        CSize growth;
    };
    const Case cases[] = {
        {{1000, 800}, {103, 221}},   // larger than the client: the window grows by the difference
        {{897, 579}, {0, 0}},        // exactly the client
        {{500, 300}, {-397, -279}},  // smaller: the window shrinks to fit
    };
    for (const Case& c : cases) {
        CSizedView::s_total = c.total;
        CViewContainer dlg;
        dlg.SetEmbedView(RUNTIME_CLASS(CSizedView));
        ASSERT_NE(dlg.m_pEmbedView, nullptr);
        CSize templateWindow;
        Run(dlg, [&](CViewContainer& d) {
            CRect window;
            d.GetWindowRect(&window);
            templateWindow = CWnd::CalcWindowSize(d.GetStyle(), kTemplateClient);
            EXPECT_EQ(window.Size(),
                      CSize(templateWindow.cx + c.growth.cx, templateWindow.cy + c.growth.cy))
                << c.total.cx << "x" << c.total.cy;
            EXPECT_EQ(d.m_sizeMinTrack, window.Size());
            EXPECT_EQ(window.TopLeft(), CPoint(0, 0));
            CWnd* child = d.GetDlgItem(CViewContainer::kEmbedViewId);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(child, d.m_pEmbedView);
            EXPECT_TRUE(child->GetStyle() & WS_VISIBLE);
            EXPECT_TRUE(child->GetExStyle() & WS_EX_CONTROLPARENT);
            EXPECT_EQ(static_cast<CSizedView*>(child)->initialUpdates, 1);
            // Child 16 follows the dialog's client area, so the content fits.
            EXPECT_EQ(child->GetWindowRectInParent(), CRect(CPoint(0, 0), c.total));
            EXPECT_EQ(child->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u)
                << "the whole content shows";
        });
        EXPECT_EQ(dlg.m_pEmbedView, nullptr) << "the view went with its window";
    }
}

TEST_F(ViewContainer, MinimumTrackingSizeHoldsWhenTheUserResizes) {
    CSizedView::s_total = CSize(1000, 800);
    CViewContainer dlg;
    dlg.SetEmbedView(RUNTIME_CLASS(CSizedView));
    Run(dlg, [&](CViewContainer& d) {
        const CSize minimum = d.m_sizeMinTrack;
        EXPECT_EQ(platform::GetMinTrackSize(d), minimum);
        platform::RouteTrackSize(d, CSize(400, 300));
        CRect window;
        d.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), minimum) << "not below the minimum";
        platform::RouteTrackSize(d, CSize(minimum.cx + 50, minimum.cy + 20));
        CWnd* child = d.GetDlgItem(CViewContainer::kEmbedViewId);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetWindowRectInParent(), CRect(0, 0, 1050, 820));
    });
}

TEST_F(ViewContainer, PlainViewOrAdoptedWindowKeepTheTemplateSize) {
    auto* view = new CView;
    CWnd adopted;
    ASSERT_TRUE(adopted.Create(nullptr, nullptr, 0, CRect(5, 5, 50, 50), nullptr, 77));
    {
        CViewContainer dlg;
        dlg.SetEmbedView(view);
        dlg.SetEmbedView(&adopted);  // a view is set too: only the view is embedded
        dlg.SetCaption(u"工艺路线");
        Run(dlg, [&](CViewContainer& d) {
            CRect client;
            d.GetClientRect(&client);
            EXPECT_EQ(client.Size(), kTemplateClient);
            EXPECT_EQ(d.m_sizeMinTrack, CSize(0, 0));
            EXPECT_EQ(d.GetDlgItem(CViewContainer::kEmbedViewId), view);
            EXPECT_EQ(adopted.GetParent(), nullptr);
            EXPECT_EQ(d.GetWindowText(), u"工艺路线");
        });
    }
    {
        CViewContainer dlg;
        dlg.SetEmbedView(&adopted);
        Run(dlg, [&](CViewContainer& d) {
            EXPECT_EQ(adopted.GetParent(), &d);
            EXPECT_EQ(adopted.GetWindowRectInParent(), CRect(CPoint(0, 0), kTemplateClient));
            EXPECT_TRUE(adopted.GetStyle() & WS_VISIBLE);
            EXPECT_TRUE(adopted.GetExStyle() & WS_EX_CONTROLPARENT);
            // Not child 16: resizing the dialog leaves it alone.
            d.MoveWindow(0, 0, 1200, 900);
            EXPECT_EQ(adopted.GetWindowRectInParent(), CRect(CPoint(0, 0), kTemplateClient));
            EXPECT_EQ(d.GetWindowText(), u"") << "an empty caption replaces the template's";
        });
    }
    EXPECT_TRUE(m_box.GetShown().empty());
}

TEST_F(ViewContainer, ViewThatCannotBeCreatedIsReported) {
    CRefusingView refusing;
    refusing.m_bAutoDelete = false;
    CViewContainer dlg;
    dlg.SetEmbedView(&refusing);
    bool seen = false;
    const INT_PTR result = Run(dlg, [&](CViewContainer& d) {
        seen = true;
        EXPECT_EQ(d.GetDlgItem(CViewContainer::kEmbedViewId), nullptr);
        EXPECT_EQ(d.GetWindowText(), u"产线管理") << "initialisation stopped before the caption";
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(m_box.GetShown().size(), 1u);
    EXPECT_EQ(m_box.GetShown()[0].text, u"创建窗口失败！");
    EXPECT_EQ(m_box.GetShown()[0].type, MB_OK);
    EXPECT_EQ(refusing.GetSafeHwnd(), nullptr);
}

TEST_F(ViewContainer, ClassesThatMakeNoViewLeaveNothingEmbedded) {
    CViewContainer dlg;
    dlg.SetEmbedView(CRuntimeClass::FromName("CNoSuchView"));  // no such class: null
    EXPECT_EQ(dlg.m_pEmbedView, nullptr);
    dlg.SetEmbedView(RUNTIME_CLASS(CObject));  // cannot create objects
    EXPECT_EQ(dlg.m_pEmbedView, nullptr);
    dlg.SetEmbedView(RUNTIME_CLASS(CCmdTarget));  // creates an object that is no view
    EXPECT_EQ(dlg.m_pEmbedView, nullptr);
    Run(dlg, [&](CViewContainer& d) {
        EXPECT_TRUE(d.GetChildren().empty());
        EXPECT_EQ(d.GetWindowText(), u"");
    });
    // A view made from a class but never shown is freed by the container
    // (the sanitizer build reports it otherwise).
    CViewContainer unused;
    unused.SetEmbedView(RUNTIME_CLASS(CSizedView));
    EXPECT_NE(unused.m_pEmbedView, nullptr);
}

}  // namespace
