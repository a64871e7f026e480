/*
 * Drives the studio window in tests as a user's hand would. Click and Drag are built on Mouse,
 * RightClick sends its own pair of events, and all of these go straight to the canvas viewport
 * with sendEvent, so the handlers have run before the call returns. These gestures then settle, so
 * that queued work such as paints is done before the test looks. Positions are viewport pixels,
 * which DeviceCentre works out from an element.
 */
#pragma once
// Real Qt events for the studio's tests: presses, clicks and drags on the
// canvas's viewport, palette entries chosen by mouse, actions triggered,
// and where elements show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <vector>

#include "CCanvasHost.h"
#include "CPaletteDock.h"
#include "CStudioActions.h"
#include "CStudioWindow.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "support/StudioFixture.h"

namespace wftest::input {

using wftest::StudioFixture;

inline QWidget* Viewport(CStudioWindow& w) { return w.Canvas()->Viewport(); }

// Here buttons is the state after the event, as Qt defines it: the left button for a press or a
// move while dragging, none for a release.
inline void Mouse(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // A move changes no button, so Qt expects NoButton there; which buttons are held is told by
    // the next argument alone.
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
    QApplication::sendEvent(viewport, &event);
}

inline void Click(QWidget* viewport, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, mods);
    Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton, mods);
    StudioFixture::Settle();
}

// A left drag in steps of a few pixels, as a hand makes it.
inline void Drag(QWidget* viewport, QPoint from, QPoint to, int steps = 8) {
    Mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Multiplying before dividing keeps rounding from adding up, and the last move lands exactly
    // on the target: from (0,0) to (80,40) in 8 steps goes (10,5), (20,10) and so on to (80,40).
    for (int i = 1; i <= steps; ++i) {
        Mouse(viewport, QEvent::MouseMove, from + (to - from) * i / steps, Qt::LeftButton);
        StudioFixture::Settle();  // a commit that falls inside the drag must wait for its end
    }
    Mouse(viewport, QEvent::MouseButtonRelease, to, Qt::NoButton);
    StudioFixture::Settle();
}

// Mouse knows only the left button, so both events are built here.
inline void RightClick(QWidget* viewport, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    StudioFixture::Settle();
}

// A missing caption fails the test and leaves this function only; the caller runs on.
inline void ChoosePalette(CStudioWindow& w, const QString& caption) {
    CPaletteDock* palette = w.Palette();
    QTreeWidgetItem* entry = palette->FindEntry(caption);
    ASSERT_NE(entry, nullptr) << caption.toStdString();
    QTest::mouseClick(palette->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      palette->Tree()->visualItemRect(entry).center());
}

// Where an element shows in the viewport.
inline QPoint DeviceCentre(CStudioWindow& w, const CDrawObject* e) {
    // The point is converted in place: logical units before the call, device pixels after it.
    CPoint c = e->GetRect().CenterPoint();
    w.Canvas()->View()->ViewLPtoDP(&c);
    return {c.x, c.y};
}

inline CDrawObject* Find(CStudioWindow& w, const std::u16string& id) {
    return w.Canvas()->View()->GetProcess()->FindObjByID(id);
}

inline std::vector<CDrawObject*> Nodes(CStudioWindow& w) {
    std::vector<CDrawObject*> nodes;
    for (CDrawObject* e : w.Canvas()->View()->GetProcess()->GetAllElements())
        if (AsWorkNode(e)) nodes.push_back(e);
    return nodes;
}

// Triggering a disabled action does nothing in Qt, so the check turns a silent no-op into a
// failure.
inline void Trigger(CStudioWindow& w, CStudioActions::Id id) {
    QAction* a = w.Actions()->Get(id);
    ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
    a->trigger();
    StudioFixture::Settle();
}

}  // namespace wftest::input
