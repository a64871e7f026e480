#include "CStudioCompare.h"

#include <QShortcut>

#include "CCanvasHost.h"
#include "CCompareDock.h"
#include "CCompareOverlay.h"
#include "CFlashMarker.h"
#include "CRouteFile.h"
#include "CStudioWindow.h"
#include "designer/CWfDesignerView.h"
#include "designer/CWfRouteDiffMarks.h"
#include "foundation/CVantorException.h"
#include "model/CDrawProcess.h"

CStudioCompare::CStudioCompare(CStudioWindow& window, CCompareDock& dock)
    : QObject(&window), m_window(window), m_dock(dock) {
    CCanvasHost* canvas = window.Canvas();
    m_overlay = new CCompareOverlay(*canvas->View(), canvas->Viewport());
    // Escape anywhere in the window ends the compare; only while one is shown,
    // so that the canvas's own use of the key is untouched otherwise.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    m_escape->setContext(Qt::WindowShortcut);
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, [this] { End(); });
    connect(&m_dock, &CCompareDock::differenceActivated, this, [this](int i) { Locate(i); });
}

CStudioCompare::~CStudioCompare() = default;

bool CStudioCompare::Start(const QString& path, QString* error) {
    auto old = std::make_unique<CDrawProcess>();
    const long code = CWfRouteDiff::LoadRoute(path.toStdU16String(), *old);
    if (code != 0) {
        if (error) *error = QString::fromStdString(CRouteFile::MessageOf(code));
        return false;
    }
    CDrawProcess& now = *m_window.Canvas()->View()->GetProcess();
    try {
        m_diff = CWfRouteDiff::Compare(*old, now);
    } catch (const CVantorException& e) {
        if (error) *error = QString::fromStdU16String(e.GetMessage());
        return false;
    }
    m_old = std::move(old);
    m_overlay->SetMarks(CWfRouteDiffMarks::Build(m_diff, *m_old, now));
    m_dock.Show(m_diff, path);
    m_dock.show();
    m_dock.raise();
    m_window.resizeDocks({&m_dock}, {220}, Qt::Vertical);
    m_escape->setEnabled(true);
    return true;
}

void CStudioCompare::End() {
    if (!m_old) return;
    m_escape->setEnabled(false);
    m_overlay->SetMarks({});
    m_dock.Clear();
    m_dock.hide();
    m_old.reset();
    m_diff = CWfRouteDiff();
}

void CStudioCompare::Locate(int index) {
    if (!m_old || index < 0 || index >= static_cast<int>(m_diff.Differences().size())) return;
    const CWfRouteDiff::Difference& d = m_diff.Differences()[index];
    if (d.kind != CWfRouteDiff::Kind::kRemoved) {
        m_window.GoToElement(QString::fromStdString(d.id));
        return;
    }
    // A removed element is found where it was in the other version.
    CRect where = d.oldRect;
    if (d.line && !d.oldRoute.empty()) where = CRect(d.oldRoute.front(), CSize(1, 1));
    CWfDesignerView* view = m_window.Canvas()->View();
    view->CenterOnLogicalPoint(where.CenterPoint());
    m_window.Canvas()->Redraw();
    m_window.Flash()->Flash(*view, where);
}
