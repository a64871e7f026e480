#pragma once
// The Qt binding of the window layer: each window gets a widget (a scroll
// view a CQtScrollWidget, any other window a CQtWindowWidget), placed and
// sized from the layer's state whenever it changes. Top-level and popup
// windows are top-level widgets sized to their client area (the window
// manager draws the frame); children sit in their parent's client widget.
//
// Posted messages are pumped from Qt's event loop; modal loops run Qt's
// loop until the dialog ends. Cursors become QCursors (system shapes, or
// the registered pictures with their hot spots) on the widget under the
// pointer. The pointer cannot be confined on every platform, so the layer
// clamps the positions it is given instead (CWnd::ClipCursor).
//
// Widgets need a QApplication: EnsureApplication makes one when the
// process has no Qt application yet.
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <map>

#include "platform/IWindowSystem.h"

class CQtWindowSystem : public IWindowSystem {
public:
    CQtWindowSystem();
    ~CQtWindowSystem() override;

    // False when a Qt application without widgets exists already.
    static bool EnsureApplication();

    std::unique_ptr<CDC> CreateSurface(CSize size) override;
    void WindowCreated(CWnd& wnd) override;
    void WindowDestroyed(CWnd& wnd) override;
    void WindowChanged(CWnd& wnd) override;
    void WindowInvalidated(CWnd& wnd) override;
    void SurfaceChanged(CWnd& wnd, const CRect& client) override;
    void CaptureChanged(CWnd* capture) override;
    void CursorChanged(HCURSOR cursor) override;
    void FocusChanged(CWnd* focus) override;
    void MessagePosted() override;
    void RunModalLoop(CWnd& dialog, const bool& ended) override;

    // The widget of a window (a scroll view's area, not its viewport), or null.
    QWidget* GetWidget(HWND hwnd) const;
    // The widget that shows the window's client area (a scroll view's viewport).
    QWidget* GetClientWidget(HWND hwnd) const;
    static QCursor ToQCursor(HCURSOR cursor);

private:
    void Sync(CWnd& wnd, QWidget* widget);

    std::map<HWND, QPointer<QWidget>> m_widgets;
};
