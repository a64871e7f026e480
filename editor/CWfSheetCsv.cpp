/*
 * Turns a route sheet into CSV text in two passes. CPropertyColumns first walks each operation,
 * step and unreached entry to fix the set of property columns, because the caption row and all
 * rows below it must have the same number of fields. CRowWriter then appends rows to one output
 * string, joining the fixed fields with a value slot per property column, and Field quotes each
 * one as needed. The columns must therefore be complete before the first row is written.
 */
#include "editor/CWfSheetCsv.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "editor/CWfRouteSheet.h"
#include "platform/CString.h"

namespace {

// The extended rows' columns, keyed by group and label.
class CPropertyColumns {
public:
    // Must visit the same entries that CWfSheetCsv::Write later passes to Row: IndexOf uses at(),
    // which throws for a property that was not collected here.
    explicit CPropertyColumns(const CWfRouteSheet& sheet) {
        for (const CWfSheetOperation& op : sheet.m_operations) {
            Add(op.operation);
            for (const CWfSheetEntry& step : op.steps) Add(step);
        }
        for (const CWfSheetEntry& entry : sheet.m_unreached) Add(entry);
    }

    size_t Count() const { return m_columns.size(); }
    size_t IndexOf(const CWfSheetProperty& p) const { return m_index.at(Key(p)); }

    // Labels alone, unless a label is the caption of rows of two groups.
    std::u16string Caption(size_t column) const {
        const CWfSheetProperty& p = m_columns[column];
        return m_labelUses.at(p.label) > 1 ? p.group + u"/" + p.label : p.label;
    }

private:
    // The control character between the parts keeps pairs apart that would join to the same text,
    // such as group "a" with label "bc" and group "ab" with label "c".
    static std::u16string Key(const CWfSheetProperty& p) { return p.group + u'\x1f' + p.label; }

    void Add(const CWfSheetEntry& entry) {
        for (const CWfSheetProperty& p : entry.properties) {
            // The map's size before the push is the new column's index. Only a new key counts as a
            // use of its label, so a label repeated on many entries of one group still counts once
            // and keeps its short caption.
            if (m_index.emplace(Key(p), m_columns.size()).second) {
                m_columns.push_back({p.group, p.label, {}});
                ++m_labelUses[p.label];
            }
        }
    }

    std::vector<CWfSheetProperty> m_columns;
    std::unordered_map<std::u16string, size_t> m_index;
    std::unordered_map<std::u16string, int> m_labelUses;
};

// Doubles quotes inside a quoted field: a"b,c is written as "a""b,c".
void Field(std::string& out, const std::u16string& text) {
    const std::string utf8 = platform::ToUtf8(text);
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        out += utf8;
        return;
    }
    out += '"';
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

class CRowWriter {
public:
    CRowWriter(std::string& out, const CPropertyColumns& columns)
        : m_out(out), m_columns(columns), m_values(columns.Count()) {}

    // The caption row: the fixed captions, then the property columns'.
    void Head(const std::vector<std::u16string>& fixed) {
        for (size_t c = 0; c < m_values.size(); ++c) m_values[c] = m_columns.Caption(c);
        Write(fixed);
    }

    // An entry's row: the fixed fields, then the entry's value in each
    // property column its page has.
    void Row(const std::vector<std::u16string>& fixed, const CWfSheetEntry& entry) {
        // The value slots are reused from row to row, so they are cleared first; otherwise an
        // entry lacking a property would show the previous row's value.
        std::fill(m_values.begin(), m_values.end(), std::u16string());
        for (const CWfSheetProperty& p : entry.properties) m_values[m_columns.IndexOf(p)] = p.value;
        Write(fixed);
    }

private:
    void Write(const std::vector<std::u16string>& fixed) {
        for (size_t i = 0; i < fixed.size(); ++i) {
            if (i) m_out += ',';
            Field(m_out, fixed[i]);
        }
        for (const std::u16string& value : m_values) {
            m_out += ',';
            Field(m_out, value);
        }
        m_out += "\r\n";
    }

    std::string& m_out;
    const CPropertyColumns& m_columns;
    std::vector<std::u16string> m_values;
};

std::u16string Number(LONG value) { return platform::FromUtf8(std::to_string(value)); }

}  // namespace

std::string CWfSheetCsv::Write(const CWfRouteSheet& sheet) {
    const CPropertyColumns columns(sheet);
    std::string out = "\xEF\xBB\xBF";
    CRowWriter rows(out, columns);
    rows.Head({u"工序号", u"工序名称", u"工步号", u"工步名称", u"工位", u"工位名称", u"描述",
               u"状态"});
    for (const CWfSheetOperation& op : sheet.m_operations) {
        const CWfSheetEntry& o = op.operation;
        const std::u16string serial = Number(o.serial);
        rows.Row({serial, o.name, {}, {}, o.stationId, o.stationCaption, o.description, {}}, o);
        for (const CWfSheetEntry& s : op.steps)
            rows.Row({serial, o.name, Number(s.serial), s.name, s.stationId, s.stationCaption,
                      s.description, {}},
                     s);
    }
    for (const CWfSheetEntry& e : sheet.m_unreached) {
        const bool step = e.objectType == 1;
        // An object type of 1 puts the number and name in the step columns, any other type in the
        // operation columns; the other pair stays empty.
        rows.Row({step ? std::u16string() : Number(e.serial), step ? std::u16string() : e.name,
                  step ? Number(e.serial) : std::u16string(), step ? e.name : std::u16string(),
                  e.stationId, e.stationCaption, e.description, u"未到达"},
                 e);
    }
    return out;
}
