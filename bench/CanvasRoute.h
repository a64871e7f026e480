#pragma once
// A route built in memory for the painting benchmarks: a chain of nodes on a
// grid (150 x 110 apart, columns wide) joined by lines of all three routing
// kinds, elements / 2 nodes and the rest lines; each node shows one of the
// bundled pictures and a caption, every line a caption.
#include <memory>
#include <string>
#include <vector>

#include "foundation/CJsonObject.h"
#include "model/CDrawLine.h"
#include "model/CDrawProcess.h"
#include "model/CDrawWorkNode.h"
#include "platform/CString.h"

namespace wfbench {

inline const char16_t* const kPictures[] = {
    u"st_lathe.bmp", u"st_mill.bmp", u"st_deburr.bmp", u"st_press.bmp", u"st_torque.bmp",
    u"st_glue.png",  u"st_leak.bmp", u"st_vision.png", u"node_l.bmp",   u"step_l.bmp"};

inline void BuildCanvasRoute(CDrawProcess& process, int elements, int columns) {
    const int nodes = (elements + 1) / 2;
    std::vector<CDrawWorkNode*> placed;
    for (int i = 0; i < nodes; ++i) {
        auto* node = new CDrawWorkNode();
        node->SetID(platform::FromUtf8(std::to_string(i + 1)));
        node->SetName(u"工序" + platform::FromUtf8(std::to_string(i + 1)));
        node->SetTextPosition(i % 2);
        {
            std::unique_ptr<CJsonObject> image(node->GetImage());
            image->SetStringValue(u"image", kPictures[i % 10]);
        }
        const int x = 40 + (i % columns) * 150, y = 40 + (i / columns) * 110;
        node->SetRect(CRect(x, y, x + 48, y + 48));
        node->SetBelongedProcess(&process);
        process.AddElement(node);
        placed.push_back(node);
    }
    for (int i = 0; i + nodes < elements && i + 1 < nodes; ++i) {
        auto* line = new CDrawLine();
        line->SetName(u"L" + platform::FromUtf8(std::to_string(i)));
        line->SetStartObj(placed[i]);
        line->SetEndObj(placed[i + 1]);
        line->SetDrawLineType(static_cast<CDrawLine::WFLineDrawType>(i % 3));
        process.AddElement(line);
    }
}

}  // namespace wfbench
