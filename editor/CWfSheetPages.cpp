/*
 * Lays the route sheet out as a list of blocks, each with a page, top and height, and paints them
 * page by page. Layout measures with the device's fonts and hands each block to Place, which
 * advances the shared position m_y and m_page; table rows get there through Wrap and AddRow.
 * PaintPage later draws the stored blocks of one page without measuring rows again, so Layout must
 * have run first, and the fonts and paddings in AddRow and PaintBlock must agree. Print ties the
 * two together for a print job.
 */
#include "editor/CWfSheetPages.h"

#include <algorithm>

#include "designer/CWfCanvasPainter.h"
#include "designer/ZoomMath.h"
#include "editor/CWfRouteSheet.h"
#include "platform/CDC.h"
#include "platform/CString.h"
#include "platform/CView.h"

namespace {

// Logical units of the page (1/96 inch).
constexpr int kMargin = 38;
// 794 - 2 * 38 = 718 units. The body ends at 1123 - 56 = 1067 and the footer starts at 1083, so
// rows cannot run into the footer.
constexpr int kContentWidth = CWfSheetPages::kPage.cx - 2 * kMargin;
constexpr int kBodyBottom = CWfSheetPages::kPage.cy - 56;
constexpr int kFooterTop = CWfSheetPages::kPage.cy - 40;
constexpr int kCellPadding = 3;
constexpr int kStepIndent = 10;
// The picture takes at most this share of the first page's body.
constexpr int kPicturePercent = 45;
constexpr int kColumnWidths[wfsheet::kColumnCount] = {46, 46, 110, 80, 100, 116, 220};
// The widths are repeated as literals here: a changed column must be changed in both lines, and
// the sum must stay 718 for the grid to end at the right margin.
static_assert(46 + 46 + 110 + 80 + 100 + 116 + 220 == kContentWidth);

constexpr COLORREF kHeadFill = 0x00E0E0E0;
constexpr COLORREF kOperationFill = 0x00F4F4F4;
constexpr COLORREF kGrid = 0x00808080;

CFont SheetFont(LONG height, bool bold) {
    LOGFONTW lf = platform::DefaultGuiFont();
    // A negative height asks for the character height rather than the cell height. It is in
    // logical units, so the text scales with the page mapping.
    lf.lfHeight = height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    // A face the printing binding replaces with its face of Chinese glyphs.
    const char16_t face[] = u"宋体";
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    // The array's end includes its terminating zero, so the name is copied complete with its
    // terminator.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    CFont font;
    font.CreateFontIndirect(lf);
    return font;
}

enum class Face { Title, Heading, Text, Bold };

// The fonts are made once, on first use, and are looked up by the value of Face: the array must
// keep the order of the enumeration.
const CFont& FontOf(Face face) {
    static const CFont fonts[] = {SheetFont(-20, true), SheetFont(-14, true),
                                  SheetFont(-11, false), SheetFont(-11, true)};
    return fonts[static_cast<int>(face)];
}

// Measures a sample with a Chinese character, a capital and a descender, adds 2 units of spacing,
// and puts the caller's font back.
int LineHeight(CDC& dc, const CFont& font) {
    const CFont previous = dc.SelectFont(font);
    const int height = dc.GetTextExtent(u"工Ag").cy + 2;
    dc.SelectFont(previous);
    return height;
}

}  // namespace

CWfSheetPages::CWfSheetPages(const CWfRouteSheet& sheet, CDrawProcess* process, CSize extent)
    : m_sheet(sheet), m_process(process), m_extent(extent) {}

// Both Layout and PaintPage call this, so that measured and painted coordinates are the same page
// units. The lower bounds of 1 keep a device that reports no size from giving an empty viewport.
void CWfSheetPages::MapPage(CDC& dc) const {
    // The page keeps its proportions on the device's page.
    CSize device(std::max(1, dc.GetDeviceCaps(HORZRES)), std::max(1, dc.GetDeviceCaps(VERTRES)));
    CPoint unused;
    wfdesigner::zoom_math::PersistRatio(kPage, device, unused);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(CPoint(0, 0));
    dc.SetWindowExt(kPage);
    dc.SetViewportOrg(CPoint(0, 0));
    dc.SetViewportExt(CSize(std::max(1, device.cx), std::max(1, device.cy)));
}

// Breaks between any two characters, not only at spaces, as Chinese text needs. The font of the
// later painting must already be selected in dc. A line feed ends a line, other control characters
// are dropped, and empty text still gives one empty line, so callers get at least one.
std::vector<std::u16string> CWfSheetPages::Wrap(CDC& dc, const std::u16string& text,
                                                int width) const {
    std::vector<std::u16string> lines;
    std::u16string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            lines.push_back(std::move(line));
            line.clear();
            continue;
        }
        if (text[i] == u'\r' || text[i] < 0x20) continue;
        // A surrogate pair is one character.
        const size_t length =
            text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() ? 2 : 1;
        const std::u16string unit = text.substr(i, length);
        i += length - 1;
        // The test for an empty line lets a character wider than the column stand on a line of its
        // own; without it, an empty line would be added before it.
        if (!line.empty() && dc.GetTextExtent(line + unit).cx > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        line += unit;
    }
    if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
    return lines;
}

// Gives the block its page and top, starting a new page when it would pass the body's end. A block
// already at the top of a page is placed there however tall it is, since a further page would
// offer no more room.
void CWfSheetPages::Place(Block block, bool tableBlock) {
    if (m_y + block.height > kBodyBottom && m_y > kMargin) {
        ++m_page;
        m_y = kMargin;
        // A table continued on a new page shows its caption row again.
        if (tableBlock) {
            // Searched from the back, so a continued table repeats the caption row placed last,
            // which is its own.
            const auto head = std::find_if(m_blocks.rbegin(), m_blocks.rend(), [](const Block& b) {
                return b.kind == Kind::TableHead;
            });
            if (head != m_blocks.rend()) {
                // Copied before the push, because growing the vector may move its elements and
                // leave the iterator invalid.
                Block again = *head;
                again.page = m_page;
                again.top = m_y;
                m_y += again.height;
                m_blocks.push_back(std::move(again));
            }
        }
    }
    block.page = m_page;
    block.top = m_y;
    m_y += block.height;
    m_blocks.push_back(std::move(block));
}

void CWfSheetPages::AddRow(CDC& dc, const std::vector<std::u16string>& texts, bool head,
                           bool step) {
    // Wrapping has to use the font that PaintBlock will pick for the cell, since bold text is
    // wider and would overrun lines measured in the normal face.
    dc.SelectFont(head ? FontOf(Face::Bold) : (step ? FontOf(Face::Text) : FontOf(Face::Bold)));
    std::vector<std::vector<std::u16string>> cells(wfsheet::kColumnCount);
    size_t lineCount = 1;
    for (int c = 0; c < wfsheet::kColumnCount; ++c) {
        if (c == wfsheet::kProperties && !head) dc.SelectFont(FontOf(Face::Text));
        const int indent = step && c == wfsheet::kName ? kStepIndent : 0;
        cells[c] = Wrap(dc, texts[static_cast<size_t>(c)],
                        kColumnWidths[c] - 2 * kCellPadding - indent);
        lineCount = std::max(lineCount, cells[c].size());
    }
    // The most lines a row of one page holds, below a caption row.
    const size_t perPage = static_cast<size_t>(
        std::max(1, (kBodyBottom - kMargin - 2 * (m_lineHeight + 4)) / m_lineHeight));
    // A row with more lines than that is cut into several blocks of the same kind: 130 lines at 61
    // a page give pieces of 61, 61 and 8. Cells that run out of lines early stay empty in the
    // later pieces.
    for (size_t first = 0; first < lineCount; first += perPage) {
        Block block{head ? Kind::TableHead : Kind::Row};
        block.step = step;
        const size_t count = std::min(perPage, lineCount - first);
        block.height = static_cast<int>(count) * m_lineHeight + 4;
        block.cells.resize(wfsheet::kColumnCount);
        for (int c = 0; c < wfsheet::kColumnCount; ++c)
            for (size_t l = first; l < first + count && l < cells[c].size(); ++l)
                block.cells[c].push_back(cells[c][l]);
        // A caption row is not placed as a table block, or a page break before it would first
        // repeat an older caption row.
        Place(std::move(block), !head);
    }
}

// Starts afresh on each call, so it may be repeated for another device. The device context's state
// is saved and restored around the mapping and font changes.
int CWfSheetPages::Layout(CDC& dc) {
    const int saved = dc.SaveDC();
    MapPage(dc);
    m_blocks.clear();
    m_page = 1;
    m_y = kMargin;
    m_lineHeight = LineHeight(dc, FontOf(Face::Text));

    Block title{Kind::Title};
    title.text = wfsheet::kTitle;
    title.height = LineHeight(dc, FontOf(Face::Title)) + 8;
    Place(std::move(title), false);
    dc.SelectFont(FontOf(Face::Text));
    for (const std::u16string& line : m_sheet.HeaderLines()) {
        for (std::u16string& part : Wrap(dc, line, kContentWidth)) {
            Block header{Kind::Header};
            header.text = std::move(part);
            header.height = m_lineHeight;
            Place(std::move(header), false);
        }
    }
    // Without a process or with an empty extent there is no picture block; PaintBlock relies on
    // this when it dereferences m_process.
    if (m_process && m_extent.cx > 0 && m_extent.cy > 0) {
        // Fitted to the width of the page, unless that would take more than
        // its share of the page's height.
        const long long maxHeight = (kBodyBottom - kMargin) * kPicturePercent / 100;
        // The limit is 1029 * 45 / 100 = 463. An extent of 2000 by 1000 gives 718 * 1000 / 2000 =
        // 359 and fills the width; one of 1000 by 1000 would need 718 and is held to 463.
        const long long height =
            std::min<long long>(maxHeight, 1LL * kContentWidth * m_extent.cy / m_extent.cx);
        Block picture{Kind::Picture};
        // The extra 12 units are the space above and below the picture, 6 each, which PaintBlock
        // takes off again.
        picture.height = static_cast<int>(std::max(1LL, height)) + 12;
        Place(std::move(picture), false);
    }

    std::vector<std::u16string> captions;
    for (int c = 0; c < wfsheet::kColumnCount; ++c) captions.push_back(wfsheet::ColumnCaption(c));
    const auto entryRow = [&](const CWfSheetEntry& entry, bool step) {
        std::vector<std::u16string> texts;
        for (int c = 0; c < wfsheet::kColumnCount; ++c)
            texts.push_back(wfsheet::CellText(entry, step, c, u"\n"));
        AddRow(dc, texts, false, step);
    };
    AddRow(dc, captions, true, false);
    for (const CWfSheetOperation& op : m_sheet.m_operations) {
        entryRow(op.operation, false);
        for (const CWfSheetEntry& step : op.steps) entryRow(step, true);
    }
    if (!m_sheet.m_unreached.empty()) {
        Block heading{Kind::Heading};
        heading.text = wfsheet::kUnreachedHeading;
        heading.height = LineHeight(dc, FontOf(Face::Heading)) + 14;
        // The heading goes with the caption row and first row below it.
        if (m_y + heading.height + 3 * (m_lineHeight + 4) > kBodyBottom) m_y = kBodyBottom + 1;
        Place(std::move(heading), false);
        AddRow(dc, captions, true, false);
        for (const CWfSheetEntry& e : m_sheet.m_unreached) entryRow(e, e.objectType == 1);
    }
    m_pageCount = m_page;
    dc.RestoreDC(saved);
    return m_pageCount;
}

// The box is in device units because this function replaces the mapping of dc; the caller converts
// its box with LPtoDP beforehand.
void CWfSheetPages::PaintRoute(CDC& dc, CDrawProcess& process, CSize extent,
                               const CRect& deviceBox) {
    // The printed canvas's mapping, onto the box instead of the page.
    if (extent.cx < 1 || extent.cy < 1) return;
    CRect device = deviceBox;
    device.NormalizeRect();
    CSize page = device.Size();
    CPoint remainder;
    wfdesigner::zoom_math::PersistRatio(extent, page, remainder);
    if (page.cx < 1 || page.cy < 1) return;
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(CPoint(0, 0));
    dc.SetWindowExt(extent);
    // Half of the space left over by the fitting goes on each side, which centres the drawing in
    // the box.
    dc.SetViewportOrg(CPoint(device.left + remainder.x / 2, device.top + remainder.y / 2));
    dc.SetViewportExt(page);
    CWfCanvasPainter::PaintElements(dc, process, extent, extent);
    dc.RestoreDC(saved);
}

void CWfSheetPages::PaintBlock(CDC& dc, const Block& block) const {
    switch (block.kind) {
    case Kind::Title:
        dc.SelectFont(FontOf(Face::Title));
        dc.TextOut(kMargin, block.top, block.text);
        return;
    case Kind::Header:
        dc.SelectFont(FontOf(Face::Text));
        dc.TextOut(kMargin, block.top, block.text);
        return;
    case Kind::Heading:
        dc.SelectFont(FontOf(Face::Heading));
        dc.TextOut(kMargin, block.top + 8, block.text);
        return;
    case Kind::Picture: {
        const int height = block.height - 12;
        // Recovers the width from the height that Layout chose: for 1000 by 1000 at height 463 it
        // is 463, centred by an offset of (718 - 463) / 2 = 127.
        const long long fitted = 1LL * height * m_extent.cx / std::max(1, m_extent.cy);
        const int width = static_cast<int>(std::min<long long>(kContentWidth, fitted));
        const CRect box(CPoint(kMargin + (kContentWidth - width) / 2, block.top + 6),
                        CSize(width, height));
        CRect device = box;
        dc.LPtoDP(device);
        PaintRoute(dc, *m_process, m_extent, device);
        return;
    }
    case Kind::TableHead:
    case Kind::Row: break;
    }
    const bool head = block.kind == Kind::TableHead;
    const int bottom = block.top + block.height;
    int x = kMargin;
    // Filled before the text is drawn, as the fill would cover it. Step rows get no fill.
    if (head || !block.step)
        dc.FillSolidRect(CRect(kMargin, block.top, kMargin + kContentWidth, bottom),
                         head ? kHeadFill : kOperationFill);
    for (int c = 0; c < wfsheet::kColumnCount; ++c) {
        dc.SelectFont(head || (!block.step && c != wfsheet::kProperties) ? FontOf(Face::Bold) : FontOf(Face::Text));
        const int indent = block.step && c == wfsheet::kName ? kStepIndent : 0;
        const auto& lines = block.cells[static_cast<size_t>(c)];
        for (size_t l = 0; l < lines.size(); ++l)
            dc.TextOut(x + kCellPadding + indent, block.top + 2 + static_cast<int>(l) * m_lineHeight,
                       lines[l]);
        x += kColumnWidths[c];
    }
    // Each row draws its own frame. Its bottom is the top of the next row on the page, so
    // neighbouring lines fall together.
    const CPen previous = dc.SelectPen(CPen(PS_SOLID, 1, kGrid));
    dc.MoveTo(kMargin, block.top);
    dc.LineTo(kMargin + kContentWidth, block.top);
    dc.MoveTo(kMargin, bottom);
    dc.LineTo(kMargin + kContentWidth, bottom);
    x = kMargin;
    // Runs one past the last column to draw the right edge, at 38 + 718 = 756.
    for (int c = 0; c <= wfsheet::kColumnCount; ++c) {
        dc.MoveTo(x, block.top);
        dc.LineTo(x, bottom);
        if (c < wfsheet::kColumnCount) x += kColumnWidths[c];
    }
    dc.SelectPen(previous);
}

// The page count in the footer comes from the last Layout. A page number without blocks gives a
// page with the footer alone.
void CWfSheetPages::PaintPage(CDC& dc, int page) {
    const int saved = dc.SaveDC();
    MapPage(dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0);
    for (const Block& block : m_blocks)
        if (block.page == page) PaintBlock(dc, block);
    dc.SelectFont(FontOf(Face::Text));
    const std::u16string footer = u"第 " + platform::FromUtf8(std::to_string(page)) + u" 页，共 " +
                                  platform::FromUtf8(std::to_string(m_pageCount)) + u" 页";
    dc.TextOut(kMargin + (kContentWidth - dc.GetTextExtent(footer).cx) / 2, kFooterTop, footer);
    dc.RestoreDC(saved);
}

void CWfSheetPages::Print(CDC& dc, CPrintInfo& info) {
    // Later pages reuse the blocks laid out for page 1; a job that starts at a later page lays out
    // here when nothing has been laid out yet.
    if (info.m_nCurPage <= 1 || m_pageCount == 0) Layout(dc);
    info.m_nMaxPage = static_cast<UINT>(m_pageCount);
    PaintPage(dc, static_cast<int>(info.m_nCurPage));
}
