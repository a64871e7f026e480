#pragma once
// An item model over a property list: one model row per property row, in
// the list's tree; column 0 the caption, column 1 the value. It holds no
// rows of its own and no rule of the rows: edits go to the rows' own
// setters and editor rules, and the list's change reports become the
// model's signals. The list must outlive the model.
#include <QAbstractItemModel>

#include "platform/CPropertyList.h"

class CQtPropertyModel : public QAbstractItemModel, private IPropertyListObserver {
    Q_OBJECT
public:
    enum Role {
        RowRole = Qt::UserRole + 1,  // the CPropertyRow*, as a quintptr
        ColorRole,                   // colour rows: COLORREF as uint
        StyleRole,                   // line-style rows: the style number
    };

    explicit CQtPropertyModel(CPropertyList* list, QObject* parent = nullptr);
    ~CQtPropertyModel() override;

    static CPropertyRow* RowOf(const QModelIndex& index);
    // What a row of differing values shows in place of a value.
    static QString MixedText();
    QModelIndex IndexOf(const CPropertyRow* row, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void OnRowsAboutToChange() override;
    void OnRowsChanged() override;
    void OnValueChanged(CPropertyRow* row) override;

    CPropertyList* m_pList;
    int m_resetDepth = 0;
};
