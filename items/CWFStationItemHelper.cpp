#include "items/CWFStationItemHelper.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "foundation/JsonDeepCopy.h"
#include "foundation/JsonMemberAccess.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"

namespace {

const std::u16string kButtons = u"ToolbarButtons";
const std::u16string kConfig = u"ToolbarButtonConfig";
const std::u16string kID = u"ID";
const std::u16string kLineType = u"LineType";

bool CatalogueFileExists() {
    std::error_code ec;
    const bool exists =
        std::filesystem::exists(platform::ToUtf8(CWFStationItemHelper::FilePath()), ec);
    // When the folder cannot even be examined, assume something is there
    // rather than risk writing over it.
    return exists || ec;
}

// Copies of an edit's station and item, made before the edit may reload the
// catalogue: either may be a view into the document a reload replaces.
struct OwnedArguments {
    OwnedArguments(const CJsonObject* s, const CJsonObject* i) {
        station->CreateFromValue(*s->GetValue());
        if (i) item->CreateFromValue(*i->GetValue());
    }
    std::unique_ptr<CJsonObject> station = std::make_unique<CJsonObject>();
    std::unique_ptr<CJsonObject> item = std::make_unique<CJsonObject>();
};

}  // namespace

CWFStationItemHelper::CWFStationItemHelper() = default;
CWFStationItemHelper::~CWFStationItemHelper() = default;

const std::u16string& CWFStationItemHelper::FilePath() {
    static const std::u16string path = u"ProductLine/WFStationItem.json";
    return path;
}

const std::u16string& CWFStationItemHelper::LockPath() {
    static const std::u16string path = FilePath() + u".lock";
    return path;
}

CWFStationItemHelper::FileStamp CWFStationItemHelper::StampOfFile() {
    struct stat st {};
    FileStamp stamp;
    if (::stat(platform::ToUtf8(FilePath()).c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs =
        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

void CWFStationItemHelper::EnterEdit(bool reload) {
    if (m_editDepth++ > 0) return;
    std::string error;
    m_lockError =
        m_lock.Acquire(platform::ToUtf8(LockPath()), &error) ? u"" : platform::FromUtf8(error);
    if (reload && m_lock.IsHeld()) ReloadIfChanged();
}

void CWFStationItemHelper::LeaveEdit() {
    if (--m_editDepth > 0) return;
    m_lock.Release();
    m_lockError.clear();
}

// Takes in what another process saved since this catalogue last read or
// wrote the file. A file that does not read is not taken in, and marks the
// catalogue so that the edit under way is not saved over it.
void CWFStationItemHelper::ReloadIfChanged() {
    const FileStamp stamp = StampOfFile();
    if (!stamp.exists || stamp == m_stamp) return;
    try {
        m_catalogue.CreateFromFile(FilePath());
        m_fileUnreadable = false;
        m_stamp = stamp;
    } catch (const CVantorException&) {
        m_fileUnreadable = true;
    }
}

// Runs one operation of the catalogue: a failure (coded, or memory running
// out) ends it where it arose and is kept as the last result instead of
// reaching the caller.
template <class F>
void CWFStationItemHelper::Guarded(F&& body) {
    HRESULT result = S_OK;
    std::u16string message;
    try {
        body();
    } catch (...) {
        result = wf::CurrentFailureCode(&message);
    }
    m_lastResult = result;
    m_lastMessage = std::move(message);
}

// An edit of the catalogue with a station and, unless it removes one, an
// item: both must be given. The body works on copies of them, under the edit
// lock.
template <class F>
void CWFStationItemHelper::GuardedEdit(CJsonObject* station, CJsonObject* item, bool needsItem,
                                       F&& body) {
    if (!station || (needsItem && !item)) {
        m_lastResult = E_INVALIDARG;
        m_lastMessage = needsItem ? u"no station or no item given" : u"no station given";
        return;
    }
    Guarded([&] {
        const OwnedArguments own(station, item);
        CEditLock lock(*this);
        body(own.station.get(), own.item.get());
    });
}

void CWFStationItemHelper::SetObjectValue(CJsonObject& json, const std::u16string& key,
                                          const CJsonObject& value) {
    // Copied before the old member goes, so value may live inside it. The
    // copy is the library's own: RapidJSON's copies through a parse stack
    // whose allocator cannot report running out of memory.
    GenericValue2 copy = wfjson::DeepCopy(*value.GetValue(), json.GetAllocator());
    json.RemoveMember(key);
    json.SetMemberValue(platform::ToUtf8(key), copy);
}

void CWFStationItemHelper::CreateFromFile() {
    Guarded([&] {
        if (!CatalogueFileExists()) {
            // Under the lock and only while the name is free: a catalogue
            // another process has just created is read, not replaced.
            CEditLock lock(*this, false);
            if (!m_lockError.empty()) throw CVantorException(wf::kJsonFileWrite, m_lockError);
            SetObjectArrayValue(m_catalogue, kButtons, std::list<CJsonObject*>{});
            SetObjectValue(m_catalogue, kConfig, CJsonObject());
            if (!CatalogueFileExists()) m_catalogue.SaveToNewFile(FilePath());
        }
        // Taken before the read: a file replaced in between makes the next
        // edit read it again rather than pass unnoticed.
        const FileStamp stamp = StampOfFile();
        try {
            m_catalogue.CreateFromFile(FilePath());
        } catch (const CVantorException&) {
            m_fileUnreadable = CatalogueFileExists();
            throw;
        }
        m_fileUnreadable = false;
        m_stamp = stamp;
    });
}

void CWFStationItemHelper::SaveFile() {
    if (!m_lockError.empty())
        throw CVantorException(wf::kJsonFileWrite, m_lockError + u"; not saved");
    if (m_fileUnreadable) {
        throw CVantorException(
            wf::kCatalogueUnreadable,
            u"catalogue file " + FilePath() + u" could not be read; it is not replaced");
    }
    m_catalogue.SaveToFile(FilePath());
    m_stamp = StampOfFile();
}

void CWFStationItemHelper::Save() {
    Guarded([&] {
        CEditLock lock(*this, false);
        SaveFile();
    });
}

CWFItemObject* CWFStationItemHelper::GetObjectConfigByID(const std::u16string& id) {
    CWFItemObject* result = nullptr;
    Guarded([&] {
        std::unique_ptr<CJsonObject> config(GetObjectValue<CJsonObject>(m_catalogue, kConfig));
        if (!config->IsExist(id)) return;
        std::unique_ptr<CWFItemObject> item(GetObjectValue<CWFItemObject>(*config, id));
        item->SetStringValue(u"station_id", id);
        result = item.release();
    });
    return result;
}

std::unordered_map<std::u16string, std::unique_ptr<CWFItemObject>>
CWFStationItemHelper::GetAllObjectConfigs() {
    std::unordered_map<std::u16string, std::unique_ptr<CWFItemObject>> items;
    Guarded([&] {
        std::unique_ptr<CJsonObject> config(GetObjectValue<CJsonObject>(m_catalogue, kConfig));
        GenericValue2& members = *config->GetValue();
        for (auto it = members.MemberBegin(); it != members.MemberEnd(); ++it) {
            const std::u16string id = platform::FromUtf8(
                std::string_view(it->name.GetString(), it->name.GetStringLength()));
            auto [at, added] = items.try_emplace(id);
            if (!added || !it->value.IsObject()) continue;
            at->second = std::make_unique<CWFItemObject>(m_catalogue.Share(), &it->value);
            at->second->SetStringValue(u"station_id", id);
        }
    });
    return items;
}

std::list<CJsonObject*> CWFStationItemHelper::GetAllStations() {
    std::list<CJsonObject*> stations;
    Guarded([&] { stations = CopyObjectArrayValue<CJsonObject>(m_catalogue, kButtons); });
    return stations;
}

std::list<CJsonObject*> CWFStationItemHelper::GetAllStations(const std::u16string& group) {
    std::list<CJsonObject*> stations = GetAllStations();
    for (auto it = stations.begin(); it != stations.end();) {
        if ((*it)->GetPropertyStringValue(kLineType).second == group) {
            ++it;
        } else {
            delete *it;
            it = stations.erase(it);
        }
    }
    return stations;
}

void CWFStationItemHelper::GetAllGroups(std::set<std::u16string>& groups) {
    std::list<CJsonObject*> stations = GetAllStations();
    CListAutoClean<CJsonObject> guard(stations);
    for (const CJsonObject* station : stations)
        groups.insert(station->GetPropertyStringValue(kLineType).second);
}

std::map<std::u16string, std::list<CJsonObject*>> CWFStationItemHelper::GetAllGroupStations() {
    std::map<std::u16string, std::list<CJsonObject*>> groups;
    for (CJsonObject* station : GetAllStations()) {
        groups[station->GetPropertyStringValue(kLineType).second].push_back(station);
    }
    return groups;
}

void CWFStationItemHelper::AddStation(CJsonObject* pStation, CJsonObject* pItem) {
    GuardedEdit(pStation, pItem, true, [&](CJsonObject* station, CJsonObject* item) {
        if (!m_catalogue.IsExist(kButtons))
            SetObjectArrayValue(m_catalogue, kButtons, std::list<CJsonObject*>{});
        if (!m_catalogue.IsExist(kConfig)) SetObjectValue(m_catalogue, kConfig, CJsonObject());
        // Read before the entries are rewritten, in case station is a view of one.
        const std::u16string id = station->GetStringValue(kID);
        std::list<CJsonObject*> existing = GetAllStations();
        CListAutoClean<CJsonObject> guard(existing);
        std::list<CJsonObject*> all(existing);
        all.push_back(station);
        SetObjectArrayValue(m_catalogue, kButtons, all);
        std::unique_ptr<CJsonObject> config(GetObjectValue<CJsonObject>(m_catalogue, kConfig));
        SetObjectValue(*config, id, *item);
        SaveFile();
    });
}

void CWFStationItemHelper::UpdateStation(CJsonObject* pStation, CJsonObject* pItem) {
    GuardedEdit(pStation, pItem, true, [&](CJsonObject* station, CJsonObject* item) {
        const std::u16string id = station->GetStringValue(kID);
        std::list<CJsonObject*> entries = GetObjectArrayValue<CJsonObject>(m_catalogue, kButtons);
        CListAutoClean<CJsonObject> guard(entries);
        for (CJsonObject* entry : entries) {
            if (entry->GetStringValue(kID) == id) {
                // Through text, so that a station that is itself a view into
                // the catalogue is read whole before the entry is replaced.
                entry->CreateFromUtf8(station->ToJsonUtf8());
                break;
            }
        }
        std::unique_ptr<CJsonObject> config(GetObjectValue<CJsonObject>(m_catalogue, kConfig));
        SetObjectValue(*config, id, *item);
        SaveFile();
    });
}

void CWFStationItemHelper::RemoveStation(CJsonObject* pStation) {
    GuardedEdit(pStation, nullptr, false, [&](CJsonObject* station, CJsonObject*) {
        const std::u16string id = station->GetStringValue(kID);
        std::list<CJsonObject*> stations = GetAllStations();
        CListAutoClean<CJsonObject> guard(stations);
        for (auto it = stations.begin(); it != stations.end(); ++it) {
            if ((*it)->GetStringValue(kID) == id) {
                delete *it;
                stations.erase(it);
                break;
            }
        }
        SetObjectArrayValue(m_catalogue, kButtons, stations);
        std::unique_ptr<CJsonObject> config(GetObjectValue<CJsonObject>(m_catalogue, kConfig));
        config->RemoveMember(id);
        SaveFile();
    });
}
