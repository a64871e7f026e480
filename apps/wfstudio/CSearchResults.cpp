/*
 * Shows the matches as a flat table for the results list. It stores only the places of the matches
 * and reads each cell from the index when asked, so the places must belong to the index as it
 * stands now.
 */
#include "CSearchResults.h"

// The index is kept by reference and has to outlive any reading of the model.
CSearchResults::CSearchResults(const CRouteSearchIndex& index, QObject* parent)
    : QAbstractTableModel(parent), m_index(index) {}

// The reset makes attached views drop their current row, so the search bar selects it again
// afterwards.
void CSearchResults::SetMatches(std::vector<std::size_t> matches) {
    beginResetModel();
    m_matches = std::move(matches);
    endResetModel();
}

QString CSearchResults::IdAt(int row) const {
    // The sign is tested before the cast, which would turn a negative row into a huge number. The
    // empty result tells GoTo to stop.
    if (row < 0 || static_cast<std::size_t>(row) >= m_matches.size()) return {};
    return QString::fromStdU16String(m_index.At(m_matches[row]).id);
}

QString CSearchResults::KindText(CRouteSearchIndex::Kind kind) {
    switch (kind) {
    case CRouteSearchIndex::Kind::Operation: return tr("工序");
    case CRouteSearchIndex::Kind::Step: return tr("工步");
    case CRouteSearchIndex::Kind::Line: return tr("连线");
    }
    return {};
}

int CSearchResults::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : static_cast<int>(m_matches.size());
}

int CSearchResults::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CSearchResults::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= m_matches.size())
        return {};
    const CRouteSearchIndex::Entry& e = m_index.At(m_matches[index.row()]);
    switch (index.column()) {
    case KindColumn: return KindText(e.kind);
    case NameColumn: return QString::fromStdU16String(e.name);
    case SerialColumn:
        // A line's serial is stored as 0; its cell stays blank so that it is not taken for a real
        // number.
        return e.kind == CRouteSearchIndex::Kind::Line ? QString() : QString::number(e.serial);
    case IdColumn: return QString::fromStdU16String(e.id);
    default: return {};
    }
}

QVariant CSearchResults::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case KindColumn: return tr("类型");
    case NameColumn: return tr("名称");
    case SerialColumn: return tr("序号");
    case IdColumn: return tr("标识");
    default: return {};
    }
}
