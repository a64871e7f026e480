#pragma once
// The route sheet laid out on printed pages (A4 portrait, in units of 1/96
// inch mapped onto whatever the device's page holds): the title and header
// and the picture of the whole route on the first page, then the table,
// its caption row repeated at the top of every page, and the page number
// and count at the foot of each. A row taller than a page continues on the
// next. The picture is painted the way a printed canvas is: the drawing's
// extent mapped onto the box with its proportions kept, every element
// drawing itself on the device.
//
// A print job paints page info.m_nCurPage; page 1 lays the sheet out on
// the device first and sets info.m_nMaxPage.
#include <string>
#include <vector>

#include "platform/Geometry.h"

class CDC;
class CDrawProcess;
class CPrintInfo;
class CWfRouteSheet;

class CWfSheetPages {
public:
    // The page in logical units: A4 at 96 units an inch.
    static constexpr CSize kPage{794, 1123};

    // process, when given, is painted as the picture; extent is its drawing's.
    CWfSheetPages(const CWfRouteSheet& sheet, CDrawProcess* process, CSize extent);

    // Lays the sheet out with dc's fonts; returns the number of pages.
    int Layout(CDC& dc);
    int GetPageCount() const { return m_pageCount; }
    // Paints one page (from 1) on the whole of dc's page.
    void PaintPage(CDC& dc, int page);
    // A print job's paint: lays out on page 1 and paints info's page.
    void Print(CDC& dc, CPrintInfo& info);

    // Paints the whole drawing (its extent from the origin) into the device
    // box, proportions kept and centred, as a printed canvas is mapped onto
    // its page. dc is marked printing by its maker.
    static void PaintRoute(CDC& dc, CDrawProcess& process, CSize extent, const CRect& deviceBox);

private:
    enum class Kind { Title, Header, Picture, Heading, TableHead, Row };
    struct Block {
        explicit Block(Kind k) : kind(k) {}
        Kind kind;
        int page = 1;
        int top = 0;
        int height = 0;
        bool step = false;  // Row: a work step's row
        // Row and TableHead: the lines of each cell; otherwise one text.
        std::vector<std::vector<std::u16string>> cells;
        std::u16string text;
    };

    void MapPage(CDC& dc) const;
    std::vector<std::u16string> Wrap(CDC& dc, const std::u16string& text, int width) const;
    void AddRow(CDC& dc, const std::vector<std::u16string>& texts, bool head, bool step);
    void Place(Block block, bool tableBlock);
    void PaintBlock(CDC& dc, const Block& block) const;

    const CWfRouteSheet& m_sheet;
    CDrawProcess* m_process;
    CSize m_extent;
    std::vector<Block> m_blocks;
    int m_pageCount = 0;
    int m_lineHeight = 16;
    int m_y = 0;
    int m_page = 1;
};
