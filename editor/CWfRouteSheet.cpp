#include "editor/CWfRouteSheet.h"

#include <cstdio>
#include <ctime>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "adapters/CSerialOrderWalk.h"
#include "adapters/CWfRouteRules.h"
#include "editor/CWFItemPropertyForWorkNode.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/CVantorException.h"
#include "foundation/JsonMemberAccess.h"
#include "items/CWFStationItemHelper.h"
#include "model/CDrawLine.h"
#include "model/CDrawProcess.h"
#include "model/CDrawWorkNode.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"

namespace {

constexpr LONG kOperation = 0;
constexpr LONG kStep = 1;

std::u16string Number(long long value) { return platform::FromUtf8(std::to_string(value)); }

std::u16string MessageOf(LONG code) {
    try {
        return CErrorInfoReporter::GetInstance()->GetErrorMessage(code);
    } catch (const CVantorException&) {
        return {};  // an entry of the error file that is not an object
    }
}

// Builds the entries of nodes: the items of stations the catalogue lacks
// are the built-in ones, made once.
class CEntryMaker {
public:
    explicit CEntryMaker(const CWfSheetCatalogue& catalogue) : m_catalogue(catalogue) {
        wfitems::FillOperationItem(m_operationItem);
        wfitems::FillStepItem(m_stepItem);
    }

    CWfSheetEntry Make(CDrawObject* node, LONG type) {
        CWfSheetEntry entry;
        entry.id = node->GetID();
        entry.serial = wfwalk::SerialKey(node);
        entry.objectType = type;
        entry.name = node->GetName();
        entry.stationId = node->GetRefStationID();
        entry.description = node->GetDescription();
        CWFItemObject* item = type == kStep ? &m_stepItem : &m_operationItem;
        if (!entry.stationId.empty()) {
            const auto found = m_catalogue.find(entry.stationId);
            if (found != m_catalogue.end()) {
                entry.stationCaption = found->second.caption;
                if (found->second.item) item = found->second.item.get();
            }
        }
        entry.properties = Properties(*node, *item);
        return entry;
    }

private:
    using Rows = std::vector<CWfSheetProperty>;

    // The rows of an item's page: opened once, on a node without extended
    // values, for the groups and captions in the page's order and the
    // descriptors behind them.
    struct Template {
        std::unique_ptr<CWFItemPropertyForWorkNode> page;
        std::vector<std::pair<const CPropertyRow*, const CPropertyRow*>> rows;  // group, row
        Rows defaults;
    };

    const Template& TemplateOf(CWFItemObject& item) {
        std::unique_ptr<Template>& known = m_templates[&item];
        if (known) return *known;
        known = std::make_unique<Template>();
        known->page = std::make_unique<CWFItemPropertyForWorkNode>(m_blank, item);
        known->page->CreateFrom();
        // The extended groups follow the basic group at index 0.
        for (int g = 1; g < known->page->GetPropertyCount(); ++g) {
            const CPropertyRow* group = known->page->GetProperty(g);
            for (int r = 0; r < group->GetSubItemsCount(); ++r) {
                const CPropertyRow* row = group->GetSubItem(r);
                known->rows.emplace_back(group, row);
                known->defaults.push_back({group->GetName(), row->GetName(), row->FormatValue()});
            }
        }
        return *known;
    }

    // The node's extended rows as its page shows them: each row's value read
    // from the node's "MasterObject" as the page reads it, and shown as the
    // row shows it. A "MasterObject" that is not an object, which the page
    // refuses to show, gives no rows.
    Rows Properties(CDrawObject& node, CWFItemObject& item) {
        const Template& shown = TemplateOf(item);
        if (!node.IsExist(u"MasterObject")) return shown.defaults;
        Rows rows;
        try {
            const std::unique_ptr<CJsonObject> master(
                GetObjectValue<CJsonObject>(node, u"MasterObject"));
            rows.reserve(shown.rows.size());
            for (const auto& [group, row] : shown.rows) {
                const auto* descriptor = static_cast<const CWFItemProperty*>(row->GetData());
                const CPropertyRow value(row->GetName(),
                                         descriptor ? CWFItemPropertyBase::ExtendValue(*master,
                                                                                       *descriptor)
                                                    : row->GetValue());
                rows.push_back({group->GetName(), row->GetName(), value.FormatValue()});
            }
        } catch (const CVantorException&) {
            rows.clear();
        }
        return rows;
    }

    const CWfSheetCatalogue& m_catalogue;
    CWFItemObject m_operationItem;
    CWFItemObject m_stepItem;
    // The node the templates' pages show; it outlives them.
    CDrawWorkNode m_blank;
    std::unordered_map<const CWFItemObject*, std::unique_ptr<Template>> m_templates;
};

// The order in which the product line passes the operations: the
// operations no line from another operation ends at first, in node order,
// then breadth first the operations the lines between operations lead to,
// in line order, each listed at its first reach. Work steps are left out of
// the walk: they belong to the operation they lead into, and the length of
// a step chain must not move its operation ahead of the ones before it on
// the line. An operation with no line at all is not reached, nor is one
// only a cycle of operations leads to.
std::vector<CDrawObject*> OperationOrder(const CNodeList& nodes, const CNodeList& lines,
                                         const CSerialOrderWalk& walk) {
    std::unordered_map<const CDrawObject*, std::vector<CDrawObject*>> leaving;
    std::unordered_set<const CDrawObject*> entered;
    for (CDrawObject* object : lines) {
        auto* line = dynamic_cast<CDrawLine*>(object);
        CDrawObject* start = line ? line->GetStartObj() : nullptr;
        CDrawObject* end = line ? line->GetEndObj() : nullptr;
        if (!start || !end || walk.TypeOf(start) != kOperation || walk.TypeOf(end) != kOperation)
            continue;
        leaving[start].push_back(end);
        entered.insert(end);
    }
    std::vector<CDrawObject*> order;
    std::unordered_set<const CDrawObject*> listed;
    for (CDrawObject* node : nodes) {
        if (walk.TypeOf(node) != kOperation || entered.count(node)) continue;
        if (!walk.Successors(node) && !walk.Predecessors(node)) continue;
        if (listed.insert(node).second) order.push_back(node);
    }
    for (size_t i = 0; i < order.size(); ++i) {
        const auto found = leaving.find(order[i]);
        if (found == leaving.end()) continue;
        for (CDrawObject* next : found->second)
            if (listed.insert(next).second) order.push_back(next);
    }
    return order;
}

}  // namespace

CWfRouteSheet CWfRouteSheet::Build(CDrawProcess& process, const CWfSheetCatalogue& catalogue) {
    CWfRouteSheet sheet;
    CNodeRelationMap prevNodes, nextNodes;
    CNodeTypes types;
    CWfRouteRules rules(prevNodes, nextNodes, types);
    // Every failure is listed, so that the relations are built in full even
    // when an early rule fails; the first is the save's.
    std::vector<CWfRouteFailure> failures;
    CNodeList nodes, lines;
    CWfRouteOutputs outputs;
    outputs.workNodes = &nodes;
    outputs.workLines = &lines;
    rules.Run(process.GetAllElements(), &failures, outputs,
              CWfRouteRules::Records::AsTheRulesRead);
    if (!failures.empty()) {
        sheet.m_code = failures.front().code;
        sheet.m_message = MessageOf(sheet.m_code);
        if (const CDrawObject* element = failures.front().element)
            sheet.m_failedId = element->GetID();
    }
    sheet.m_lineCount = lines.size();
    const CSerialOrderWalk walk(prevNodes, nextNodes, &types);
    for (CDrawObject* node : nodes) {
        const LONG type = walk.TypeOf(node);
        sheet.m_operationCount += type == kOperation;
        sheet.m_stepCount += type == kStep;
    }

    CEntryMaker maker(catalogue);
    std::unordered_set<const CDrawObject*> reached;
    CNodeVector steps, starts, serial;
    for (CDrawObject* node : OperationOrder(nodes, lines, walk)) {
        // The steps in the order a save nests them: those leading into the
        // operation, walked in serial order from the ones no node leads into.
        steps.clear();
        starts.clear();
        serial.clear();
        walk.StepNodes(node, steps, prevNodes);
        for (CDrawObject* step : steps)
            if (!prevNodes.find(step)) starts.push_back(step);
        walk.SerialNodes(starts, serial);
        CWfSheetOperation operation{maker.Make(node, kOperation), {}};
        reached.insert(node);
        operation.steps.reserve(serial.size());
        for (CDrawObject* step : serial) {
            operation.steps.push_back(maker.Make(step, kStep));
            reached.insert(step);
        }
        sheet.m_operations.push_back(std::move(operation));
    }
    for (CDrawObject* node : nodes)
        if (!reached.count(node)) sheet.m_unreached.push_back(maker.Make(node, walk.TypeOf(node)));
    return sheet;
}

CWfSheetCatalogue CWfRouteSheet::ReadCatalogue(CWFStationItemHelper& catalogue) {
    CWfSheetCatalogue stations;
    std::list<CJsonObject*> entries = catalogue.GetAllStations();
    CListAutoClean<CJsonObject> guard(entries);
    for (const CJsonObject* entry : entries) {
        const std::u16string id = entry->GetStringValue(u"ID");
        if (!stations.count(id)) stations[id].caption = entry->GetStringValue(u"Caption");
    }
    // The catalogue's items are views of its document; the sheet keeps copies.
    for (auto& [id, view] : catalogue.GetAllObjectConfigs()) {
        if (!view) continue;
        auto item = std::make_unique<CWFItemObject>();
        item->CreateFromValue(*view->GetValue());
        stations[id].item = std::move(item);
    }
    return stations;
}

std::string CWfRouteSheet::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::vector<std::u16string> CWfRouteSheet::HeaderLines() const {
    std::vector<std::u16string> lines;
    lines.push_back(u"路线文件：" + m_routeName);
    lines.push_back(u"元素：工序 " + Number(static_cast<long long>(m_operationCount)) +
                    u" 个，工步 " + Number(static_cast<long long>(m_stepCount)) + u" 个，连线 " +
                    Number(static_cast<long long>(m_lineCount)) + u" 条");
    lines.push_back(u"日期：" + platform::FromUtf8(m_date));
    if (m_code == 0) {
        lines.push_back(u"校验：通过");
    } else {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08x", static_cast<unsigned>(m_code));
        std::u16string line = u"校验：未通过 " + platform::FromUtf8(code);
        if (!m_message.empty()) line += u" " + m_message;
        if (!m_failedId.empty()) line += u"（元素 " + m_failedId + u"）";
        lines.push_back(line);
    }
    return lines;
}

std::u16string CWfRouteSheet::PropertyText(const CWfSheetProperty& property) {
    return property.label + u"：" + property.value;
}

namespace wfsheet {

const std::u16string& ColumnCaption(int column) {
    static const std::u16string captions[kColumnCount] = {
        u"工序号", u"工步号", u"名称", u"工位", u"工位名称", u"描述", u"属性"};
    static const std::u16string none;
    return column >= 0 && column < kColumnCount ? captions[column] : none;
}

std::u16string CellText(const CWfSheetEntry& entry, bool step, int column,
                        const std::u16string& separator) {
    switch (column) {
    case kOperationNo: return step ? std::u16string() : Number(entry.serial);
    case kStepNo: return step ? Number(entry.serial) : std::u16string();
    case kName: return entry.name;
    case kStation: return entry.stationId;
    case kStationCaption: return entry.stationCaption;
    case kDescription: return entry.description;
    case kProperties: {
        std::u16string text;
        for (size_t i = 0; i < entry.properties.size(); ++i)
            text += (i ? separator : std::u16string()) +
                    CWfRouteSheet::PropertyText(entry.properties[i]);
        return text;
    }
    default: return {};
    }
}

}  // namespace wfsheet
