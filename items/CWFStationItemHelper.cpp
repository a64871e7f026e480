#include "items/CWFStationItemHelper.h"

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
    const bool exists = std::filesystem::exists(platform::ToUtf8(CWFStationItemHelper::FilePath()), ec);
    // When the folder cannot even be examined, assume something is there
    // rather than risk writing over it.
    return exists || ec;
}

}  // namespace

CWFStationItemHelper::CWFStationItemHelper() = default;
CWFStationItemHelper::~CWFStationItemHelper() = default;

const std::u16string& CWFStationItemHelper::FilePath() {
    static const std::u16string path = u"ProductLine/WFStationItem.json";
    return path;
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

void CWFStationItemHelper::SetObjectValue(CJsonObject& json, const std::u16string& key, const CJsonObject& value) {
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
            SetObjectArrayValue(m_catalogue, kButtons, std::list<CJsonObject*>{});
            SetObjectValue(m_catalogue, kConfig, CJsonObject());
            m_catalogue.SaveToFile(FilePath());
        }
        try {
            m_catalogue.CreateFromFile(FilePath());
        } catch (const CVantorException&) {
            m_fileUnreadable = CatalogueFileExists();
            throw;
        }
        m_fileUnreadable = false;
    });
}

void CWFStationItemHelper::SaveFile() {
    if (m_fileUnreadable) {
        throw CVantorException(wf::kCatalogueUnreadable,
                               u"catalogue file " + FilePath() + u" could not be read; it is not replaced");
    }
    m_catalogue.SaveToFile(FilePath());
}

void CWFStationItemHelper::Save() {
    Guarded([&] { SaveFile(); });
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
    for (const CJsonObject* station : stations) groups.insert(station->GetPropertyStringValue(kLineType).second);
}

std::map<std::u16string, std::list<CJsonObject*>> CWFStationItemHelper::GetAllGroupStations() {
    std::map<std::u16string, std::list<CJsonObject*>> groups;
    for (CJsonObject* station : GetAllStations()) {
        groups[station->GetPropertyStringValue(kLineType).second].push_back(station);
    }
    return groups;
}

void CWFStationItemHelper::AddStation(CJsonObject* station, CJsonObject* item) {
    if (!station || !item) {
        m_lastResult = E_INVALIDARG;
        m_lastMessage = u"no station or no item given";
        return;
    }
    Guarded([&] {
        if (!m_catalogue.IsExist(kButtons)) SetObjectArrayValue(m_catalogue, kButtons, std::list<CJsonObject*>{});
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

void CWFStationItemHelper::UpdateStation(CJsonObject* station, CJsonObject* item) {
    if (!station || !item) {
        m_lastResult = E_INVALIDARG;
        m_lastMessage = u"no station or no item given";
        return;
    }
    Guarded([&] {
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

void CWFStationItemHelper::RemoveStation(CJsonObject* station) {
    if (!station) {
        m_lastResult = E_INVALIDARG;
        m_lastMessage = u"no station given";
        return;
    }
    Guarded([&] {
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
