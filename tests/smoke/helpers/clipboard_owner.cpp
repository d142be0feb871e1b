// Puts a file's text (UTF-8) on the X clipboard and keeps it there until killed, as a program that
// copied the text would: the smoke tests' way of offering a paste to the program.
// Usage: clipboard_owner <file>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipboard_owner <file>\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QApplication::clipboard()->setText(QString::fromUtf8(file.readAll()));
    // Ready once the event loop runs, which sends the claim to the X server.
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return application.exec();
}
