/*
 * Owns the top-level rows and brackets each addition or clearing with a pair of observer calls,
 * before and after. Rows reach the same observer through the list when their values or sub-rows
 * change.
 */
#include "platform/CPropertyList.h"

CPropertyList::~CPropertyList() {
    // The observer is not told: a view must not outlive the list it shows.
    m_rows.clear();
}

bool CPropertyList::AddProperty(CPropertyRow* row, bool, bool) {
    // Checked before ownership is taken, so a refused row still belongs to the caller.
    if (!row || row->m_pParent || row->m_pList) return false;
    std::unique_ptr<CPropertyRow> owned(row);
    BeginChange();
    // This link is what GetList finds when a row below reports a change.
    row->m_pList = this;
    m_rows.push_back(std::move(owned));
    EndChange();
    return true;
}

void CPropertyList::RemoveAll() {
    BeginChange();
    m_rows.clear();
    EndChange();
}

CPropertyRow* CPropertyList::GetProperty(int index) const {
    if (index < 0 || index >= GetPropertyCount()) return nullptr;
    return m_rows[static_cast<size_t>(index)].get();
}

void CPropertyList::BeginChange() {
    if (m_pObserver) m_pObserver->OnRowsAboutToChange();
}

void CPropertyList::EndChange() {
    if (m_pObserver) m_pObserver->OnRowsChanged();
}

void CPropertyList::ValueChanged(CPropertyRow* row) {
    if (m_pObserver) m_pObserver->OnValueChanged(row);
}
