// grab_screen PICTURE.png [X Y WIDTH HEIGHT]: saves what the X screen shows (the
// windows with the window manager's frames), or the given part of it, from
// outside every program on it. A tool of the tests: the programs themselves never
// take pictures of the screen.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb"); // the screen of $DISPLAY, whatever the tests run on
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: grab_screen PICTURE.png [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    if (argc == 6)
        screen = screen.copy(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    return screen.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
