#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>

#include <memory>
#include <random>

#include "RenderTestSupport.h"
#include "adapters/C3DWfDataAdapter.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "model/CDrawWorkNode.h"
#include "model/ElementKind.h"
#include "platform/CImageFile.h"
#include "platform/CString.h"

using wftest::InkOf;
using wftest::Rgb;

namespace {

constexpr std::uint32_t kBlue = 0x0000FF;  // 0x00RRGGBB
constexpr std::uint32_t kRed = 0xFF0000;

void SetPicture(CDrawWorkNode& node, const std::u16string& name) {
    std::unique_ptr<CJsonObject> image(node.GetImage());
    image->SetStringValue(u"image", name);
}

// A 36 x 36 bitmap: blue with a white (key) border of 4 pixels.
void WriteFramedBmp(const std::filesystem::path& path, int size = 36) {
    wftest::WriteBmp(path, size, size, [size](int x, int y) {
        const bool border = x < 4 || y < 4 || x >= size - 4 || y >= size - 4;
        return border ? 0xFFFFFFu : kBlue;
    });
}

class NodeRender : public testing::Test {
protected:
    wftest::ScratchConfig config;
    std::filesystem::path Pic(const std::string& name) const { return config.Pictures() / name; }

    // A node at (100, 50) with a 36 x 36 rectangle showing the picture.
    std::unique_ptr<CDrawWorkNode> MakeNode(const std::u16string& picture, LONG textPosition = 0) {
        auto node = std::make_unique<CDrawWorkNode>();
        node->SetName(u"工序10");
        node->SetTextPosition(textPosition);
        SetPicture(*node, picture);
        node->SetRect(CRect(100, 50, 136, 86));
        return node;
    }
};

}  // namespace

TEST_F(NodeRender, CaptionBandAboveOrBelowThePicture) {
    WriteFramedBmp(Pic("a.bmp"));
    struct Case {
        LONG position;
        CRect band;
    };
    const Case cases[] = {{0, {64, 30, 172, 50}}, {1, {64, 86, 172, 106}}, {7, {64, 86, 172, 106}}};
    for (const Case& c : cases) {
        auto node = MakeNode(u"a.bmp", c.position);
        ASSERT_FALSE(node->GetBitmap().IsEmpty());
        CQtDC dc({300, 200});
        node->Draw(&dc);
        const wftest::Ink caption = InkOf(dc, c.band);
        EXPECT_GT(caption.count, 20) << c.position;
        // Nothing but the picture and the caption is drawn.
        EXPECT_EQ(InkOf(dc, CRect(0, 0, 300, 200)).count, caption.count + 28 * 28) << c.position;
        EXPECT_NEAR((caption.box.left + caption.box.right) / 2.0, 118, 2.0) << c.position;
        EXPECT_EQ(node->GetSize(), CSize(172, 86)) << c.position;
    }
}

// A record may hold no "Font" (routes written by hand or by other tools),
// or a height of 0 or a positive cell height: the caption still shows whole,
// as tall as the same text drawn unclipped, beside the picture.
TEST_F(NodeRender, CaptionOfAFontWithoutANegativeHeightIsNotClipped) {
    WriteFramedBmp(Pic("a.bmp"));
    const struct {
        const char* what;
        bool hasFont;
        LONG height;
    } fonts[] = {{"no Font member", false, 0}, {"height 0", true, 0}, {"cell height 16", true, 16}};
    for (const auto& f : fonts) {
        for (LONG position : {0, 1}) {
            SCOPED_TRACE(testing::Message() << f.what << ", position " << position);
            auto node = MakeNode(u"a.bmp", position);
            LOGFONTW lf{};
            if (f.hasFont) {
                lf.lfHeight = f.height;
                node->SetFont(lf);
            } else {
                node->RemoveMember(u"Font");
            }
            CQtDC dc({300, 200});
            node->Draw(&dc);
            const wftest::Ink caption =
                InkOf(dc, position == 0 ? CRect(0, 0, 300, 50) : CRect(0, 86, 300, 200));

            CQtDC free({300, 200});
            CFont font;
            ASSERT_TRUE(font.CreateFontIndirect(lf));
            free.SelectFont(font);
            free.TextOut(20, 20, node->GetName());
            const wftest::Ink whole = InkOf(free, CRect(0, 0, 300, 200));
            ASSERT_GT(whole.count, 20);
            EXPECT_EQ(caption.count, whole.count);
            EXPECT_EQ(caption.box.Height(), whole.box.Height());
        }
    }
}

TEST_F(NodeRender, SelectedNodeGetsFourCornerMarks) {
    WriteFramedBmp(Pic("a.bmp"));
    auto node = MakeNode(u"a.bmp");
    node->SetName(u"");
    node->SetCurSelected(1);
    CQtDC dc({300, 200});
    node->Draw(&dc);
    const CRect marks[] = {
        {95, 45, 101, 51}, {135, 45, 141, 51}, {95, 85, 101, 91}, {135, 85, 141, 91}};
    for (const CRect& m : marks) {
        EXPECT_EQ(InkOf(dc, m).count, 36) << m.left << "," << m.top;
        EXPECT_EQ(Rgb(dc, m.left, m.top), 0u);
        EXPECT_EQ(Rgb(dc, m.right - 1, m.bottom - 1), 0u);
        EXPECT_EQ(Rgb(dc, m.left - 1, m.top), 0xFFFFFFu);
        EXPECT_EQ(Rgb(dc, m.right, m.top), 0xFFFFFFu);
    }
    EXPECT_EQ(InkOf(dc, CRect(0, 0, 300, 200)).count, 28 * 28 + 4 * 36);
}

TEST_F(NodeRender, WhiteIsLeftOutOverAColouredCanvas) {
    WriteFramedBmp(Pic("a.bmp"));
    auto node = MakeNode(u"a.bmp");
    CQtDC dc({300, 200});
    dc.FillSolidRect(CRect(0, 0, 300, 200), RGB(255, 0, 0));
    node->Draw(&dc);
    EXPECT_EQ(Rgb(dc, 101, 51), kRed);  // white border of the picture
    EXPECT_EQ(Rgb(dc, 135, 85), kRed);
    EXPECT_EQ(Rgb(dc, 104, 54), kBlue);  // picture body
    EXPECT_EQ(Rgb(dc, 131, 81), kBlue);
}

TEST_F(NodeRender, BitmapsAreStretchedToTheRectangleKeepingTheKeyClean) {
    WriteFramedBmp(Pic("big.BMP"), 48);
    auto node = MakeNode(u"big.BMP");  // upper-case ending loads as a bitmap
    ASSERT_FALSE(node->GetBitmap().IsEmpty());
    EXPECT_EQ(node->GetBitmap().GetWidth(), 36);
    EXPECT_EQ(node->GetBitmap().GetHeight(), 36);
    // Every pixel is the exact key or a colour not washed with white.
    for (int i = 0; i < 36 * 36; ++i) {
        const std::uint32_t p = node->GetBitmap().GetBits()[i] & 0xFFFFFFu;
        if (p != 0xFFFFFFu) {
            EXPECT_LT((p >> 16) & 0xFF, 16u) << std::hex << p;
        }
        EXPECT_EQ(node->GetBitmap().GetBits()[i] >> 24, 0xFFu);
    }
    EXPECT_EQ(node->GetBitmap().GetBits()[0] & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(node->GetBitmap().GetBits()[18 * 36 + 18] & 0xFFFFFFu, kBlue);
}

TEST_F(NodeRender, PngKeepsItsSizeAndAlpha) {
    // 20 x 10: transparent left third, half-transparent green middle, opaque blue right.
    wftest::WritePng(Pic("p.png"), 20, 10, [](int x, int) -> std::uint32_t {
        if (x < 7) return 0x00000000u;
        if (x < 14) return 0x8000FF00u;
        return 0xFF0000FFu;
    });
    auto node = MakeNode(u"p.png");
    ASSERT_FALSE(node->GetBitmap().IsEmpty());
    EXPECT_EQ(node->GetBitmap().GetWidth(), 20);
    EXPECT_EQ(node->GetBitmap().GetHeight(), 10);
    CQtDC dc({300, 200});
    dc.FillSolidRect(CRect(0, 0, 300, 200), RGB(255, 0, 0));
    node->Draw(&dc);
    EXPECT_EQ(Rgb(dc, 102, 55), kRed);
    const std::uint32_t blend = Rgb(dc, 110, 55);
    EXPECT_NEAR(static_cast<int>((blend >> 16) & 0xFF), 127, 3);
    EXPECT_NEAR(static_cast<int>((blend >> 8) & 0xFF), 128, 3);
    EXPECT_EQ(Rgb(dc, 118, 55), kBlue);
    EXPECT_EQ(Rgb(dc, 118, 60), kRed);  // below the picture's own 10 rows
}

TEST_F(NodeRender, NodesFromOneFileShareOnePixelBuffer) {
    WriteFramedBmp(Pic("a.bmp"));
    auto first = MakeNode(u"a.bmp");
    auto second = MakeNode(u"a.bmp");
    EXPECT_EQ(first->GetBitmap().GetData(), second->GetBitmap().GetData());
    second->SetRect(CRect(0, 0, 20, 20));
    EXPECT_NE(first->GetBitmap().GetData(), second->GetBitmap().GetData());
    EXPECT_EQ(second->GetBitmap().GetWidth(), 20);
}

// A picture edited on disk shows at the very next load, even when the new
// file has the old one's size and modification time: rewritten in place
// (its change time moves) or replaced by another file (a new inode).
TEST_F(NodeRender, PictureEditedOnDiskShowsAtTheNextLoad) {
    const auto path = Pic("a.bmp");
    auto nanoseconds = [](const timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; };
    auto stampOf = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st;
    };
    // Gives the edited file the modification time it had, and its inode.
    auto sameSizeAndTime = [&](const struct stat& before) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        const struct stat after = stampOf();
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(nanoseconds(after.st_mtim), nanoseconds(before.st_mtim));
        return after.st_ino;
    };
    auto centre = [](const CDrawWorkNode& node) {
        return node.GetBitmap().GetBits()[18 * 36 + 18] & 0xFFFFFFu;
    };

    wftest::WriteBmp(path, 10, 10, [](int, int) { return kBlue; });
    EXPECT_EQ(centre(*MakeNode(u"a.bmp")), kBlue);

    // In place: the file keeps its inode. The change time a write stamps
    // comes from a clock that advances in ticks of a few milliseconds; the
    // edit is made once that clock has passed the file's change time, as
    // any edit by hand would be.
    const struct stat original = stampOf();
    auto coarseNow = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now;
    };
    while (nanoseconds(coarseNow()) <= nanoseconds(original.st_ctim)) {}
    wftest::WriteBmp(Pic("red.bmp"), 10, 10, [](int, int) { return kRed; });
    std::fstream(path, std::ios::in | std::ios::out | std::ios::binary)
        << wftest::ReadFile(Pic("red.bmp"));
    EXPECT_EQ(sameSizeAndTime(original), original.st_ino);
    EXPECT_EQ(centre(*MakeNode(u"a.bmp")), kRed);

    // Replaced: another file of the same size and modification time
    // renamed over it, as an editor saves; it has an inode of its own.
    wftest::WriteBmp(Pic("blue.bmp"), 10, 10, [](int, int) { return kBlue; });
    std::filesystem::rename(Pic("blue.bmp"), path);
    EXPECT_NE(sameSizeAndTime(original), original.st_ino);
    EXPECT_EQ(centre(*MakeNode(u"a.bmp")), kBlue);
}

// Loads made together look at a file once: inside a batch every node shows
// the picture as it was at the batch's first look, and the next load after
// it sees the edit. A route loads its nodes as one batch, so a route
// loaded again shows a picture replaced in between.
TEST_F(NodeRender, LoadsOfOneBatchShowOneStateOfAPicture) {
    auto colourOf = [](const CDrawWorkNode& node) {
        return node.GetBitmap().GetBits()[0] & 0xFFFFFFu;
    };
    auto replace = [&](std::uint32_t colour) {
        wftest::WriteBmp(Pic("next.bmp"), 10, 10, [colour](int, int) { return colour; });
        std::filesystem::rename(Pic("next.bmp"), Pic("a.bmp"));
    };
    replace(kBlue);
    {
        const CImageCache::Batch batch;
        auto first = MakeNode(u"a.bmp");
        replace(kRed);
        auto second = MakeNode(u"a.bmp");
        EXPECT_EQ(colourOf(*first), kBlue);
        EXPECT_EQ(second->GetBitmap().GetData(), first->GetBitmap().GetData());
    }
    EXPECT_EQ(colourOf(*MakeNode(u"a.bmp")), kRed);

    const auto route = config.Root() / "route.json";
    wftest::WriteFile(route,
                      R"({"WorkNodes":[{"id":"1","__objecttype__":0,"image":{"image":"a.bmp"},)"
                      R"("RectShape":[0,0,36,36]}],"WorkLines":[]})");
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    auto loadedColour = [&] {
        CJsonObject unused;
        EXPECT_EQ(adapter.LoadWFFromFile(route.u16string(), unused), 0);
        const auto* node = process.GetAllElements().empty()
                               ? nullptr
                               : AsWorkNode(process.GetAllElements().front());
        return node && !node->GetBitmap().IsEmpty() ? colourOf(*node) : 0u;
    };
    EXPECT_EQ(loadedColour(), kRed);
    replace(kBlue);
    EXPECT_EQ(loadedColour(), kBlue);
}

// A name that holds dots but no separator is a file of the picture folder.
TEST_F(NodeRender, PlainNamesWithDotsLoad) {
    for (const char16_t* name : {u"v1..2.bmp", u"..bmp", u"st...png"}) {
        const std::string file = platform::ToUtf8(name);
        if (file.ends_with("png"))
            wftest::WritePng(Pic(file), 8, 8, [](int, int) { return 0xFF0000FFu; });
        else WriteFramedBmp(Pic(file));
        EXPECT_FALSE(MakeNode(name)->GetBitmap().IsEmpty()) << file;
    }
}

TEST_F(NodeRender, BadPicturesKeepThePreviousOne) {
    WriteFramedBmp(Pic("good.bmp"));
    WriteFramedBmp(config.Root() / "outside.bmp");
    WriteFramedBmp(Pic("picture.jpg"));
    WriteFramedBmp(Pic("picture.jpeg"));
    wftest::WriteFile(Pic("text.bmp"), "this is not a picture");
    wftest::WriteFile(Pic("text.png"), "\x89PNG\r\n\x1a\n but nothing else");
    wftest::WriteFile(Pic("empty.bmp"), "");
    WriteFramedBmp(Pic("cut.bmp"));
    const std::string whole = wftest::ReadFile(Pic("cut.bmp"));
    wftest::WriteFile(Pic("cut.bmp"), whole.substr(0, whole.size() / 2));
    wftest::WritePng(Pic("cut.png"), 40, 40,
                     [](int x, int y) { return 0xFF000000u | (x * 6151 + y * 104729); });
    const std::string png = wftest::ReadFile(Pic("cut.png"));
    wftest::WriteFile(Pic("cut.png"), png.substr(0, png.size() - 40));
    // Headers that declare huge pictures.
    std::string hugeBmp = whole;
    hugeBmp[18] = '\x00';
    hugeBmp[19] = '\x00';
    hugeBmp[20] = '\x01';  // width 65536
    wftest::WriteFile(Pic("huge.bmp"), hugeBmp);
    std::string hugePng = png;
    hugePng[16] = '\x00';
    hugePng[17] = '\x01';  // width 65536 + 40 (the CRC no longer matches either)
    wftest::WriteFile(Pic("huge.png"), hugePng);
    std::filesystem::create_directory(Pic("folder.bmp"));

    const std::u16string names[] = {
        u"missing.bmp",
        u"../outside.bmp",
        u"..\\outside.bmp",
        u"sub/good.bmp",
        u"picture.jpg",
        u"picture.jpeg",
        u"text.bmp",
        u"text.png",
        u"empty.bmp",
        u"cut.bmp",
        u"cut.png",
        u"huge.bmp",
        u"huge.png",
        u"folder.bmp",
        u"good",
        u".",
        u"..",
        std::u16string(u"good.bmp\0.bmp", 13),  // names good.bmp to the system
    };
    for (const std::u16string& name : names) {
        auto node = MakeNode(u"good.bmp");
        const auto before = node->GetBitmap().GetData();
        ASSERT_TRUE(before);
        SetPicture(*node, name);
        node->LoadImageW();
        EXPECT_EQ(node->GetBitmap().GetData(), before) << platform::ToUtf8(name);

        auto fresh = MakeNode(name);
        EXPECT_TRUE(fresh->GetBitmap().IsEmpty()) << platform::ToUtf8(name);
    }
    // The decoder refuses the huge size itself, not only through the node.
    EXPECT_EQ(CImageFile::LoadBmp(Pic("huge.bmp").string(), 36, 36), nullptr);
    EXPECT_EQ(CImageFile::LoadBmp(Pic("good.bmp").string(), 20000, 36), nullptr);
    EXPECT_NE(CImageFile::LoadBmp(Pic("good.bmp").string(), 0, 0), nullptr);
}

TEST_F(NodeRender, NodeWithoutPictureDrawsNothing) {
    auto node = MakeNode(u"");
    node->SetCurSelected(1);
    CQtDC dc({300, 200});
    node->Draw(&dc);
    EXPECT_EQ(InkOf(dc, CRect(0, 0, 300, 200)).count, 0);
    EXPECT_EQ(node->GetSize(), CSize(0, 0));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

TEST_F(NodeRender, AbsurdFontLeavesOnlyTheCaptionOut) {
    WriteFramedBmp(Pic("a.bmp"));
    auto node = MakeNode(u"a.bmp");
    LOGFONTW lf = wfmodel::DefaultFont();
    lf.lfHeight = INT32_MIN;
    node->SetFont(lf);
    node->SetCurSelected(1);
    CQtDC dc({300, 200});
    node->Draw(&dc);
    EXPECT_EQ(InkOf(dc, CRect(0, 0, 300, 200)).count, 28 * 28 + 4 * 36);
    EXPECT_EQ(node->GetSize(), CSize(172, 86));
}

TEST_F(NodeRender, MangledPictureFilesNeverBreakTheDecoder) {
    WriteFramedBmp(Pic("seed.bmp"), 24);
    wftest::WritePng(Pic("seed.png"), 24, 24,
                     [](int x, int y) { return 0x80000000u | (x * 977 + y * 31337); });
    std::mt19937 random(20261223);
    for (const char* seed : {"seed.bmp", "seed.png"}) {
        const std::string original = wftest::ReadFile(Pic(seed));
        for (int round = 0; round < 300; ++round) {
            std::string bytes = original;
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < flips; ++i)
                bytes[random() % bytes.size()] = static_cast<char>(random());
            if (round % 3 == 0) bytes.resize(random() % bytes.size());
            const auto path = Pic(std::string("m") + seed);
            wftest::WriteFile(path, bytes);
            const auto data = std::string(seed).ends_with("bmp")
                                  ? CImageFile::LoadBmp(path.string(), 36, 36)
                                  : CImageFile::LoadPng(path.string());
            if (data) {
                EXPECT_GT(data->width, 0);
                EXPECT_LE(data->width, CImageFile::kMaxSide);
                EXPECT_EQ(data->pixels.size(),
                          static_cast<std::size_t>(data->width) * data->height);
            }
        }
    }
}

// The command line's load only checks and saves: it reads no picture file,
// yet leaves the records as a picture load does (an absent "image" becomes
// an empty object) and fails where a picture load fails.
TEST_F(NodeRender, LoadingForSavingReadsNoPictureButTheRecordsAsALoadDoes) {
    WriteFramedBmp(Pic("a.bmp"));
    const std::string route =
        R"({"WorkNodes":[{"id":"1","__objecttype__":0,"image":{"image":"a.bmp"}},)"
        R"({"id":"2","__objecttype__":0}],"WorkLines":[{"id":"3","StartID":"1","EndID":"2"}]})";
    CDrawProcess loaded;
    C3DWfDataAdapter loader(&loaded);
    CJsonObject unused;
    ASSERT_EQ(loader.LoadWFFromString(platform::FromUtf8(route), unused), 0);
    CDrawProcess taken;
    C3DWfDataAdapter taker(&taken);
    CJsonObject doc;
    doc.CreateFromUtf8(route);
    ASSERT_EQ(taker.LoadWFTakingFrom(doc), 0);
    for (const char16_t* id : {u"1", u"2"}) {
        const auto* a = static_cast<CDrawWorkNode*>(loaded.FindObjByID(id));
        const auto* b = static_cast<CDrawWorkNode*>(taken.FindObjByID(id));
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(b->GetBitmap().IsEmpty());
        EXPECT_EQ(a->ToJson(), b->ToJson());
    }
    EXPECT_FALSE(static_cast<CDrawWorkNode*>(loaded.FindObjByID(u"1"))->GetBitmap().IsEmpty());

    const char* badRoute = R"({"WorkNodes":[{"id":"1","image":5}],"WorkLines":[]})";
    EXPECT_EQ(loader.LoadWFFromString(platform::FromUtf8(badRoute), unused),
              wf::kJsonMemberWrongType);
    CJsonObject bad;
    bad.CreateFromUtf8(badRoute);
    EXPECT_EQ(taker.LoadWFTakingFrom(bad), wf::kJsonMemberWrongType);
}
