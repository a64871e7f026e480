#pragma once
// The station catalogue "ProductLine/WFStationItem.json" (relative to the
// current folder): the stations a planner can place, in palette order under
// "ToolbarButtons", each with its item record under its "ID" in
// "ToolbarButtonConfig". Every edit writes the whole file at once,
// atomically, so an interrupted write leaves the previous file whole.
//
// No operation raises: a coded failure stops the operation where it arose,
// keeping what it had already changed in memory. GetLastResult tells the code
// of the last operation's failure (S_OK when it ran to its end), for callers
// that must report it.
#include <list>
#include <map>
#include <set>
#include <string>

#include "foundation/CJsonObject.h"
#include "items/CWFItemObject.h"
#include "platform/Types.h"

class CWFStationItemHelper {
public:
    CWFStationItemHelper();
    ~CWFStationItemHelper();
    CWFStationItemHelper(const CWFStationItemHelper&) = delete;
    CWFStationItemHelper& operator=(const CWFStationItemHelper&) = delete;

    // Loads the file; a missing file is first created with an empty catalogue.
    void CreateFromFile();
    void Save();

    // The station's item, sharing the catalogue's document, with "station_id"
    // written into it; null when there is none. The caller deletes it, and must
    // not use it after the next edit or reload of the catalogue (edits move the
    // values it refers to).
    CWFItemObject* GetObjectConfigByID(const std::u16string& id);

    // Copies of the station entries, in file order; the caller owns them.
    std::list<CJsonObject*> GetAllStations();
    // Only the entries whose "LineType" is exactly group ("" for entries without one).
    std::list<CJsonObject*> GetAllStations(const std::u16string& group);
    // Adds every entry's "LineType" to groups (which is not emptied first).
    void GetAllGroups(std::set<std::u16string>& groups);
    // Copies of every entry under its "LineType"; groups ordered by name,
    // entries in file order.
    std::map<std::u16string, std::list<CJsonObject*>> GetAllGroupStations();

    // Station and item stay the caller's; the catalogue stores copies.
    // AddStation appends without checking for a duplicate "ID".
    void AddStation(CJsonObject* station, CJsonObject* item);
    // Replaces the first entry with the station's "ID" and stores the item.
    void UpdateStation(CJsonObject* station, CJsonObject* item);
    // Removes the first entry with the station's "ID" and the item under it.
    void RemoveStation(CJsonObject* station);

    // Sets json[key] to a deep copy of value, as the last member (an existing
    // member of that name is removed first).
    static void SetObjectValue(CJsonObject& json, const std::u16string& key, const CJsonObject& value);

    HRESULT GetLastResult() const { return m_lastResult; }
    const std::u16string& GetLastMessage() const { return m_lastMessage; }

    // The catalogue file, relative to the current folder.
    static const std::u16string& FilePath();

private:
    template <class F>
    void Guarded(F&& body);
    void SaveFile();

    CJsonObject m_catalogue;
    // Set when a catalogue file exists but could not be read: saving would
    // replace what the planner has with what little is in memory, so saves are
    // refused until a load succeeds.
    bool m_fileUnreadable = false;
    HRESULT m_lastResult = S_OK;
    std::u16string m_lastMessage;
};
