// Writes what an X server's screen shows to a PNG file and, when asked,
// counts the pixels of one colour in it (and, with "box", prints after the
// count the left, top, right and bottom pixel of that colour, or four -1):
// the real X server tests read wfstudio's window with it.
//
//   wfstudio_screen_grab OUT.png [RRGGBB [box]]
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [RRGGBB]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    const QImage image = screen->grabWindow(0).toImage();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]), "PNG")) return 1;
    if (argc > 2) {
        const QRgb wanted = QString::fromLatin1(argv[2]).toUInt(nullptr, 16) & 0xFFFFFFu;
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
        if (argc > 3 && QLatin1String(argv[3]) == QLatin1String("box"))
            std::printf("%ld %d %d %d %d\n", count, left, top, right, bottom);
        else
            std::printf("%ld\n", count);
    }
    return 0;
}
