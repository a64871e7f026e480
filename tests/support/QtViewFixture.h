#pragma once
// A designer view in a real Qt window (offscreen platform) showing one green
// node, for tests that send Qt mouse events to the window's viewport and
// read back what the viewport shows.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

#include <cstdint>
#include <memory>

#include "RenderTestSupport.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "platform/qt/CQtServices.h"
#include "platform/qt/CQtWindowSystem.h"
#include "support/PumpUntilIdle.h"

namespace wftest {

class QtViewTest : public testing::Test {
protected:
    static constexpr std::uint32_t kGreen = 0x00A000u;

    ScratchConfig config;
    std::unique_ptr<CQtBinding> binding;
    std::unique_ptr<CWfDesignerView> owner;
    CWfDesignerView* view = nullptr;
    CDrawWorkNode* node = nullptr;
    QAbstractScrollArea* area = nullptr;
    QWidget* viewport = nullptr;

    void SetUp() override {
        WriteBmp(config.Pictures() / "green.bmp", 36, 36, [](int, int) { return kGreen; });
        ASSERT_TRUE(CQtWindowSystem::EnsureApplication());
        binding = std::make_unique<CQtBinding>();
    }
    void TearDown() override {
        if (view) view->DestroyWindow();
    }

    // Opens designer (a new view, owned from here on) in a window of the
    // given size on a canvas of the given size, with the green node at
    // nodeRect, and finds the window's viewport.
    void Open(CWfDesignerView* designer, const CRect& nodeRect, const CRect& window, CSize canvas) {
        view = designer;
        view->m_bAutoDelete = false;
        owner.reset(view);
        node = new CDrawWorkNode();
        {
            std::unique_ptr<CJsonObject> image(node->GetImage());
            image->SetStringValue(u"image", u"green.bmp");
        }
        node->SetRect(nodeRect);
        view->GetProcess()->AddElement(node);
        ASSERT_TRUE(view->Create(nullptr, u"设计", WS_VISIBLE, window, nullptr, 0));
        view->SetZoomSizes(canvas);
        Settle();
        area =
            dynamic_cast<QAbstractScrollArea*>(binding->Windows().GetWidget(view->GetSafeHwnd()));
        ASSERT_NE(area, nullptr);
        viewport = area->viewport();
    }

    static void Settle() {
        wftest::PumpUntilIdle();
    }
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    // The viewport's pixel as 0xRRGGBB.
    std::uint32_t Shown(int x, int y) const {
        return viewport->grab().toImage().pixel(x, y) & 0xFFFFFFu;
    }
};

}  // namespace wftest
