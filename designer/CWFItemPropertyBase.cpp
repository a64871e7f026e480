#include "designer/CWFItemPropertyBase.h"

#include <memory>
#include <unordered_set>
#include <variant>

#include "foundation/JsonMemberAccess.h"
#include "model/CDrawObject.h"
#include "platform/CFontPropertyRow.h"

namespace {

constexpr const char16_t* kMasterObject = u"MasterObject";
constexpr const char16_t* kStringType = u"字符串";

// Deletes the descriptors of a group list that was read but not taken over.
struct GroupsGuard {
    std::list<CWFItemObject::PropertyGroup>* groups;
    ~GroupsGuard() {
        if (groups) CWFItemObject::DeleteProperties(*groups);
    }
};

// A view of the element's "MasterObject", added as an empty object when absent.
std::unique_ptr<CJsonObject> AcquireMaster(CGeneralObject& object) {
    if (object.IsExist(kMasterObject))
        return std::unique_ptr<CJsonObject>(GetObjectValue<CJsonObject>(object, kMasterObject));
    return std::unique_ptr<CJsonObject>(AllocateObjectValue(object, kMasterObject).second);
}

// A row's value as a number: a text is read as a decimal number, 0 when it is none.
double NumberOf(const CPropertyRow::Value& value) {
    if (const auto* number = std::get_if<double>(&value)) return *number;
    double parsed = 0;
    if (const auto* text = std::get_if<std::u16string>(&value);
        text && platform::ParseDecimal(*text, parsed)) {
        return parsed;
    }
    return 0;
}

}  // namespace

CWFItemPropertyBase::CWFItemPropertyBase(CGeneralObject& object, CWFItemObject& item)
    : m_pObject(&object), m_pItem(&item) {}

CWFItemPropertyBase::~CWFItemPropertyBase() {
    // The rows go first, so that no row outlives the descriptor it points at.
    RemoveAll();
    CWFItemObject::DeleteProperties(m_groups);
}

bool CWFItemPropertyBase::IsValid() { return !m_pObject->IsEmpty(); }

bool CWFItemPropertyBase::HasExtendProperties() { return IsValid() && !m_pItem->IsEmpty(); }

void CWFItemPropertyBase::CreateFrom() {
    RemoveAll();
    m_pBasicGroup = nullptr;
    if (!IsValid()) return;

    // Without a "Font" of its own the element is shown in the window layer's default font.
    LOGFONTW font = platform::DefaultGuiFont();
    if (const auto* drawn = dynamic_cast<const CDrawObject*>(m_pObject)) drawn->GetFont(font);

    auto* group = new CPropertyRow(u"基本属性");
    m_pBasicGroup = group;
    group->AddSubItem(new CPropertyRow(u"名称", m_pObject->GetName()));
    group->AddSubItem(new CPropertyRow(u"描述", m_pObject->GetDescription()));
    group->AddSubItem(new CFontPropertyRow(u"字体", font, CF_SCREENFONTS | CF_EFFECTS));
    AddProperty(group, true, true);
}

CPropertyRow* CWFItemPropertyBase::GetBasicRow(int index) const {
    // Rows removed by anyone but CreateFrom take the basic group with them.
    if (!m_pBasicGroup || GetProperty(0) != m_pBasicGroup) return nullptr;
    return m_pBasicGroup->GetSubItem(index);
}

void CWFItemPropertyBase::AddBasicRow(CPropertyRow* row) {
    if (GetBasicRow(0)) {
        m_pBasicGroup->AddSubItem(row);
    } else {
        delete row;
    }
}

void CWFItemPropertyBase::Save() {
    if (!IsValid()) return;
    const CPropertyRow* name = GetBasicRow(0);
    const CPropertyRow* description = GetBasicRow(1);
    const auto* font = dynamic_cast<const CFontPropertyRow*>(GetBasicRow(2));
    if (name) m_pObject->SetName(name->GetValueText());
    if (description) m_pObject->SetDescription(description->GetValueText());
    if (auto* drawn = dynamic_cast<CDrawObject*>(m_pObject); drawn && font)
        drawn->SetFont(font->GetLogFont());
}

void CWFItemPropertyBase::CheckMasterObject() const {
    const GenericValue2* master = m_pObject->FindMemberValue("MasterObject");
    if (master && !master->IsObject() && !m_pItem->IsEmpty()) wfjson::RaiseNotObject(kMasterObject);
}

CPropertyRow::Value CWFItemPropertyBase::ExtendValue(const CJsonObject& master,
                                                     const CWFItemProperty& descriptor) {
    const std::u16string name = descriptor.GetPropertyName();
    if (descriptor.GetType() == kStringType) return master.GetPropertyStringValue(name).second;
    return master.GetPropertyDoubleValue(name).second;
}

void CWFItemPropertyBase::CreateExtendProperties() {
    if (!HasExtendProperties()) return;
    // The groups are read before "MasterObject" is touched, so that an item
    // whose "properties" has the wrong type leaves the element as it was.
    std::list<CWFItemObject::PropertyGroup> groups = m_pItem->GetAllProperties();
    GroupsGuard guard{&groups};
    // Reading the rows writes nothing into the element: an absent
    // "MasterObject" reads as an empty one, and only a save adds it.
    std::unique_ptr<CJsonObject> master;
    if (m_pObject->IsExist(kMasterObject)) {
        master.reset(GetObjectValue<CJsonObject>(*m_pObject, kMasterObject));
    } else {
        master = std::make_unique<CJsonObject>();
        master->CreateFrom(u"{}");
    }

    // Rows of an earlier call that are still shown lose their descriptor
    // rather than point at a deleted one.
    std::unordered_set<const void*> old;
    for (auto& [name, descriptors] : m_groups)
        for (CWFItemProperty* d : descriptors) old.insert(d);
    for (int i = 0; i < GetPropertyCount(); ++i) {
        CPropertyRow* group = GetProperty(i);
        for (int j = 0; j < group->GetSubItemsCount(); ++j)
            if (old.count(group->GetSubItem(j)->GetData())) group->GetSubItem(j)->SetData(nullptr);
    }
    CWFItemObject::DeleteProperties(m_groups);
    m_groups = std::move(groups);
    guard.groups = nullptr;

    for (auto& [name, descriptors] : m_groups) {
        auto* group = new CPropertyRow(name);
        for (CWFItemProperty* descriptor : descriptors) {
            group->AddSubItem(new CPropertyRow(descriptor->GetPropertyDisplayName(),
                                               ExtendValue(*master, *descriptor),
                                               descriptor->GetPropertyDescription(), descriptor));
        }
        AddProperty(group, true, true);
    }
}

void CWFItemPropertyBase::SaveExtendProperties() {
    if (!HasExtendProperties()) return;
    std::unique_ptr<CJsonObject> master = AcquireMaster(*m_pObject);
    if (GetPropertyCount() < 2) return;

    // Only the page's own descriptors are taken for one; other data is not ours.
    std::unordered_set<const void*> ours;
    for (auto& [name, descriptors] : m_groups)
        for (CWFItemProperty* d : descriptors) ours.insert(d);
    for (int i = 1; i < GetPropertyCount(); ++i) {
        const CPropertyRow* group = GetProperty(i);
        for (int j = 0; j < group->GetSubItemsCount(); ++j) {
            const CPropertyRow* row = group->GetSubItem(j);
            if (!row->GetData() || !ours.count(row->GetData())) continue;
            const auto* descriptor = static_cast<const CWFItemProperty*>(row->GetData());
            const std::u16string name = descriptor->GetPropertyName();
            if (descriptor->GetType() == kStringType) {
                master->SetStringValue(name, row->GetValueText());
            } else {
                master->SetDoubleValue(name, NumberOf(row->GetValue()));
            }
        }
    }
}
