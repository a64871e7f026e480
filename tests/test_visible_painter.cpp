// The window's picture painted piece by piece from the visible part equals
// the picture of the whole canvas from the origin to the visible corner,
// copied through the window's mapping, pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfVisiblePainter.h"
#include "designer/ZoomMath.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

namespace zoom_math = wfdesigner::zoom_math;

namespace {

// A route that crosses pieces everywhere: a grid of nodes with captions
// above and below, straight diagonal lines, orthogonal ones and a dashed
// one, a few selected elements.
void BuildRoute(CDrawProcess& process) {
    CDrawWorkNode* previous = nullptr;
    CDrawWorkNode* above = nullptr;
    int n = 0;
    for (int row = 0; row < 6; ++row) {
        CDrawWorkNode* rowStart = nullptr;
        for (int col = 0; col < 8; ++col, ++n) {
            auto* node = new CDrawWorkNode();
            node->SetID(std::u16string(u"n") + static_cast<char16_t>(u'A' + n % 26));
            node->SetName(u"工序 " + std::u16string(1, static_cast<char16_t>(u'0' + n % 10)));
            {
                std::unique_ptr<CJsonObject> image(node->GetImage());
                image->SetStringValue(u"image", n % 3 ? u"a.bmp" : u"b.bmp");
            }
            node->SetTextPosition(n % 2 ? CDrawWorkNode::TP_ABOVE : CDrawWorkNode::TP_BELOW);
            const int x = 60 + col * 170 + (row % 2) * 45, y = 70 + row * 150 + (col % 3) * 17;
            node->SetRect(CRect(x, y, x + 36, y + 36));
            if (n % 7 == 3) node->SetCurSelected(1);
            process.AddElement(node);
            auto link = [&](CDrawWorkNode* from, CDrawLine::WFLineDrawType type, int style) {
                if (!from) return;
                auto* line = new CDrawLine();
                line->SetStartObj(from);
                line->SetEndObj(node);
                line->SetDrawLineType(type);
                line->SetLineType(static_cast<short>(style));
                line->SetLineColor(RGB(200, 40, 10));
                line->SetName(u"连接");
                if (n % 11 == 5) line->SetCurSelected(1);
                process.AddElement(line);
            };
            link(previous, n % 4 == 0 ? CDrawLine::WFLDT_VERT_FROM_TOP : CDrawLine::WFLDT_STRAIGHT,
                 n % 5 == 0 ? PS_DASH : PS_SOLID);
            if (row > 0 && col == 2) link(above, CDrawLine::WFLDT_VERT_FROM_BOTTOM, PS_SOLID);
            if (col == 0) rowStart = node;
            if (col == 2) above = node;
            previous = node;
        }
        previous = rowStart;
    }
}

struct Window {
    QImage image;
    std::unique_ptr<CQtDC> dc;
    Window(CSize client, CSize total, float scale, CPoint scroll)
        : image(client.cx, client.cy, QImage::Format_RGB32) {
        image.fill(QColor(90, 90, 90));  // pixels nothing paints keep this
        dc = std::make_unique<CQtDC>(image);
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(total);
        dc->SetViewportExt(zoom_math::ScaleSize(total, scale));
        dc->SetViewportOrg(CPoint(-scroll.x, -scroll.y));
    }
};

// The whole route painted at scale 1 into the window's context from the
// corner the window shows: what every frame is compared with.
bool PaintWhole(Window& window, CDrawProcess& route, CPoint corner, CSize total, CSize& extent,
                const std::function<void(CDC&)>& overlay = {}) {
    return CWfCanvasPainter::Paint(*window.dc, route, CSize(corner.x, corner.y), total, extent,
                                   overlay);
}

// A stroke drawn over the elements in each piece, as the designer's rubber
// line is: it must line up across pieces too.
void Rubber(CDC& dc) {
    const CPen old = dc.SelectPen(CPen(PS_SOLID, 1, RGB(0, 0, 255)));
    dc.MoveTo(13, 900);
    dc.LineTo(1402, 57);
    dc.SelectPen(old);
}

// Deletes the eleventh node with its lines (told to the painter first, as
// the designer does) and raises the fifth element over the others.
void ChangeContainer(CDrawProcess& process, CWfVisiblePainter* painter) {
    CDrawObject* node = nullptr;
    int nodes = 0;
    for (CDrawObject* element : process.GetAllElements())
        if (AsWorkNode(element) && ++nodes == 11) node = element;
    ASSERT_NE(node, nullptr);
    if (painter) {
        CDrawProcess::ElementList lines;
        process.GetInLine(node, lines);
        process.GetOutLine(node, lines);
        ASSERT_FALSE(lines.empty());
        for (CDrawObject* line : lines) painter->Forget(line);
        painter->Forget(node);
    }
    ASSERT_EQ(process.DeleteElement(node), 1);
    process.MoveElement2Top(*std::next(process.GetAllElements().begin(), 4));
}

CDrawWorkNode* NthNode(CDrawProcess& process, int n) {
    for (CDrawObject* element : process.GetAllElements())
        if (CDrawWorkNode* node = AsWorkNode(element); node && n-- == 0) return node;
    return nullptr;
}

// Edits between paints, the same on both containers, after which the
// painter must see what changed without being told: a node moved far
// across the canvas (its lines follow), a selection, a route point dragged
// through the accessor that hands out the route, a new node with a line.
void MoveNode(CDrawProcess& process) { NthNode(process, 2)->SetRect(CRect(700, 520, 736, 556)); }
void SelectNode(CDrawProcess& process) { NthNode(process, 9)->SetCurSelected(1); }
void BendRoute(CDrawProcess& process) {
    for (CDrawObject* element : process.GetAllElements())
        if (CDrawLine* line = AsLine(element); line && line->GetListPoint()->size() > 2) {
            (*line->GetListPoint())[1].Offset(40, 25);
            return;
        }
}
void AddNode(CDrawProcess& process) {
    auto* node = new CDrawWorkNode();
    node->SetID(u"added");
    node->SetName(u"新工序");
    node->SetRect(CRect(300, 600, 336, 636));
    process.AddElement(node);
    auto* line = new CDrawLine();
    line->SetStartObj(NthNode(process, 0));
    line->SetEndObj(node);
    process.AddElement(line);
}

// Pixels where two windows differ, and the first of them.
struct Difference {
    int count = 0;
    CPoint first{-1, -1};
};
Difference Compare(const QImage& expected, const QImage& actual) {
    Difference d;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y) && d.count++ == 0) d.first = CPoint(x, y);
    return d;
}

// The two node pictures of the routes: one with white pixels among its
// colours, one split into two colours along its diagonal.
void WritePictures(const wftest::ScratchConfig& config) {
    wftest::WriteBmp(config.Pictures() / "a.bmp", 36, 36, [](int x, int y) {
        return (x + y) % 5 == 0 ? 0xFFFFFFu : 0x2060C0u + static_cast<std::uint32_t>(x * 3);
    });
    wftest::WriteBmp(config.Pictures() / "b.bmp", 36, 36,
                     [](int x, int y) { return x < y ? 0x10A010u : 0xE0E000u; });
}

class VisiblePainter : public testing::TestWithParam<std::tuple<float, bool>> {
protected:
    wftest::ScratchConfig config;
    void SetUp() override { WritePictures(config); }
};

}  // namespace

TEST_P(VisiblePainter, EqualsTheWholePictureCopiedThroughTheMapping) {
    const auto [scale, scrolled] = GetParam();
    const CSize client(410, 290);
    const CSize total(1700, 1200);
    const CSize dev = zoom_math::ScaleSize(total, scale);
    const CPoint scroll = scrolled ? CPoint(std::max(0, dev.cx - client.cx) * 3 / 5 + 1,
                                            std::max(0, dev.cy - client.cy) * 2 / 3 + 1)
                                   : CPoint(0, 0);
    CDrawProcess whole, visible;
    BuildRoute(whole);
    BuildRoute(visible);
    CWfVisiblePainter painter;
    const CPoint corner = zoom_math::VisibleCorner(client, scale, scroll);
    // Three paints: routes settle one step per paint in both. Before the
    // fourth the container changes: a node goes with its lines, another
    // element moves to the top. Then the edits of the table, one before
    // each paint, with unchanged paints between them.
    void (*const edits[])(CDrawProcess&) = {nullptr, MoveNode, nullptr, SelectNode, BendRoute,
                                            nullptr, AddNode,  nullptr, nullptr,    nullptr};
    for (int paint = 0; paint < 4 + static_cast<int>(std::size(edits)); ++paint) {
        SCOPED_TRACE(testing::Message() << "paint " << paint);
        if (paint == 3) {
            ChangeContainer(whole, nullptr);
            ChangeContainer(visible, &painter);
        }
        const bool edited = paint >= 4 && edits[paint - 4];
        if (edited) {
            edits[paint - 4](whole);
            edits[paint - 4](visible);
        }
        Window expected(client, total, scale, scroll), actual(client, total, scale, scroll);
        CSize expectedExtent, actualExtent;
        ASSERT_TRUE(PaintWhole(expected, whole, corner, total, expectedExtent, Rubber));
        ASSERT_TRUE(
            painter.Paint(*actual.dc, visible, client, corner, total, actualExtent, Rubber));
        EXPECT_EQ(actualExtent, expectedExtent);
        // An edit is found from the model's log of changes: the paint
        // measures the edited elements and their lines, not all of them.
        if (edited) {
            EXPECT_LT(painter.LastMeasured(),
                      static_cast<int>(visible.GetAllElements().size()) / 4);
        }
        const Difference differ = Compare(expected.image, actual.image);
        EXPECT_EQ(differ.count, 0) << "first at " << differ.first.x << "," << differ.first.y;
        // The test sees something: elements and white canvas in the window.
        EXPECT_GT(wftest::InkOf(*actual.dc, CRect(0, 0, client.cx, client.cy)).count, 500);
        // Zoomed out far, the frame is composed from the elements' folded
        // sprites; past the smallest scale they serve, the pieces of empty
        // canvas below the route are filled white without drawing. The
        // picture stays the same either way.
        if (scale < 0.125f) {
            EXPECT_GT(painter.LastBlankPieces(), 0);
        } else if (scale < 0.5f) {
            EXPECT_TRUE(painter.LastFolded());
        }
    }
    // Once the routes have settled, a paint after no change measures nothing.
    EXPECT_EQ(painter.LastMeasured(), 0);
    // Off-screen elements are not drawn every paint.
    if (scale >= 1.0f) {
        EXPECT_LT(painter.LastDrawn(), static_cast<int>(visible.GetAllElements().size()));
    }
}

INSTANTIATE_TEST_SUITE_P(ScalesAndScrolls, VisiblePainter,
                         testing::Combine(testing::Values(0.25f, 1.0f, 2.5f, 0.6f, 0.24f, 0.1f),
                                          testing::Bool()),
                         [](const auto& info) {
                             const float s = std::get<0>(info.param);
                             return "Scale" + std::to_string(static_cast<int>(s * 100)) +
                                    (std::get<1>(info.param) ? "Scrolled" : "AtOrigin");
                         });

// A copy that shrinks only the columns of a window 40000 units across (a
// printed page can): pieces stay within a surface's side and end between
// device columns, and nodes at both ends and across the side show as the
// whole picture would show them.
TEST(VisiblePainterWide, AnAreaWiderThanASurfaceIsPaintedInPiecesThatFit) {
    wftest::ScratchConfig config;
    wftest::WriteBmp(config.Pictures() / "a.bmp", 36, 36, [](int, int) { return 0x2060C0u; });
    CDrawProcess process;
    const int lefts[] = {40, CDC::kMaxSurfaceSide - 18, 39900};
    for (int x : lefts) {
        auto* node = new CDrawWorkNode();
        {
            std::unique_ptr<CJsonObject> image(node->GetImage());
            image->SetStringValue(u"image", u"a.bmp");
        }
        node->SetRect(CRect(x, 10, x + 36, 46));
        process.AddElement(node);
    }
    const CSize client(20000, 60);
    QImage image(client.cx, client.cy, QImage::Format_RGB32);
    image.fill(QColor(90, 90, 90));
    CQtDC dc(image);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt({40000, 60});
    dc.SetViewportExt({20000, 60});
    CWfVisiblePainter painter;
    CSize extent;
    ASSERT_TRUE(painter.Paint(dc, process, client, CPoint(40000, 60), {40000, 60}, extent));
    for (int x : lefts) {
        SCOPED_TRACE(x);
        EXPECT_EQ(dc.GetPixel({x + 18, 28}), RGB(0x20, 0x60, 0xC0));
        EXPECT_EQ(dc.GetPixel({x + 18, 5}), RGB(255, 255, 255));
    }
}

namespace {

CDrawWorkNode* AddNode(CDrawProcess& process, const char16_t* name, const char16_t* picture,
                       CRect rect) {
    auto* node = new CDrawWorkNode();
    node->SetID(name);
    node->SetName(name);
    {
        std::unique_ptr<CJsonObject> image(node->GetImage());
        image->SetStringValue(u"image", picture);
    }
    node->SetRect(rect);
    process.AddElement(node);
    return node;
}

void AddLine(CDrawProcess& process, CDrawWorkNode* from, CDrawWorkNode* to, const char16_t* name) {
    auto* line = new CDrawLine();
    line->SetStartObj(from);
    line->SetEndObj(to);
    line->SetName(name);
    line->SetLineColor(RGB(30, 90, 200));
    process.AddElement(line);
}

// Elements whose inks meet: a node drawn over another with a picture of
// white and dark pixels, a third over both, a selected one, lines ending
// on nodes, and a caption laid over a line drawn before it.
void BuildOverlaps(CDrawProcess& process, CPoint offset = CPoint(0, 0)) {
    auto at = [&](int l, int t, int r, int b) {
        return CRect(l + offset.x, t + offset.y, r + offset.x, b + offset.y);
    };
    CDrawWorkNode* a = AddNode(process, u"甲", u"a.bmp", at(100, 100, 136, 136));
    AddNode(process, u"乙", u"b.bmp", at(117, 109, 153, 145));
    CDrawWorkNode* c = AddNode(process, u"丙", u"a.bmp", at(131, 121, 167, 157));
    c->SetCurSelected(1);
    CDrawWorkNode* up = AddNode(process, u"上", u"b.bmp", at(392, 160, 428, 196));
    CDrawWorkNode* down = AddNode(process, u"下", u"a.bmp", at(392, 430, 428, 466));
    AddLine(process, up, down, u"竖线");
    CDrawWorkNode* west = AddNode(process, u"西", u"a.bmp", at(290, 290, 326, 326));
    CDrawWorkNode* east = AddNode(process, u"东", u"b.bmp", at(500, 290, 536, 326));
    AddLine(process, west, east, u"横线横线横线");
    AddLine(process, a, west, u"斜线");
    AddLine(process, c, up, u"连");
}

// A white stroke across a node and a line, as a gesture paints one.
void WhiteStroke(CDC& dc) {
    const int rop = dc.SetROP2(R2_WHITE);
    const CPen old = dc.SelectPen(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    dc.MoveTo(95, 118);
    dc.LineTo(420, 300);
    dc.SelectPen(old);
    dc.SetROP2(rop);
}

class FoldedFrames : public testing::TestWithParam<float> {
protected:
    wftest::ScratchConfig config;
    void SetUp() override { WritePictures(config); }
};

}  // namespace

// The folded frame equals the whole picture where inks meet, warm and
// after the elements changed: a node moved, a node renamed (and forgotten),
// and with a white stroke drawn over the elements.
TEST_P(FoldedFrames, ElementsWhoseInksMeetShowAsTheWholePicture) {
    const float scale = GetParam();
    const CSize client(187, 131);
    const CSize total(900, 700);
    const CPoint scroll(7, 5);
    CDrawProcess whole, folded;
    BuildOverlaps(whole);
    BuildOverlaps(folded);
    CWfVisiblePainter painter;
    const CPoint corner = zoom_math::VisibleCorner(client, scale, scroll);
    auto moveB = [](CDrawProcess& p) { NthNode(p, 1)->SetRect(CRect(121, 104, 157, 140)); };
    auto rename = [](CDrawProcess& p) { NthNode(p, 2)->SetName(u"丙丙丙丙"); };
    for (int paint = 0; paint < 8; ++paint) {
        SCOPED_TRACE(testing::Message() << "paint " << paint);
        if (paint == 4) {
            moveB(whole);
            moveB(folded);
        }
        if (paint == 5) {
            rename(whole);
            rename(folded);
            painter.Forget(NthNode(folded, 2));
        }
        const CWfVisiblePainter::Overlay overlay =
            paint == 7 ? CWfVisiblePainter::Overlay(WhiteStroke) : nullptr;
        Window expected(client, total, scale, scroll), actual(client, total, scale, scroll);
        CSize expectedExtent, actualExtent;
        ASSERT_TRUE(PaintWhole(expected, whole, corner, total, expectedExtent, overlay));
        ASSERT_TRUE(
            painter.Paint(*actual.dc, folded, client, corner, total, actualExtent, overlay));
        ASSERT_TRUE(painter.LastFolded());
        // The first frame settles blocks where inks meet from the kept ink.
        if (paint == 0) {
            EXPECT_GT(painter.LastShared(), 0);
        }
        const Difference differ = Compare(expected.image, actual.image);
        EXPECT_EQ(differ.count, 0) << "first at " << differ.first.x << "," << differ.first.y;
        // Once the routes settled, a frame that changes nothing makes no
        // sprite and composes no tile.
        if (paint == 3 || paint == 6) {
            EXPECT_EQ(painter.LastSpritesMade(), 0);
            EXPECT_EQ(painter.LastTilesComposed(), 0);
        }
        // A moved node is not drawn again: its ink moves with it and only
        // the tiles under it are composed again. After another edit only
        // the edited elements are drawn again.
        if (paint == 4) {
            EXPECT_EQ(painter.LastSpritesMade(), 0);
            EXPECT_GT(painter.LastTilesComposed(), 0);
        }
        if (paint == 5) {
            EXPECT_GT(painter.LastSpritesMade(), 0);
            EXPECT_LT(painter.LastSpritesMade(), 4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, FoldedFrames, testing::Values(0.25f, 0.4096f, 0.3131f, 0.5f),
                         [](const auto& info) {
                             return "Scale" + std::to_string(static_cast<int>(info.param * 10000));
                         });

// Over its memory budget the painter makes no new sprite and lets the
// oldest go: the elements it refused are drawn as before, and the frame is
// still the whole picture wherever the window has been scrolled to.
TEST_F(FoldedFrames, OverItsBudgetThePainterDrawsWhatItRefusesAndKeepsTheWholePicture) {
    const float scale = 0.25f;
    const CSize client(97, 71);
    // Two heaps of elements, tiles apart, and the window at one or the other.
    const CSize total(2400, 1900);
    const CPoint far(1500, 1100);
    const CPoint scrolls[] = {{7, 5}, {380, 280}, {0, 0}, {31, 47}, {385, 283}};
    CDrawProcess whole, full, tight;
    for (CDrawProcess* process : {&whole, &full, &tight}) {
        BuildOverlaps(*process);
        BuildOverlaps(*process, far);
    }
    // Room for two or three elements' ink and sprites.
    CWfVisiblePainter unbounded, bounded;
    bounded.SetSpriteBudget(1000);
    int madeLater = 0;
    for (std::size_t paint = 0; paint < std::size(scrolls); ++paint) {
        const CPoint scroll = scrolls[paint];
        SCOPED_TRACE(testing::Message() << "paint " << paint);
        const CPoint corner = zoom_math::VisibleCorner(client, scale, scroll);
        Window expected(client, total, scale, scroll), roomy(client, total, scale, scroll),
            actual(client, total, scale, scroll);
        CSize extent;
        ASSERT_TRUE(PaintWhole(expected, whole, corner, total, extent));
        ASSERT_TRUE(unbounded.Paint(*roomy.dc, full, client, corner, total, extent));
        ASSERT_TRUE(bounded.Paint(*actual.dc, tight, client, corner, total, extent));
        for (const Window* window : {&roomy, &actual}) {
            const Difference differ = Compare(expected.image, window->image);
            EXPECT_EQ(differ.count, 0) << "first at " << differ.first.x << "," << differ.first.y;
        }
        // The bounded painter makes a few sprites and refuses the rest; the
        // unbounded one makes one for every element it shows.
        if (paint == 0) {
            EXPECT_GT(bounded.LastSpritesMade(), 0);
            EXPECT_LT(bounded.LastSpritesMade(), 4);
            EXPECT_GT(unbounded.LastSpritesMade(), bounded.LastSpritesMade());
        } else {
            madeLater += bounded.LastSpritesMade();
        }
    }
    // Sprites that went out of view are let go, so that later views get
    // sprites again instead of none for good once the budget was reached.
    EXPECT_GT(madeLater, 0);
    EXPECT_LT(bounded.SpriteBytes(), unbounded.SpriteBytes());
    EXPECT_LT(bounded.SpriteBytes(), unbounded.SpriteBytes());
}

// Many small random routes, nodes heaped on each other and lines between
// them, at random shrinking scales and scroll positions: the folded frame
// equals the whole picture, before and after a node moves.
TEST_F(FoldedFrames, RandomRoutesShowAsTheWholePicture) {
    std::uint32_t seed = 12345;
    auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const float scales[] = {0.25f, 0.2f, 0.33f, 0.4096f, 0.5f, 0.15f, 0.7f};
    const CSize client(97, 71);
    const CSize total(700, 520);
    for (int route = 0; route < 40; ++route) {
        SCOPED_TRACE(testing::Message() << "route " << route);
        const float scale = scales[next(std::size(scales))];
        const CPoint scroll(static_cast<int>(next(40)), static_cast<int>(next(30)));
        const std::uint32_t routeSeed = seed;
        auto build = [&](CDrawProcess& process) {
            std::uint32_t s = routeSeed;
            auto pick = [&](std::uint32_t n) {
                s = s * 22695477u + 1u;
                return static_cast<int>((s >> 10) % n);
            };
            std::vector<CDrawWorkNode*> nodes;
            for (int i = 0; i < 9; ++i) {
                const int x = 10 + pick(300), y = 10 + pick(220);
                const std::u16string name(1, static_cast<char16_t>(u'A' + i));
                nodes.push_back(
                    AddNode(process, name.c_str(), pick(2) ? u"a.bmp" : u"b.bmp",
                            CRect(x, y, x + 36, y + 36)));
                nodes.back()->SetTextPosition(pick(2));
                if (pick(4) == 0) nodes.back()->SetCurSelected(1);
            }
            for (int i = 0; i < 6; ++i)
                AddLine(process, nodes[static_cast<std::size_t>(pick(9))],
                        nodes[static_cast<std::size_t>(pick(9))], u"线");
        };
        CDrawProcess whole, folded;
        build(whole);
        build(folded);
        CWfVisiblePainter painter;
        const CPoint corner = zoom_math::VisibleCorner(client, scale, scroll);
        for (int paint = 0; paint < 4; ++paint) {
            SCOPED_TRACE(testing::Message() << "paint " << paint);
            if (paint == 3) {
                const int x = static_cast<int>(next(300)), y = static_cast<int>(next(220));
                NthNode(whole, 4)->SetRect(CRect(x, y, x + 36, y + 36));
                NthNode(folded, 4)->SetRect(CRect(x, y, x + 36, y + 36));
            }
            Window expected(client, total, scale, scroll), actual(client, total, scale, scroll);
            CSize expectedExtent, actualExtent;
            ASSERT_TRUE(PaintWhole(expected, whole, corner, total, expectedExtent));
            ASSERT_TRUE(painter.Paint(*actual.dc, folded, client, corner, total, actualExtent));
            const Difference differ = Compare(expected.image, actual.image);
            ASSERT_EQ(differ.count, 0) << "scale " << scale << " scroll " << scroll.x << ","
                                       << scroll.y << ", first at " << differ.first.x << ","
                                       << differ.first.y;
        }
    }
}

// A painter that kept nothing (a new view, every element forgotten) still
// measures every element for the canvas extent, but a caption's width is
// asked of the text engine once per text and font, not on every such
// frame; more captions than one context keeps must not push each other out.
// A caption renamed afterwards is measured anew: the extent and the pixels
// stay those of the whole picture painted afresh.
TEST(VisiblePainterCold, CaptionsAreMeasuredOnceAcrossColdFrames) {
    wftest::ScratchConfig config;
    WritePictures(config);
    // Images made before the application takes their resolution from no
    // screen: every window below is made after it.
    CQtDC::EnsureGuiApplication();
    auto digits = [](int n) {
        const std::string text = std::to_string(n);
        return std::u16string(text.begin(), text.end());
    };
    CDrawProcess route;
    constexpr int kNodes = 12000;  // distinct captions, more than a context's layouts
    for (int n = 0; n < kNodes; ++n) {
        auto* node = new CDrawWorkNode();
        node->SetID(u"c" + digits(n));
        node->SetName(u"工序 " + digits(n));
        {
            std::unique_ptr<CJsonObject> image(node->GetImage());
            image->SetStringValue(u"image", u"a.bmp");
        }
        const int x = 40 + (n % 120) * 90, y = 60 + (n / 120) * 80;
        node->SetRect(CRect(x, y, x + 36, y + 36));
        route.AddElement(node);
    }
    const CSize client(500, 300), total(1000, 800);
    const CPoint corner = zoom_math::VisibleCorner(client, 1.0f, CPoint(0, 0));
    CWfVisiblePainter painter;
    CSize extent;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(testing::Message() << "cold frame " << frame);
        painter.ForgetAll();
        const std::uint64_t before = CQtDC::TextsMeasured();
        Window window(client, total, 1.0f, CPoint(0, 0));
        ASSERT_TRUE(painter.Paint(*window.dc, route, client, corner, total, extent));
        EXPECT_EQ(painter.LastMeasured(), kNodes);
        if (frame > 0) {
            EXPECT_EQ(CQtDC::TextsMeasured() - before, 0u);
        }
    }
    // A node in the window gets a caption much wider than its picture: only
    // that text is new, and the window shows it as a fresh picture does.
    CDrawWorkNode* renamed = NthNode(route, 1);
    renamed->SetName(u"一个很长的新名称 " + std::u16string(12, u'宽'));
    painter.Refresh(renamed);
    const std::uint64_t before = CQtDC::TextsMeasured();
    Window actual(client, total, 1.0f, CPoint(0, 0)), expected(client, total, 1.0f, CPoint(0, 0));
    ASSERT_TRUE(painter.Paint(*actual.dc, route, client, corner, total, extent));
    EXPECT_LE(CQtDC::TextsMeasured() - before, 1u);
    CSize expectedExtent;
    ASSERT_TRUE(PaintWhole(expected, route, corner, total, expectedExtent));
    EXPECT_EQ(extent, expectedExtent);
    const Difference differ = Compare(expected.image, actual.image);
    EXPECT_EQ(differ.count, 0) << "first at " << differ.first.x << "," << differ.first.y;
    EXPECT_GT(wftest::InkOf(*actual.dc, CRect(0, 0, client.cx, client.cy)).count, 500);
}
