// The Qt binding with real Qt events on the offscreen platform: a scroll
// view as a QAbstractScrollArea, input translated into the layer's
// messages, and what the viewport shows read back from its grabbed pixels;
// the services through real Qt menus, dialogs and the clipboard.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

#include "platform/CCursor.h"
#include "platform/CDC.h"
#include "platform/CDialog.h"
#include "platform/CFileDialog.h"
#include "platform/CMenu.h"
#include "platform/CScrollView.h"
#include "platform/qt/CQtServices.h"
#include "support/TestSupport.h"
#include "support/PumpUntilIdle.h"

namespace {

// A 1000 × 800 content: white, a blue band along the top, and a red mark
// where the left button was last pressed (Escape removes it).
class CMarkView : public CScrollView {
public:
    CMarkView() { m_bAutoDelete = false; }
    CPoint mark{-1, -1};
    int posted = 0;

    void OnDraw(CDC* dc) override {
        dc->FillSolidRect(CRect(0, 0, 1000, 800), RGB(255, 255, 255));
        dc->FillSolidRect(CRect(0, 0, 1000, 10), RGB(0, 0, 255));
        if (mark.x >= 0)
            dc->FillSolidRect(CRect(mark.x - 5, mark.y - 5, mark.x + 5, mark.y + 5),
                              RGB(255, 0, 0));
    }
    void OnLButtonDown(UINT, CPoint p) override {
        mark = p + GetDeviceScrollPosition();
        Invalidate(false);
    }
    void OnKeyDown(UINT vk, UINT, UINT) override {
        if (vk == VK_ESCAPE) {
            mark = CPoint(-1, -1);
            Invalidate(false);
        }
    }
    LRESULT OnPing(WPARAM, LPARAM) {
        ++posted;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMarkView, CScrollView)
ON_MESSAGE(WM_USER + 1, OnPing)
END_MESSAGE_MAP()

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

QRgb PixelAt(QWidget* w, int x, int y) { return w->grab().toImage().pixel(x, y) | 0xFF000000u; }

void Settle() {
    wftest::PumpUntilIdle();
}

TEST(QtWindow, ScrollViewShowsItsSurfaceAndTakesRealEvents) {
    ASSERT_TRUE(CQtWindowSystem::EnsureApplication());
    CQtBinding binding;
    CMarkView view;
    // 317 × 217 with both bars leaves a 300 × 200 client.
    ASSERT_TRUE(view.Create(nullptr, u"画布", WS_VISIBLE, CRect(0, 0, 317, 217), nullptr, 0));
    view.SetScrollSizes(MM_TEXT, CSize(1000, 800));
    Settle();

    auto* area =
        dynamic_cast<QAbstractScrollArea*>(binding.Windows().GetWidget(view.GetSafeHwnd()));
    ASSERT_NE(area, nullptr);
    QWidget* viewport = area->viewport();
    EXPECT_EQ(viewport->size(), QSize(300, 200));
    EXPECT_EQ(area->windowTitle(), QStringLiteral("画布"));
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 700);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 600);
    EXPECT_EQ(PixelAt(viewport, 5, 5), Rgb(0, 0, 255));
    EXPECT_EQ(PixelAt(viewport, 50, 60), Rgb(255, 255, 255));

    // A real press on the viewport reaches OnLButtonDown in client units.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 60),
                      viewport->mapToGlobal(QPointF(50, 60)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 60),
                        viewport->mapToGlobal(QPointF(50, 60)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    Settle();
    EXPECT_EQ(view.mark, CPoint(50, 60));
    EXPECT_EQ(PixelAt(viewport, 50, 60), Rgb(255, 0, 0));
    EXPECT_EQ(CWnd::GetFocus(), &view) << "the press gave the view the focus";

    // One wheel notch towards the user scrolls three lines of 8 down.
    QWheelEvent wheel(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    Settle();
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 24);
    EXPECT_EQ(area->verticalScrollBar()->value(), 24);
    EXPECT_EQ(PixelAt(viewport, 50, 36), Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(viewport, 5, 5), Rgb(255, 255, 255)) << "the band scrolled away";

    // The bar's own page step goes through WM_VSCROLL.
    area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Settle();
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 104);
    EXPECT_EQ(area->verticalScrollBar()->value(), 104);

    // A key to the focused area reaches OnKeyDown as a virtual key.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(area, &escape);
    Settle();
    EXPECT_EQ(view.mark, CPoint(-1, -1));

    // The class cursor shows as a Qt cursor over the viewport.
    view.SetClassCursor(LoadStandardCursor(IDC_CROSS));
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), viewport->mapToGlobal(QPointF(30, 30)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_EQ(viewport->cursor().shape(), Qt::CrossCursor);

    // The user resizing the top-level widget resizes the layer's window.
    area->resize(517, 317);
    Settle();
    CRect client;
    view.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(500, 300));
    EXPECT_EQ(viewport->size(), QSize(500, 300));
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 500);

    // Posted messages are pumped by Qt's event loop.
    view.PostMessage(WM_USER + 1);
    EXPECT_EQ(view.posted, 0);
    Settle();
    EXPECT_EQ(view.posted, 1);

    // A destroyed window's widget goes, and events sent to it meanwhile are ignored.
    const HWND hwnd = view.GetSafeHwnd();
    view.DestroyWindow();
    QApplication::sendEvent(viewport, &press);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(binding.Windows().GetWidget(hwnd), nullptr);
}

}  // namespace

namespace {

// Runs action on the next turn of the event loop, when a modal loop or a
// popup has started.
void Soon(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

TEST(QtWindow, ServicesUseQtMenusDialogsAndTheClipboard) {
    ASSERT_TRUE(CQtWindowSystem::EnsureApplication());
    CQtBinding binding;
    CWnd owner;
    ASSERT_TRUE(owner.Create(nullptr, u"owner", WS_VISIBLE, CRect(0, 0, 200, 150), nullptr, 0));

    // A real QMenu: keyboard navigation skips the separator and the grayed item.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 30000, u"复制");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 30001, u"粘贴");
    menu.AppendMenu(MF_STRING, 30003, u"删除");
    QStringList shown;
    Soon([&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        for (QAction* a : popup->actions())
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
        for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
            QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(popup, &k);
        }
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 30003);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("复制"), QStringLiteral("-"),
                                  QStringLiteral("粘贴"), QStringLiteral("删除")}));

    // A modal dialog of the layer runs Qt's loop until it is ended.
    DialogTemplate t;
    t.id = 29101;
    t.caption = u"对话框";
    t.style = WS_POPUP | WS_CAPTION;
    t.size = CSize(100, 40);
    ASSERT_TRUE(RegisterDialogTemplate(t));
    CDialog dlg(29101, &owner);
    Soon([&] {
        EXPECT_FALSE(owner.IsWindowEnabled());
        dlg.PostMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(owner.IsWindowEnabled());

    // The message box is a QMessageBox.
    QString boxText;
    Soon([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        boxText = box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(owner.MessageBox(u"保存修改？", u"", MB_YESNO), IDNO);
    EXPECT_EQ(boxText, QStringLiteral("保存修改？"));

    // The file dialog is a QFileDialog with the filter in Qt's form.
    wftest::TempDir dir;
    wftest::WriteFile(dir / "route.json", "{}");
    const QString path = QString::fromStdString((dir / "route.json").string());
    QStringList filters;
    Soon([&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        filters = fd->nameFilters();
        fd->selectFile(path);
        QMetaObject::invokeMethod(fd, "accept");
    });
    CFileDialog open(true, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     u"json(*.json)|*.json||", &owner);
    EXPECT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), platform::FromUtf8(path.toStdString()));
    EXPECT_EQ(filters, QStringList{QStringLiteral("json(*.json)")});

    // Named formats are MIME types on the system clipboard.
    IClipboard& clip = IClipboard::Current();
    clip.Empty();
    ASSERT_TRUE(clip.SetData(u"WORKFLOWOBJ", std::string("a\0b", 3)));
    ASSERT_TRUE(clip.SetData(u"OTHER", "x"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("application/x-wfdesigner-WORKFLOWOBJ")),
              QByteArray("a\0b", 3));
    std::string read;
    EXPECT_TRUE(clip.GetData(u"OTHER", &read));
    EXPECT_EQ(read, "x");
    EXPECT_EQ(clip.GetFormats().size(), 2u);
    clip.Empty();
    EXPECT_FALSE(clip.HasFormat(u"WORKFLOWOBJ"));
}

}  // namespace
