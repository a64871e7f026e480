#pragma once
// An item: the configuration of one kind of element the planner can place
// (a station, an operation, a work step, or a work line), with the
// descriptors of the extended properties its elements carry.
#include <list>
#include <string>
#include <utility>

#include "foundation/CJsonObject.h"
#include "items/CWFItemProperty.h"

class CWFItemObject : public CJsonObject {
public:
    // Fixed to 32 bits so that any stored "element_type" (such as the
    // designer's 2147483647 for "no item") is a valid value of the type.
    enum WFObjectType : LONG { WFOT_WORKNODE = 0, WFOT_WORKLINE = 1 };

    using PropertyGroup = std::pair<std::u16string, std::list<CWFItemProperty*>>;

    CWFItemObject() = default;
    CWFItemObject(GenericDocument2* document, GenericValue2* value)
        : CJsonObject(document, value) {}
    ~CWFItemObject() override = default;

    std::u16string GetStationID() const;
    // "element_type" as stored, so values outside the enumeration come back unchanged.
    WFObjectType GetObjectType() const;
    LONG GetObjectTypeForView() const;
    std::u16string GetImage() const;
    std::u16string GetDefaultText() const;
    std::u16string GetTextFormat() const;
    // A new view of "extend_obj", or null when absent; the caller deletes it.
    CJsonObject* GetExtendObject() const;

    // The grouped descriptors of "properties", in member and array order; each
    // descriptor is an independent copy owned by the caller.
    std::list<PropertyGroup> GetAllProperties();

    std::list<CJsonObject*> GetAllDevices() const;
    std::list<CJsonObject*> GetAllTools() const;
    std::list<CJsonObject*> GetAllAssJoinTools() const;
    void AddDevice(CJsonObject* object);
    void AddTool(CJsonObject* object);
    void AddAssJoinTools(CJsonObject* object);
    void SetDevices(const std::list<CJsonObject*>& objects);
    void SetTools(const std::list<CJsonObject*>& objects);
    void SetAssJoinTools(const std::list<CJsonObject*>& objects);
    void RemoveAllDevices();
    void RemoveAllTools();
    void RemoveAllAssJoinTools();

    // Releases the lists returned by GetAllProperties.
    static void DeleteProperties(std::list<PropertyGroup>& groups);

protected:
    void AddKeyObject(const std::u16string& key, CJsonObject* object);
    std::list<CJsonObject*> GetKeyObjects(const std::u16string& key) const;
};

namespace wfitems {

// The three items the edit view offers without a catalogue, filled member by
// member in a fixed order: an operation node, a work step node, a line.
void FillOperationItem(CWFItemObject& item);
void FillStepItem(CWFItemObject& item);
void FillLineItem(CWFItemObject& item);

}  // namespace wfitems
