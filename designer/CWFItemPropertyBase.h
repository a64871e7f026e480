#pragma once
// The property page of one workflow element in the light of its item: a
// basic group ("基本属性": name, description, font) as the first top-level
// row, then one group per extended-property group the item declares, whose
// values live in the element's "MasterObject". The host fills the page with
// CreateFrom and writes the edits back with Save; the node and line pages
// add their own rows to the basic group and save them too.
#include <list>

#include "items/CWFItemObject.h"
#include "model/CGeneralObject.h"
#include "platform/CPropertyList.h"

class CWFItemPropertyBase : public CPropertyList {
public:
    // The element and the item must outlive the page.
    CWFItemPropertyBase(CGeneralObject& object, CWFItemObject& item);
    ~CWFItemPropertyBase() override;

    // Rebuilds the rows from the element; an element whose JSON is empty
    // gets no rows.
    virtual void CreateFrom();
    // Writes name, description and font back; nothing for an empty element.
    virtual void Save();
    // The element the page edits.
    CGeneralObject* GetObject() const { return m_pObject; }
    // The value an extended row shows for the descriptor, read from the
    // element's "MasterObject" (master): a text for "字符串" descriptors, a
    // number for all others; absent members give "" and 0.
    static CPropertyRow::Value ExtendValue(const CJsonObject& master,
                                           const CWFItemProperty& descriptor);

protected:
    virtual bool IsValid();
    // Both raise 0x85040002 when "MasterObject" is present but not an object,
    // and CreateExtendProperties also when the item's "properties" (or one of
    // its groups) has the wrong type; in either case before anything changed.
    virtual void SaveExtendProperties();
    virtual void CreateExtendProperties();

    // Raises as SaveExtendProperties would, without writing; a page's Save
    // calls it first, so that a Save that fails leaves the element as it was.
    void CheckMasterObject() const;
    // A sub-row of the basic group, or null (no basic group, or no such row).
    CPropertyRow* GetBasicRow(int index) const;
    // Appends a row to the basic group; the row is deleted when there is none.
    void AddBasicRow(CPropertyRow* row);

    CGeneralObject* m_pObject;
    CPropertyRow* m_pBasicGroup = nullptr;
    CWFItemObject* m_pItem;
    // The descriptors the extended rows point at; owned by the page.
    std::list<CWFItemObject::PropertyGroup> m_groups;

private:
    bool HasExtendProperties();
};
