/*
 * Shows a property list as a two-column tree with a text area for the current row beneath it. The
 * constructor builds the model, delegate and view as children of the widget and connects them: a
 * model reset expands the tree again and clears the text, and a move of the current cell updates
 * it.
 */
#include "platform/qt/CQtPropertyListWidget.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/qt/CQtPropertyDelegate.h"
#include "platform/qt/CQtPropertyModel.h"
#include "platform/qt/QtConvert.h"

CQtPropertyListWidget::CQtPropertyListWidget(CPropertyList* list, QWidget* parent)
    : QWidget(parent),
      m_model(new CQtPropertyModel(list, this)),
      m_delegate(new CQtPropertyDelegate(this)),
      m_view(new QTreeView(this)),
      m_description(new QLabel(this)) {
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setAlternatingRowColors(true);
    // The tree then measures one row and uses its height for the others, so rows must not differ
    // in height.
    m_view->setUniformRowHeights(true);
    m_view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Dialog editors open on a double click or F2 only, not while moving through the rows.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed);
    m_view->expandAll();

    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setFrameShape(QFrame::StyledPanel);
    // A floor of three text lines keeps an empty or short description from shrinking the area.
    m_description->setMinimumHeight(3 * fontMetrics().height());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_description);

    // A reset loses the expanded state. Slots run in the order they were connected, so this must
    // follow setModel, whose own connection resets the view first.
    connect(m_model, &QAbstractItemModel::modelReset, m_view, &QTreeView::expandAll);
    // The selection model resets without emitting currentChanged, so the old row's text has to be
    // cleared here.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { ShowDescription({}); });
    // The selection model belongs to the model set above; setting another model creates a new one,
    // and this connection would have to be made again.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { ShowDescription(current); });
}

CQtPropertyListWidget::~CQtPropertyListWidget() {
    // The view lets go of the model before the model stops observing the list.
    m_view->setModel(nullptr);
}

QString CQtPropertyListWidget::DescriptionText() const { return m_description->text(); }

void CQtPropertyListWidget::SetColorChooser(CQtColorRowDelegate::Chooser chooser) {
    m_delegate->ColorDelegate()->SetChooser(std::move(chooser));
}

void CQtPropertyListWidget::SetFontChooser(CQtFontRowDelegate::Chooser chooser) {
    m_delegate->FontDelegate()->SetChooser(std::move(chooser));
}

void CQtPropertyListWidget::ShowDescription(const QModelIndex& current) {
    // An invalid index gives no row and so empties the area. Both cells of a row give the same
    // text, as RowOf ignores the column.
    const CPropertyRow* row = CQtPropertyModel::RowOf(current);
    if (!row) {
        m_description->clear();
        return;
    }
    QString text = wfqt::ToQString(row->GetName());
    if (!row->GetDescription().empty())
        text += QLatin1Char('\n') + wfqt::ToQString(row->GetDescription());
    m_description->setText(text);
}
