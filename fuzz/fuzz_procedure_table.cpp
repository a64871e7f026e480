// CWFCustomProcedureExecutor with a procedure table from fuzzed bytes
// (ProductLine/WFStationBody.json of a private folder), executing the names
// the table mentions, with and without an element of a station.
//
// The target only ever calls into the bundled route tools plug-in: before
// the table is written, every entry that would load another library, or
// look up a function the plug-in does not document, is rewritten to name a
// library that does not exist ("./no-such-plugin.so") or a function that
// does not ("NoSuchProcedure"). Bytes that are not a JSON object are
// written as they are: the executor must then find nothing configured (it
// is checked to hold no table before anything is executed).
//
// Each Execute is checked against the result the look-up rules give for
// that table: 1 when nothing is configured, 0x85040002 for an entry that is
// not an object, 0x80004005 for the missing library or function, and 0 or
// a negative code from a procedure that ran.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "adapters/CWFCustomProcedureExecutor.h"
#include "foundation/CJsonObject.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawWorkNode.h"
#include "platform/CString.h"

namespace {

const std::string kTable = "ProductLine/WFStationBody.json";
const char kPlugin[] = "libwfroutetools.so";
const char kMissingLibrary[] = "./no-such-plugin.so";
const char kMissingProcedure[] = "NoSuchProcedure";
const std::set<std::string> kProcedures = {"CheckStation",  "CheckLeakTestStation",
                                           "MarkInspected", "DescribeLine",
                                           "CountSteps",    kMissingProcedure};

std::string StringMember(const GenericValue2& entry, const char* name) {
    auto it = entry.FindMember(name);
    if (it == entry.MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

void SetString(GenericValue2& entry, const char* name, const char* value,
               GenericAllocator2& alloc) {
    auto it = entry.FindMember(name);
    it->value.SetString(value, alloc);
}

// Points every entry that names a library at the plug-in or at nothing.
void Confine(CJsonObject& table) {
    for (auto& m : table.GetValue()->GetObject()) {
        if (!m.value.IsObject()) continue;
        const std::string body = StringMember(m.value, "BodyName");
        const std::string procedure = StringMember(m.value, "ProcedureName");
        if (body.empty() || procedure.empty()) continue;  // never loaded
        if (body != kPlugin) SetString(m.value, "BodyName", kMissingLibrary, table.GetAllocator());
        if (!kProcedures.count(procedure))
            SetString(m.value, "ProcedureName", kMissingProcedure, table.GetAllocator());
    }
}

// What Execute must give for name and station (empty: no element).
enum class Outcome { Unconfigured, NotObject, NotFound, Ran };

Outcome Expect(const CJsonObject* table, const std::string& name, const std::string* station) {
    if (!table) return Outcome::Unconfigured;
    const GenericValue2* entry = nullptr;
    if (station) entry = table->FindMemberValue(*station + "_" + name);
    if (!entry) entry = table->FindMemberValue(name);
    if (!entry) return Outcome::Unconfigured;
    if (!entry->IsObject()) return Outcome::NotObject;
    const std::string body = StringMember(*entry, "BodyName");
    const std::string procedure = StringMember(*entry, "ProcedureName");
    if (body.empty() || procedure.empty()) return Outcome::Unconfigured;
    if (body != kPlugin || procedure == kMissingProcedure) return Outcome::NotFound;
    return Outcome::Ran;
}

void Check(LONG code, Outcome expected) {
    switch (expected) {
    case Outcome::Unconfigured: WF_FUZZ_REQUIRE(code == wf::kNothingDone); break;
    case Outcome::NotObject: WF_FUZZ_REQUIRE(code == wf::kJsonMemberWrongType); break;
    case Outcome::NotFound: WF_FUZZ_REQUIRE(code == wf::kGenericFailure); break;
    case Outcome::Ran: WF_FUZZ_REQUIRE(code <= 0); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    wffuzz::PrivateFolder();
    std::filesystem::create_directories("ProductLine");
    const std::string input(reinterpret_cast<const char*>(data), size);

    CJsonObject table;
    bool parsed = true;
    try {
        table.CreateFromUtf8(wffuzz::WithoutByteOrderMark(input));
    } catch (const CVantorException& e) {
        RequireCoded(e);
        parsed = false;
    }
    std::string written = input;
    if (parsed) {
        Confine(table);
        written = table.ToJsonUtf8();
    }
    wffuzz::WriteBytes(kTable, written);

    CWFCustomProcedureExecutor executor;
    executor.CreateFromFile();
    // The executor holds exactly the table that was written, or nothing.
    WF_FUZZ_REQUIRE(executor.GetTable().ToJsonUtf8() == (parsed ? written : std::string("{}")));

    // Names to run: the table's keys, and for keys of the form station_name
    // the name run for an element of that station.
    std::vector<std::pair<std::string, std::string>> runs;  // (name, station or "\x01" for none)
    const std::string kNone = "\x01";
    if (parsed) {
        for (const auto& m : table.GetValue()->GetObject()) {
            if (runs.size() >= 24) break;
            const std::string key(m.name.GetString(), m.name.GetStringLength());
            runs.emplace_back(key, kNone);
            runs.emplace_back(key, "ST-QC-01");
            const size_t sep = key.find('_');
            if (sep != std::string::npos)
                runs.emplace_back(key.substr(sep + 1), key.substr(0, sep));
        }
    }
    runs.emplace_back("CheckStation", kNone);
    runs.emplace_back("CheckStation", "ST-QC-01");

    for (const auto& [name, station] : runs) {
        CJsonObject args;
        args.SetStringValue(u"CommandText", platform::FromUtf8(name));
        const bool withElement = station != kNone;
        CDrawWorkNode node;
        node.SetStringValue(u"id", u"N1");
        node.SetStringValue(u"station_id", platform::FromUtf8(station));
        node.SetLongValue(u"element_type", 0);
        const LONG code =
            executor.Execute(platform::FromUtf8(name), withElement ? &node : nullptr, args);
        Check(code, Expect(parsed ? &table : nullptr, name, withElement ? &station : nullptr));
    }
    // Running procedures never changes the table file.
    WF_FUZZ_REQUIRE(wffuzz::ReadBytes(kTable) == written);
    return 0;
}
