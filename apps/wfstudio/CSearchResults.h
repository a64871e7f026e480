#pragma once
// The search bar's results as a Qt table model over the index: one row per
// match, with the element's kind, name, serial and identifier. Rows are
// made as the view asks for them, so that a query that matches most of a
// large route shows at once.
#include <QAbstractTableModel>

#include <cstddef>
#include <vector>

#include "CRouteSearchIndex.h"

class CSearchResults : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { KindColumn, NameColumn, SerialColumn, IdColumn, ColumnCount };

    explicit CSearchResults(const CRouteSearchIndex& index, QObject* parent = nullptr);

    // The places of the index's entries that matched, in order.
    void SetMatches(std::vector<std::size_t> matches);
    const std::vector<std::size_t>& Matches() const { return m_matches; }
    QString IdAt(int row) const;

    // 工序, 工步 or 连线.
    static QString KindText(CRouteSearchIndex::Kind kind);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const CRouteSearchIndex& m_index;
    std::vector<std::size_t> m_matches;
};
