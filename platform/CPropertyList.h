#pragma once
// A property list: top-level rows (usually groups) addressed by index, each
// holding its sub-rows. The list owns its rows. A view attaches an observer
// to hear of changes; the list itself draws nothing.
#include <memory>
#include <vector>

#include "platform/CPropertyRow.h"

class IPropertyListObserver {
public:
    virtual ~IPropertyListObserver() = default;
    // The rows are about to change / have changed in structure (rows added
    // or removed); rows and indexes held from before are not valid after.
    virtual void OnRowsAboutToChange() = 0;
    virtual void OnRowsChanged() = 0;
    virtual void OnValueChanged(CPropertyRow* row) = 0;
};

class CPropertyList {
public:
    CPropertyList() = default;
    virtual ~CPropertyList();
    CPropertyList(const CPropertyList&) = delete;
    CPropertyList& operator=(const CPropertyList&) = delete;

    // Takes the row over and appends it as a top-level row; false for a null
    // row or one that already belongs to a group or list (it stays there). The two
    // flags are the caller's wish to repaint and re-lay the list; the list
    // tells its observer in every case.
    bool AddProperty(CPropertyRow* row, bool redraw = true, bool adjustLayout = true);
    void RemoveAll();

    int GetPropertyCount() const { return static_cast<int>(m_rows.size()); }
    // Null when the index is out of range.
    CPropertyRow* GetProperty(int index) const;

    void SetObserver(IPropertyListObserver* observer) { m_pObserver = observer; }
    IPropertyListObserver* GetObserver() const { return m_pObserver; }

private:
    friend class CPropertyRow;
    void BeginChange();
    void EndChange();
    void ValueChanged(CPropertyRow* row);

    std::vector<std::unique_ptr<CPropertyRow>> m_rows;
    IPropertyListObserver* m_pObserver = nullptr;
};
