// The station catalogue loaded from fuzzed bytes (the file
// ProductLine/WFStationItem.json of a private folder), then every query and
// one add and remove of a station. What must hold:
//   - the queries agree with each other (groups, group lists, all stations);
//   - the file on disk is only ever replaced by a whole, valid catalogue
//     that the edit reports as saved; an edit that reports a failure leaves
//     the bytes as they were, so garbage or a catalogue the program could
//     not read is never overwritten;
//   - no temporary file is left behind.
// Empty input stands for a missing file, which is created.
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "foundation/CJsonObject.h"
#include "items/CWFStationItemHelper.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"

namespace {

const std::string kFile = "ProductLine/WFStationItem.json";
const std::u16string kNewId = u"ST-FUZZ-NEW";

// The station entries of a file's text ("ToolbarButtons"), or -1 when the
// text is not a catalogue with that array.
long CountStationsWithId(const std::string& text, const std::u16string& id, bool& parsed) {
    CJsonObject json;
    parsed = false;
    try {
        json.CreateFromUtf8(text);
    } catch (const CVantorException&) {
        return -1;
    }
    parsed = true;
    const GenericValue2* buttons = json.FindMemberValue("ToolbarButtons");
    if (!buttons || !buttons->IsArray()) return -1;
    long n = 0;
    const std::string utf8 = platform::ToUtf8(id);
    for (const auto& b : buttons->GetArray()) {
        if (!b.IsObject()) continue;
        auto it = b.FindMember("ID");
        if (it != b.MemberEnd() && it->value.IsString() && utf8 == it->value.GetString()) ++n;
    }
    return n;
}

bool HasItem(const std::string& text, const std::u16string& id) {
    CJsonObject json;
    json.CreateFromUtf8(text);
    const GenericValue2* config = json.FindMemberValue("ToolbarButtonConfig");
    return config && config->IsObject() && config->HasMember(platform::ToUtf8(id).c_str());
}

// An edit's result code and the catalogue file after it.
struct Edit {
    HRESULT result;
    std::string file;
};

template <class F>
Edit RunEdit(CWFStationItemHelper& catalogue, F&& edit) {
    edit();
    Edit done{catalogue.GetLastResult(), {}};
    WF_FUZZ_REQUIRE(done.result <= 0);
    std::optional<std::string> bytes = wffuzz::ReadBytes(kFile);
    WF_FUZZ_REQUIRE(bytes.has_value());
    done.file = std::move(*bytes);
    return done;
}

void CheckQueries(CWFStationItemHelper& catalogue) {
    std::list<CJsonObject*> all = catalogue.GetAllStations();
    CListAutoClean<CJsonObject> guardAll(all);
    std::set<std::u16string> groups;
    catalogue.GetAllGroups(groups);
    catalogue.GetAllGroups(groups);  // a second call adds nothing new
    auto grouped = catalogue.GetAllGroupStations();
    size_t total = 0;
    for (auto& [name, list] : grouped) {
        WF_FUZZ_REQUIRE(groups.count(name) == 1);
        std::list<CJsonObject*> same = catalogue.GetAllStations(name);
        CListAutoClean<CJsonObject> guardSame(same);
        WF_FUZZ_REQUIRE(same.size() == list.size());
        auto a = same.begin();
        for (CJsonObject* s : list) {
            WF_FUZZ_REQUIRE(s->GetPropertyStringValue(u"LineType").second == name);
            WF_FUZZ_REQUIRE((*a)->ToJsonUtf8() == s->ToJsonUtf8());
            ++a;
        }
        total += list.size();
        CListAutoClean<CJsonObject> guard(list);
    }
    WF_FUZZ_REQUIRE(total == all.size());
    WF_FUZZ_REQUIRE(groups.size() == grouped.size());

    for (CJsonObject* station : all) {
        const std::u16string id = station->GetStringValue(u"ID");
        std::unique_ptr<CWFItemObject> item(catalogue.GetObjectConfigByID(id));
        if (item) WF_FUZZ_REQUIRE(item->GetStringValue(u"station_id") == id);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    wffuzz::PrivateFolder();
    std::filesystem::remove_all("ProductLine");
    std::filesystem::create_directory("ProductLine");
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (size > 0) wffuzz::WriteBytes(kFile, input);

    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();
    const HRESULT loaded = catalogue.GetLastResult();
    WF_FUZZ_REQUIRE(loaded <= 0);
    std::optional<std::string> onDisk = wffuzz::ReadBytes(kFile);
    WF_FUZZ_REQUIRE(onDisk.has_value());
    if (size > 0) {
        WF_FUZZ_REQUIRE(*onDisk == input);  // loading never writes an existing file
    } else {
        WF_FUZZ_REQUIRE(loaded == 0);  // a missing file is created and read back
        bool parsed = false;
        WF_FUZZ_REQUIRE(CountStationsWithId(*onDisk, kNewId, parsed) == 0 && parsed);
    }

    CheckQueries(catalogue);

    // One add and one remove. After each: either it reports success and
    // the file is a valid catalogue showing the change, or it reports a
    // failure and the file is exactly as it was.
    CJsonObject station;
    station.CreateFromUtf8(R"({"ID":"ST-FUZZ-NEW","LineType":"机加线","Caption":"新工位"})");
    CJsonObject item;
    item.CreateFromUtf8(R"({"name":"新工位","image":{"image":"node_l.bmp"}})");

    bool parsed = false;
    const long before = CountStationsWithId(*onDisk, kNewId, parsed);
    const Edit add = RunEdit(catalogue, [&] { catalogue.AddStation(&station, &item); });
    if (add.result == 0) {
        WF_FUZZ_REQUIRE(CountStationsWithId(add.file, kNewId, parsed) ==
                            (before < 0 ? 0 : before) + 1 &&
                        parsed);
        WF_FUZZ_REQUIRE(HasItem(add.file, kNewId));
        std::unique_ptr<CWFItemObject> got(catalogue.GetObjectConfigByID(kNewId));
        WF_FUZZ_REQUIRE(got && got->GetStringValue(u"name") == u"新工位");
    } else {
        WF_FUZZ_REQUIRE(add.file == *onDisk);
    }
    CheckQueries(catalogue);

    const Edit remove = RunEdit(catalogue, [&] { catalogue.RemoveStation(&station); });
    if (remove.result == 0) {
        WF_FUZZ_REQUIRE(CountStationsWithId(remove.file, kNewId, parsed) >= 0 && parsed);
        WF_FUZZ_REQUIRE(!HasItem(remove.file, kNewId));
        // A save that replaced the fuzzed file must have been able to read it.
        if (add.result != 0) WF_FUZZ_REQUIRE(loaded == 0);
    } else {
        WF_FUZZ_REQUIRE(remove.file == add.file);
    }
    // A catalogue that could not be read is never replaced.
    if (loaded != 0) WF_FUZZ_REQUIRE(remove.file == input);

    WF_FUZZ_REQUIRE(
        wffuzz::OnlyEntries("ProductLine", {"WFStationItem.json", "WFStationItem.json.lock"}));
    return 0;
}
