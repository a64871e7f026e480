/*
 * Writes the sheet as Markdown text. Write flattens operations and their steps into a list of
 * entry pointers with a parallel list of step flags, and Table turns the two into caption,
 * delimiter and data rows; the unreached entries go through the same path. Escape is applied to
 * whole cell texts, so each entry stays on one line of output, as a Markdown table requires.
 */
#include "editor/CWfSheetMarkdown.h"

#include <string_view>
#include <vector>

#include "editor/CWfRouteSheet.h"
#include "platform/CString.h"

namespace {

// Marks the separator between property rows before escaping, so that it
// alone becomes a line break in the cell.
constexpr char16_t kRowBreak = u'\n';

// Both vectors must have the same length, since steps[i] tells how entries[i] is shown. With no
// entries, the caption and delimiter rows are still written.
void Table(std::string& out, const std::vector<const CWfSheetEntry*>& entries,
           const std::vector<bool>& steps) {
    out += "|";
    for (int c = 0; c < wfsheet::kColumnCount; ++c)
        out += " " + CWfSheetMarkdown::Escape(wfsheet::ColumnCaption(c)) + " |";
    out += "\n|";
    for (int c = 0; c < wfsheet::kColumnCount; ++c) out += " --- |";
    out += "\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        out += "|";
        for (int c = 0; c < wfsheet::kColumnCount; ++c) {
            const std::u16string text =
                wfsheet::CellText(*entries[i], steps[i], c, std::u16string(1, kRowBreak));
            out += " " + CWfSheetMarkdown::Escape(text) + " |";
        }
        out += "\n";
    }
}

}  // namespace

std::string CWfSheetMarkdown::Escape(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    // Plain characters are converted in runs, so that a surrogate pair
    // stays whole.
    std::u16string plain;
    // Must run before any markup is appended, and once more after the loop, or the pending plain
    // text would come out in the wrong place or be lost.
    const auto flush = [&] {
        out += platform::ToUtf8(plain);
        plain.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0x20 && std::u16string_view(u"<>&\\|*_`[]#~").find(c) == std::u16string_view::npos) {
            plain += c;
            continue;
        }
        flush();
        switch (c) {
        case u'\r':
            // Skips the line feed of a CR LF pair so that it gives one break, while a lone
            // carriage return still gives its own.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += "<br>";
            break;
        case u'\n': out += "<br>"; break;
        case u'<': out += "&lt;"; break;
        case u'>': out += "&gt;"; break;
        case u'&': out += "&amp;"; break;
        case u'\\': case u'|': case u'*': case u'_': case u'`': case u'[': case u']':
        case u'#': case u'~':
            out += '\\';
            // The cast loses nothing, as all characters of these cases are ASCII. For example, a|b
            // becomes a\|b.
            out += static_cast<char>(c);
            break;
        default: break;  // other control characters have no place in a cell
        }
    }
    flush();
    return out;
}

std::string CWfSheetMarkdown::Write(const CWfRouteSheet& sheet) {
    std::string out = "# " + Escape(wfsheet::kTitle) + "\n\n";
    for (const std::u16string& line : sheet.HeaderLines()) out += "- " + Escape(line) + "\n";
    // The blank line ends the header list, so the table is not read as part of its last item.
    out += "\n";
    // The pointers refer to entries inside the sheet, which is not changed while they are in use.
    std::vector<const CWfSheetEntry*> entries;
    std::vector<bool> steps;
    for (const CWfSheetOperation& op : sheet.m_operations) {
        entries.push_back(&op.operation);
        steps.push_back(false);
        for (const CWfSheetEntry& step : op.steps) {
            entries.push_back(&step);
            steps.push_back(true);
        }
    }
    Table(out, entries, steps);
    if (!sheet.m_unreached.empty()) {
        out += "\n## " + Escape(wfsheet::kUnreachedHeading) + "\n\n";
        entries.clear();
        steps.clear();
        for (const CWfSheetEntry& e : sheet.m_unreached) {
            entries.push_back(&e);
            steps.push_back(e.objectType == 1);
        }
        Table(out, entries, steps);
    }
    return out;
}
