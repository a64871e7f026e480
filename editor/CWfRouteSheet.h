#pragma once
// The route sheet handed to the shop floor: the operations of a route in the
// order the product line passes them, each with its work steps in the order
// a save nests them under it, and for every node its serial number, name,
// station (identifier and the catalogue's caption), description and the
// extended rows its property page shows. A route that breaks the rules
// still gets a sheet: the first failure is recorded (the one a save would
// report) and the nodes the order does not reach are listed apart.
//
// The sheet is plain text data, so that each output format (CSV, Markdown,
// HTML, PDF pages) is a writer over it and none needs the route itself.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "items/CWFItemObject.h"
#include "platform/Types.h"

class CDrawProcess;
class CWFStationItemHelper;

// One extended row of a node's property page: its group, caption and the
// value as the page shows it.
struct CWfSheetProperty {
    std::u16string group;
    std::u16string label;
    std::u16string value;
};

// One node of the sheet.
struct CWfSheetEntry {
    std::u16string id;
    LONG serial = 0;  // "SerialNo"
    LONG objectType = 0;
    std::u16string name;
    std::u16string stationId;
    std::u16string stationCaption;  // empty when the catalogue has no such station
    std::u16string description;
    std::vector<CWfSheetProperty> properties;  // in the page's order
};

struct CWfSheetOperation {
    CWfSheetEntry operation;
    std::vector<CWfSheetEntry> steps;
};

// What the sheet needs of a station: the caption and the item its nodes'
// pages are built from (an own copy, independent of the catalogue).
struct CWfSheetStation {
    std::u16string caption;
    std::unique_ptr<CWFItemObject> item;
};
using CWfSheetCatalogue = std::unordered_map<std::u16string, CWfSheetStation>;

class CWfRouteSheet {
public:
    // Builds the sheet of the process's route. Nodes whose station the
    // catalogue lacks get the built-in operation or work step item, as the
    // property page does. Records are brought up to date only as far as a
    // check brings them; nothing else of the route changes.
    static CWfRouteSheet Build(CDrawProcess& process, const CWfSheetCatalogue& catalogue);
    // The stations of a loaded catalogue.
    static CWfSheetCatalogue ReadCatalogue(CWFStationItemHelper& catalogue);
    // Today's local date as YYYY-MM-DD.
    static std::string Today();

    // The header lines every format shows, in order: the file, the element
    // counts, the date and the outcome of the check.
    std::vector<std::u16string> HeaderLines() const;
    // The caption of a property cell: "label：value".
    static std::u16string PropertyText(const CWfSheetProperty& property);

    std::u16string m_routeName;  // the route file as the user named it
    std::string m_date;          // YYYY-MM-DD; Build leaves it empty
    std::size_t m_operationCount = 0;
    std::size_t m_stepCount = 0;
    std::size_t m_lineCount = 0;
    LONG m_code = 0;              // 0 when the route passes every rule
    std::u16string m_message;     // the code's message
    std::u16string m_failedId;    // the element the first failure is about, or empty
    std::vector<CWfSheetOperation> m_operations;
    std::vector<CWfSheetEntry> m_unreached;  // in element order
};

// Texts the writers share.
namespace wfsheet {

inline constexpr const char16_t* kTitle = u"工艺卡";
inline constexpr const char16_t* kUnreachedHeading = u"未到达的节点";
inline constexpr const char16_t* kPictureCaption = u"工艺路线图";

// The table's columns in every format but CSV.
enum Column { kOperationNo, kStepNo, kName, kStation, kStationCaption, kDescription, kProperties };
inline constexpr int kColumnCount = 7;
const std::u16string& ColumnCaption(int column);
// The text of a cell of an entry's row; properties joined by separator.
std::u16string CellText(const CWfSheetEntry& entry, bool step, int column,
                        const std::u16string& separator);

}  // namespace wfsheet
