/*
 * Builds the HTML page as one string, from the head and style sheet down to the closing tags.
 * Write puts out the title, header list and optional picture, then calls TableStart and Rows for
 * the reached operations and, when there are any, again for the unreached entries. Text from the
 * sheet passes through Escape exactly once, just before it is appended, while the markup around it
 * is literal. The picture is carried inside the page as Base64 text.
 */
#include "editor/CWfSheetHtml.h"

#include "editor/CWfRouteSheet.h"
#include "platform/CString.h"

namespace {

// The class names here must match those written by Rows, ColumnClass, TableStart and Write. In
// print, the header group setting repeats the caption row on each sheet, and break-inside asks
// that a row not be split between sheets.
constexpr const char* kStyle = R"(body { font-family: "WenQuanYi Micro Hei", sans-serif; font-size: 10pt; margin: 1em; }
h1 { font-size: 16pt; margin: 0 0 0.3em 0; }
h2 { font-size: 13pt; margin: 1em 0 0.3em 0; }
ul.header { list-style: none; padding: 0; margin: 0 0 0.8em 0; }
img.route { display: block; width: 100%; height: auto; border: 1px solid #ccc; }
table { border-collapse: collapse; width: 100%; margin-top: 0.8em; }
th, td { border: 1px solid #888; padding: 2px 4px; vertical-align: top; text-align: left; }
th { background: #eee; }
tr.operation td { font-weight: bold; }
tr.step td.name { padding-left: 1.5em; }
td.properties { font-weight: normal; }
@media print {
  body { margin: 0; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
}
@page {
  size: A4;
  margin: 15mm 12mm 18mm 12mm;
  @bottom-center { content: "第 " counter(page) " 页，共 " counter(pages) " 页"; font-size: 9pt; }
}
)";

// Null means that the cell gets no class attribute; Rows tests for it before building the tag.
const char* ColumnClass(int column) {
    switch (column) {
    case wfsheet::kName: return "name";
    case wfsheet::kProperties: return "properties";
    default: return nullptr;
    }
}

void Rows(std::string& out, const CWfSheetEntry& entry, bool step) {
    out += step ? "<tr class=\"step\">" : "<tr class=\"operation\">";
    for (int c = 0; c < wfsheet::kColumnCount; ++c) {
        const char* cls = ColumnClass(c);
        out += cls ? std::string("<td class=\"") + cls + "\">" : std::string("<td>");
        // Each property is escaped by itself and the break is added afterwards as markup; a break
        // put in before escaping would show up as literal text.
        if (c == wfsheet::kProperties) {
            for (size_t i = 0; i < entry.properties.size(); ++i)
                out += (i ? "<br>" : "") +
                       CWfSheetHtml::Escape(CWfRouteSheet::PropertyText(entry.properties[i]));
        } else {
            out += CWfSheetHtml::Escape(wfsheet::CellText(entry, step, c, {}));
        }
        out += "</td>";
    }
    out += "</tr>\n";
}

void TableStart(std::string& out) {
    out += "<table class=\"sheet\">\n<thead><tr>";
    for (int c = 0; c < wfsheet::kColumnCount; ++c)
        out += "<th>" + CWfSheetHtml::Escape(wfsheet::ColumnCaption(c)) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
}

}  // namespace

// Works on the UTF-8 bytes, which is sound because every byte of a multibyte character is 0x80 or
// above and so never matches a case here. Dropping the carriage return makes a CR LF pair give one
// break.
std::string CWfSheetHtml::Escape(const std::u16string& text) {
    const std::string utf8 = platform::ToUtf8(text);
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\r': break;
        case '\n': out += "<br>"; break;
        // Without the cast, a platform with signed char would see the bytes of Chinese text as
        // negative and drop them.
        default:
            // Other control characters are not allowed in an HTML document.
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
        }
    }
    return out;
}

std::string CWfSheetHtml::Base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes gives four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kDigits[(v >> s) & 63];
    }
    // One or two bytes are left over; the missing ones count as zero bits and are marked by
    // padding. The single byte 0x4D gives the digits 19 and 16, so the result is "TQ==".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += two ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string CWfSheetHtml::Write(const CWfRouteSheet& sheet, const std::string& png) {
    const std::string title = Escape(std::u16string(wfsheet::kTitle) + u"：" + sheet.m_routeName);
    std::string out = "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<title>" + title + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n";
    out += "<h1>" + Escape(wfsheet::kTitle) + "</h1>\n<ul class=\"header\">\n";
    for (const std::u16string& line : sheet.HeaderLines()) out += "<li>" + Escape(line) + "</li>\n";
    out += "</ul>\n";
    if (!png.empty()) {
        out += "<p><img class=\"route\" alt=\"" + Escape(wfsheet::kPictureCaption) +
               "\" src=\"data:image/png;base64," + Base64(png) + "\"></p>\n";
    }
    TableStart(out);
    for (const CWfSheetOperation& op : sheet.m_operations) {
        Rows(out, op.operation, false);
        for (const CWfSheetEntry& step : op.steps) Rows(out, step, true);
    }
    out += "</tbody>\n</table>\n";
    if (!sheet.m_unreached.empty()) {
        out += "<h2>" + Escape(wfsheet::kUnreachedHeading) + "</h2>\n";
        TableStart(out);
        // Unreached entries form one flat list, so the row style comes from each entry's own
        // object type.
        for (const CWfSheetEntry& e : sheet.m_unreached) Rows(out, e, e.objectType == 1);
        out += "</tbody>\n</table>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}
