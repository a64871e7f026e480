#include "model/CGeneralObject.h"

#include "foundation/JsonMemberAccess.h"

IMPLEMENT_DYNCREATE(CGeneralObject, CObject)

void CGeneralObject::SetID(const std::u16string& id) { SetStringValue(u"id", id); }
std::u16string CGeneralObject::GetID() const { return GetPropertyStringValue(u"id").second; }
void CGeneralObject::SetSpecialID(const std::u16string& id) { SetStringValue(u"Special_id", id); }
std::u16string CGeneralObject::GetSpecialID() const {
    return GetPropertyStringValue(u"Special_id").second;
}
void CGeneralObject::SetName(const std::u16string& name) { SetStringValue(u"name", name); }
std::u16string CGeneralObject::GetName() const { return GetPropertyStringValue(u"name").second; }
void CGeneralObject::SetRefStationID(const std::u16string& id) {
    SetStringValue(u"station_id", id);
}
std::u16string CGeneralObject::GetRefStationID() const {
    return GetPropertyStringValue(u"station_id").second;
}
void CGeneralObject::SetAssOperID(const std::u16string& id) { SetStringValue(u"AssOper_id", id); }
std::u16string CGeneralObject::GetAssOperID() const {
    return GetPropertyStringValue(u"AssOper_id").second;
}
void CGeneralObject::SetType(const std::u16string& type) { SetStringValue(u"type", type); }
std::u16string CGeneralObject::GetType() const { return GetPropertyStringValue(u"type").second; }
void CGeneralObject::SetDescription(const std::u16string& text) {
    SetStringValue(u"description", text);
}
std::u16string CGeneralObject::GetDescription() const {
    return GetPropertyStringValue(u"description").second;
}
void CGeneralObject::SetElementType(LONG type) { SetLongValue(u"element_type", type); }
LONG CGeneralObject::GetElementType() const { return GetPropertyLongValue("element_type").second; }
void CGeneralObject::SetObjectType(LONG type) { SetLongValue(u"__objecttype__", type); }
LONG CGeneralObject::GetObjectType() const {
    return GetPropertyLongValue("__objecttype__").second;
}
void CGeneralObject::SetFontColor(const ULONG& color) {
    SetLongValue(u"FontColor", static_cast<LONG>(color));
}
ULONG CGeneralObject::GetFontColor() const {
    return static_cast<ULONG>(GetPropertyLongValue("FontColor").second);
}

// Asking for the image can change the record, since a missing member is added. The test is for
// presence alone, so an "image" of another kind is not replaced by an empty object here.
CJsonObject* CGeneralObject::GetImage() {
    if (IsExist(u"image")) return GetObjectValue<CJsonObject>(*this, u"image");
    return AllocateObjectValue(*this, u"image").second;
}
