// Writes what an X server's screen shows to a PNG file and, when asked,
// reads pixels of it: the real X server tests read wfstudio's window with it.
//
//   wfstudio_screen_grab OUT.png [RRGGBB [X0 Y0 X1 Y1]]
//     the number of pixels of that colour (inside the box when one is
//     given, and then also the centre of its topmost patch, the rows from
//     the first that holds the colour to the next that does not: "N CX CY",
//     "0 -1 -1" for none)
//   wfstudio_screen_grab OUT.png RRGGBB box
//     the number of pixels of that colour on the whole screen, then the
//     left, top, right and bottom pixel of them all ("N L T R B", four -1
//     for none)
//   wfstudio_screen_grab OUT.png --column X Y0 Y1
//     the colour of each pixel of column X from Y0 to Y1, "Y RRGGBB" a line
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

int Arg(char** argv, int i) { return std::atoi(argv[i]); }

QRgb Colour(const char* text) { return QString::fromLatin1(text).toUInt(nullptr, 16) & 0xFFFFFFu; }

// "N L T R B" of every pixel of the colour.
void PrintExtent(const QImage& image, QRgb wanted) {
    long count = 0;
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFFu) != wanted) continue;
            ++count;
            if (left < 0 || x < left) left = x;
            if (x > right) right = x;
            if (top < 0) top = y;
            bottom = y;
        }
    std::printf("%ld %d %d %d %d\n", count, left, top, right, bottom);
}

// The count of the colour's pixels inside the box; with a box, also the
// centre of its topmost patch.
void PrintCount(const QImage& image, QRgb wanted, int argc, char** argv) {
    const bool boxed = argc >= 7;
    const int x0 = boxed ? std::max(0, Arg(argv, 3)) : 0;
    const int y0 = boxed ? std::max(0, Arg(argv, 4)) : 0;
    const int x1 = boxed ? std::min(image.width(), Arg(argv, 5)) : image.width();
    const int y1 = boxed ? std::min(image.height(), Arg(argv, 6)) : image.height();
    long count = 0;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool patchEnded = false;
    for (int y = y0; y < y1; ++y) {
        bool inRow = false;
        for (int x = x0; x < x1; ++x) {
            if ((image.pixel(x, y) & 0xFFFFFFu) != wanted) continue;
            ++count;
            inRow = true;
            if (patchEnded) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
        if (!inRow && bottom >= 0) patchEnded = true;
    }
    if (!boxed) std::printf("%ld\n", count);
    else if (count == 0) std::printf("0 -1 -1\n");
    else std::printf("%ld %d %d\n", count, (left + right) / 2, (top + bottom) / 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s OUT.png [RRGGBB [X0 Y0 X1 Y1 | box] | --column X Y0 Y1]\n",
                     argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    const QImage image = screen->grabWindow(0).toImage();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]), "PNG")) return 1;
    if (argc == 6 && QByteArray(argv[2]) == "--column") {
        const int x = Arg(argv, 3);
        if (x < 0 || x >= image.width()) return 2;
        for (int y = std::max(0, Arg(argv, 4)); y <= std::min(image.height() - 1, Arg(argv, 5)); ++y)
            std::printf("%d %06x\n", y, image.pixel(x, y) & 0xFFFFFFu);
        return 0;
    }
    if (argc == 4 && QByteArray(argv[3]) == "box")
        PrintExtent(image, Colour(argv[2]));
    else if (argc > 2)
        PrintCount(image, Colour(argv[2]), argc, argv);
    return 0;
}
