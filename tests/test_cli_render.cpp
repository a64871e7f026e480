// The render command of the command-line tool, run as a program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>

#include <QImage>

#include <array>
#include <cstdio>
#include <string>

#include "support/TestSupport.h"

namespace {

using Outcome = wftest::CommandResult;

// The arguments are not quoted here, so the paths in them must be free of spaces and of characters
// the shell treats specially.
Outcome RunTool(const std::string& arguments) {
    return wftest::RunCommand(std::string(WF_CLI_FILE) + " " + arguments);
}

std::string Sample() { return (wftest::SourceDir() / "examples" / "sample-route.json").string(); }

}  // namespace

TEST(CliRender, DrawsTheSampleRouteAndItsSelection) {
    wftest::TempDir dir;
    const std::string plain = (dir / "plain.png").string(),
                      selected = (dir / "selected.png").string();
    Outcome o = RunTool("render " + Sample() + " -o " + plain);
    ASSERT_EQ(o.status, 0) << o.output;
    // The whole message is compared, so a change to the sample route that alters its extent or its
    // number of elements has to be followed here and in the size check below.
    EXPECT_EQ(o.output, plain + ": 1726 x 718, 43 elements\n");
    o = RunTool("render " + Sample() + " -o " + selected + " --select 3");
    ASSERT_EQ(o.status, 0) << o.output;

    const QImage a(QString::fromStdString(plain)), b(QString::fromStdString(selected));
    // The sizes are settled before any pixel is read, because the loop uses the bounds of one
    // picture for both. A picture that failed to load has size 0 x 0 and stops the test here.
    ASSERT_EQ(a.size(), QSize(1726, 718));
    ASSERT_EQ(b.size(), a.size());
    int ink = 0, differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // The mask drops the alpha byte, so ink means any colour other than white.
            if ((a.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++ink;
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++differing;
                EXPECT_EQ(b.pixel(x, y) & 0xFFFFFF, 0u)
                    << x << "," << y;  // only black marks are added
            }
        }
    EXPECT_GT(ink, 20000);
    // Between 81 and 144 pixels may differ. A mark's pixel that falls on something already black
    // does not count, so the number can be below the area of the marks.
    EXPECT_GT(differing, 4 * 20);
    EXPECT_LE(differing, 4 * 36);
}

TEST(CliRender, FailuresExitWithOneAndWriteNothing) {
    wftest::TempDir dir;
    const std::string out = (dir / "out.png").string();
    Outcome o = RunTool("render " + (dir / "missing.json").string() + " -o " + out);
    EXPECT_EQ(o.status, 1);
    // The code, ten characters long, has to be the very start of the output.
    EXPECT_EQ(o.output.substr(0, 10), "0x85040014");
    o = RunTool("render " + Sample() + " -o " + out + " --select 999");
    EXPECT_EQ(o.status, 1);
    o = RunTool("render " + Sample() + " -o " + (dir / "no-folder" / "out.png").string());
    EXPECT_EQ(o.status, 1);
    EXPECT_FALSE(std::filesystem::exists(out));
    // An empty folder also shows that the missing "no-folder" was not created on the way and that
    // no temporary file stayed behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(CliRender, AWindowAtAScaleShowsThePixelsOfTheWholePictureScaled) {
    wftest::TempDir dir;
    const std::string whole = (dir / "whole.png").string(), zoomed = (dir / "zoomed.png").string();
    // The picture at 1:1 is the reference: each case below is compared with values worked out from
    // its pixels.
    ASSERT_EQ(RunTool("render " + Sample() + " -o " + whole).status, 0);
    const QImage a(QString::fromStdString(whole));
    // At scale 2 device pixel x shows logical (x + scroll + 1/2) / 2, rounded
    // down. At scale 1/2 it takes logical 2 (x + scroll) and the unit after,
    // and shows the darkest value of each channel over those 2 x 2 units, so
    // the one-pixel lines of the route still show.
    struct Case {
        // The options go on the command line, said is the part of the message between the file
        // name and the element count, and scroll repeats the numbers of --scroll for the
        // calculation. The flag shrinks chooses between the rules for scale 1/2 and scale 2.
        const char* options;
        const char* said;
        int scroll[2];
        bool shrinks;
    };
    const Case cases[] = {
        {"--scale 2 --size 640x400 --scroll 700,300",
         "640 x 400 at scale 2 scrolled to 700,300",
         {700, 300},
         false},
        {"--scale 0.5 --size 640x300 --scroll 100,20",
         "640 x 300 at scale 0.5 scrolled to 100,20",
         {100, 20},
         true},
        // Without a size the picture is the whole drawing at that scale.
        {"--scale 0.5", "863 x 359 at scale 0.5 scrolled to 0,0", {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const Outcome o = RunTool("render " + Sample() + " -o " + zoomed + " " + c.options);
        ASSERT_EQ(o.status, 0) << o.output;
        EXPECT_EQ(o.output, zoomed + ": " + c.said + ", 43 elements\n");
        const QImage b(QString::fromStdString(zoomed));
        // At scale 2 the half pixel vanishes in the integer division: x = 0 and x = 1 scrolled by
        // 700 both read column 350. At scale 1/2, x = 0 scrolled by 100 reads columns 200 and 201.
        // In the last case x ends at 862, which reads 1724 and 1725, the last columns of the 1726
        // wide reference.
        auto expected = [&](int x, int y) -> QRgb {
            if (!c.shrinks) return a.pixel((x + c.scroll[0]) / 2, (y + c.scroll[1]) / 2);
            const int lx = 2 * (x + c.scroll[0]), ly = 2 * (y + c.scroll[1]);
            // Each channel starts at its maximum so that the first pixel read always replaces or
            // equals it.
            int r = 255, g = 255, bl = 255;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb p = a.pixel(lx + dx, ly + dy);
                    r = std::min(r, qRed(p));
                    g = std::min(g, qGreen(p));
                    bl = std::min(bl, qBlue(p));
                }
            return qRgb(r, g, bl);
        };
        int differing = 0, ink = 0, red = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const QRgb p = b.pixel(x, y);
                if ((p & 0xFFFFFF) != 0xFFFFFF) ++ink;
                // Taking the darkest value keeps a line's colour exact: white (255,255,255) with
                // red (250,0,0) gives (250,0,0). An average would give a paler red that this count
                // misses.
                if (qRed(p) == 250 && qGreen(p) == 0 && qBlue(p) == 0) ++red;  // LineColor 250
                // The alpha byte is compared too. qRgb sets it to opaque, so the picture must be
                // opaque everywhere.
                if (p != expected(x, y)) ++differing;
            }
        // Differences are counted and checked once, so a wrong picture gives one number instead of
        // a failure for every pixel.
        EXPECT_EQ(differing, 0);
        EXPECT_GT(ink, 1000);
        // Zoomed out, the red work lines show as unbroken runs, not as dots.
        if (c.shrinks) {
            EXPECT_GT(red, 300);
        }
    }
}

// A drawing wider than a surface may be at 1:1 is rendered whole at 1/4,
// its picture sized at that scale; at 1:1 it is still refused.
TEST(CliRender, ADrawingTooWideAtOneToOneRendersWholeAtAQuarter) {
    wftest::TempDir dir;
    constexpr int kNodes = 300, kPitch = 140;  // 42,000 units across
    std::string text = "{\"WorkNodes\":[";
    for (int i = 0; i < kNodes; ++i) {
        // A node is 48 units wide at a pitch of 140: the first spans 20 to 68, the last 41880 to
        // 41928. "RectShape" takes its numbers as left, top, bottom, right, which is why right
        // comes last in the text.
        const std::string x = std::to_string(i * kPitch + 20);
        const std::string right = std::to_string(i * kPitch + 68);
        if (i) text += ',';
        text += "{\"id\":\"" + std::to_string(i + 1) + "\",\"name\":\"N" +
                std::to_string(i + 1) +
                "\",\"element_type\":0,\"__objecttype__\":0,"
                "\"image\":{\"image\":\"st_mill.bmp\"},\"Location\":[" + x +
                ",40],\"RectShape\":[" + x + ",40,88," + right + "],\"Size\":[0,0]}";
    }
    text += "],\"WorkLines\":[]}";
    const std::string route = (dir / "wide.json").string(), out = (dir / "wide.png").string();
    wftest::WriteFile(route, text);

    Outcome o = RunTool("render " + route + " -o " + out);
    // The same route and the same output path are used for both runs; only the scale makes the
    // second one succeed.
    EXPECT_EQ(o.status, 1);
    o = RunTool("render " + route + " -o " + out + " --scale 0.25");
    ASSERT_EQ(o.status, 0) << o.output;
    const QImage picture(QString::fromStdString(out));
    ASSERT_FALSE(picture.isNull());
    // The bound is 42000 / 4 - 140 = 10360, one pitch short of the nominal width, because the
    // drawing need not reach the end of the last node's pitch.
    EXPECT_GT(picture.width(), kNodes * kPitch / 4 - kPitch);
    // Every node shows, the last one too: a dark pixel in each node's column.
    int shown = 0;
    // The columns are the node's sides divided by 4: 5 to 16 for the first node, 10470 to 10481
    // for the last. The scan of a node ends at its first pixel that is not white.
    for (int i = 0; i < kNodes; ++i) {
        bool ink = false;
        for (int y = 0; y < picture.height() && !ink; ++y)
            for (int x = (i * kPitch + 20) / 4; x < (i * kPitch + 68) / 4 && !ink; ++x)
                ink = (picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        shown += ink ? 1 : 0;
    }
    EXPECT_EQ(shown, kNodes);
}

TEST(CliRender, BadWindowOptionsAreRefusedAndWriteNothing) {
    wftest::TempDir dir;
    const std::string out = (dir / "out.png").string();
    // Each option is tried with numbers out of range and with text that does not have its form.
    // Only a status other than 0 is asked for, not a particular one.
    for (const char* options :
         {"--scale 0.1", "--scale 6", "--scale x", "--size 0x5", "--size 640", "--size 99999x5",
          "--size -3x5", "--scroll 5", "--scroll -1,5", "--scroll a,b"}) {
        SCOPED_TRACE(options);
        const Outcome o = RunTool("render " + Sample() + " -o " + out + " " + options);
        EXPECT_NE(o.status, 0);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // A scroll position beyond the canvas stops at its limit.
    const Outcome o =
        RunTool("render " + Sample() + " -o " + out + " --size 300x200 --scroll 100000,100000");
    // Too large a scroll position is not an error, unlike the negative one in the list above.
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("scrolled to"), std::string::npos);
    // The message has to give the position really used, so the number asked for may not appear in
    // it.
    EXPECT_EQ(o.output.find("100000"), std::string::npos);
}
