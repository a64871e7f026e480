/*
 * Draws through CQtDC on small surfaces and reads pixels back, which pins fills, pens, raster
 * operations, mapping, saved state, text, bitmaps and copies to exact results. Each test makes its
 * own contexts, which start white with a black one-pixel pen and MM_TEXT mapping, and many use
 * InkOf to get the count and box of drawn pixels. GetPixel takes logical points, so tests that
 * check device pixels after a mapped copy first go back to MM_TEXT. Two tests compare CBoundsDC,
 * which records the area of strokes, with what is drawn or computed, and the last checks
 * conversions to and from Qt types.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/AtomicFile.h"
#include "platform/CBoundsDC.h"
#include "platform/CDC.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtConvert.h"

using wftest::InkOf;

namespace {

// COLORREF keeps red in its low byte, while bitmap and QImage pixels keep blue there. Compare
// pixels of the two kinds only after converting them.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Every pixel of the surface, row by row.
std::vector<COLORREF> Pixels(const CQtDC& dc) {
    // The order makes pixel (x, y) entry y * width + x, which the raster operation test relies on
    // to pick one pixel.
    std::vector<COLORREF> out;
    const CSize size = dc.GetSurfaceSize();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) out.push_back(dc.GetPixel({x, y}));
    return out;
}

// As in GDI, a negative height asks for the character height and a positive one for the height of
// the whole cell.
LOGFONTW SongTi(LONG height) {
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfQuality = 1;
    const char16_t face[] = u"宋体";
    // The array's end includes its closing zero, so the copy also terminates the face name.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    return lf;
}

}  // namespace

TEST(CDC, FillsCoverLeftTopButNotRightBottom) {
    CQtDC dc({10, 10});
    ASSERT_TRUE(dc.IsValid());
    dc.FillSolidRect(CRect(2, 3, 5, 7), kRed);
    EXPECT_EQ(dc.GetPixel({2, 3}), kRed);
    EXPECT_EQ(dc.GetPixel({4, 6}), kRed);
    EXPECT_EQ(dc.GetPixel({5, 3}), kWhite);
    EXPECT_EQ(dc.GetPixel({2, 7}), kWhite);
    EXPECT_EQ(dc.GetPixel({1, 3}), kWhite);
    EXPECT_EQ(dc.GetPixel({2, 2}), kWhite);
    // Columns 2 to 4 and rows 3 to 6 are covered: 3 x 4 = 12 pixels.
    EXPECT_EQ(InkOf(dc, CRect(0, 0, 10, 10)).count, 12);
    // Valid columns are 0 to 9, so x = 10 lies just outside the surface.
    EXPECT_EQ(dc.GetPixel({10, 0}), CLR_INVALID);
}

TEST(CDC, StrokesAreAliasedAndLeaveOutTheLastPixel) {
    CQtDC dc({20, 20});
    dc.MoveTo(1, 1);
    dc.LineTo(8, 1);
    for (int x = 1; x < 8; ++x) EXPECT_EQ(dc.GetPixel({x, 1}), kBlack) << x;
    EXPECT_EQ(dc.GetPixel({8, 1}), kWhite);
    EXPECT_EQ(dc.GetPixel({1, 0}), kWhite);
    EXPECT_EQ(dc.GetPixel({1, 2}), kWhite);
    // The position moves to the end point although that pixel was not drawn. A following LineTo
    // starts there, so joined segments draw the shared pixel once.
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(8, 1));

    dc.SelectPen(CPen(PS_SOLID, 1, kRed));
    dc.MoveTo(2, 5);
    dc.LineTo(15, 17);
    // Smoothed edges would show blends of red and white, so a colour other than these three means
    // the stroke was not aliased.
    for (COLORREF c : Pixels(dc))
        EXPECT_TRUE(c == kWhite || c == kBlack || c == kRed) << std::hex << c;
    EXPECT_EQ(dc.GetPixel({2, 5}), kRed);
    EXPECT_EQ(dc.GetPixel({15, 17}), kWhite);
    // The stroke is longer in x than in y, so it has at least one pixel in each of the columns 2
    // to 14, which makes 13. The area starts at row 4 to leave out the black line above.
    EXPECT_GE(InkOf(dc, CRect(0, 4, 20, 20)).count, 13);
}

TEST(CDC, WidePensAndNullPens) {
    CQtDC dc({30, 30});
    dc.SelectPen(CPen(PS_SOLID, 5, kRed));
    dc.MoveTo(5, 15);
    dc.LineTo(25, 15);
    // A width of 5 spreads two pixels to each side of the path: rows 13 to 17 around row 15.
    EXPECT_EQ(dc.GetPixel({15, 13}), kRed);
    EXPECT_EQ(dc.GetPixel({15, 17}), kRed);
    EXPECT_EQ(dc.GetPixel({15, 19}), kWhite);

    CQtDC none({30, 30});
    none.SelectPen(CPen(PS_NULL, 1, kRed));
    none.MoveTo(0, 0);
    none.LineTo(29, 29);
    EXPECT_EQ(InkOf(none, CRect(0, 0, 30, 30)).count, 0);
}

TEST(CDC, DashedPenGapsShowBackgroundOnlyWhenOpaque) {
    CQtDC dc({100, 4});
    // Blue ground, green background colour and black pen all differ, so the colours found in a row
    // tell how its gaps were treated.
    dc.FillSolidRect(CRect(0, 0, 100, 4), RGB(0, 0, 255));
    dc.SelectPen(CPen(PS_DASH, 1, kBlack));
    dc.SetBkColor(RGB(0, 255, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 1);
    dc.LineTo(100, 1);
    dc.SetBkMode(OPAQUE);
    dc.MoveTo(0, 2);
    dc.LineTo(100, 2);
    std::set<COLORREF> transparentRow, opaqueRow;
    for (int x = 0; x < 100; ++x) {
        transparentRow.insert(dc.GetPixel({x, 1}));
        opaqueRow.insert(dc.GetPixel({x, 2}));
    }
    // The gaps keep the blue ground in the transparent row, and the opaque row below must contain
    // no blue at all.
    EXPECT_EQ(transparentRow, (std::set<COLORREF>{kBlack, RGB(0, 0, 255)}));
    EXPECT_EQ(opaqueRow, (std::set<COLORREF>{kBlack, RGB(0, 255, 0)}));
}

TEST(CDC, NotXorTwiceRestoresAndWhitePaintsWhite) {
    CQtDC dc({40, 40});
    // Bands of five columns in different colours give the stroke a varied ground, so an operation
    // that wrote one fixed colour could not pass.
    for (int i = 0; i < 40; i += 5)
        dc.FillSolidRect(CRect(i, 0, i + 5, 40), RGB(i * 6, 200 - i * 3, 77));
    const auto before = Pixels(dc);
    // The last point repeats the first to close the box. As each segment leaves out its end pixel,
    // a corner is drawn once; a second drawing would undo the inversion there.
    const CPoint box[] = {{3, 3}, {30, 3}, {30, 30}, {3, 30}, {3, 3}};
    // The result is ~(pen ^ pixel), and applying it twice with the same colour gives the pixel
    // back. That holds for black dashes, and also for gaps whether they are filled or left alone.
    dc.SetROP2(R2_NOTXORPEN);
    dc.SelectPen(CPen(PS_DASH, 0, kBlack));
    dc.Polyline(box, 5);
    const auto once = Pixels(dc);
    EXPECT_NE(once, before);
    // Not-xor with black inverts the pixel.
    const COLORREF orig = before[3 * 40 + 4];
    // Entry 3 * 40 + 4 is pixel (4, 3), on the first dash of the top edge. The mask drops the high
    // byte, which a COLORREF leaves zero.
    EXPECT_EQ(once[3 * 40 + 4], (~orig) & 0x00FFFFFFu);
    dc.Polyline(box, 5);
    EXPECT_EQ(Pixels(dc), before);

    // R2_WHITE ignores the pen colour, so the red pen must leave white.
    dc.SetROP2(R2_WHITE);
    dc.SelectPen(CPen(PS_SOLID, 1, kRed));
    dc.MoveTo(0, 20);
    dc.LineTo(40, 20);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(dc.GetPixel({x, 20}), kWhite);
    EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_WHITE);
}

TEST(CDC, MappingConvertsBothWaysWithRounding) {
    CQtDC dc({10, 10});
    CPoint p(300, 100);
    dc.SetWindowExt({1000, 800});  // ignored in MM_TEXT
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(300, 100));

    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    dc.SetWindowExt({1000, 800});
    dc.SetViewportExt({2000, 1600});
    // Device is logical times 2000/1000 plus the origin: 300 * 2 - 400 = 200, and -7 * 2 - 400 =
    // -414. DPtoLP undoes this by taking the origin off before dividing.
    dc.SetViewportOrg({-400, -200});
    CPoint pts[] = {{300, 100}, {0, 0}, {-7, 3}};
    dc.LPtoDP(pts, 3);
    EXPECT_EQ(pts[0], CPoint(200, 0));
    EXPECT_EQ(pts[1], CPoint(-400, -200));
    EXPECT_EQ(pts[2], CPoint(-414, -194));
    dc.DPtoLP(pts, 3);
    EXPECT_EQ(pts[0], CPoint(300, 100));
    EXPECT_EQ(pts[2], CPoint(-7, 3));

    // A third: 1 -> 0.33 -> 0, 2 -> 0.67 -> 1, 3 -> 1; halves round away from zero.
    dc.SetViewportOrg({0, 0});
    dc.SetWindowExt({3, 2});
    dc.SetViewportExt({1, 1});
    CPoint q[] = {{1, 1}, {2, -1}, {3, 3}};
    dc.LPtoDP(q, 3);
    EXPECT_EQ(q[0], CPoint(0, 1));
    // On y the scale is a half: -1 gives -0.5, which rounds to -1, and 3 gives 1.5, which rounds
    // to 2.
    EXPECT_EQ(q[1], CPoint(1, -1));
    EXPECT_EQ(q[2], CPoint(1, 2));
    // Centres are taken down, not rounded: logical unit 1 (centre 1.5)
    // lies in device pixel 0 on x (0.5) and 0 on y (0.75); unit 2 in pixel
    // 0 and 1; the centre of device pixel 1 (1.5) is logical 4.5 and 3.
    EXPECT_EQ(dc.UnitCentreToDP({1, 1}), CPoint(0, 0));
    EXPECT_EQ(dc.UnitCentreToDP({2, 2}), CPoint(0, 1));
    // The centre -0.5 maps to about -0.17 on x and -0.25 on y. Taking it down gives -1, where
    // cutting off the fraction would give 0 and fold two units around the origin together.
    EXPECT_EQ(dc.UnitCentreToDP({-1, -1}), CPoint(-1, -1));
    EXPECT_EQ(dc.PixelCentreToLP({1, 1}), CPoint(4, 3));

    // A zero extent would later be a divisor. The call still returns the current extent, which
    // stays in force.
    EXPECT_EQ(dc.SetWindowExt({0, 5}), CSize(3, 2));  // refused
    EXPECT_EQ(dc.GetWindowExt(), CSize(3, 2));
    EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_ANISOTROPIC);
    // Going back to MM_TEXT also resets the extents, so an old scale does not linger.
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
}

TEST(CDC, FillsAndStrokesFollowTheMapping) {
    CQtDC dc({40, 40});
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt({10, 10});
    dc.SetViewportExt({20, 20});
    dc.SetViewportOrg({4, 0});
    dc.FillSolidRect(CRect(1, 1, 3, 2), kRed);  // device (6, 2, 10, 4)
    // The edges map to 1 * 2 + 4 = 6 and 3 * 2 + 4 = 10 on x, and to 2 and 4 on y, giving 4 x 2 =
    // 8 device pixels.
    EXPECT_EQ(InkOf(dc, CRect(0, 0, 40, 40)).box, CRect(6, 2, 10, 4));
    EXPECT_EQ(InkOf(dc, CRect(0, 0, 40, 40)).count, 8);
    EXPECT_EQ(dc.GetPixel({1, 1}), kRed);  // logical point
}

TEST(CDC, SaveAndRestoreState) {
    CQtDC dc({4, 4});
    // SaveDC returns the new depth of the stack, counted from 1. That number can be passed to
    // RestoreDC later to return to this very state.
    const int level = dc.SaveDC();
    EXPECT_EQ(level, 1);
    dc.SelectPen(CPen(PS_DASH, 3, kRed));
    dc.SetTextColor(kRed);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg({5, 5});
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetBkMode(TRANSPARENT);
    // A negative argument counts back from the newest save, so only the background mode changed
    // since then is undone; the red text colour stays.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetTextColor(), kRed);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetCurrentPen(), CPen());
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    // The restore to level 1 emptied the stack. A relative step, level 0 and a level never saved
    // are all refused.
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(0));
    EXPECT_FALSE(dc.RestoreDC(3));
}

TEST(CDC, ChineseCaptionsDrawRealGlyphs) {
    CQtDC dc({200, 40});
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(SongTi(-13)));
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 10, u"工");
    dc.TextOut(60, 10, u"序");
    // The characters start 50 pixels apart and each is measured in its own half, so neither adds
    // to the other's count.
    const wftest::Ink gong = InkOf(dc, CRect(0, 0, 50, 40));
    const wftest::Ink xu = InkOf(dc, CRect(50, 0, 100, 40));
    EXPECT_GT(gong.count, 10);
    EXPECT_GT(xu.count, 10);
    // A missing glyph draws the same empty box for every character.
    EXPECT_NE(gong.count, xu.count);
    // A font of character height 13 gets three pixels of slack. The top bound below holds because
    // TextOut places the top of the cell, not the baseline, at the given y.
    EXPECT_LE(gong.box.bottom - gong.box.top, 16);
    EXPECT_GE(gong.box.top, 10);

    const CSize ext = dc.GetTextExtent(u"工序");
    // Two full-width characters of about 13 pixels each make 26, with two pixels of tolerance
    // either way.
    EXPECT_GE(ext.cx, 24);
    EXPECT_LE(ext.cx, 28);
    EXPECT_GE(ext.cy, 13);
    EXPECT_LE(ext.cy, 20);
}

TEST(CDC, DrawTextCentresAndClips) {
    CQtDC dc({200, 40});
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(SongTi(-13)));
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    const CString text = u"工序10";
    const CSize ext = dc.GetTextExtent(text);
    const CRect band(20, 5, 180, 25);
    dc.DrawText(text, band, DT_CENTER);
    const wftest::Ink ink = InkOf(dc, CRect(0, 0, 200, 40));
    // The free width is split evenly: a text 40 wide in this band of 160 would start at 20 + (160
    // - 40) / 2 = 80. The ink may differ by two pixels because glyphs do not fill their cells
    // exactly.
    const int expectedLeft = band.left + (band.Width() - ext.cx) / 2;
    EXPECT_NEAR(ink.box.left, expectedLeft, 2);
    EXPECT_NEAR(ink.box.right, expectedLeft + ext.cx, 2);
    EXPECT_GE(ink.box.top, band.top);

    CQtDC clipped({200, 40});
    clipped.SelectFont(font);
    // Ten characters need about 130 pixels but the rectangle has 40. Centred text then runs over
    // on both sides, so the ink must stop exactly at 80 and 120.
    clipped.DrawText(u"工序工序工序工序工序", CRect(80, 5, 120, 25), DT_CENTER);
    EXPECT_EQ(InkOf(clipped, CRect(0, 0, 200, 40)).box.left, 80);
    EXPECT_EQ(InkOf(clipped, CRect(0, 0, 200, 40)).box.right, 120);
}

TEST(CDC, OpaqueTextFillsItsCellsWithTheBackgroundColour) {
    CQtDC dc({100, 30});
    // On a red ground the white cell can be told from untouched pixels.
    dc.FillSolidRect(CRect(0, 0, 100, 30), kRed);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(SongTi(-13)));
    dc.SelectFont(font);
    dc.SetBkColor(kWhite);
    dc.TextOut(5, 5, u"A");
    const CSize ext = dc.GetTextExtent(u"A");
    EXPECT_EQ(dc.GetPixel({5, 5}), kWhite);
    // The cell runs from (5, 5) for exactly the measured extent, right and bottom edges exclusive.
    // Measuring and drawing must therefore agree, or one of these border pixels changes.
    EXPECT_EQ(dc.GetPixel({5 + ext.cx - 1, 5 + ext.cy - 1}), kWhite);
    EXPECT_EQ(dc.GetPixel({5 + ext.cx, 5}), kRed);
    EXPECT_EQ(dc.GetPixel({4, 5}), kRed);
}

TEST(CDC, FontsOfAbsurdSizeAreRefused) {
    CFont font;
    EXPECT_FALSE(font.CreateFontIndirect(SongTi(-1000000)));
    // The lowest 32-bit value has no positive counterpart, so the size check cannot simply negate
    // the height.
    EXPECT_FALSE(font.CreateFontIndirect(SongTi(INT32_MIN)));
    EXPECT_FALSE(font.IsCreated());
    // A refusal leaves the font object usable: a later call with an ordinary height succeeds on
    // it.
    EXPECT_TRUE(font.CreateFontIndirect(SongTi(40)));
}

TEST(CDC, BitmapsBlendByAlpha) {
    auto data = std::make_shared<CBitmapData>();
    data->width = 2;
    data->height = 1;
    // Pixels are laid out as alpha, red, green, blue from the high byte down. The first one is
    // white in colour with zero alpha, so a copy that ignored alpha would turn the red ground
    // white.
    data->pixels = {0x00FFFFFFu, 0xFF0000FFu};  // transparent white, opaque blue
    CQtDC dc({4, 4});
    dc.FillSolidRect(CRect(0, 0, 4, 4), kRed);
    EXPECT_TRUE(dc.DrawBitmap({1, 1}, CBitmap(data)));
    EXPECT_EQ(dc.GetPixel({1, 1}), kRed);
    EXPECT_EQ(dc.GetPixel({2, 1}), RGB(0, 0, 255));
    // A bitmap without data draws nothing and reports failure.
    EXPECT_FALSE(dc.DrawBitmap({0, 0}, CBitmap()));
}

TEST(CDC, CopiesBetweenContexts) {
    CQtDC canvas({8, 8});
    canvas.FillSolidRect(CRect(0, 0, 8, 8), RGB(0x0F, 0xF0, 0x33));
    auto mem = canvas.CreateCompatibleDC({4, 4});
    ASSERT_TRUE(mem);
    EXPECT_EQ(mem->GetPixel({0, 0}), kWhite);
    mem->FillSolidRect(CRect(0, 0, 4, 4), RGB(0xFF, 0x00, 0x30));
    // The three copies go side by side, each onto untouched ground. Per channel, AND gives 0F & FF
    // = 0F, F0 & 00 = 00 and 33 & 30 = 30; OR gives FF, F0 and 33.
    EXPECT_TRUE(canvas.BitBlt(0, 0, 2, 2, *mem, 0, 0, SRCAND));
    EXPECT_TRUE(canvas.BitBlt(2, 0, 2, 2, *mem, 0, 0, SRCPAINT));
    EXPECT_TRUE(canvas.BitBlt(4, 0, 2, 2, *mem, 0, 0, SRCCOPY));
    EXPECT_EQ(canvas.GetPixel({1, 1}), RGB(0x0F, 0x00, 0x30));
    EXPECT_EQ(canvas.GetPixel({3, 1}), RGB(0xFF, 0xF0, 0x33));
    EXPECT_EQ(canvas.GetPixel({5, 1}), RGB(0xFF, 0x00, 0x30));
    EXPECT_EQ(canvas.GetPixel({6, 1}), RGB(0x0F, 0xF0, 0x33));
    // An operation code the context does not support is refused.
    EXPECT_FALSE(canvas.BitBlt(0, 0, 2, 2, *mem, 0, 0, 0x00123456));

    // Copying onto a context with a doubling mapping stretches the source.
    CQtDC zoomed({8, 8});
    zoomed.SetMapMode(MM_ANISOTROPIC);
    zoomed.SetWindowExt({1, 1});
    zoomed.SetViewportExt({2, 2});
    EXPECT_TRUE(zoomed.BitBlt(0, 0, 2, 2, *mem, 0, 0, SRCCOPY));
    // The 2 x 2 logical units cover 4 x 4 device pixels under the doubling.
    EXPECT_EQ(InkOf(zoomed, CRect(0, 0, 8, 8)).box, CRect(0, 0, 4, 4));

    // A surface with no width, or one of ten thousand million pixels, yields a null pointer, so
    // callers have to test the result.
    EXPECT_EQ(canvas.CreateCompatibleDC({0, 5}), nullptr);
    EXPECT_EQ(canvas.CreateCompatibleDC({100000, 100000}), nullptr);
}

// Zooming out must not drop thin strokes: every source pixel goes to the
// device pixel under its centre, and a device pixel shows the darkest value
// of each channel over the pixels it takes. A one-pixel black column, a red
// row and a lone blue pixel on white, copied at 1/4, 1/2, 2/3 and 1/6.
TEST(CDC, AShrinkingCopyKeepsThinStrokes) {
    // Grey fills the target beforehand, so pixels that the shrunken copy must not touch can be
    // told from copied white.
    constexpr COLORREF kBlue = RGB(0, 0, 255), kGrey = RGB(90, 90, 90);
    CQtDC canvas({1, 1});
    std::unique_ptr<CDC> mem = canvas.CreateCompatibleDC({12, 12});
    ASSERT_NE(mem, nullptr);
    mem->FillSolidRect(CRect(0, 0, 12, 12), kWhite);
    mem->FillSolidRect(CRect(0, 7, 12, 8), kRed);
    mem->FillSolidRect(CRect(5, 0, 6, 12), kBlack);
    mem->FillSolidRect(CRect(10, 1, 11, 2), kBlue);
    struct Case {
        int windowExt, viewportExt;
        int shown;        // device pixels the 12 units become
        int column, row;  // where the black column and the red row land
        CPoint blue;
    };
    // Each place is the unit's centre times the scale, taken down. At 2/3 the column gives 5.5 *
    // 2/3 = 3.67, so 3; the row 7.5 * 2/3 = 5; the blue pixel 10.5 * 2/3 = 7 and 1.5 * 2/3 = 1.
    // The shown size is 12 * 2/3 = 8.
    const Case cases[] = {
        {4, 1, 3, 1, 1, {2, 0}},
        {2, 1, 6, 2, 3, {5, 0}},
        {3, 2, 8, 3, 5, {7, 1}},
        {6, 1, 2, 0, 1, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewportExt << "/" << c.windowExt);
        CQtDC zoomed({12, 12});
        zoomed.FillSolidRect(CRect(0, 0, 12, 12), kGrey);
        const int level = zoomed.SaveDC();
        zoomed.SetMapMode(MM_ANISOTROPIC);
        zoomed.SetWindowExt({c.windowExt, c.windowExt});
        zoomed.SetViewportExt({c.viewportExt, c.viewportExt});
        ASSERT_TRUE(zoomed.BitBlt(0, 0, 12, 12, *mem, 0, 0, SRCCOPY));
        // Without this restore the points given to GetPixel below would be scaled as well.
        zoomed.RestoreDC(level);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // The order of the tests matters: where column and row cross, black is the darkest
                // in all channels, so it is asked for before red.
                COLORREF expected = kWhite;
                if (x >= c.shown || y >= c.shown) expected = kGrey;
                else if (x == c.column) expected = kBlack;
                else if (y == c.row) expected = kRed;
                else if (CPoint(x, y) == c.blue) expected = kBlue;
                EXPECT_EQ(zoomed.GetPixel({x, y}), expected) << x << "," << y;
            }
    }
}

// A copy at a quarter or a half over many columns: each device pixel is the
// darkest of each channel over its block of 4 x 4 (or 2 x 2) units, also
// where eight or four device pixels are folded at once (23 of them a row:
// two steps of eight, one of four, three alone).
TEST(CDC, AShrinkingCopyTakesTheDarkestOfEachChannelOverItsBlock) {
    constexpr int kWidth = 92, kHeight = 8;
    CQtDC canvas({1, 1});
    std::unique_ptr<CDC> mem = canvas.CreateCompatibleDC({kWidth, kHeight});
    ASSERT_NE(mem, nullptr);
    // Channels that vary independently, so that a minimum taken over the
    // wrong pixels or the wrong channel shows.
    auto colour = [](int x, int y) {
        // The colour depends only on the position, so the expected minimum can be computed again
        // below without reading the source context.
        return RGB((x * 37 + y * 11) % 256, (x * 13 + y * 71 + 90) % 256, (x * y * 7 + 200) % 256);
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            mem->FillSolidRect(CRect(x, y, x + 1, y + 1), colour(x, y));
    for (int block : {4, 2}) {
        SCOPED_TRACE(block);
        CQtDC zoomed({kWidth, kHeight});
        zoomed.SetMapMode(MM_ANISOTROPIC);
        zoomed.SetWindowExt({block, block});
        zoomed.SetViewportExt({1, 1});
        ASSERT_TRUE(zoomed.BitBlt(0, 0, kWidth, kHeight, *mem, 0, 0, SRCCOPY));
        // Leaving the scaled mapping makes GetPixel address device pixels.
        zoomed.SetMapMode(MM_TEXT);
        for (int dy = 0; dy < kHeight / block; ++dy)
            for (int dx = 0; dx < kWidth / block; ++dx) {
                // The channels are folded separately, so the result can be a colour that no source
                // pixel has. With blocks of 2, device pixel (3, 0) takes units 6 and 7: red 3
                // comes from x = 7, green 168 from x = 6, which gives (3, 168, 200).
                int r = 255, g = 255, b = 255;
                for (int y = dy * block; y < (dy + 1) * block; ++y)
                    for (int x = dx * block; x < (dx + 1) * block; ++x) {
                        r = std::min<int>(r, GetRValue(colour(x, y)));
                        g = std::min<int>(g, GetGValue(colour(x, y)));
                        b = std::min<int>(b, GetBValue(colour(x, y)));
                    }
                ASSERT_EQ(zoomed.GetPixel({dx, dy}), RGB(r, g, b)) << dx << "," << dy;
            }
    }
}

// The parts a bounds context keeps of a stroke hold every pixel the stroke
// draws, and a long slanted one-pixel stroke is kept in parts that cover
// much less than its box.
TEST(CDC, TheBoundsOfAStrokeKeepPartsHoldingEveryPixelItDraws) {
    struct Case {
        CPoint from, to;
        int width;
    };
    // Steep, shallow, falling, rising, wide and vertical strokes are covered, since the way a
    // stroke is cut into parts may depend on its direction.
    const Case cases[] = {{{5, 7}, {290, 250}, 1},    {{290, 10}, {12, 200}, 1},
                          {{20, 280}, {280, 269}, 1}, {{150, 5}, {140, 290}, 1},
                          {{10, 10}, {250, 200}, 3},  {{30, 100}, {30, 260}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << ","
                                        << c.to.y << " width " << c.width);
        CQtDC canvas({300, 300});
        auto stroke = [&](CDC& dc) {
            dc.SelectPen(CPen(PS_SOLID, c.width, kBlack));
            dc.MoveTo(c.from);
            dc.LineTo(c.to);
        };
        stroke(canvas);
        // The list is declared before the bounds context that holds its address, so it outlives
        // that context.
        std::vector<CRect> parts;
        CBoundsDC bounds(canvas);
        // The list has to be attached before the stroke, because parts are gathered while drawing.
        bounds.KeepParts(&parts);
        stroke(bounds);
        ASSERT_FALSE(parts.empty());
        int inked = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                if (canvas.GetPixel({x, y}) == kWhite) continue;
                ++inked;
                bool held = false;
                for (const CRect& r : parts)
                    held = held || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                ASSERT_TRUE(held) << x << "," << y;
            }
        // This guards against a loop that checked nothing; even the shortest stroke, the vertical
        // one, has 160 pixels.
        EXPECT_GT(inked, 100);
        const CRect box = bounds.GetBounds();
        long long area = 0;
        for (const CRect& r : parts) area += static_cast<long long>(r.Width()) * r.Height();
        // Only the first two cases qualify. The next two have boxes about 10 pixels thin, where
        // parts save little, and the others are wide or vertical. For the two, the parts must add
        // up to less than a quarter of the box.
        if (c.width == 1 && c.from.x != c.to.x && box.Width() > 100 && box.Height() > 100) {
            EXPECT_LT(area * 4, static_cast<long long>(box.Width()) * box.Height());
        }
    }
}

// The reach of a pen past its path is computed wide: a pen as wide as the
// range used to wrap to a negative reach and lose the stroke's box.
TEST(CDC, TheBoundsOfTheWidestPenHoldItsPath) {
    CQtDC metrics({4, 4});
    for (int width : {2147483647, 2147483646, 9}) {
        CBoundsDC bounds(metrics);
        bounds.SelectPen(CPen(PS_SOLID, width, kBlack));
        bounds.MoveTo({10, 20});
        bounds.LineTo({50, 20});
        ASSERT_TRUE(bounds.HasBounds()) << width;
        const CRect box = bounds.GetBounds();
        // The pixels of the path run from 10 to 50, so the exclusive right edge is 51. Width 9
        // asks for at most 6 on the left and at least 55 on the right. Halving the widest pen
        // first keeps these sums within 32 bits.
        EXPECT_TRUE(box.left <= 10 - width / 2 && box.right >= 51 + width / 2) << width;
        EXPECT_TRUE(box.top <= 20 - width / 2 && box.bottom >= 21 + width / 2) << width;
    }
}

TEST(CDC, SavesPng) {
    CQtDC dc({6, 5});
    dc.FillSolidRect(CRect(1, 1, 3, 3), kRed);
    const std::string path = testing::TempDir() + "cdc-save.png";
    ASSERT_EQ(dc.SavePng(path), wf::WriteStatus::kWritten);
    // The file is read back by Qt itself, so the check does not depend on the code that wrote it.
    QImage back(QString::fromStdString(path));
    ASSERT_EQ(back.size(), QSize(6, 5));
    // QImage reports red in the high colour byte, unlike COLORREF, and the mask drops alpha.
    EXPECT_EQ(back.pixel(1, 1) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(back.pixel(3, 3) & 0xFFFFFFu, 0xFFFFFFu);
    // The folder does not exist, and the failure comes back as a status.
    EXPECT_EQ(dc.SavePng("/nonexistent-folder/x.png"), wf::WriteStatus::kFailed);
}

// Our value types and Qt's convert both ways without loss: a rectangle
// covers the same pixels (right and bottom edges exclusive on our side),
// colours keep their channel order, text outside the basic plane survives,
// and an image over a bitmap shows its pixels without a copy.
TEST(QtConvert, ValuesCrossBothWays) {
    // An ordinary, a negative and an empty rectangle; the empty one must keep its position as well
    // as its zero size.
    for (const CRect& r : {CRect(1, 2, 4, 6), CRect(-5, -7, 0, 0), CRect(3, 3, 3, 3)}) {
        const QRect q = wfqt::ToQRect(r);
        EXPECT_EQ(q.left(), r.left);
        EXPECT_EQ(q.top(), r.top);
        EXPECT_EQ(q.width(), r.Width());
        EXPECT_EQ(q.height(), r.Height());
        EXPECT_EQ(wfqt::FromQRect(q), r);
    }
    // QRect::right() is left + width - 1, here 1 + 3 - 1 = 3, while our right edge is 4.
    // Converting through width and height avoids being one off.
    EXPECT_EQ(wfqt::ToQRect(CRect(1, 2, 4, 6)).right(), 3) << "the last column inside";
    EXPECT_EQ(wfqt::FromQPoint(wfqt::ToQPoint(CPoint(-3, 9))), CPoint(-3, 9));
    EXPECT_EQ(wfqt::ToQSize(CSize(7, 2)), QSize(7, 2));
    EXPECT_EQ(wfqt::FromQSize(QSize(7, 2)), CSize(7, 2));

    const COLORREF c = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(wfqt::ToQColor(c), QColor(0x12, 0x34, 0x56));
    // COLORREF has no place for alpha, so the 0x80 is dropped.
    EXPECT_EQ(wfqt::FromQRgb(qRgba(0x12, 0x34, 0x56, 0x80)), c);

    // The emoji takes two UTF-16 units, which a conversion working unit by unit on code points
    // would break.
    const CString text = u"工序 😀 a";
    EXPECT_EQ(wfqt::ToQString(text), QString::fromUtf8("工序 😀 a"));
    EXPECT_EQ(wfqt::FromQString(wfqt::ToQString(text)), text);

    auto data = std::make_shared<CBitmapData>();
    data->width = 2;
    data->height = 1;
    // The first pixel is half transparent with full red. It reads back unchanged only if the image
    // format does not treat colours as already multiplied by alpha.
    data->pixels = {0x80FF0000u, 0xFF00FF00u};
    const CBitmap bitmap(data);
    const QImage view = wfqt::ImageView(bitmap);
    EXPECT_EQ(view.pixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(view.pixel(1, 0), 0xFF00FF00u);
    // Equal addresses show that the image borrows the bitmap's memory, so the bitmap must outlive
    // the view.
    EXPECT_EQ(view.constBits(), reinterpret_cast<const uchar*>(bitmap.GetBits()));
}
