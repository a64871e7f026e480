#pragma once
// The JSON-backed record with the properties every workflow element shares.
// Each accessor reads or writes a member of the element's own JSON object at
// the moment it is called; a missing member reads as "" or 0.
#include <string>

#include "foundation/CJsonObject.h"
#include "platform/CObject.h"
#include "platform/CString.h"

class CGeneralObject : public CObject, public CJsonObject {
    DECLARE_DYNCREATE(CGeneralObject)
public:
    CGeneralObject() = default;
    CGeneralObject(GenericDocument2* document, GenericValue2* value)
        : CJsonObject(document, value) {}
    explicit CGeneralObject(JsonTake record) : CJsonObject(std::move(record)) {}
    ~CGeneralObject() override = default;

    virtual bool IsValid(int = 0) const { return true; }

    virtual void SetID(const std::u16string& id);
    virtual std::u16string GetID() const;
    virtual void SetSpecialID(const std::u16string& id);
    virtual std::u16string GetSpecialID() const;
    virtual void SetName(const std::u16string& name);
    virtual std::u16string GetName() const;
    virtual void SetRefStationID(const std::u16string& id);
    virtual std::u16string GetRefStationID() const;
    virtual void SetAssOperID(const std::u16string& id);
    virtual std::u16string GetAssOperID() const;
    // A new view of the "image" member (added as an empty object when
    // absent); the caller deletes it.
    virtual CJsonObject* GetImage();
    virtual void SetType(const std::u16string& type);
    virtual std::u16string GetType() const;
    virtual void SetDescription(const std::u16string& text);
    virtual std::u16string GetDescription() const;
    virtual void SetElementType(LONG type);
    virtual LONG GetElementType() const;
    virtual void SetObjectType(LONG type);
    virtual LONG GetObjectType() const;
    virtual void SetFontColor(const ULONG& color);
    virtual ULONG GetFontColor() const;

    // A record without "element_type" counts as a node.
    bool IsNode() const { return GetElementType() == 0; }
};
