#pragma once
// The station catalogue "ProductLine/WFStationItem.json" (relative to the
// current folder): the stations a planner can place, in palette order under
// "ToolbarButtons", each with its item record under its "ID" in
// "ToolbarButtonConfig". Every edit writes the whole file at once,
// atomically, so an interrupted write leaves the previous file whole.
//
// Processes that share the file take turns: each edit (and the creation of a
// missing file) holds the lock of "ProductLine/WFStationItem.json.lock" from
// reading to writing, and first reloads the file when another process has
// replaced it since this catalogue last read or wrote it, so that no edit
// writes over another's. CEditLock widens that turn to several calls.
//
// No operation raises: a coded failure stops the operation where it arose,
// keeping what it had already changed in memory. GetLastResult tells the code
// of the last operation's failure (S_OK when it ran to its end), for callers
// that must report it.
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include <sys/types.h>

#include "foundation/CFileLock.h"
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
    // Writes what this catalogue holds, under the lock, over whatever another
    // process saved since (the edits below read that in first).
    void Save();

    // The station's item, sharing the catalogue's document, with "station_id"
    // written into it; null when there is none. The caller deletes it, and must
    // not use it after the next edit or reload of the catalogue (edits move the
    // values it refers to).
    CWFItemObject* GetObjectConfigByID(const std::u16string& id);
    // Every item as GetObjectConfigByID gives it, by station identifier, read
    // in one pass (a listing of many stations looks each one up). A name that
    // "ToolbarButtonConfig" holds twice gives its first member, one whose
    // value is not an object gives null, as GetObjectConfigByID does.
    std::unordered_map<std::u16string, std::unique_ptr<CWFItemObject>> GetAllObjectConfigs();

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
    static void SetObjectValue(CJsonObject& json, const std::u16string& key,
                               const CJsonObject& value);

    HRESULT GetLastResult() const { return m_lastResult; }
    const std::u16string& GetLastMessage() const { return m_lastMessage; }

    // The catalogue file and its lock file, relative to the current folder.
    static const std::u16string& FilePath();
    static const std::u16string& LockPath();

    // Holds the catalogue's lock while it lives, so that a check and the
    // edit it decides (an "ID" not yet there, then AddStation) see the same
    // file: the file is reloaded on entry when another process changed it,
    // and the edits made meanwhile do not lock again. When the lock cannot
    // be taken, edits still change the catalogue in memory and their save
    // fails with the reason.
    class CEditLock {
    public:
        explicit CEditLock(CWFStationItemHelper& catalogue) : m_catalogue(catalogue) {
            catalogue.EnterEdit(true);
        }
        ~CEditLock() { m_catalogue.LeaveEdit(); }
        CEditLock(const CEditLock&) = delete;
        CEditLock& operator=(const CEditLock&) = delete;

    private:
        friend class CWFStationItemHelper;
        CEditLock(CWFStationItemHelper& catalogue, bool reload) : m_catalogue(catalogue) {
            catalogue.EnterEdit(reload);
        }
        CWFStationItemHelper& m_catalogue;
    };

private:
    // What identifies the file's content on disk: a save renames a new file
    // into place, so another process's save changes at least the inode.
    struct FileStamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOfFile();

    template <class F>
    void Guarded(F&& body);
    template <class F>
    void GuardedEdit(CJsonObject* station, CJsonObject* item, bool needsItem, F&& body);
    void SaveFile();
    void EnterEdit(bool reload);
    void LeaveEdit();
    void ReloadIfChanged();

    CJsonObject m_catalogue;
    // Set when a catalogue file exists but could not be read: saving would
    // replace what the planner has with what little is in memory, so saves are
    // refused until a load succeeds.
    bool m_fileUnreadable = false;
    FileStamp m_stamp;  // of the file as last read or written here
    CFileLock m_lock;
    int m_editDepth = 0;
    std::u16string m_lockError;  // why the lock of the current edit is not held
    HRESULT m_lastResult = S_OK;
    std::u16string m_lastMessage;
};
