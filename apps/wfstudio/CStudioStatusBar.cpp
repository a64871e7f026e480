/*
 * Shows the state of the route and the view in labels of the status bar. The window pushes each
 * value in through a Show method, and the Text methods read back what the labels hold, so the
 * labels are the only store. Scale and pointer have a text from the start; the counts and the
 * validation stay empty until first shown.
 */
#include "CStudioStatusBar.h"

#include <QLabel>

#include <cmath>

#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

CStudioStatusBar::CStudioStatusBar(QWidget* parent)
    : QStatusBar(parent),
      m_scale(new QLabel(this)),
      m_pointer(new QLabel(this)),
      m_counts(new QLabel(this)),
      m_validation(new QLabel(this)),
      m_draft(new QLabel(tr("草稿"), this)) {
    // The validation message is shown as it is, even when it holds characters that look like
    // markup.
    m_validation->setTextFormat(Qt::PlainText);
    m_draft->setStyleSheet(QStringLiteral("color: #9a6700; font-weight: bold;"));
    m_draft->setToolTip(tr("这条路线保存为草稿：它还没有通过检查"));
    m_draft->hide();
    addWidget(m_validation, 1);
    // Permanent: a message of the moment does not hide it.
    addPermanentWidget(m_draft);
    addPermanentWidget(m_counts);
    addPermanentWidget(m_pointer);
    addPermanentWidget(m_scale);
    m_pointer->setMinimumWidth(110);
    ShowScale(1.0f);
    ShowPointer(CPoint());
}

void CStudioStatusBar::ShowScale(float scale) {
    // Rounded to a whole percent: 1.25 shows 125 and 0.333 shows 33.
    m_scale->setText(tr("%1 %").arg(std::lround(scale * 100.0)));
}

void CStudioStatusBar::ShowPointer(CPoint logical) {
    m_pointer->setText(tr("x %1, y %2").arg(logical.x).arg(logical.y));
}

void CStudioStatusBar::ShowCounts(const CDrawProcess& process) {
    int nodes = 0, lines = 0;
    // An element that is neither a work node nor a line is in neither count.
    for (CDrawObject* e : process.GetAllElements()) {
        if (AsWorkNode(e)) ++nodes;
        else if (AsLine(e)) ++lines;
    }
    m_counts->setText(Counting(nodes, lines));
}

QString CStudioStatusBar::Counting(int nodes, int lines) {
    // Each count apart, so that a language with plural forms picks one for each.
    return tr("%1，%2").arg(tr("%n 个节点", nullptr, nodes), tr("%n 条连线", nullptr, lines));
}

void CStudioStatusBar::ShowValidation(long code, const QString& message) {
    // The message is used only for a code other than 0; a valid route has a fixed text.
    if (code == 0) {
        m_validation->setText(tr("路线有效"));
        m_validation->setStyleSheet(QStringLiteral("color: #1a7f37;"));
    } else {
        m_validation->setText(tr("路线无效：%1").arg(message));
        m_validation->setStyleSheet(QStringLiteral("color: #b42318;"));
    }
}

void CStudioStatusBar::ShowDraft(bool draft) { m_draft->setVisible(draft); }

// isHidden tells whether the label itself was hidden; isVisible would also be false while the
// window is not shown, and a draft would then read as none.
QString CStudioStatusBar::DraftText() const { return m_draft->isHidden() ? QString() : m_draft->text(); }

QString CStudioStatusBar::ScaleText() const { return m_scale->text(); }
QString CStudioStatusBar::PointerText() const { return m_pointer->text(); }
QString CStudioStatusBar::CountsText() const { return m_counts->text(); }
QString CStudioStatusBar::ValidationText() const { return m_validation->text(); }
