/*
 * Reads and edits an item's settings straight from its JSON members, so no typed copy can fall out
 * of step with the record. The plain getters look a member up on each call. The devices, tools and
 * assembly-join tools share two key-driven helpers, one copying an array out and one appending to
 * it. The fill functions at the end write the members that those getters later read back.
 */
#include "items/CWFItemObject.h"

#include "foundation/JsonMemberAccess.h"

std::u16string CWFItemObject::GetStationID() const {
    return GetPropertyStringValue(u"station_id").second;
}
CWFItemObject::WFObjectType CWFItemObject::GetObjectType() const {
    return static_cast<WFObjectType>(GetPropertyLongValue("element_type").second);
}
// Separates items that share an element type: the operation and step items below both store
// element_type 0, but hold 0 and 1 here, and the line item holds 2.
LONG CWFItemObject::GetObjectTypeForView() const {
    return GetPropertyLongValue("__objecttype__").second;
}
std::u16string CWFItemObject::GetImage() const { return GetPropertyStringValue(u"image").second; }
std::u16string CWFItemObject::GetDefaultText() const {
    return GetPropertyStringValue(u"default_text").second;
}
std::u16string CWFItemObject::GetTextFormat() const {
    return GetPropertyStringValue(u"text_format").second;
}

CJsonObject* CWFItemObject::GetExtendObject() const {
    if (!IsExist(u"extend_obj")) return nullptr;
    return GetObjectValue<CJsonObject>(*this, u"extend_obj");
}

std::list<CWFItemObject::PropertyGroup> CWFItemObject::GetAllProperties() {
    std::list<PropertyGroup> groups;
    if (!IsExist(u"properties")) return groups;
    std::unique_ptr<CJsonObject> properties(GetObjectValue<CJsonObject>(*this, u"properties"));
    std::list<std::u16string> names;
    properties->GetAllKey(names);
    // Descriptors are raw pointers, so if copying the third group throws, the two groups already
    // collected must be deleted here before the exception goes on.
    try {
        for (const auto& name : names) {
            groups.emplace_back(name, CopyObjectArrayValue<CWFItemProperty>(*properties, name));
        }
    } catch (...) {
        DeleteProperties(groups);
        throw;
    }
    return groups;
}

void CWFItemObject::DeleteProperties(std::list<PropertyGroup>& groups) {
    for (auto& group : groups) {
        for (CWFItemProperty* p : group.second) delete p;
    }
    // Clearing drops the dangling pointers, so a second call on the same list does nothing.
    groups.clear();
}

// A missing key gives an empty list; otherwise the objects are copies that the caller must delete.
std::list<CJsonObject*> CWFItemObject::GetKeyObjects(const std::u16string& key) const {
    if (!IsExist(key)) return {};
    return CopyObjectArrayValue<CJsonObject>(*this, key);
}

// This key starts with one underscore while the tool keys start with two; the get, add, set and
// remove methods must all spell it alike.
std::list<CJsonObject*> CWFItemObject::GetAllDevices() const {
    return GetKeyObjects(u"_devices__");
}
std::list<CJsonObject*> CWFItemObject::GetAllTools() const { return GetKeyObjects(u"__tools__"); }
std::list<CJsonObject*> CWFItemObject::GetAllAssJoinTools() const {
    return GetKeyObjects(u"__assjointools__");
}

void CWFItemObject::AddKeyObject(const std::u16string& key, CJsonObject* object) {
    if (!object) return;
    std::list<CJsonObject*> list;
    // The guard refers to the list, not a copy of it, so it also releases the entries fetched
    // after this point.
    CListAutoClean<CJsonObject> guard(list);
    if (IsExist(key)) list = GetObjectArrayValue<CJsonObject>(*this, key);
    // The given object is appended for the copy only; the caller keeps it.
    list.push_back(object);
    try {
        SetObjectArrayValue(*this, key, list);
    } catch (...) {
        list.pop_back();
        throw;
    }
    // The caller's object must leave the list before the guard runs, or it would be deleted here;
    // the catch block does the same on failure.
    list.pop_back();
}

void CWFItemObject::AddDevice(CJsonObject* object) { AddKeyObject(u"_devices__", object); }
void CWFItemObject::AddTool(CJsonObject* object) { AddKeyObject(u"__tools__", object); }
void CWFItemObject::AddAssJoinTools(CJsonObject* object) {
    AddKeyObject(u"__assjointools__", object);
}
// Replaces the whole array, whereas AddDevice keeps the existing entries.
void CWFItemObject::SetDevices(const std::list<CJsonObject*>& objects) {
    SetObjectArrayValue(*this, u"_devices__", objects);
}
void CWFItemObject::SetTools(const std::list<CJsonObject*>& objects) {
    SetObjectArrayValue(*this, u"__tools__", objects);
}
void CWFItemObject::SetAssJoinTools(const std::list<CJsonObject*>& objects) {
    SetObjectArrayValue(*this, u"__assjointools__", objects);
}
void CWFItemObject::RemoveAllDevices() { RemoveMember(u"_devices__"); }
void CWFItemObject::RemoveAllTools() { RemoveMember(u"__tools__"); }
void CWFItemObject::RemoveAllAssJoinTools() { RemoveMember(u"__assjointools__"); }

namespace wfitems {

namespace {

// The two built-in work nodes differ in object type, caption and picture.
void FillNodeItem(CWFItemObject& item, LONG objectType, const char16_t* text,
                  const char16_t* image) {
    item.SetLongValue(u"element_type", 0);
    item.SetLongValue(u"__objecttype__", objectType);
    item.SetStringValue(u"default_text", text);
    item.SetStringValue(u"image", image);
    item.SetLongValue(u"TextPosition", 1);
}

}  // namespace

void FillOperationItem(CWFItemObject& item) { FillNodeItem(item, 0, u"工序", u"node_l.bmp"); }

void FillStepItem(CWFItemObject& item) { FillNodeItem(item, 1, u"工步", u"step_l.bmp"); }

void FillLineItem(CWFItemObject& item) {
    item.SetLongValue(u"element_type", 1);
    item.SetLongValue(u"__objecttype__", 2);
    item.SetStringValue(u"default_text", u"");
    item.SetLongValue(u"LineWidth", 1);
}

}  // namespace wfitems
