#include "CPropertiesDock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "CRouteFile.h"
#include "CStudioStatusBar.h"
#include "editor/CWFItemPropertyForWorkLine.h"
#include "editor/CWFItemPropertyForWorkNode.h"
#include "foundation/CVantorException.h"
#include "model/ElementKind.h"
#include "platform/qt/CQtPropertyListWidget.h"

namespace {

QString NoneText() { return CPropertiesDock::tr("选中一个节点或一条连线，即可查看它的属性。"); }

}  // namespace

CPropertiesDock::CPropertiesDock(ItemFor itemFor, QWidget* parent)
    : QDockWidget(tr("属性"), parent), m_itemFor(std::move(itemFor)) {
    setObjectName(QStringLiteral("properties"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    m_title = new QLabel(body);
    layout->addWidget(m_title);
    m_stack = new QStackedWidget(body);
    m_none = new QLabel(NoneText(), m_stack);
    m_none->setWordWrap(true);
    m_none->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_stack->addWidget(m_none);
    layout->addWidget(m_stack, 1);
    auto* buttons = new QHBoxLayout;
    m_apply = new QPushButton(tr("应用"), body);
    m_revert = new QPushButton(tr("还原"), body);
    buttons->addStretch(1);
    buttons->addWidget(m_revert);
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);
    setWidget(body);
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(m_revert, &QPushButton::clicked, this, [this] { Revert(); });
    ShowElement(nullptr);
}

CPropertiesDock::~CPropertiesDock() {
    // The grid shows the page's rows: it goes first.
    delete m_grid;
}

void CPropertiesDock::ShowElement(CDrawObject* element) {
    delete m_grid;
    m_grid = nullptr;
    m_page.reset();
    m_item.reset();
    m_element = nullptr;
    if (element && (AsWorkNode(element) || AsLine(element))) {
        m_item = m_itemFor(*element);
        if (AsLine(element))
            m_page = std::make_unique<CWFItemPropertyForWorkLine>(*element, *m_item);
        else m_page = std::make_unique<CWFItemPropertyForWorkNode>(*element, *m_item);
        try {
            m_page->CreateFrom();
            m_element = element;
        } catch (const CVantorException& e) {
            m_page.reset();
            m_item.reset();
            emit failed(QString::fromStdString(CRouteFile::MessageOf(e.GetCode(), e.what())));
        }
    }
    if (m_element) {
        m_grid = new CQtPropertyListWidget(m_page.get(), m_stack);
        m_stack->addWidget(m_grid);
        m_stack->setCurrentWidget(m_grid);
        const QString kind = AsLine(m_element) ? tr("连线") : tr("节点");
        m_title->setText(QStringLiteral("%1 %2  %3")
                             .arg(kind, QString::fromStdU16String(m_element->GetID()),
                                  QString::fromStdU16String(m_element->GetName())));
    } else {
        m_stack->setCurrentWidget(m_none);
        m_none->setText(NoneText());
        m_title->setText(tr("未选中元素"));
    }
    EnableButtons();
}

void CPropertiesDock::ShowSelection(const std::list<CDrawObject*>& selection) {
    if (selection.size() <= 1) {
        ShowElement(selection.empty() ? nullptr : selection.front());
        return;
    }
    ShowElement(nullptr);
    int nodes = 0, lines = 0;
    for (CDrawObject* element : selection) {
        if (AsLine(element)) ++lines;
        else if (AsWorkNode(element)) ++nodes;
    }
    m_title->setText(tr("已选中 %n 个元素", nullptr, static_cast<int>(selection.size())));
    m_none->setText(CStudioStatusBar::Counting(nodes, lines));
}

void CPropertiesDock::EnableButtons() {
    m_apply->setEnabled(m_element != nullptr && !m_readOnly);
    m_revert->setEnabled(m_element != nullptr);
}

void CPropertiesDock::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    EnableButtons();
}

QString CPropertiesDock::Apply() {
    if (!m_element || !m_page) return tr("未选中元素");
    if (m_readOnly) return tr("只读：不能修改属性");
    QString message;
    if (m_saver) {
        if (const long code = m_saver(*m_page); code < 0)
            message = QString::fromStdString(CRouteFile::MessageOf(code));
    } else {
        try {
            m_page->Save();
        } catch (const CVantorException& e) {
            message = QString::fromStdString(CRouteFile::MessageOf(e.GetCode(), e.what()));
        }
    }
    if (!message.isEmpty()) {
        emit failed(message);
        return message;
    }
    emit applied(m_element);
    return {};
}

void CPropertiesDock::Revert() {
    if (!m_page) return;
    try {
        m_page->CreateFrom();
    } catch (const CVantorException& e) {
        emit failed(QString::fromStdString(CRouteFile::MessageOf(e.GetCode(), e.what())));
    }
}
