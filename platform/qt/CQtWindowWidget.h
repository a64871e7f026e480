#pragma once
// The widgets of the Qt binding. CQtWindowHost gives any QWidget the
// translation of one layer window: input to messages, paint to the backing
// surface, a user resize of a top-level window to the layer's tracking
// size, a close request to WM_CLOSE. CQtWindowWidget is a plain window;
// CQtScrollWidget a scroll view, whose viewport is the client area and
// whose bars mirror the layer's scroll bars.
//
// A widget's (or viewport's) top-left corner is the window's client origin,
// so widget positions are client coordinates.
#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

#include "platform/CWnd.h"
#include "platform/InputRouting.h"
#include "platform/qt/QtEventTranslation.h"

template <class Base>
class CQtWindowHost : public Base {
public:
    explicit CQtWindowHost(HWND hwnd, QWidget* parent) : Base(parent), m_hwnd(hwnd) {
        Base::setFocusPolicy(Qt::StrongFocus);
        Base::setMouseTracking(true);
        Base::setAttribute(Qt::WA_OpaquePaintEvent);
    }

    HWND Handle() const { return m_hwnd; }
    // The window is gone: the widget ignores everything until deleted.
    void Detach() { m_hwnd = nullptr; }
    // The widget that shows the client area.
    virtual QWidget* ClientWidget() { return this; }
    // The binding is about to give the widget this size; the resize events
    // it causes (at once or later, from the platform) are not the user's.
    void ExpectSize(QSize size) {
        if (m_expected.size() > 16) m_expected.erase(m_expected.begin());
        m_expected.push_back(size);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { wfqtwin::TranslateMouse(m_hwnd, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { wfqtwin::TranslateMouse(m_hwnd, e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { wfqtwin::TranslateMouse(m_hwnd, e); }
    void mouseMoveEvent(QMouseEvent* e) override { wfqtwin::TranslateMouse(m_hwnd, e); }
    void wheelEvent(QWheelEvent* e) override { wfqtwin::TranslateWheel(m_hwnd, e); }
    void keyPressEvent(QKeyEvent* e) override { wfqtwin::TranslateKey(m_hwnd, e); }
    void keyReleaseEvent(QKeyEvent* e) override { wfqtwin::TranslateKey(m_hwnd, e); }
    void paintEvent(QPaintEvent* e) override { wfqtwin::PaintSurface(m_hwnd, ClientWidget(), e); }
    void focusInEvent(QFocusEvent* e) override {
        Base::focusInEvent(e);
        CWnd* wnd = CWnd::FromHandle(m_hwnd);
        if (wnd && CWnd::GetFocus() != wnd) wnd->SetFocus();
    }
    void closeEvent(QCloseEvent* e) override {
        // The layer decides: WM_CLOSE destroys the window unless a handler
        // keeps it, and the binding deletes the widget then.
        e->ignore();
        if (CWnd* wnd = CWnd::FromHandle(m_hwnd)) wnd->SendMessage(WM_CLOSE);
    }
    void resizeEvent(QResizeEvent* e) override {
        Base::resizeEvent(e);
        OnResized(e->size());
    }
    // A top-level widget resized by anyone but the binding is the user
    // resizing the window: the layer applies it within its minimum size.
    void OnResized(QSize size) {
        CWnd* wnd = CWnd::FromHandle(m_hwnd);
        if (!wnd || !Base::isWindow()) return;
        for (auto it = m_expected.begin(); it != m_expected.end(); ++it) {
            if (*it == size) {
                m_expected.erase(m_expected.begin(), it + 1);
                return;
            }
        }
        // The widget is the client area plus the shown bars.
        const DWORD style = wnd->GetStyle();
        CSize client(size.width(), size.height());
        if (style & WS_VSCROLL) client.cx -= SM_CXVSCROLL_PIXELS;
        if (style & WS_HSCROLL) client.cy -= SM_CYHSCROLL_PIXELS;
        CRect now;
        wnd->GetClientRect(&now);
        if (now.Size() != client)
            platform::RouteTrackSize(*wnd, CWnd::CalcWindowSize(style, client));
    }

private:
    HWND m_hwnd;
    std::vector<QSize> m_expected;
};

class CQtWindowWidget : public CQtWindowHost<QWidget> {
public:
    CQtWindowWidget(HWND hwnd, QWidget* parent) : CQtWindowHost<QWidget>(hwnd, parent) {}
};

class CQtScrollWidget : public CQtWindowHost<QAbstractScrollArea> {
public:
    CQtScrollWidget(HWND hwnd, QWidget* parent);

    QWidget* ClientWidget() override { return viewport(); }
    // Shows the layer's bars: visibility, range up to the limit, page, position.
    void SyncScrollBars(const CWnd& wnd);

protected:
    // The area's resize never reaches resizeEvent.
    bool event(QEvent* e) override;
    // The layer scrolls and repaints; Qt's own scrolling of the viewport is off.
    void scrollContentsBy(int, int) override {}
    // The area itself has no frame to draw; the viewport shows the client.
    void paintEvent(QPaintEvent*) override {}
    bool viewportEvent(QEvent* e) override;

private:
    void OnBarAction(bool horizontal, int action);
};
