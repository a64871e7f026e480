#pragma once
// A plain frame: a window that holds one view filling its client area (the
// child with identifier AFX_IDW_PANE_FIRST, or the view made active with
// SetActiveView) and hands commands and the focus on to it. Frames made with
// new delete themselves when their window is destroyed, unless
// m_bAutoDelete is cleared.
#include "platform/CWnd.h"

class CView;

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd() = default;

    bool m_bAutoDelete = true;

    // className and menuName are accepted for the familiar signature; the
    // layer has one window class and frames carry no menu bar.
    bool Create(const char16_t* className, const char16_t* title, DWORD style, const CRect& rect,
                CWnd* parent = nullptr, const char16_t* menuName = nullptr, DWORD exStyle = 0);

    CView* GetActiveView() const;
    void SetActiveView(CView* view);
    // Sizes the view to the client area.
    void RecalcLayout();

    bool OnCmdMsg(UINT id, int code, void* extra) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void PostNcDestroy() override;

private:
    HWND m_activeView = nullptr;
};
