#pragma once
// A modal dialog that hosts one view or window of the host's choosing: it
// creates the view inside its client area (child 16) or adopts an existing
// window, sizes itself so that an embedded scroll view shows its whole
// content (that size is also the smallest the user can shrink it to), and
// keeps child 16 filling the client area when it is resized.
//
// The container does not own what it embeds: a created view belongs to its
// window and frees itself with it; an adopted window object stays the
// caller's (its window goes when the dialog's does, as a child's does). A
// view made here from a run-time class and never embedded is freed by the
// container.
#include "platform/CDialog.h"
#include "platform/CString.h"

class CView;
struct CRuntimeClass;

class CViewContainer : public CDialog {
public:
    static constexpr UINT IDD = 21000;
    static constexpr UINT kEmbedViewId = 16;

    explicit CViewContainer(CWnd* parent = nullptr);
    ~CViewContainer() override;

    // A new object of that class; a class that is not a creatable view
    // leaves the view unset.
    void SetEmbedView(const CRuntimeClass* viewClass);
    void SetEmbedView(CView* view);
    void SetEmbedView(CWnd* wnd);
    void SetCaption(const CString& caption);

    INT_PTR DoModal() override;
    bool OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    void OnDestroy() override;

    CWnd* m_pEmbedWnd = nullptr;
    CView* m_pEmbedView = nullptr;
    CSize m_sizeMinTrack;
    CString m_strCaption;

private:
    void DropOwnedView();

    bool m_ownsView = false;      // m_pEmbedView was made here and has no window yet
    bool m_viewEmbedded = false;  // m_pEmbedView's window was created inside the dialog
};
