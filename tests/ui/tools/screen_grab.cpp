// moxal-screen-grab WINDOW_ID OUT.png: saves the contents of one X11 window
// (as `xwininfo` reports its id) as a PNG. Used by scripts/screenshots.sh.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: moxal-screen-grab WINDOW_ID OUT.png\n");
        return 2;
    }
    bool ok = false;
    const WId id = QString::fromLatin1(argv[1]).toULongLong(&ok, 0);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!ok || !screen) {
        return 1;
    }
    const QPixmap shot = screen->grabWindow(id);
    return !shot.isNull() && shot.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
