/*
 * Embeds a route canvas in a frame and turns command texts and host notifications into calls on
 * it. The first successful initial update builds the chain from view to frame to canvas, then
 * binds a new adapter to the canvas's process; until the canvas exists, commands fall through
 * without effect. Saving runs from the adapter into a JSON document that the canvas sends on,
 * while opening reads a file into a trial process that the canvas swaps in. Both treat a negative
 * code as failure. The palette items are members of the view, and the canvas is handed their
 * addresses.
 */
#include "editor/CWfEditView.h"

#include <string>

#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfDesignerView.h"
#include "editor/CSaveFailureReport.h"
#include "editor/IQmPostMail.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/CLog.h"
#include "foundation/ErrorCodes.h"
#include "platform/CFileDialog.h"
#include "platform/CFrameWnd.h"

IMPLEMENT_DYNCREATE(CWfEditView, CView)

BEGIN_MESSAGE_MAP(CWfEditView, CView)
ON_MESSAGE(WM_WF_SELECTION_CHANGED, OnSelectionObjectChanged)
END_MESSAGE_MAP()

namespace {

constexpr char16_t kCmdNode[] = u"cmd_wfedit_node";
constexpr char16_t kCmdStepNode[] = u"cmd_wfedit_step_node";
constexpr char16_t kCmdLine[] = u"cmd_wfedit_line";
constexpr char16_t kCmdSave[] = u"cmd_wfedit_save";
constexpr char16_t kCmdOpen[] = u"cmd_wfedit_open";
constexpr char16_t kCmdDelete[] = u"cmd_wfedit_del";

// Description and pattern are separated by a bar, and the double bar ends the list.
constexpr char16_t kOpenFilter[] = u"json(*.json)|*.json||";

}  // namespace

CWfEditView::CWfEditView() {
    wfitems::FillOperationItem(m_itemNode);
    wfitems::FillStepItem(m_itemStepNode);
    wfitems::FillLineItem(m_itemLine);
}

CWfEditView::~CWfEditView() { delete m_pAdaptor; }

bool CWfEditView::Create(const char16_t* className, const char16_t* windowName, DWORD style,
                         const CRect& rect, CWnd* parent, UINT, DWORD exStyle) {
    return CView::Create(className, windowName, style, rect, parent, IDD_WFEDIT_FORM, exStyle);
}

void CWfEditView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    // The frame pointer marks the setup as done. It is stored before the canvas is made, so a
    // failed frame is tried again on the next call, whereas a failed canvas is not and
    // m_pDesignView stays null.
    if (m_pFrameWnd) return;
    CRect client;
    GetClientRect(&client);
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this)) {
        delete frame;
        return;
    }
    m_pFrameWnd = frame;
    auto* canvas = static_cast<CWfDesignerView*>(RUNTIME_CLASS(CWfDesignerView)->CreateObject());
    if (!canvas->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, frame, kWfEditCanvasId)) {
        delete canvas;
        return;
    }
    m_pDesignView = canvas;
    CWnd* parent = GetParent();
    canvas->SetMessageParentWnd(parent ? parent->GetSafeHwnd() : nullptr);
    canvas->SetZoomSizes(client.Size());
    canvas->SetMode(m_bReadonly ? CWfDesignerView::WFVM_LOCKED : CWfDesignerView::WFVM_EDIT);
    // The default adapter can only be made here because it works on the canvas's own process,
    // which did not exist earlier.
    delete m_pAdaptor;
    m_pAdaptor = new C3DWfDataAdapter(canvas->GetProcess());
}

void CWfEditView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (!m_pFrameWnd) return;
    m_pFrameWnd->MoveWindow(0, 0, cx, cy, true);
    // A width of 800 gives the frame 800 and the canvas 790; the canvas keeps the full client
    // width it was created with until the first resize after that.
    if (m_pDesignView) m_pDesignView->MoveWindow(0, 0, cx - kWfEditCanvasInset, cy, true);
}

void CWfEditView::SetReadonly(bool readonly) {
    m_bReadonly = readonly;
    // The pointer alone is not enough: it is not cleared when the canvas window goes, so the
    // handle is tested too.
    if (m_pDesignView && IsWindow(m_pDesignView->GetSafeHwnd()))
        m_pDesignView->SetMode(readonly ? CWfDesignerView::WFVM_BROWSE
                                        : CWfDesignerView::WFVM_EDIT);
}

void CWfEditView::SetAdaptor(CWfDataAdapter* adaptor) {
    // Setting the adapter already held must stop here, or the delete below would leave the member
    // pointing at a destroyed object.
    if (adaptor == m_pAdaptor) return;
    delete m_pAdaptor;
    m_pAdaptor = adaptor;
}

void CWfEditView::SetMessageOwnerWnd(HWND owner) {
    if (m_pDesignView) m_pDesignView->SetMessageOwnerWnd(owner);
}

void CWfEditView::ExecCommand(const std::u16string& command) {
    // Save and Open use the canvas without testing it and rely on this check.
    if (!m_pDesignView) return;
    if (command == kCmdNode || command == kCmdStepNode || command == kCmdLine) {
        UpdateActiveItem(command);
    } else if (command == kCmdSave) {
        Save();
    } else if (command == kCmdOpen) {
        Open();
    } else if (command == kCmdDelete) {
        m_pDesignView->OnDeleteObj();
    }
}

void CWfEditView::UpdateActiveItem(const std::u16string& command) {
    CWFItemObject* item = command == kCmdNode       ? &m_itemNode
                          : command == kCmdStepNode ? &m_itemStepNode
                          : command == kCmdLine     ? &m_itemLine
                                                    : nullptr;
    if (item && m_pDesignView) m_pDesignView->SetActiveItem(item);
}

bool CWfEditView::IsSilentSaveFailure(LONG code) {
    // These constants have the top bit set, so as LONG they are negative and comparable with the
    // failure codes Save passes in.
    return code == static_cast<LONG>(0x83080132u) || code == static_cast<LONG>(0x83070101u) ||
           code == static_cast<LONG>(0x83250001u);
}

void CWfEditView::Save() {
    CJsonObject document;
    // An edit view left without an adapter has nothing to save with.
    const LONG code = m_pAdaptor ? m_pAdaptor->SaveWF(document) : wf::kNoContainer;
    if (code >= 0) {
        try {
            m_pDesignView->SendCreateItemMessage(document);
        } catch (...) {
            // A saved document always holds both arrays; a host's handler
            // that throws does not escape the command.
        }
        return;
    }
    // A silent code skips only the report; the log entry below is written for every failure.
    if (!IsSilentSaveFailure(code)) wfedit::ReportSaveFailure(code);
    CLog::Print("WfDesignerView", 2185, "CWfEditView::ExecCommand", u"errormsg", 40000,
                u"m_pAdaptor->SaveWF");
}

void CWfEditView::Open() {
    CFileDialog dialog(true, nullptr, nullptr, OFN_EXPLORER | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       kOpenFilter, nullptr);
    if (dialog.DoModal() != IDOK) return;
    const std::u16string path = dialog.GetPathName();
    // Read beside the route, which it replaces only when it was read whole:
    // a file that is no route leaves the canvas as it was.
    CJsonObject document;
    // The held adapter only decides whether opening is possible; a temporary one bound to the
    // trial process does the reading.
    const LONG code =
        !m_pAdaptor ? wf::kNoContainer : m_pDesignView->ReplaceRoute([&](CDrawProcess& trial) {
            return C3DWfDataAdapter(&trial).LoadWFFromFile(path, document);
        });
    if (code < 0) {
        try {
            CErrorInfoReporter::GetInstance()->ReportError(code);
        } catch (...) {
            // An entry of the wrong shape in the error file shows nothing.
        }
        return;
    }
}

void CWfEditView::ExecAfterSelectionObjs(const std::list<CDrawObject*>&) {}

LRESULT CWfEditView::OnSelectionObjectChanged(WPARAM, LPARAM lParam) {
    const auto* selected = reinterpret_cast<const std::list<CDrawObject*>*>(lParam);
    // A null lParam counts as an empty selection, so overrides always receive a valid list.
    ExecAfterSelectionObjs(selected ? *selected : std::list<CDrawObject*>());
    return 0;
}

LONG CWfEditView::OnGroupTreeChanged(IQmPostMail* mail) {
    if (!mail || !m_pDesignView) return 0;
    // Keeps the low 32 bits and reads them as signed: 4294967295 becomes -1 and 4294967297 becomes
    // 1. The canvas is then searched by the decimal text.
    const auto id =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(mail->GetIntegerParameter()));
    m_pDesignView->LocateNodeByID(platform::FromUtf8(std::to_string(id)));
    return 0;
}

LONG CWfEditView::OnPropertyChanged(IQmPostMail* mail) {
    // A missing mail also returns 1 here, unlike OnGroupTreeChanged, which answers 0.
    if (!mail || !mail->GetObjectParameter()) return 1;
    // The element draws differently now; what painting kept of it goes.
    if (m_pDesignView) {
        m_pDesignView->RedrawElement(mail->GetObjectParameter());
        m_pDesignView->RedrawWindow();
    }
    return 0;
}
