#pragma once
// The view a host embeds to get a complete route editor: it owns the three
// built-in palette items, makes the designer canvas inside a plain frame at
// its first initial update, owns the data adapter that loads and saves
// routes, and runs the commands the host's toolbar or menu names:
//   "cmd_wfedit_node", "cmd_wfedit_step_node", "cmd_wfedit_line"
//                      the operation, work-step or line item becomes active
//   "cmd_wfedit_save"  validate and save through the adapter; the document
//                      goes to the host (the canvas's route-ready message),
//                      a failure is logged and shown through the host's
//                      error services (editor/IErrorServices.h)
//   "cmd_wfedit_open"  a route chosen in the open-file dialog, loaded
//                      through the adapter; a failure is reported with its
//                      message from the error information file
//   "cmd_wfedit_del"   the canvas deletes its selection
// Names are compared whole and case-sensitively; any other text does
// nothing. Commands before the initial update do nothing either.
//
// The view is made through its run-time class (RUNTIME_CLASS(CWfEditView)
// ->CreateObject()) and, like every view, deletes itself when its window is
// destroyed.
#include <list>
#include <string>

#include "items/CWFItemObject.h"
#include "platform/CView.h"

class CDrawObject;
class CFrameWnd;
class CWfDataAdapter;
class CWfDesignerView;
class IQmPostMail;

constexpr UINT IDD_WFEDIT_FORM = 21003;
// The canvas's child identifier inside the frame.
constexpr UINT kWfEditCanvasId = 7;
// How much narrower than the frame the canvas is.
constexpr int kWfEditCanvasInset = 10;

class CWfEditView : public CView {
    DECLARE_DYNCREATE(CWfEditView)

protected:
    CWfEditView();
    ~CWfEditView() override;

public:
    // Makes the form window with child identifier 21003, whatever id says.
    bool Create(const char16_t* className, const char16_t* windowName, DWORD style,
                const CRect& rect, CWnd* parent, UINT id, DWORD exStyle = 0) override;
    // The first call makes the frame, the canvas and the default adapter
    // (replacing any adapter given before); later calls change nothing.
    void OnInitialUpdate() override;
    // The frame fills the view; the canvas is 10 narrower.
    void OnSize(UINT type, int cx, int cy) override;

    // Before the initial update only recorded (the canvas then starts
    // locked); afterwards the canvas browses (true) or edits (false).
    void SetReadonly(bool readonly);
    bool IsReadonly() const { return m_bReadonly; }
    CWfDesignerView* GetDesignView() const { return m_pDesignView; }
    // Takes ownership; the adapter held before is deleted. Null allowed.
    void SetAdaptor(CWfDataAdapter* adaptor);
    CWfDataAdapter* GetAdaptor() const { return m_pAdaptor; }
    // The canvas's owner window; no effect before the initial update.
    void SetMessageOwnerWnd(HWND owner);

    virtual void ExecCommand(const std::u16string& command);

    // The canvas's selection-changed message: lParam the new selection.
    LRESULT OnSelectionObjectChanged(WPARAM wParam, LPARAM lParam);
    // The group tree chose a node: its identifier is the mail's integer
    // parameter (low 32 bits, signed). Returns 0.
    LONG OnGroupTreeChanged(IQmPostMail* mail);
    // A property changed: 1 when the mail names no object, else the canvas
    // is repainted at once and 0 returned.
    LONG OnPropertyChanged(IQmPostMail* mail);

    // The result codes a failed save is logged for but not shown with.
    static bool IsSilentSaveFailure(LONG code);

protected:
    // Runs after every selection change; nothing in this class.
    virtual void ExecAfterSelectionObjs(const std::list<CDrawObject*>& selected);
    // The built-in item of an item command becomes the canvas's active item.
    virtual void UpdateActiveItem(const std::u16string& command);

    CWFItemObject m_itemNode;
    CWFItemObject m_itemLine;
    CWFItemObject m_itemStepNode;
    CWfDataAdapter* m_pAdaptor = nullptr;
    CWfDesignerView* m_pDesignView = nullptr;
    CFrameWnd* m_pFrameWnd = nullptr;
    bool m_bReadonly = false;

    DECLARE_MESSAGE_MAP()

private:
    void Save();
    void Open();
};
