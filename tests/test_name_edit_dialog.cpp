// The in-place name editor opened by the designer: headless, with the text
// and the key that ends it scripted; on the Qt binding, with real key and
// mouse events on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <vector>

#include "designer/CWfDesignerView.h"
#include "designer/CWFObjectNameEditDlg.h"
#include "model/CDrawProcess.h"
#include "platform/CEdit.h"
#include "platform/CWindowDC.h"
#include "platform/headless/CHeadlessInlineEdit.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/CQtServices.h"

namespace {

using End = CHeadlessInlineEdit::End;

// Widgets need the Qt application before anything makes a plain one for
// drawing contexts.
const bool g_application = CQtWindowSystem::EnsureApplication();

// Counts the name editor's messages before the designer handles them.
class CCountingDesigner : public CWfDesignerView {
public:
    // The view is a fixture member or a local variable, so it must not delete itself when its
    // window is destroyed.
    CCountingDesigner() { m_bAutoDelete = false; }
    int edits = 0;
    // Passes the message on after counting, so the name is still committed as in the plain
    // designer.
    LRESULT OnNameEdited(WPARAM w, LPARAM l) {
        ++edits;
        return OnEditOK(w, l);
    }
    DECLARE_MESSAGE_MAP()
};

// The derived class's entry is found before the base class's entry for the same message, which is
// what lets the count come first.
BEGIN_MESSAGE_MAP(CCountingDesigner, CWfDesignerView)
ON_MESSAGE(WM_WF_NAME_EDITED, OnNameEdited)
END_MESSAGE_MAP()

CDrawWorkNode* AddNode(CWfDesignerView& view, const std::u16string& name) {
    // The process takes the node over; the returned pointer is good only until RemoveAllElement.
    // The rectangle holds the click at (50,50) and leaves (300,300) as empty canvas.
    auto* node = new CDrawWorkNode();
    node->SetName(name);
    node->SetRect(CRect(40, 40, 76, 76));
    view.GetProcess()->AddElement(node);
    return node;
}

class NameEditHeadless : public testing::Test {
protected:
    // The order of these members matters: the window system and the scripted editor exist before
    // the view, and the view is destroyed before them.
    CHeadlessWindowSystem system;
    CScopedWindowSystem scope{system};
    CScopedInlineEdit script;
    CCountingDesigner view;

    void SetUp() override {
        ASSERT_TRUE(
            view.Create(nullptr, nullptr, WS_VISIBLE, CRect(100, 50, 700, 450), nullptr, 0));
        // Handles the messages left by creating the window before a test starts.
        system.Pump();
    }
};

TEST_F(NameEditHeadless, TheEndOfTheTypingDecidesTheCommit) {
    struct Case {
        const char* what;
        std::u16string name;
        std::u16string typed;  // what the answer types, and how it ends
        End end;
        CWfDesignerView::WFViewMode mode;
        std::u16string named;  // the name afterwards
        int messages;          // 1225 sent
    };
    const Case cases[] = {
        {"unchanged, Return",
         u"工序1",
         u"工序1", End::Return,
         CWfDesignerView::WFVM_EDIT,
         u"工序1",
         0},
        {"new, Return", u"工序1", u"钻孔", End::Return, CWfDesignerView::WFVM_EDIT, u"钻孔", 1},
        {"letter case only",
         u"node",
         u"Node", End::Return,
         CWfDesignerView::WFVM_EDIT,
         u"Node",
         1},
        {"new, focus lost",
         u"工序1",
         u"钻孔", End::FocusOut,
         CWfDesignerView::WFVM_EDIT,
         u"钻孔",
         1},
        {"new, Escape", u"工序1", u"钻孔", End::Escape, CWfDesignerView::WFVM_EDIT, u"工序1", 0},
        {"emptied", u"工序1", u"", End::Return, CWfDesignerView::WFVM_EDIT, u"", 1},
        {"locked", u"工序1", u"钻孔", End::Return, CWfDesignerView::WFVM_LOCKED, u"工序1", 0},
        {"browsing", u"工序1", u"钻孔", End::FocusOut, CWfDesignerView::WFVM_BROWSE, u"工序1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.GetProcess()->RemoveAllElement();
        CDrawWorkNode* node = AddNode(view, c.name);
        view.SetMode(c.mode);
        view.edits = 0;
        script.edits.Clear();
        script.edits.QueueAnswer({c.typed, c.end});
        view.OnShowPropDlg(0, reinterpret_cast<LPARAM>(node));

        ASSERT_EQ(script.edits.GetAsked().size(), 1u);
        const CHeadlessInlineEdit::Asked& asked = script.edits.GetAsked()[0];
        EXPECT_EQ(asked.text, c.name);
        EXPECT_EQ(asked.readOnly, c.mode != CWfDesignerView::WFVM_EDIT);
        EXPECT_EQ(node->GetName(), c.named);
        EXPECT_EQ(view.edits, c.messages);
        EXPECT_FALSE(CWnd::IsWindow(asked.box)) << "the editor is gone";
    }
}

TEST_F(NameEditHeadless, TheEditorOpensOverTheCaptionAndCtrlReturnBreaksTheLine) {
    CDrawWorkNode* node = AddNode(view, u"工序1");
    script.edits.QueueAnswer({u"上", End::CtrlReturn});
    // A double click on the node opens the editor wherever the pointer is,
    // with its field on the caption, the text where the caption's starts:
    // a record without a text position has its caption above the picture.
    system.LButtonDown(view, CPoint(50, 50));
    system.LButtonUp(view, CPoint(50, 50));
    system.LButtonDblClk(view, CPoint(50, 50));
    system.LButtonUp(view, CPoint(50, 50));
    CPoint top(58, 40);
    view.ClientToScreen(&top);
    const int text = CClientDC(&view).GetTextExtent(u"工序1").cx;
    ASSERT_EQ(script.edits.GetAsked().size(), 1u);
    const HWND box = script.edits.GetAsked()[0].box;
    CWnd* edit = CWnd::FromHandle(box);
    ASSERT_NE(edit, nullptr) << "Ctrl+Return keeps the editor open";
    CRect dialog;
    edit->GetParent()->GetWindowRect(&dialog);
    // 267 × 37 dialog units, the box at (7, 7) and 253 × 23.
    EXPECT_EQ(dialog.Size(), CSize(401, 60));
    CRect boxRect;
    edit->GetWindowRect(&boxRect);
    EXPECT_EQ(boxRect.Size(), CSize(379, 38));
    EXPECT_EQ(boxRect.TopLeft() - dialog.TopLeft(), CPoint(11, 11));
    EXPECT_EQ(boxRect.bottom, top.y) << "the field ends where the picture begins";
    const int border = CWnd::CalcWindowSize(WS_BORDER, CSize()).cx / 2;
    EXPECT_EQ(boxRect.left + border + CEdit::kTextMargin + text / 2, top.x)
        << "the text centred on the node";
    EXPECT_EQ(edit->GetWindowText(), u"上\n");
    EXPECT_EQ(view.edits, 0);

    // More typing, then a click on the canvas commits once.
    system.KeyPress('B');
    system.LButtonDown(view, CPoint(300, 300));
    system.LButtonUp(view, CPoint(300, 300));
    EXPECT_EQ(node->GetName(), u"上\nB");
    EXPECT_EQ(view.edits, 1);
    EXPECT_FALSE(CWnd::IsWindow(box));
}

// Keys in the box edit as in a line edit; only character keys type. A key
// is a virtual key code, with 'z' standing for Ctrl+Z.
TEST_F(NameEditHeadless, KeysInTheBoxMoveTheCaretDeleteAndUndo) {
    struct Case {
        std::vector<UINT> keys;  // played before Return
        std::u16string named;
    };
    const Case cases[] = {
        {{VK_LEFT, VK_DELETE}, u"A"},
        {{VK_LEFT, VK_DELETE, 'z'}, u"AB"},      // the delete undone
        {{VK_LEFT, VK_DELETE, 'z', 'z'}, u"A"},  // and the undo undone
        {{VK_HOME, VK_DELETE, VK_END, 'C'}, u"BC"},
        {{VK_LEFT, 'X', VK_RIGHT, VK_RIGHT, 'Y'}, u"AXBY"},
        {{VK_HOME, VK_BACK, VK_RIGHT, VK_BACK}, u"B"},
        // The old name opens selected: typing replaces it, Backspace
        // empties the box, a caret key keeps it and types after it.
        {{VK_INSERT, VK_UP, VK_DOWN, VK_F1, 'z', VK_SPACE}, u" "},
        {{'C', 'D', 'z'}, u"C"},
        {{VK_BACK, 'Q'}, u"Q"},
        {{VK_END, 'C'}, u"ABC"},
    };
    for (const Case& c : cases) {
        view.GetProcess()->RemoveAllElement();
        CDrawWorkNode* node = AddNode(view, u"AB");
        script.edits.Clear();
        script.edits.QueueAnswer({u"AB", End::None});
        view.OnShowPropDlg(0, reinterpret_cast<LPARAM>(node));
        ASSERT_EQ(script.edits.GetAsked().size(), 1u);
        for (UINT key : c.keys) {
            if (key == 'z') {
                system.KeyDown(VK_CONTROL);
                system.KeyPress('Z');
                system.KeyUp(VK_CONTROL);
            } else {
                system.KeyPress(key);
            }
        }
        system.KeyPress(VK_RETURN);
        EXPECT_EQ(node->GetName(), c.named) << c.keys.size() << " keys";
    }
}

TEST_F(NameEditHeadless, AnEditorWhoseElementWasFreedCommitsNothing) {
    CDrawWorkNode* node = AddNode(view, u"工序1");
    script.edits.QueueAnswer({u"钻孔", End::None});
    view.OnShowPropDlg(0, reinterpret_cast<LPARAM>(node));
    ASSERT_EQ(script.edits.GetAsked().size(), 1u);
    ASSERT_TRUE(CWnd::IsWindow(script.edits.GetAsked()[0].box)) << "still open";
    view.ReplaceRoute({});
    view.SetFocus();
    EXPECT_EQ(view.edits, 0);
    EXPECT_FALSE(CWnd::IsWindow(script.edits.GetAsked()[0].box));
}

TEST(NameEditQt, RealKeysAndClicksCommitOnTheQtBinding) {
    ASSERT_TRUE(g_application);
    CQtBinding binding;
    CCountingDesigner view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_VISIBLE, CRect(100, 50, 700, 450), nullptr, 0));
    CDrawWorkNode* node = AddNode(view, u"ab");
    QCoreApplication::processEvents();

    auto open = [&]() -> QWidget* {
        view.OnShowPropDlg(0, reinterpret_cast<LPARAM>(node));
        CWnd* box = CWnd::GetFocus();
        if (!box || !dynamic_cast<CEdit*>(box)) return nullptr;
        QWidget* dialog = binding.Windows().GetWidget(box->GetParent()->GetSafeHwnd());
        EXPECT_TRUE(dialog && dialog->isWindow() &&
                    (dialog->windowFlags() & Qt::FramelessWindowHint));
        return binding.Windows().GetClientWidget(box->GetSafeHwnd());
    };
    auto key = [](QWidget* w, int k, Qt::KeyboardModifiers mods, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(w, &press);
    };

    // Type over the selected old name, Return: one message.
    QWidget* box = open();
    ASSERT_NE(box, nullptr);
    key(box, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    key(box, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(node->GetName(), u"c");
    EXPECT_EQ(view.edits, 1);
    EXPECT_EQ(dynamic_cast<CEdit*>(CWnd::GetFocus()), nullptr) << "the editor is gone";

    // Type, click elsewhere on the canvas: committed.
    box = open();
    ASSERT_NE(box, nullptr);
    key(box, Qt::Key_End, Qt::NoModifier);
    key(box, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    QWidget* canvas = binding.Windows().GetClientWidget(view.GetSafeHwnd());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 300),
                      canvas->mapToGlobal(QPointF(300, 300)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(300, 300),
                        canvas->mapToGlobal(QPointF(300, 300)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(canvas, &release);
    QCoreApplication::processEvents();
    EXPECT_EQ(node->GetName(), u"cd");
    EXPECT_EQ(view.edits, 2);

    // Ctrl+Return breaks the line; Return then commits it.
    box = open();
    ASSERT_NE(box, nullptr);
    key(box, Qt::Key_End, Qt::NoModifier);
    key(box, Qt::Key_Control, Qt::ControlModifier);
    key(box, Qt::Key_Return, Qt::ControlModifier);
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(box, &ctrlUp);
    key(box, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    EXPECT_EQ(view.edits, 2) << "Ctrl+Return does not end the edit";
    key(box, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(node->GetName(), u"cd\ne");
    EXPECT_EQ(view.edits, 3);
    view.DestroyWindow();
    QCoreApplication::processEvents();
}

}  // namespace
