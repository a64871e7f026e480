// Route tools: procedures a planner runs on the selected element from the
// canvas's context menu or from "wfdesigner run".
//
//   CheckStation          is the node's station in the catalogue?
//   CheckLeakTestStation  the same, and a leak test needs its test pressure
//   MarkInspected         flags an operation as inspected (redraws the canvas)
//   DescribeLine          the two ends of a work line
//   CountSteps            the number of work steps nested in an operation
//   ShowRecord            the selected element's record, as text
//   IsStationNode         enabling only: is a work node with a station selected?
//   CheckCatalogue        are the catalogue's stations complete and distinct?
//
// Answers go into the arguments object: "__result__" (enabled / check
// passed), "message" (why, for the planner) and each procedure's own
// members. Bad input (no element, or the wrong kind of element) returns
// E_INVALIDARG with a "message".
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <string_view>

#include "adapters/WFProcedureInterface.h"
#include "foundation/CJsonObject.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "platform/CString.h"

namespace {

constexpr char16_t kCatalogue[] = u"ProductLine/WFStationItem.json";

// Element kinds as the records store them.
constexpr LONG kElementNode = 0;
constexpr LONG kElementLine = 1;
constexpr LONG kObjectOperation = 0;

bool IsNode(const CJsonObject& element) {
    return element.GetLongValue(u"element_type") == kElementNode;
}

std::int32_t Refuse(CJsonObject& args, const std::u16string& message) {
    args.SetBoolValue(u"__result__", false);
    args.SetStringValue(u"message", message);
    return wf::kNoContainer;
}

std::int32_t Answer(CJsonObject& args, bool result, const std::u16string& message) {
    args.SetBoolValue(u"__result__", result);
    args.SetStringValue(u"message", message);
    return wf::kOk;
}

// Whether the catalogue lists a station of that identifier; raises the
// catalogue's read error.
bool CatalogueHasStation(const std::u16string& stationId) {
    CJsonObject catalogue;
    catalogue.CreateFromFile(kCatalogue);
    const GenericValue2* stations = catalogue.FindMemberValue("ToolbarButtons");
    if (!stations || !stations->IsArray()) return false;
    const std::string id = platform::ToUtf8(stationId);
    for (const auto& station : stations->GetArray()) {
        if (!station.IsObject()) continue;
        auto it = station.FindMember("ID");
        if (it != station.MemberEnd() && it->value.IsString() &&
            std::string_view(it->value.GetString(), it->value.GetStringLength()) == id) {
            return true;
        }
    }
    return false;
}

// The common part of the station checks: 0 with "__result__" set, or a
// negative code. passed tells whether the station is listed.
std::int32_t CheckStationOf(CJsonObject* element, CJsonObject& args, bool& passed) {
    passed = false;
    if (!element || !IsNode(*element)) return Refuse(args, u"请选择一个工作节点");
    const std::u16string station = element->GetStringValue(u"station_id");
    if (station.empty()) return Answer(args, false, u"节点未指定工位");
    try {
        passed = CatalogueHasStation(station);
    } catch (const CVantorException& e) {
        args.SetBoolValue(u"__result__", false);
        args.SetStringValue(u"message", u"无法读取工位目录 " + std::u16string(kCatalogue));
        return e.GetCode();
    }
    if (!passed) return Answer(args, false, u"工位[" + station + u"]不在工位目录中");
    return Answer(args, true, u"工位[" + station + u"]在工位目录中");
}

// The node's "test_pressure" in kPa, a number or the text of one (as a
// property grid may store it); 0 when absent or not a number.
double TestPressure(const CJsonObject& element) {
    const GenericValue2* v = element.FindMemberValue("test_pressure");
    if (!v) return 0;
    if (v->IsNumber()) return v->GetDouble();
    if (!v->IsString()) return 0;
    const std::string text(v->GetString(), v->GetStringLength());
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value) ? value : 0;
}

std::u16string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    char text[32] = {};
    if (!gmtime_r(&now, &tm) || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm) == 0)
        return {};
    return platform::FromUtf8(text);
}

}  // namespace

WF_EXPORT_PROCEDURE(CheckStation)(CJsonObject* element, CJsonObject& args) {
    bool passed = false;
    return CheckStationOf(element, args, passed);
}

// Leak test nodes also need the test pressure (kPa) they are run at.
WF_EXPORT_PROCEDURE(CheckLeakTestStation)(CJsonObject* element, CJsonObject& args) {
    bool passed = false;
    const std::int32_t hr = CheckStationOf(element, args, passed);
    if (hr != wf::kOk || !passed) return hr;
    if (TestPressure(*element) <= 0)
        return Answer(args, false, u"气密检测工序未设定测试压力(test_pressure)");
    return Answer(args, true, u"气密检测工位及测试压力已设定");
}

// Asked whether the menu item is enabled (the call carries "CommandText"),
// it answers whether the operation still awaits inspection; run as the
// command, it flags the operation and asks for a redraw.
WF_EXPORT_PROCEDURE(MarkInspected)(CJsonObject* element, CJsonObject& args) {
    if (!element || !IsNode(*element) ||
        element->GetLongValue(u"__objecttype__") != kObjectOperation) {
        return Refuse(args, u"请选择一个工序");
    }
    const bool inspected = element->GetPropertyBoolValue(u"inspected").second;
    if (args.IsExist(u"CommandText")) {
        return Answer(args, !inspected, inspected ? u"工序已检验" : u"工序待检验");
    }
    element->SetBoolValue(u"inspected", true);
    element->SetStringValue(u"inspected_at", UtcTimestamp());
    args.SetBoolValue(u"__finished__", true);
    args.SetStringValue(u"message",
                        u"工序[" + element->GetStringValue(u"name") + u"]已标记为已检验");
    return wf::kOk;
}

WF_EXPORT_PROCEDURE(DescribeLine)(CJsonObject* element, CJsonObject& args) {
    if (!element || element->GetLongValue(u"element_type") != kElementLine)
        return Refuse(args, u"请选择一条工作线");
    const std::u16string start = element->GetStringValue(u"StartID");
    const std::u16string end = element->GetStringValue(u"EndID");
    args.SetStringValue(u"StartID", start);
    args.SetStringValue(u"EndID", end);
    return Answer(args, true,
                  u"工作线[" + element->GetStringValue(u"id") + u"]: " + start + u" → " + end);
}

// Returns the count itself (zero or more), which the executor reports as success.
WF_EXPORT_PROCEDURE(CountSteps)(CJsonObject* element, CJsonObject& args) {
    if (!element || !IsNode(*element)) return Refuse(args, u"请选择一个工作节点");
    const GenericValue2* next = element->FindMemberValue("Next");
    const LONG count = next && next->IsArray() ? static_cast<LONG>(next->Size()) : 0;
    args.SetLongValue(u"count", count);
    Answer(args, true, u"含" + platform::FromUtf8(std::to_string(count)) + u"个工步");
    return count;
}

// Asked whether the item is enabled, it answers whether an element is
// selected; run, it puts the element's record into "record" and the main
// members into "message".
WF_EXPORT_PROCEDURE(ShowRecord)(CJsonObject* element, CJsonObject& args) {
    if (args.IsExist(u"CommandText"))
        return Answer(args, element != nullptr, element ? u"" : u"未选择元素");
    if (!element) return Refuse(args, u"请选择一个工作节点或工作线");
    args.SetStringValue(u"record", element->ToJson());
    std::u16string text =
        (IsNode(*element) ? u"工作节点[" : u"工作线[") + element->GetStringValue(u"id") + u"]";
    if (IsNode(*element)) {
        const LONG kind = element->GetLongValue(u"__objecttype__");
        text += u" " + element->GetStringValue(u"name") +
                (kind == kObjectOperation ? u" 工序" : u" 工步");
        if (const auto serial = element->GetPropertyLongValue(u"SerialNo"); serial.first)
            text += u" 序号" + platform::FromUtf8(std::to_string(serial.second));
        const std::u16string station = element->GetStringValue(u"station_id");
        text += station.empty() ? u" 未指定工位" : u" 工位" + station;
    } else {
        text +=
            u" " + element->GetStringValue(u"StartID") + u" → " + element->GetStringValue(u"EndID");
    }
    return Answer(args, true, text);
}

// The "Update" procedure of the station check: the check applies to a work
// node that names a station, so the item is grayed for anything else.
WF_EXPORT_PROCEDURE(IsStationNode)(CJsonObject* element, CJsonObject& args) {
    const bool applies =
        element && IsNode(*element) && !element->GetStringValue(u"station_id").empty();
    return Answer(args, applies, applies ? u"" : u"仅适用于指定了工位的工作节点");
}

// Checks that every station of the catalogue has an "ID" given once, a
// "Caption" and a "LineType"; "problems" lists the identifiers (or
// positions) of those that do not. Needs no element.
WF_EXPORT_PROCEDURE(CheckCatalogue)(CJsonObject*, CJsonObject& args) {
    CJsonObject catalogue;
    try {
        catalogue.CreateFromFile(kCatalogue);
    } catch (const CVantorException& e) {
        args.SetBoolValue(u"__result__", false);
        args.SetStringValue(u"message", u"无法读取工位目录 " + std::u16string(kCatalogue));
        return e.GetCode();
    }
    const GenericValue2* stations = catalogue.FindMemberValue("ToolbarButtons");
    if (!stations || !stations->IsArray())
        return Answer(args, false, u"工位目录中没有工位列表(ToolbarButtons)");
    auto textOf = [](const GenericValue2& station, const char* key) {
        const auto it = station.FindMember(key);
        return it != station.MemberEnd() && it->value.IsString()
                   ? std::string(it->value.GetString(), it->value.GetStringLength())
                   : std::string();
    };
    std::set<std::string> seen;
    std::string problems;
    LONG count = 0;
    for (const auto& station : stations->GetArray()) {
        const std::string where = "#" + std::to_string(count++);
        if (!station.IsObject()) {
            problems += (problems.empty() ? "" : ",") + where;
            continue;
        }
        const std::string id = textOf(station, "ID");
        const bool sound = !id.empty() && seen.insert(id).second &&
                           !textOf(station, "Caption").empty() &&
                           !textOf(station, "LineType").empty();
        if (!sound) problems += (problems.empty() ? "" : ",") + (id.empty() ? where : id);
    }
    args.SetLongValue(u"count", count);
    args.SetStringValue(u"problems", platform::FromUtf8(problems));
    const std::u16string total = platform::FromUtf8(std::to_string(count));
    if (!problems.empty())
        return Answer(
            args, false,
            u"工位目录共" + total + u"个工位，以下不完整或重复: " + platform::FromUtf8(problems));
    return Answer(args, true, u"工位目录共" + total + u"个工位，均完整");
}
